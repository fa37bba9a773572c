// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's desktop side, kept apart from the designed window:
// remembered settings, recent pictures, drops, shortcuts and the unsaved mark.
#include "desktop/main_window/main_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <climits>

#include "commands/file_commands.h"
#include "commands/point_commands.h"
#include "core/edit/mouse.h"
#include "core/rotation/animation.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/qt/qtdialogs.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "desktop/widgets/screenfit.h"
#include "desktop/widgets/speedbutton.h"

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// Keys of the settings file.
constexpr const char* KeyZoomChoice = setting_keys::ZoomChoice;
constexpr const char* KeyProjectionChoice = setting_keys::ProjectionChoice;
constexpr const char* KeyProjectionsShown = setting_keys::ProjectionsShown;
constexpr const char* KeyProjectionScale = setting_keys::ProjectionScale;
constexpr const char* KeyShowPoints = setting_keys::ShowPoints;
constexpr const char* KeyCrossHair = setting_keys::CrossHair;
constexpr const char* KeyRate = setting_keys::Rate;
constexpr const char* KeyStep = setting_keys::Step;
constexpr const char* KeyFaces = setting_keys::Faces;
constexpr const char* KeyFaceColour = setting_keys::FaceColour;
constexpr const char* KeyHiddenDashed = setting_keys::HiddenDashed;
constexpr const char* KeyPosition = setting_keys::Position;
constexpr const char* KeyRecent = setting_keys::Recent;

QIcon ProgramIcon()
{
    InitIconResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ploskvar-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The one local .3dg file a drag carries, if that is what it carries.
QString DroppedPicture(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    QString path = url.toLocalFile();
    if (!path.endsWith(".3dg", Qt::CaseInsensitive) || !QFileInfo(path).isFile()) return {};
    return path;
}

}  // namespace

// Set once the first frame is drawn: reading its eight pictures and, on X,
// sending them to the server took about as long as showing the rest of
// the window.
void MainWindow::SetProgramIcon()
{
    setWindowIcon(ProgramIcon());
    QGuiApplication::setWindowIcon(windowIcon());
}

void MainWindow::BuildDesktopMenus()
{
    QGuiApplication::setDesktopFileName("ploskvar");
    setAcceptDrops(true);

    RecentMenu = new QMenu(tr("&Zadnje slike"), this);
    FileMenu->insertMenu(SaveAction, RecentMenu);
    SaveAsAction = new QAction(tr("Shrani &kot..."), this);
    FileMenu->insertAction(ImportAction, SaveAsAction);
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveCommand(st, prompter_, host_); });
}

void MainWindow::BuildShortcuts()
{
    // Menu items keep their own commands; their keys only reach them faster.
    const std::pair<QAction*, QKeySequence> menuKeys[] = {
        {NewPictureAction, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {OpenAction, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {SaveAsAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {PrintAction, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ExitAction, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {HelpContentsAction, QKeySequence(Qt::Key_F1)},
        {ZoomNormalAction, QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (const auto& [action, key] : menuKeys) action->setShortcut(key);
    ZoomInAction->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    ZoomOutAction->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});

    // Ctrl+S saves at once when the picture has a file, which "&Shrani"
    // (always the dialog) does not: the menu shows the key, a window action
    // of its own takes it.
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAction->setShortcutContext(Qt::WidgetShortcut);
    auto windowKey = [this](const QKeySequence& key, auto handler) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QuickSaveAction = windowKey(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { QuickSaveCommand(st, prompter_, host_); });
    // Kept from reaching edit fields by their own handling of these keys.
    DeletePointsKey = windowKey(QKeySequence(Qt::Key_Delete), [this] { DeleteSelectedPoints(st, surface_); });
    CancelKey = windowKey(QKeySequence(Qt::Key_Escape), &MainWindow::EscapePressed);

    // The tool-bar hints name the key of the same command; the hint itself
    // stays as designed.
    const std::pair<SpeedButton*, QKeySequence> buttonKeys[] = {
        {NewPictureButton, NewPictureAction->shortcut()},
        {OpenButton, OpenAction->shortcut()},
        {SaveButton, SaveAction->shortcut()},
        {PrintButton, PrintAction->shortcut()},
        {ExitButton, ExitAction->shortcut()},
        {DeletePointButton, QKeySequence(Qt::Key_Delete)},
    };
    for (const auto& [button, key] : buttonKeys) {
        button->setProperty(ShortcutProperty, key.toString(QKeySequence::NativeText));
        button->installEventFilter(this);
    }
    // Every window's events pass AccessEvent: fitting windows on the
    // screen, the pointer's field in the status line.
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (AccessEvent(watched, event)) return true;
    switch (event->type()) {
        case QEvent::ToolTip: {
            const QVariant key = watched->property(ShortcutProperty);
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!key.isValid() || !widget || widget->toolTip().isEmpty()) break;
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), widget->toolTip() + " (" + key.toString() + ")", widget);
            return true;
        }
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::EscapePressed()
{
    if (st.Tool == Tool::Axis) {
        // As a click that raises the revolution button: no solid is made.
        RevolveButton->SetDown(false);
        ToggleRevolveTool();
        return;
    }
    EscapeGesture(st, surface_);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = DroppedPicture(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The guard may ask first: not while the file manager waits for the drop.
    QTimer::singleShot(0, this, [this, path] { OpenFileGuarded(st, surface_, prompter_, host_, path.toStdString()); });
}

void MainWindow::WriteRecent()
{
    // Another window's pictures come in with the write.
    settings_->SetPaths(KeyRecent, recent_.Paths());
    settings_->WriteMerged();
    recent_ = RecentPictures(settings_->Paths(KeyRecent));
    FillRecentMenu();
}

void MainWindow::FillRecentMenu()
{
    RecentMenu->clear();
    int n = 0;
    for (const std::string& path : recent_.Paths()) {
        QString shown = QString::fromStdString(path);
        shown.replace("&", "&&");
        QAction* a = RecentMenu->addAction(QString("&%1 %2").arg(++n).arg(shown));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    RecentMenu->setEnabled(n > 0);
}

void MainWindow::OpenRecent(const std::string& path)
{
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        recent_.Remove(path);
        WriteRecent();
        dialogs_->Information(tr("Datoteke ni vec: %1\nOdstranjena je s seznama zadnjih slik.")
                                  .arg(QString::fromStdString(path))
                                  .toStdString());
        return;
    }
    OpenFileGuarded(st, surface_, prompter_, host_, path);
}

void MainWindow::RestorePosition()
{
    // Only a place where the title bar can still be reached; under Wayland
    // the compositor places windows and positions mean nothing.
    if (OnWayland()) return;
    if (const auto pos = settings_->Point(KeyPosition))
        if (QGuiApplication::screenAt(*pos + QPoint(40, 10))) move(*pos);
}

void MainWindow::RestoreSettings()
{
    if (auto* qt = dynamic_cast<QtDialogs*>(dialogs_.get())) qt->SetFolderMemory(settings_.get());
    // The picture dialogs fall back to the last folder used; across runs that
    // is the one they were last used in.
    for (const char* dialog : {"Odpri sliko", "Shrani sliko"})
        if (st.LastFolder.empty()) st.LastFolder = settings_->LastFolder(dialog);
    if (const auto i = settings_->Int(KeyZoomChoice, 0, 1)) {
        zoomChoice_ = *i;
        ApplyZoomChoice();
    }
    if (const auto i = settings_->Int(KeyProjectionChoice, 0, 1)) refreshChoice_ = *i;
    if (const auto i = settings_->Int(KeyProjectionScale, 0, 2)) {
        QAction* const scales[] = {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction};
        SetProjectionScale(scales[*i]);
    }
    projectionsAtStart_ = settings_->Bool(KeyProjectionsShown).value_or(false);
    if (const auto b = settings_->Bool(KeyShowPoints)) ShowPointsButton->SetDown(*b);
    if (const auto b = settings_->Bool(KeyCrossHair)) CrossHairButton->SetDown(*b);
    // The timer and the step now; the lists, on a page built later, show
    // the same choices once they exist.
    if (const auto i = settings_->Int(KeyRate, 0, INT_MAX))
        if (const auto ms = RateInterval(*i)) {
            rateAtStart_ = *i;
            RotationTimer->setInterval(*ms);
        }
    if (const auto i = settings_->Int(KeyStep, 0, INT_MAX))
        if (const auto a = StepAngle(*i)) {
            stepAtStart_ = *i;
            st.AngleStep = *a;
        }
    if (const auto b = settings_->Bool(KeyFaces)) facesAtStart_.shown = *b;
    if (const auto i = settings_->Int(KeyFaceColour, 0, FaceColourCount - 1))
        facesAtStart_.colour = static_cast<FaceColour>(*i);
    if (const auto b = settings_->Bool(KeyHiddenDashed)) facesAtStart_.dashHidden = *b;
    recent_ = RecentPictures(settings_->Paths(KeyRecent));
    FillRecentMenu();
    // What the window starts with is not a change of its own: another
    // window's later change of it is not undone at the close.
    PutSettings(projectionsAtStart_);
    settings_->MarkUnchanged();
}

void MainWindow::RememberSettings()
{
    PutSettings(FrontForm->isVisible() || SideForm->isVisible() || TopForm->isVisible());
    settings_->WriteMerged();
}

void MainWindow::PutSettings(bool projectionsShown)
{
    Settings& s = *settings_;
    auto setIndex = [&s](const char* key, int index) {
        if (index >= 0) s.SetInt(key, index);
    };
    setIndex(KeyZoomChoice, ZoomChoiceIndex());
    setIndex(KeyProjectionChoice, RefreshChoiceIndex());
    setIndex(KeyProjectionScale, st.OrthoScale == 0.5 ? 0 : st.OrthoScale == 0.33 ? 1 : st.OrthoScale == 0.25 ? 2 : -1);
    s.SetBool(KeyProjectionsShown, projectionsShown);
    s.SetBool(KeyShowPoints, ShowPointsButton->Down());
    s.SetBool(KeyCrossHair, CrossHairButton->Down());
    setIndex(KeyRate, RateBox ? RateBox->ItemIndex() : rateAtStart_);
    setIndex(KeyStep, AngleStepBox ? AngleStepBox->ItemIndex() : stepAtStart_);
    const FaceLook faces = Faces();
    s.SetBool(KeyFaces, faces.shown);
    s.SetInt(KeyFaceColour, static_cast<int>(faces.colour));
    s.SetBool(KeyHiddenDashed, faces.dashHidden);
    s.SetPoint(KeyPosition, pos());
    s.SetPaths(KeyRecent, recent_.Paths());
}
