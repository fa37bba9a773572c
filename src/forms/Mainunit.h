// The main window: drawing area, tool bar, side panel, status line, menus.
// It owns the editor state; its handlers read the controls, call the
// subsystem and redraw.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

#include "io/recent.h"
#include "model/editor_state.h"
#include "io/import_command.h"
#include "model/env.h"
#include "ports/dialogs.h"
#include "ports/input.h"
#include "rotation/animation.h"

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
class TNaris;
class TStranski;
class TTloris;
class Tnastavitve;
class TAboutBox;
class Taboutprog;
class Tlost;
class Tuvoz;
class THelp;
class Settings;

class TMain : public QMainWindow, public Env {
    Q_OBJECT
public:
    // With no dialogs given, the real Qt dialogs are used.
    explicit TMain(std::unique_ptr<Dialogs> dialogs = nullptr);
    ~TMain() override;

    EditorState st;

    // Env
    Canvas& MainCanvas() override;
    Canvas& ProjCanvas(ProjWindow w) override;
    DrawingLayout Layout() const override;
    bool OrientCentred() const override;
    bool ShowPoints() const override;
    bool CrossHair() const override;
    bool ProjectionsShown() const override;
    void SetStatus(const std::string& text) override;
    Dialogs& Dlg() override { return *dialogs_; }
    void AxisPicked() override;
    int AskLost(const std::string& goOnCaption) override;
    void SetCaption(const std::string& text) override;
    void SetOrientCentred(bool checked) override;
    void PictureFileUsed(const std::string& path) override;

    // The other forms, created after this one in the order of the program.
    TNaris* Naris = nullptr;
    TStranski* Stranski = nullptr;
    TTloris* Tloris = nullptr;
    Tnastavitve* nastavitve = nullptr;
    TAboutBox* AboutBox = nullptr;
    Taboutprog* aboutprog = nullptr;
    Tlost* lost = nullptr;
    Tuvoz* uvoz = nullptr;

    // Controls, named as in the form design.
    CanvasWidget* DrawArea = nullptr;
    QFrame* ButtonPanel = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* StatusPanel = nullptr;
    QLabel* Label3 = nullptr;
    QTabBar* TabSet = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QStackedWidget* Notebook = nullptr;

    SpeedButton *SpeedButton10, *SpeedButton9, *SpeedButton14, *SpeedButton15, *SpeedButton4, *SpeedButton5,
        *SpeedButton7, *SpeedButton8, *SpeedButton12, *SpeedButton11, *SpeedButton13, *SpeedButton17,
        *SpeedButton18, *SpeedButton19, *SpeedButton20, *SpeedButton21, *SpeedButton22, *SpeedButton23;
    ComboBox* ComboBox1 = nullptr;
    QLabel* Label7 = nullptr;

    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    SpeedButton *SpeedButton1, *SpeedButton16, *SpeedButton3;
    ComboBox *ComboBox4, *ComboBox5;
    QCheckBox *CheckBox1, *CheckBox2;

    SpeedButton *SpeedButton24, *SpeedButton25, *SpeedButton26, *SpeedButton27, *SpeedButton28, *SpeedButton29;
    ComboBox *ComboBox2, *ComboBox3;
    QGroupBox *GroupBox7, *GroupBox8, *GroupBox9;
    QCheckBox *CheckBox3, *CheckBox4, *CheckBox5;
    QScrollBar *ScrollBar1, *ScrollBar2, *ScrollBar3;
    QLabel *Label4, *Label5, *Label6;
    SpeedButton *SpeedButton30, *SpeedButton31, *SpeedButton32;

    SpeedButton* SpeedButton2 = nullptr;
    ComboBox* ComboBox6 = nullptr;
    QPushButton *Button1, *Button2;

    QMenu *Datoteka1, *Urejanje1, *Pogled1, *Efekti1, *Nastavitve1, *Pomoc1, *Velikost1;
    QAction *Nov1, *Odpri1, *Spravi1, *Tisk1, *Izhod1;
    QAction *Razveljavi1, *Ponovi1;
    QAction* Uvozi1 = nullptr;
    QAction *Izvozi1 = nullptr, *Predogled1 = nullptr;  // export and print preview
    QAction *Povecaj1, *Pomanjsaj1, *Normal1, *Tloris1, *N121, *N131, *N141;
    QAction *Globina1, *Vrtina1, *Zbrisief1;
    QAction *Orientvsred, *Nastavitve2;
    QAction *Vsebina1, *Oprogramu1;
    QTimer* Timer1 = nullptr;

    // Added around the design: "&Zadnje slike" and "Shrani &kot..." in
    // "&Datoteka", and keys that are not a menu item's.
    QMenu* Zadnje1 = nullptr;
    QAction* Shranikot1 = nullptr;
    QAction *QuickSave1, *DeletePointsKey, *CancelKey;

    // The remembered settings (the user's file unless the tests point
    // XDG_CONFIG_HOME elsewhere) and the recent pictures.
    Settings& Remembered() { return *settings_; }
    const RecentPictures& Recent() const { return recent_; }
    // Writes what is remembered between runs; done when the window closes.
    void RememberSettings();
    // The picture last opened or saved, which Ctrl+S writes at once.

    // Handlers.
    void FormShow();
    void FormResize();
    void TabSetClick(int index);
    void UpdateToolButtons();
    void SpeedButton8Click();
    void Vsebina1Click();
    void Oprogramu1Click();
    void Timer1Timer();
    // "&Razveljavi" and "&Ponovi" name the next step and are disabled without one.
    void UpdateUndoActions();
    // The import dialog's choices, or nothing when it was cancelled.
    std::optional<ImportOptions> AskImportOptions();

    void FormMouseDown(MouseButton button, ShiftState shift, int x, int y);
    void FormMouseMove(ShiftState shift, int x, int y);
    void FormMouseUp(MouseButton button, ShiftState shift, int x, int y);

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
    void BuildMenus();
    void CreateForms();
    void PlaceProjectionWindows();
    void Connect();
    void BindDropList(ComboBox* box, std::function<void()> act);

    // Desktop conventions, kept apart from the designed window.
    void BuildDesktopMenus();
    void BuildShortcuts();
    void FillRecentMenu();
    void OpenRecent(const std::string& path);
    void RestorePosition();
    void RestoreSettings();
    void ScheduleModifiedMark();
    void SyncModifiedMark();
    void EscapePressed();

    void ShapeToolRaised();
    void SpeedButton9Click();
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton18Click();
    void SpeedButton19Click();
    void SpeedButton23Click();
    void SpeedButton1Click();
    void Globina1Click();
    void Vrtina1Click();
    void ComboBox1Change();
    void SpeedButton11Click(QObject* sender);
    void ShowZoomLabel();
    void N121Click(QObject* sender);
    void Tloris1Click();
    void Nastavitve2Click();
    void ApplyZoomChoice();
    void ScrollBarChange(Plane plane, int position);
    void CheckBoxClick();
    bool RefreshProjections() const;
    void Rotate();

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<THelp> help_;
    bool shownOnce_ = false;
    std::unique_ptr<Settings> settings_;
    RecentPictures recent_;
    bool markPending_ = false;
    bool projectionsAtStart_ = false;
};
