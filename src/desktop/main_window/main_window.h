// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: drawing area, tool bar, side panel, status line, menus.
// It owns the editor state; its handlers read the controls, call the
// subsystem and redraw. Built in main_window.cpp, handled in
// main_window_handlers.cpp, desktop side in main_window_desktop.cpp.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

#include "commands/import_command.h"
#include "commands/recent.h"
#include "core/model/editor_state.h"
#include "core/ports/input.h"
#include "core/rotation/animation.h"
#include "desktop/main_window/window_ports.h"
#include "desktop/qt/window_dialogs.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QStackedWidget;
class QTabBar;
class QTimer;
class CanvasWidget;
class ComboBox;
class SpeedButton;
namespace recovery {
class Journal;
}
class FrontWindow;
class SideWindow;
class TopWindow;
class SettingsDialog;
class AboutBox;
class TitleBox;
class UnsavedQuestion;
class ImportForm;
class HelpWindow;
class MoveForm;
class Settings;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // With no dialogs given, the real Qt dialogs are used.
    explicit MainWindow(std::unique_ptr<WindowDialogs> dialogs = nullptr);
    ~MainWindow() override;

    // The window's own; public so that the tests can set up and read a
    // picture. Nothing else of the program reaches into it.
    EditorState st;

    // The core's ports, as this window implements them.
    DrawingSurface& Drawing() { return surface_; }
    Prompter& Prompts() { return prompter_; }
    PictureHost& Host() { return host_; }
    // The "Ploskev" page's choices (those remembered until it is built).
    FaceLook Faces() const;

    // A picture named on the command line, read before the window shows:
    // "" or the error text (the empty picture stays).
    std::string OpenAtStart(const std::string& path);
    // A drawing named on the command line, imported as a new picture.
    void ImportAtStart(const std::string& path, bool fit);
    // At start: the pictures of windows gone without saving (OfferRecovery).
    void OfferRecovery();
    // Once the title picture has gone (as the program starts).
    void OfferRecoveryAfterTitle() { recoverAfterTitle_ = true; }
    // SIGTERM or SIGHUP: unsaved work stays in the journal, synced; then
    // the program ends with 128 + `signal`.
    void EndBySignal(int signal);

    // The other forms: the projection windows are created with this one;
    // the rest, not on the screen at start, when first used.
    FrontWindow* FrontForm = nullptr;
    SideWindow* SideForm = nullptr;
    TopWindow* TopForm = nullptr;
    SettingsDialog* SettingsForm();
    AboutBox* AboutForm();
    TitleBox* TitleForm();
    UnsavedQuestion* UnsavedForm();
    ImportForm* ImportOptionsForm();
    MoveForm* MoveOptionsForm();

    // Controls: the drawing area and its panels, the tool bar, the side
    // panel's pages ("3D efekti", "Rotacija", "Ploskev"), the menus.
    CanvasWidget* DrawArea = nullptr;
    QFrame* ButtonPanel = nullptr;
    QFrame* SidePanel = nullptr;
    QFrame* StatusPanel = nullptr;
    QLabel* StatusLabel = nullptr;
    QTabBar* PageTabs = nullptr;
    QScrollArea* PageScroll = nullptr;
    QStackedWidget* PageStack = nullptr;

    SpeedButton *NewPictureButton, *LineToolButton, *SquareToolButton, *PolygonToolButton, *OpenButton, *SaveButton,
        *PrintButton, *ExitButton, *CenterButton, *ZoomInButton, *ZoomOutButton, *ShowPointsButton, *BoxSelectButton,
        *NewPointButton, *DeletePointButton, *NewLineButton, *DeleteLineButton, *CrossHairButton;
    ComboBox* ZoomList = nullptr;
    QLabel* ZoomFactorLabel = nullptr;

    QGroupBox *DepthGroup, *RevolveGroup, *RemoveEffectGroup;
    SpeedButton *ExtrudeButton, *RevolveButton, *RemoveEffectButton;
    ComboBox *DepthBox, *StepsBox;
    QCheckBox *ParallelsCheck, *MeridiansCheck;

    // "Rotacija" and "Ploskev" are built right after the first frame
    // (BuildOtherPages); until then these are null.
    SpeedButton *XYDownButton = nullptr, *XYUpButton = nullptr, *XZLeftButton = nullptr, *XZRightButton = nullptr,
                *YZUpButton = nullptr, *YZDownButton = nullptr;
    ComboBox *RateBox = nullptr, *AngleStepBox = nullptr;
    QGroupBox *XYGroup = nullptr, *XZGroup = nullptr, *YZGroup = nullptr;
    QCheckBox *XYKeepCheck = nullptr, *XZKeepCheck = nullptr, *YZKeepCheck = nullptr;
    QScrollBar *XYAngleBar = nullptr, *XZAngleBar = nullptr, *YZAngleBar = nullptr;
    QLabel *XYAngleLabel = nullptr, *XZAngleLabel = nullptr, *YZAngleLabel = nullptr;
    SpeedButton *XYResetButton = nullptr, *XZResetButton = nullptr, *YZResetButton = nullptr;

    SpeedButton* SurfaceButton = nullptr;
    ComboBox* SurfaceColourBox = nullptr;
    QPushButton *SurfaceUpperButton = nullptr, *SurfaceLowerButton = nullptr;

    QMenu *FileMenu, *EditMenu, *ViewMenu, *EffectsMenu, *SettingsMenu, *HelpMenu, *ProjectionScaleMenu;
    QAction *NewPictureAction, *OpenAction, *SaveAction, *PrintAction, *ExitAction;
    QAction *UndoAction, *RedoAction;
    QAction* ImportAction = nullptr;
    QAction *ExportAction = nullptr, *PrintPreviewAction = nullptr;  // export and print preview
    QAction *ZoomInAction, *ZoomOutAction, *ZoomNormalAction, *ProjectionsAction;
    QAction *ScaleHalfAction, *ScaleThirdAction, *ScaleQuarterAction;
    QAction *DepthAction, *RevolveAction, *RemoveEffectAction;
    QAction *OrientCentredAction, *SettingsAction;
    QAction *HelpContentsAction, *AboutAction;
    QTimer* RotationTimer = nullptr;

    // Added around the design: "&Zadnje slike" and "Shrani &kot..." in
    // "&Datoteka", and keys that are not a menu item's.
    QMenu* RecentMenu = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction *QuickSaveAction, *DeletePointsKey, *CancelKey;

    // Editing around the design (main_window_editing.cpp): the clipboard,
    // select all, the typed move, mirror and scale in "&Urejanje", and
    // "Pokazi &vse" in "&Pogled".
    QAction *CutAction = nullptr, *CopyAction = nullptr, *PasteAction = nullptr, *SelectAllAction = nullptr;
    QAction *MoveAction = nullptr, *ScaleAction = nullptr, *FitAllAction = nullptr;
    QMenu* MirrorMenu = nullptr;
    QAction *MirrorXAction = nullptr, *MirrorYAction = nullptr, *MirrorZAction = nullptr;
    // Each item enabled only when it can act now.
    void UpdateEditActions();

    // The remembered settings (the user's file unless the tests point
    // XDG_CONFIG_HOME elsewhere) and the recent pictures.
    Settings& Remembered() { return *settings_; }
    const RecentPictures& Recent() const { return recent_; }
    // Writes what is remembered between runs; done when the window closes.
    void RememberSettings();
    // The picture last opened or saved, which Ctrl+S writes at once.

    // Handlers.
    void ShowTitlePicture();
    void LayOutPanels();
    void ShowPage(int index);
    void UpdateToolButtons();
    void ExitProgram();
    void ShowHelp();
    void ShowAbout();
    void AnimateRotation();
    // "&Razveljavi" and "&Ponovi" name the next step and are disabled without one.
    void UpdateUndoActions();
    // The import dialog's choices, or nothing when it was cancelled.
    std::optional<ImportOptions> AskImportOptions();

    void DrawAreaMouseDown(MouseButton button, ShiftState shift, int x, int y);
    void DrawAreaMouseMove(ShiftState shift, int x, int y);
    void DrawAreaMouseUp(MouseButton button, ShiftState shift, int x, int y);

    // Around the designed window (main_window_access.cpp): the status field
    // at the right of the status line, the pointer's picture coordinates
    // and the selection.
    QLabel* PointerField = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildSidePanel();
    void BuildEffectsPage(QWidget* page);
    void BuildRotationPage(QWidget* page);
    void BuildSurfacePage(QWidget* page);
    void BuildOtherPages();
    void ConnectRotationPage();
    void BuildMenus();
    void CreateForms();
    void PlaceProjectionWindows();
    void Connect();
    void BindDropList(ComboBox* box, const std::function<void()>& act);

    // Desktop conventions, kept apart from the designed window.
    void BuildDesktopMenus();
    void SetProgramIcon();
    void BuildShortcuts();
    void FillRecentMenu();
    void OpenRecent(const std::string& path);
    void RestorePosition();
    void RestoreSettings();
    // Puts the window's state into the settings, without writing them.
    void PutSettings(bool projectionsShown);
    void WriteRecent();
    void EscapePressed();

    // Editing around the design.
    void BuildEditing();
    void CopyCommand();
    void CutCommand();
    void PasteCommand();
    void SelectAllCommand();
    void AskMove();
    void AskScale();
    void FitAllCommand();
    void ClipboardChanged();

    // The key a control's hint names (the tooltip adds it).
    static constexpr const char* ShortcutProperty = "shortcutText";

    // Wheel, tool keys, Tab order, accessible names and windows fitted to
    // the screen, added around the designed window.
    void SetUpAccess();
    void SetUpPageAccess();
    void AddToolKeys();
    void OrderTabs();
    void NameControls();
    bool AccessEvent(QObject* watched, QEvent* event);
    void WheelZoom(int notches, int x, int y);
    bool InDrawingArea(int x, int y) const;
    void PointerAt(int x, int y);
    void ScheduleFieldUpdate();
    void UpdatePointerField();
    void DescribeDrawing();
    void PlacePointerField();

    void ShapeToolRaised();
    void ToggleLineTool();
    void ToggleSquareTool();
    void TogglePolygonTool();
    void ToggleRevolveTool();
    void PickAxis();
    std::unique_ptr<QObject> ShowTitleInside(TitleBox* title);
    void ToggleBoxSelectTool();
    void ToggleNewPointTool();
    void ResetCrossHair();
    void ExtrudeByDepthBox();
    void AskDepthAndExtrude();
    void AskStepsAndPickAxis();
    void ApplyZoomList();
    void StepZoom(QObject* sender);
    void ShowZoomLabel();
    void SetProjectionScale(QObject* sender);
    void ShowOrHideProjections();
    void EditSettings();
    void ApplyZoomChoice();
    void TurnPlaneTo(Plane plane, int position);
    void StartOrStopAnimation();
    bool RefreshProjections() const;
    void Rotate();

    // The revolution's axis was picked: the solid is built and the
    // revolution button raised.
    void RevolveAtPickedAxis();

    friend class WindowPictureHost;  // the recent pictures
    friend class WindowPrompter;     // the status field makes room for the hint
    std::unique_ptr<WindowDialogs> dialogs_;
    WindowSurface surface_{*this};
    WindowPrompter prompter_{*this, *dialogs_};
    WindowPictureHost host_{*this};
    SettingsDialog* settingsForm_ = nullptr;
    AboutBox* aboutForm_ = nullptr;
    TitleBox* titleForm_ = nullptr;
    UnsavedQuestion* unsavedForm_ = nullptr;
    ImportForm* importForm_ = nullptr;
    MoveForm* moveForm_ = nullptr;
    // What the clipboard holds pastes; read again after each change.
    bool canPaste_ = false;
    bool pasteKnown_ = false;
    std::unique_ptr<HelpWindow> help_;
    // The settings dialog's choices until it is built; from then on its
    // own radio groups hold them.
    int zoomChoice_ = 1;
    int refreshChoice_ = 1;
    int ZoomChoiceIndex() const;
    int RefreshChoiceIndex() const;
    // The rotation page's lists until the page is built: as designed
    // ("25 Hz", "30") or as remembered.
    int rateAtStart_ = 0;
    int stepAtStart_ = 1;
    // The "Ploskev" page's choices until the page is built.
    FaceLook facesAtStart_;
    bool shownOnce_ = false;
    std::unique_ptr<Settings> settings_;
    RecentPictures recent_;
    std::unique_ptr<recovery::Journal> journal_;
    bool recoverAfterTitle_ = false;
    bool projectionsAtStart_ = false;
    std::optional<QPoint> pointer_;  // in the drawing area, in its pixels
    bool fieldPending_ = false;
    std::optional<QString> hintBeforeAxis_;  // while the revolution waits for its axis
};
