// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/qtdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cctype>

#include "core/ports/texts.h"
#include "desktop/qt/qtprinter.h"

namespace {

// Strips spaces and tabs at both ends and keeps those inside. Text made of nothing else gives an
// empty string.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Works byte by byte. The unsigned char parameter is needed because tolower is undefined for
// negative values, which the bytes of non-ASCII letters would be where char is signed.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Title() { return QGuiApplication::applicationDisplayName(); }

// Ends a local event loop when the watched form is hidden.
class HideWatcher : public QObject {
public:
    // The loop is held by reference and must outlive the watcher; ShowModal declares the loop
    // first for that.
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only observed. The base class's answer lets it travel on, so the form still
        // handles its own hiding.
        if (event->type() == QEvent::Hide) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

}  // namespace

// Turns pairs of name and patterns divided by bars into Qt's filter list: "Slike|*.abc;*.def"
// becomes "Slike (*.abc *.def)", and several filters are joined with ";;". Empty input gives an
// empty string.
QString QtFileFilter(const std::string& filter)
{
    if (filter.empty()) return {};
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at each bar and keeps empty parts, since names and patterns are told apart by even
    // and odd position. "A|*.a|" gives three parts, the last one empty.
    while (true) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    QStringList out;
    for (size_t i = 0; i < parts.size(); i += 2) {
        const QString name = Q(Trim(parts[i]));
        QString patterns = i + 1 < parts.size() ? Q(Trim(parts[i + 1])) : QString();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A name without patterns shows all files.
        if (patterns.isEmpty()) patterns = QStringLiteral("*");
        if (name.isEmpty() && i + 1 >= parts.size()) continue;  // a trailing bar
        // A pair without a name is listed by its patterns alone.
        out << (name.isEmpty() ? patterns : QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return out.join(";;");
}

// The text after the last dot of the file name, without the dot: "/x/a.tar.gz" gives "gz". A dot
// in a folder's name does not count, nor does one that opens the file name, so "/a.b/c" and
// "/x/.abc" both give an empty string.
std::string FileExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= base) return {};
    return path.substr(dot + 1);
}

// With the default "abc", "/x/pic" becomes "/x/pic.abc" and extDiffers is false, while
// "/x/pic.txt" stays as it is and extDiffers is true. Case is ignored in the comparison.
ChosenFile WithDefaultExt(const std::string& path, const std::string& defaultExt)
{
    ChosenFile file{path, false};
    const size_t slash = path.find_last_of('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A name ending in a dot counts as having one, so "/x/pic." gets nothing added. Its extension
    // is then empty and differs from any default that is not.
    const bool hasDot = dot != std::string::npos && dot > base;
    // A path that ends in a slash has no file name to extend and is left alone.
    if (!hasDot && !defaultExt.empty() && base < path.size()) file.path += "." + defaultExt;
    // Compared after the extension may have been added, so a name completed here does not count as
    // differing.
    file.extDiffers = Lower(FileExtension(file.path)) != Lower(defaultExt);
    return file;
}

// Shared by the open, save and export dialogs. Call it after choosing Qt's own dialog, and set any
// differing label afterwards, as ExportFile does with its accept button.
void SetFileDialogTexts(QFileDialog& dialog, bool save)
{
    dialog.setLabelText(QFileDialog::LookIn, QCoreApplication::translate("Dialogs", "Poglej v:"));
    dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("Dialogs", "&Ime datoteke:"));
    // This label has no field to give a key to, so it takes no '&'.
    dialog.setLabelText(QFileDialog::FileType, QCoreApplication::translate("Dialogs", "Vrsta datotek:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QCoreApplication::translate("Dialogs", "&Shrani")
                                                  : QCoreApplication::translate("Dialogs", "&Odpri"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("Dialogs", "Preklici"));
}

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

// The caller's folder first (the current picture's); else the one this
// dialog was last used in, also in an earlier run; then the preset name.
void QtDialogs::StartIn(QFileDialog& dialog, const FileDialogSpec& request) const
{
    if (!request.folder.empty()) {
        dialog.setDirectory(Q(request.folder));
    } else if (folders_) {
        // The key is the title before translation, the same one RememberFolder gets, so a folder
        // is found again in either interface language.
        const std::string last = folders_->LastFolder(request.title);
        if (!last.empty()) dialog.setDirectory(Q(last));
    }
    // The name comes after the folder, because a name without a path is taken within the dialog's
    // current folder.
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
}

// Serves OpenFile and SaveFile. Cancelling gives nullopt and remembers no folder.
std::optional<ChosenFile> QtDialogs::RunFileDialog(const FileDialogSpec& request, bool save)
{
    QFileDialog dialog(parent_, Q(Tr("FileDialogs", request.title.c_str())));
    // Qt's own dialog, so that its texts are ours and the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The default extension is added after the dialog; the question about
    // replacing a file comes then, for the name that will really be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    SetFileDialogTexts(dialog, save);
    const QString filter = QtFileFilter(Tr("FileDialogs", request.filter.c_str()));
    // setNameFilters wants a list, so the joined filters are split again. Without filters the
    // dialog keeps Qt's default.
    if (!filter.isEmpty()) dialog.setNameFilters(filter.split(";;"));
    StartIn(dialog, request);
    // Refusing to replace a file leads back here: the same dialog object is run again, so the user
    // goes on from the folder and name already chosen instead of starting over.
    while (true) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return std::nullopt;
        const std::string chosen = files.front().toStdString();
        ChosenFile file = WithDefaultExt(chosen, request.defaultExt);
        // An existing file without extension is opened as it is.
        if (!save && file.path != chosen && !QFileInfo::exists(Q(file.path)) && QFileInfo::exists(Q(chosen)))
            file = ChosenFile{chosen, !Lower(request.defaultExt).empty()};
        if (save && QFileInfo::exists(Q(file.path)) && !AskReplace(file.path, request.title)) continue;
        // Reached only with a final choice, so a refused name leaves the remembered folder
        // unchanged. The folder is that of the file, not the one the dialog started in.
        if (folders_) folders_->RememberFolder(request.title, QFileInfo(Q(file.path)).absolutePath().toStdString());
        return file;
    }
}

// True only for the Yes button; closing the box in another way counts as no. The question shows
// the file's name without its folder.
bool QtDialogs::AskReplace(const std::string& path, const std::string& title)
{
    QMessageBox box(QMessageBox::Warning, Q(Tr("FileDialogs", title.c_str())),
                    QCoreApplication::translate("Dialogs", ReplaceQuestion).arg(QFileInfo(Q(path)).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setObjectName("ReplaceQuestion");
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Dialogs", "&Da"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("Dialogs", "&Ne"));
    // Enter pressed out of habit must not overwrite a file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QtDialogs::~QtDialogs() = default;

std::optional<ChosenFile> QtDialogs::OpenFile(const FileDialogSpec& request) { return RunFileDialog(request, false); }

std::optional<ChosenFile> QtDialogs::SaveFile(const FileDialogSpec& request) { return RunFileDialog(request, true); }

// Gives null when the user cancels. The returned printer shares ownership of the QPrinter, so it
// stays usable however long the caller keeps it.
std::unique_ptr<Printer> QtDialogs::Print()
{
    // Made on first use and kept, so settings chosen in one dialog are there in the next.
    // PrintPreview uses the same object.
    if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setWindowTitle(QCoreApplication::translate("Dialogs", "Izpis"));
    // QPrintDialog has no call for its button texts, so the buttons are searched for among its
    // children. If a platform's dialog has no such box, the loop does nothing and its own texts
    // stay.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QCoreApplication::translate("Dialogs", "&Natisni"));
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QCoreApplication::translate("Dialogs", "Preklici"));
    }
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<QtPrinter>(printer_);
}

// Blocks until answered. Cancelling returns the preset, so the caller cannot tell it from
// accepting the text unchanged; a field emptied and accepted gives an empty string.
std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& preset)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(preset));
    dialog.setOkButtonText(QCoreApplication::translate("Dialogs", "V redu"));
    dialog.setCancelButtonText(QCoreApplication::translate("Dialogs", "Preklici"));
    if (dialog.exec() != QDialog::Accepted) return preset;
    return dialog.textValue().toStdString();
}

// Returns only when the user has closed the box.
void QtDialogs::Information(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, Title(), Q(text), QMessageBox::Ok, parent_);
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("Dialogs", "V redu"));
    box.exec();
}

void QtDialogs::Error(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, Title(), Q(text), QMessageBox::Ok, parent_);
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("Dialogs", "V redu"));
    box.exec();
}

// Gives the position in the buttons list of the one clicked, or -1 when it was none of them. An
// empty list gives -1 too: Qt then supplies its own OK button, which is not among those made here.
int QtDialogs::Question(const std::string& title, const std::string& text, const std::vector<std::string>& buttons)
{
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::NoButton, parent_);
    std::vector<QAbstractButton*> made;
    made.reserve(buttons.size());
    // All buttons get the same role, so Qt cannot say which was meant; the answer is found by
    // comparing pointers, kept in the caller's order.
    for (const std::string& b : buttons) made.push_back(box.addButton(Q(b), QMessageBox::AcceptRole));
    // Enter chooses the caller's first button. The cast holds because addButton with a text makes
    // a QPushButton.
    if (!made.empty()) box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    box.exec();
    const auto at = std::find(made.begin(), made.end(), box.clickedButton());
    return at == made.end() ? -1 : static_cast<int>(at - made.begin());
}

// The save dialog with three more fields. Its loop works as in RunFileDialog, but the extension to
// add follows the chosen filter.
std::optional<ExportChoice> QtDialogs::ExportFile(const FileDialogSpec& request)
{
    QFileDialog dialog(parent_, Q(Tr("FileDialogs", request.title.c_str())));
    // Qt's own dialog, so the view and the crop can sit below the file list.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // As for pictures: the question about replacing comes for the name
    // with its extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetFileDialogTexts(dialog, true);
    // Must follow SetFileDialogTexts, which has just set the accept button to the saving text.
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("Dialogs", "&Izvozi"));
    const QStringList filters = QtFileFilter(Tr("FileDialogs", request.filter.c_str())).split(";;");
    dialog.setNameFilters(filters);
    StartIn(dialog, request);
    auto* view = new QComboBox(&dialog);
    // The choice is returned as an index into this list, from 0 for the main view to 3 for Tloris,
    // so reordering the items changes what callers receive.
    view->addItems(
        {QCoreApplication::translate("Dialogs", "Glavni pogled"), QCoreApplication::translate("Dialogs", "Naris"),
         QCoreApplication::translate("Dialogs", "Stranski ris"), QCoreApplication::translate("Dialogs", "Tloris")});
    view->setObjectName("ExportView");
    auto* crop = new QCheckBox(QCoreApplication::translate("Dialogs", "Samo lik z robom (PNG)"), &dialog);
    crop->setObjectName("ExportCrop");
    auto* faces = new QCheckBox(QCoreApplication::translate("Dialogs", "S ploskvami (OBJ, DXF, pogledi)"), &dialog);
    faces->setObjectName("ExportFaces");
    faces->setChecked(request.faces);
    // Qt's own dialog is laid out in a grid, and the fields go in new rows under it. This relies
    // on Qt's internals, hence the checked cast.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Read once before anything is added, since each addition below raises the count.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Pogled:"), &dialog), row, 0);
        grid->addWidget(view, row, 1);
        grid->addWidget(crop, row + 1, 1);
        grid->addWidget(faces, row + 2, 1);
    }
    while (true) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return std::nullopt;
        // A name without extension takes the one of the chosen filter.
        std::string ext = request.defaultExt;
        const QString selected = dialog.selectedNameFilter();
        // Takes the first pattern's extension: in "PNG (*.png)" the star is at 5, the text from 7
        // on is "png)", and cutting at the bracket leaves "png". A filter of plain "*" has no "*."
        // and keeps the request's default.
        const qsizetype star = selected.indexOf("*.");
        if (star >= 0) ext = selected.mid(star + 2).section(QRegularExpression("[ )]"), 0, 0).toStdString();
        const ChosenFile file = WithDefaultExt(files.front().toStdString(), ext);
        if (QFileInfo::exists(Q(file.path)) && !AskReplace(file.path, request.title)) continue;
        if (folders_) folders_->RememberFolder(request.title, QFileInfo(Q(file.path)).absolutePath().toStdString());
        // The fields are children of the dialog and are read while it still exists, after it has
        // closed.
        return ExportChoice{file, view->currentIndex(), crop->isChecked(), faces->isChecked()};
    }
}

// Returns when the preview is closed. Any printing is done from within the preview itself, so no
// printer is handed back.
void QtDialogs::PrintPreview(const std::function<void(Printer&)>& drawPage)
{
    if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(printer_.get(), parent_);
    // Qt asks for the pages again whenever the preview must be rebuilt, for instance after a
    // change of paper, so drawPage may run several times and must draw the same content each time.
    // Capturing by reference is sound because exec below blocks while the connection lives.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // The preview's own printer, not owned here.
        QtPrinter page(std::shared_ptr<QPrinter>(std::shared_ptr<QPrinter>{}, target));
        drawPage(page);
    });
    dialog.exec();
}

// A QDialog gives its own result code. Any other widget is shown modally by hand and gives 0,
// whichever way it ended.
int QtDialogs::ShowModal(QWidget& form)
{
    if (auto* dialog = qobject_cast<QDialog*>(&form)) return dialog->exec();
    // Not a dialog: show it application-modal until it is hidden.
    QPointer<QWidget> guard(&form);
    const Qt::WindowModality before = form.windowModality();
    // Set before show, because Qt ignores a change of modality while a window is visible.
    form.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    // A form deleted while shown must end the loop as well, or the caller would wait for good.
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.show();
    loop.exec(QEventLoop::DialogExec);
    // The form may have been deleted during the loop; the guard is then null and there is nothing
    // to restore. Otherwise the form gets back its earlier modality, ready to be shown in another
    // way.
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(before);
    }
    return 0;
}
