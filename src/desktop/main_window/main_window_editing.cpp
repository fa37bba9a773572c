// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's editing items around its design: cut, copy and paste
// through the system clipboard, select all, the typed move, mirror and
// scale in "&Urejanje", and "Pokazi &vse" in "&Pogled". The rules live in
// commands/edit_commands.h and view/fit.h; these handlers read the
// controls and the clipboard, call them and show the result.
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "commands/edit_commands.h"
#include "core/model/indices.h"
#include "core/view/fit.h"
#include "desktop/forms/move_form.h"
#include "desktop/main_window/main_window.h"
#include "desktop/widgets/combobox.h"

namespace {

// A clipboard text longer than a drawing file may be is not read.
constexpr qsizetype LongestText = qsizetype{64} << 20;

// The part the clipboard holds: ours first, else its text read as OBJ.
std::optional<TSlika> ClipboardPart()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return std::nullopt;
    if (data->hasFormat(SelectionMimeType))
        if (auto part = DecodePart(data->data(SelectionMimeType).toStdString())) return part;
    if (!data->hasText()) return std::nullopt;
    const QString text = data->text();
    if (text.size() > LongestText) return std::nullopt;
    ImportResult read = PartFromObj(text.toStdString());
    if (!read.Ok()) return std::nullopt;
    return read.picture;
}

// Keys of the editing items meet the focused control first: the enabled
// state is brought up to date for the shortcut, and Home stays with the
// lists and scroll bars that move by it.
class EditKeys : public QObject {
public:
    EditKeys(MainWindow* window, QAction* fitAll) : QObject(window), window_(window), fitAll_(fitAll) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride) return false;
        window_->UpdateEditActions();
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool home = fitAll_->shortcut().matches(QKeySequence(key->keyCombination())) == QKeySequence::ExactMatch;
        if (home && (qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSlider*>(watched) ||
                     qobject_cast<QAbstractSpinBox*>(watched))) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    MainWindow* window_;
    QAction* fitAll_;
};

}  // namespace

MoveForm* MainWindow::MoveOptionsForm()
{
    if (!moveForm_) moveForm_ = new MoveForm(this);
    return moveForm_;
}

void MainWindow::BuildEditing()
{
    auto item = [this](QMenu* menu, const QString& text, const QKeySequence& key, void (MainWindow::*handler)()) {
        QAction* a = menu->addAction(text);
        a->setParent(this);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    EditMenu->addSeparator();
    CutAction = item(EditMenu, tr("I&zrezi"), QKeySequence(Qt::CTRL | Qt::Key_X), &MainWindow::CutCommand);
    CopyAction = item(EditMenu, tr("&Kopiraj"), QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::CopyCommand);
    PasteAction = item(EditMenu, tr("Pri&lepi"), QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::PasteCommand);
    SelectAllAction =
        item(EditMenu, tr("Izberi &vse"), QKeySequence(Qt::CTRL | Qt::Key_A), &MainWindow::SelectAllCommand);
    EditMenu->addSeparator();
    MoveAction = item(EditMenu, tr("Pre&makni..."), QKeySequence(Qt::CTRL | Qt::Key_M), &MainWindow::AskMove);
    MirrorMenu = EditMenu->addMenu(tr("Zr&cali"));
    const struct {
        QAction** action;
        const char* text;
        Qt::Key key;
        Axis3 axis;
    } mirrors[] = {{&MirrorXAction, QT_TR_NOOP("Po osi &x"), Qt::Key_X, Axis3::X},
                   {&MirrorYAction, QT_TR_NOOP("Po osi &y"), Qt::Key_Y, Axis3::Y},
                   {&MirrorZAction, QT_TR_NOOP("Po osi &z"), Qt::Key_Z, Axis3::Z}};
    for (const auto& m : mirrors) {
        QAction* a = MirrorMenu->addAction(tr(m.text));
        a->setParent(this);
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | m.key));
        connect(a, &QAction::triggered, this, [this, axis = m.axis] {
            Mirror(st, surface_, prompter_, axis);
            UpdateEditActions();
        });
        *m.action = a;
    }
    ScaleAction = item(EditMenu, tr("&Spremeni velikost..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
                       &MainWindow::AskScale);

    // In "&Pogled" with the zoom items, before the projections.
    FitAllAction = new QAction(tr("Pokazi &vse"), this);
    FitAllAction->setShortcut(QKeySequence(Qt::Key_Home));
    const qsizetype afterZoom = ViewMenu->actions().indexOf(ZoomNormalAction) + 1;
    ViewMenu->insertAction(ViewMenu->actions().value(afterZoom), FitAllAction);
    connect(FitAllAction, &QAction::triggered, this, &MainWindow::FitAllCommand);

    connect(EditMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateEditActions);
    connect(ViewMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::ClipboardChanged);
    qApp->installEventFilter(new EditKeys(this, FitAllAction));
    // The clipboard is first read when an item's state is first needed
    // (a key, a menu opened), not while the window starts: on X that asks
    // the clipboard's owner. Until then nothing can act on the empty picture.
    for (QAction* a : {CutAction, CopyAction, PasteAction, SelectAllAction, MoveAction, MirrorXAction, MirrorYAction,
                       MirrorZAction, ScaleAction, FitAllAction})
        a->setEnabled(false);
    MirrorMenu->setEnabled(false);
}

void MainWindow::UpdateEditActions()
{
    if (!CutAction) return;
    if (!pasteKnown_) {
        canPaste_ = ClipboardPart().has_value();
        pasteKnown_ = true;
    }
    const bool copy = CanCopy(st);
    CutAction->setEnabled(copy);
    CopyAction->setEnabled(copy);
    PasteAction->setEnabled(canPaste_ && !st.Dragging && st.Tool != Tool::Axis);
    SelectAllAction->setEnabled(CanSelectAll(st));
    MoveAction->setEnabled(CanMove(st));
    const bool transform = CanTransform(st);
    MirrorMenu->setEnabled(transform);
    for (QAction* a : {MirrorXAction, MirrorYAction, MirrorZAction, ScaleAction}) a->setEnabled(transform);
    FitAllAction->setEnabled(CanFitAll(st));
}

void MainWindow::ClipboardChanged()
{
    pasteKnown_ = false;
    UpdateEditActions();
}

void MainWindow::CopyCommand()
{
    if (!CanCopy(st)) return;
    const TSlika part = CopiedPart(st);
    auto* mime = new QMimeData;
    mime->setData(SelectionMimeType, QByteArray::fromStdString(EncodePart(part)));
    mime->setText(QString::fromStdString(PartObjText(part)));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void MainWindow::CutCommand()
{
    if (!CanCopy(st)) return;
    CopyCommand();
    Cut(st, surface_);
    UpdateEditActions();
    UpdatePointerField();
}

void MainWindow::PasteCommand()
{
    const std::optional<TSlika> part = ClipboardPart();
    if (!part) return;
    Paste(st, surface_, prompter_, *part);
    UpdateEditActions();
    UpdatePointerField();
}

void MainWindow::SelectAllCommand()
{
    SelectAll(st, surface_);
    UpdateEditActions();
    UpdatePointerField();
}

void MainWindow::AskMove()
{
    if (!CanMove(st)) return;
    MoveForm* form = MoveOptionsForm();
    form->Reset();
    if (dialogs_->ShowModal(*form) != QDialog::Accepted) return;
    const auto by = OffsetFromTexts(prompter_, form->XField()->text().toStdString(),
                                    form->YField()->text().toStdString(), form->ZField()->text().toStdString());
    if (by) MoveSelection(st, surface_, prompter_, *by);
    UpdateEditActions();
}

void MainWindow::AskScale()
{
    if (!CanTransform(st)) return;
    // Cancelled, the input box gives back its preset: a factor of 1 changes nothing.
    const std::string text = dialogs_->InputBox(tr("Sprememba velikosti").toStdString(),
                                                tr("Faktor (na primer 0.5 ali 2):").toStdString(), "1");
    if (const auto factor = FactorFromText(prompter_, text)) Scale(st, surface_, prompter_, *factor);
    UpdateEditActions();
}

void MainWindow::FitAllCommand()
{
    if (const std::optional<int> index = FitAll(st, surface_)) ZoomList->SetItemIndex(*index);
}
