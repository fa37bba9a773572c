// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: building every control, its layout, the menus, and
// the wiring of each control to its handler.
#include "desktop/main_window/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include "commands/file_commands.h"
#include "commands/import_command.h"
#include "commands/point_commands.h"
#include "commands/undo.h"
#include "core/edit/shapes.h"
#include "core/effects/removal.h"
#include "core/rotation/animation.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/zoom.h"
#include "desktop/forms/about_box.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/import_form.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/qt/qtdialogs.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/accessibles.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/elidedlabel.h"
#include "desktop/widgets/glyphs.h"
#include "desktop/widgets/radiogroup.h"
#include "desktop/widgets/speedbutton.h"
#include "storage/durable.h"
#include "storage/journals/recovery.h"

namespace {

// The tool bar's last button ends at 497; the side panel's pages scroll
// within it, so a few rows of drawing area are enough below the tool bar.
constexpr int SmallestToolBarWidth = 500;
constexpr int SmallestDrawingHeight = 120;

constexpr int PageTabsHeight = 20;

const char* const StartStatus =
    QT_TRANSLATE_NOOP("MainWindow", "Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.");

// The captions below are marked where they are written and looked up here.
QString Text(const char* source) { return QCoreApplication::translate("MainWindow", source); }

QFrame* Bevel(QWidget* parent, int x, int y, int w, int h)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    f->setGeometry(x, y, w, h);
    return f;
}

QGroupBox* Group(QWidget* parent, const char* caption, int x, int y, int w, int h)
{
    auto* g = new QGroupBox(Text(caption), parent);
    g->setGeometry(x, y, w, h);
    return g;
}

// A width of 0 sizes the label to its translated text; `h` counts only when a width is given.
QLabel* Label(QWidget* parent, const char* text, int x, int y, int w = 0, int h = 0)
{
    auto* l = new QLabel(Text(text), parent);
    l->move(x, y);
    if (w > 0)
        l->resize(w, h);
    else
        l->adjustSize();
    return l;
}

QCheckBox* Check(QWidget* parent, const char* text, int x, int y, bool checked)
{
    auto* c = new QCheckBox(Text(text), parent);
    c->move(x, y);
    c->adjustSize();
    c->setChecked(checked);
    return c;
}

SpeedButton* Button(QWidget* parent, int x, int y, const char* hint, GlyphKind glyph, int group = 0, bool allUp = false,
                    int w = 25, int h = 25)
{
    auto* b = new SpeedButton(parent, x, y, Text(hint), group, allUp, w, h);
    b->setIcon(Glyph(glyph));
    return b;
}

// Callers work with the index of an entry, so the order matters as much as the words. Entries
// without a translation, such as "8:1", come back unchanged.
QStringList Items(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items) l << Text(i);
    return l;
}

// The designed white panels keep their dark text whatever the colour
// scheme: a dark scheme's light text on them could not be read.
void KeepDesignedColours(QWidget* panel)
{
    QPalette pal = panel->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, Qt::white);
        pal.setColor(group, QPalette::WindowText, Qt::black);
    }
    // Disabled text is grey instead of black, so that an inactive label can still be told apart on
    // the white.
    pal.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    panel->setPalette(pal);
}

}  // namespace

// Takes ownership of the dialogs passed in; null selects the Qt ones. The order of the body
// matters: controls are built first, then start values are set while Connect has not yet run, so
// that none of its handlers react to them. Settings, the projection windows and the first layout
// follow.
MainWindow::MainWindow(std::unique_ptr<WindowDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(this))
{
    // Before any control exists: a screen reader's view of each is made once.
    InstallAccessibles();
    setObjectName("Main");
    // Qt replaces [*] with its mark for unsaved changes when setWindowModified(true) is called.
    // Without the placeholder the title could not show that state.
    setWindowTitle("Ploskvar[*]");
    move(200, 97);
    resize(684, 407);

    DrawArea = new CanvasWidget(this);
    // On a screen too small for the tool bar beside the side panel the
    // window scrolls rather than letting one run under the other.
    auto* holder = new QScrollArea(this);
    holder->setObjectName("WindowScroll");
    holder->setFrameShape(QFrame::NoFrame);
    holder->setWidgetResizable(true);
    holder->setFocusPolicy(Qt::NoFocus);
    holder->setWidget(DrawArea);
    holder->setAccessibleName(tr("Okno"));
    holder->horizontalScrollBar()->setAccessibleName(tr("Pomik okna vodoravno"));
    holder->verticalScrollBar()->setAccessibleName(tr("Pomik okna"));
    // The scroll area resizes DrawArea with the window but never below this minimum; under it the
    // scroll bars appear. The width leaves the tool bar its full 500 beside the side panel.
    DrawArea->setMinimumSize(SmallestToolBarWidth + SidePanelWidth, SmallestDrawingHeight);
    setCentralWidget(holder);
    BuildToolBar();
    BuildSidePanel();
    StatusPanel = new QFrame(DrawArea);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StatusPanel->setAutoFillBackground(true);
    // The panel is a child of DrawArea, so an unhandled click on it would otherwise travel on to
    // the canvas and act as a click in the drawing. The tool bar and the side panel are guarded in
    // the same way.
    StatusPanel->setAttribute(Qt::WA_NoMousePropagation);
    KeepDesignedColours(StatusPanel);
    StatusLabel = new ElidedLabel(StatusPanel);
    StatusLabel->move(4, 1);
    BuildMenus();
    BuildDesktopMenus();
    BuildEditing();
    RotationTimer = new QTimer(this);
    // 40 ms gives 25 steps a second, the "25 Hz" entry of the rate list. The precise type is
    // needed because Qt's default coarse timer may be off by 5 percent.
    RotationTimer->setInterval(40);
    RotationTimer->setTimerType(Qt::PreciseTimer);

    // Start values.
    PageTabs->setCurrentIndex(0);
    PageStack->setCurrentIndex(0);
    st.Zoom = 1.0;
    st.OrthoScale = 0.5;
    st.OriginX = st.OriginY = 0;
    st.Tool = Tool::Select;
    st.Modified = false;
    // Ties the window title to the document's state: a change reported here shows or hides the
    // mark at [*].
    st.onModified.call = [this](bool modified) { setWindowModified(modified); };
    // Every step from here on is kept for a recovery after a crash.
    journal_ = std::make_unique<recovery::Journal>(durable::StateFolder());
    // The history gets a plain pointer while journal_ keeps ownership, so the journal must not be
    // destroyed or replaced while the history can still log to it.
    st.history.SetLog(journal_.get());
    // Said once, when the journal cannot be written: work is then not kept for a crash.
    journal_->OnFailure([this](const std::string& reason) {
        // Queued, so the message opens from the event loop and not in the middle of the step whose
        // logging failed. The reason is captured by value because the reference is gone by then,
        // and the call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, reason] { prompter_.Dlg().Information(recovery::OffText(reason)); }, Qt::QueuedConnection);
    });
    MarkSaved(st);
    st.ComboDropped = false;
    st.SelCount = 0;
    ZoomList->SetItemIndex(ZoomNormalIndex);
    st.AngleStep = DefaultAngleStep;
    prompter_.SetStatus(Text(StartStatus).toStdString());

    Connect();
    BuildShortcuts();
    SetUpAccess();
    settings_ = std::make_unique<Settings>();
    RestorePosition();
    // Reads frameGeometry() to place the projection windows, so whatever moves or sizes the main
    // window at start belongs before it.
    CreateForms();
    RestoreSettings();
    LayOutPanels();
}

MainWindow::~MainWindow()
{
    // The projection windows are children of this window, but their resize callbacks use its
    // members, so they are deleted here while those members still exist; Qt then drops them from
    // its list of children. The other dialogs have no parent and nothing else deletes them. One
    // that was never opened is still null, and deleting null does nothing.
    delete FrontForm;
    delete SideForm;
    delete TopForm;
    delete settingsForm_;
    delete aboutForm_;
    delete titleForm_;
    delete unsavedForm_;
    delete importForm_;
}

void MainWindow::CreateForms()
{
    // Each projection window places itself from the main window as it is
    // now; PlaceProjectionWindows corrects that once the frame is known.
    const QRect frame = frameGeometry();
    FrontForm = new FrontWindow(frame, this);
    SideForm = new SideWindow(frame, this);
    TopForm = new TopWindow(frame, this);
    // A projection window drawn at another resolution is drawn anew.
    for (ProjectionWindow* w : {static_cast<ProjectionWindow*>(FrontForm), static_cast<ProjectionWindow*>(SideForm),
                                static_cast<ProjectionWindow*>(TopForm)})
        w->view()->onResize = [this] {
            // A size change while the projections are hidden needs no drawing.
            if (surface_.ProjectionsShown()) RedrawAll(st, surface_);
        };
}

// Built when first asked for: start-up pays only for what the first frame shows.
SettingsDialog* MainWindow::SettingsForm()
{
    // The stored choices are put into the radio groups only when the dialog is created. Doing it
    // on every call would overwrite what the user has chosen since, because from then on the
    // dialog itself holds the choices.
    if (!settingsForm_) {
        settingsForm_ = new SettingsDialog();
        settingsForm_->ZoomChoice()->SetItemIndex(zoomChoice_);
        settingsForm_->ProjectionRefreshChoice()->SetItemIndex(refreshChoice_);
    }
    return settingsForm_;
}

AboutBox* MainWindow::AboutForm()
{
    // As with the settings dialog and the getters below, the object has no parent and is kept
    // until the destructor. A second opening therefore shows the same object, with whatever state
    // it was left in.
    if (!aboutForm_) aboutForm_ = new AboutBox();
    return aboutForm_;
}

TitleBox* MainWindow::TitleForm()
{
    if (!titleForm_) titleForm_ = new TitleBox();
    return titleForm_;
}

UnsavedQuestion* MainWindow::UnsavedForm()
{
    if (!unsavedForm_) unsavedForm_ = new UnsavedQuestion();
    return unsavedForm_;
}

ImportForm* MainWindow::ImportOptionsForm()
{
    if (!importForm_) importForm_ = new ImportForm();
    return importForm_;
}

void MainWindow::BuildToolBar()
{
    ButtonPanel = new QFrame(DrawArea);
    ButtonPanel->setAutoFillBackground(true);
    ButtonPanel->setAttribute(Qt::WA_NoMousePropagation);
    KeepDesignedColours(ButtonPanel);
    // Only a provisional size for the designed window width of 684; LayOutPanels sets the real one
    // at the end of the constructor and on every resize.
    ButtonPanel->setGeometry(0, 0, 684 - SidePanelWidth, ButtonPanelHeight);
    QWidget* p = ButtonPanel;
    // Buttons are 25 wide but neighbours in a cluster are 24 apart, so their borders share a
    // column of pixels: 4, 28, 52, 76. A step of 28, as from 76 to 104, starts a new cluster.
    NewPictureButton = Button(p, 4, 4, QT_TR_NOOP("Nova slika"), GlyphKind::NewPicture);
    // Group 1 is shared by the drawing tools here and by RevolveButton on the effects page. The
    // toggles that stand apart from the tools have numbers of their own: 3 for the points, 7 for
    // the cross hair and 2 for the faces.
    LineToolButton = Button(p, 28, 4, QT_TR_NOOP("Dodaj crto"), GlyphKind::Line, 1, true);
    SquareToolButton = Button(p, 52, 4, QT_TR_NOOP("Dodaj kvadrat"), GlyphKind::Square, 1, true);
    PolygonToolButton = Button(p, 76, 4, QT_TR_NOOP("Dodaj mnogokotnik"), GlyphKind::Polygon, 1, true);
    OpenButton = Button(p, 104, 4, QT_TR_NOOP("Odpiranje"), GlyphKind::Open);
    SaveButton = Button(p, 128, 4, QT_TR_NOOP("Shranjevanje"), GlyphKind::Save);
    PrintButton = Button(p, 152, 4, QT_TR_NOOP("Izpis"), GlyphKind::Print);
    ExitButton = Button(p, 180, 4, QT_TR_NOOP("Izhod"), GlyphKind::Exit);
    CenterButton = Button(p, 208, 4, "", GlyphKind::Center);
    // The list takes up x 236 to 309, the same strip as the factor label and the two zoom buttons
    // below, so only one of the two sets can be visible without overlap. Hidden or not, the list
    // stays in use: the zoom commands of the menu read and set its index.
    ZoomList = new ComboBox(p, 236, 4, 73, 24, Items({"8:1", "4:1", "2:1", "1:1", "1:2", "1:4", "1:8"}), "1:1");
    ZoomList->setToolTip(tr("Merilo"));
    ZoomList->hide();
    ZoomFactorLabel = Label(p, "1x", 240, 8, 16, 16);
    ZoomInButton = Button(p, 260, 4, QT_TR_NOOP("Povecaj"), GlyphKind::ZoomIn);
    ZoomOutButton = Button(p, 284, 4, QT_TR_NOOP("Pomanjsaj"), GlyphKind::ZoomOut);
    ShowPointsButton = Button(p, 312, 4, QT_TR_NOOP("Pokazi tocke"), GlyphKind::ShowPoints, 3, true);
    BoxSelectButton = Button(p, 340, 4, QT_TR_NOOP("Izberi tocke"), GlyphKind::BoxSelect, 1, true);
    NewPointButton = Button(p, 368, 4, QT_TR_NOOP("Nova tocka"), GlyphKind::NewPoint, 1, true);
    DeletePointButton = Button(p, 392, 4, QT_TR_NOOP("Zbrisi tocko"), GlyphKind::DeletePoint);
    NewLineButton = Button(p, 420, 4, QT_TR_NOOP("Nova crta"), GlyphKind::NewLine);
    DeleteLineButton = Button(p, 444, 4, QT_TR_NOOP("Zbrisi crto"), GlyphKind::DeleteLine);
    CrossHairButton =
        Button(p, 472, 4, QT_TR_NOOP("Ne dela tko kot bi bilo treba !?@)"), GlyphKind::CrossHair, 7, true);
}

void MainWindow::BuildSidePanel()
{
    SidePanel = new QFrame(DrawArea);
    SidePanel->setAutoFillBackground(true);
    SidePanel->setAttribute(Qt::WA_NoMousePropagation);
    // The tab bar and the stack are separate widgets with no link of their own. Tabs and pages are
    // therefore added in the same order in the loop below, and a change of tab reaches the stack
    // only through the ShowPage connection.
    PageTabs = new QTabBar(SidePanel);
    PageTabs->setShape(QTabBar::RoundedSouth);
    PageTabs->setExpanding(false);
    PageTabs->setUsesScrollButtons(false);
    // Every tab whole, in either language.
    PageTabs->setElideMode(Qt::ElideNone);
    PageScroll = new QScrollArea(SidePanel);
    PageScroll->setFrameShape(QFrame::NoFrame);
    PageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStack = new QStackedWidget();
    // The fixed size is what makes a low window scroll the page instead of squeezing it. The width
    // never scrolls, as the horizontal bar is switched off.
    PageStack->setFixedSize(171, 336);
    PageStack->setAutoFillBackground(true);
    PageStack->setBackgroundRole(QPalette::Button);
    const char* const pages[] = {QT_TR_NOOP("3D efekti"), QT_TR_NOOP("Rotacija"), QT_TR_NOOP("Ploskev")};
    for (const char* name : pages) {
        auto* page = new QWidget();
        // The object name is the untranslated caption, so it stays the same in every language.
        page->setObjectName(QString::fromLatin1(name));
        PageStack->addWidget(page);
        PageTabs->addTab(Text(name));
    }
    // The designed padding while the names fit beside each other, less when not.
    for (int pad = 6; pad >= 1; --pad) {
        PageTabs->setStyleSheet(QString("QTabBar::tab { font-size: 11px; padding: 2px %1px; }").arg(pad));
        // Applies the new style sheet at once, so that sizeHint() measures this padding and not
        // the one before. If the tabs are too wide even at 1 pixel, that padding stays.
        PageTabs->ensurePolished();
        if (PageTabs->sizeHint().width() <= SidePanelWidth) break;
    }
    // Only the first page gets its controls now. The other two stay empty widgets, and their
    // members must not be used, until BuildOtherPages has run.
    BuildEffectsPage(PageStack->widget(0));
    // PageStack was created without a parent; the scroll area becomes its owner here.
    PageScroll->setWidget(PageStack);
}

// The pages not shown at start: after the first frame, or when one is
// chosen before it, so every control is there before a user can reach it.
void MainWindow::BuildOtherPages()
{
    // RateBox doubles as the mark that the pages exist: BuildRotationPage creates it, so a second
    // call returns at once and no control is built or connected twice.
    if (RateBox) return;
    BuildRotationPage(PageStack->widget(1));
    BuildSurfacePage(PageStack->widget(2));
    ConnectRotationPage();
    SetUpPageAccess();
    // The timer and the step took these choices at start, the views the
    // faces'.
    RateBox->SetItemIndex(rateAtStart_);
    AngleStepBox->SetItemIndex(stepAtStart_);
    SurfaceButton->SetDown(facesAtStart_.shown);
    SurfaceColourBox->SetItemIndex(static_cast<int>(facesAtStart_.colour));
    // Set last on purpose of order: checking the button emits toggled, which ConnectRotationPage
    // has already tied to a redraw, and by then the other two face choices are in place.
    SurfaceUpperButton->setChecked(facesAtStart_.dashHidden);
}

void MainWindow::BuildEffectsPage(QWidget* page)
{
    // Each bevel is the frame round one group box and lies 4 pixels outside it on every side: 8,
    // 12, 157 by 97 here against 12, 16, 149 by 89 for the depth group. Move or resize the two
    // together.
    Bevel(page, 8, 12, 157, 97);
    Bevel(page, 8, 124, 157, 117);
    Bevel(page, 8, 260, 157, 65);

    DepthGroup = Group(page, QT_TR_NOOP(" Globina "), 12, 16, 149, 89);
    Label(DepthGroup, QT_TR_NOOP("Globina:"), 8, 20);
    ExtrudeButton = Button(DepthGroup, 20, 56, QT_TR_NOOP("Dodaj globino"), GlyphKind::Extrude);
    DepthBox = new ComboBox(DepthGroup, 56, 52, 77, 24, Items({"10", "20", "50", "100", "150", "200"}), "100");

    RevolveGroup = Group(page, QT_TR_NOOP(" Vrtenina "), 12, 128, 149, 109);
    ParallelsCheck = Check(RevolveGroup, QT_TR_NOOP("Vzporedniki"), 20, 16, true);
    MeridiansCheck = Check(RevolveGroup, QT_TR_NOOP("Poldnevniki"), 20, 36, true);
    // Checked and disabled, so the user sees the option as on but cannot switch it off.
    MeridiansCheck->setEnabled(false);
    Label(RevolveGroup, QT_TR_NOOP("St. korakov:"), 36, 56);
    RevolveButton = Button(RevolveGroup, 20, 76, QT_TR_NOOP("Vrtenina (os=poljubna)"), GlyphKind::Revolve, 1, true);
    StepsBox = new ComboBox(RevolveGroup, 56, 76, 77, 24, Items({"5", "10", "20", "40", "60", "100"}), "");

    // Numbers typed into these two are used as typed: no completion from
    // the list ("1" would become "10").
    for (ComboBox* box : {DepthBox, StepsBox}) box->setCompleter(nullptr);

    RemoveEffectGroup = Group(page, QT_TR_NOOP(" Zbrisi efekt "), 12, 264, 149, 57);
    RemoveEffectButton = Button(RemoveEffectGroup, 20, 24, QT_TR_NOOP("Iznici efekt"), GlyphKind::RemoveEffect);
}

void MainWindow::BuildRotationPage(QWidget* page)
{
    XYDownButton = Button(page, 4, 4, QT_TR_NOOP("Obrni xy"), GlyphKind::ArrowDown);
    XYUpButton = Button(page, 28, 4, QT_TR_NOOP("Obrni xy"), GlyphKind::ArrowUp);
    XZLeftButton = Button(page, 60, 4, QT_TR_NOOP("Obrni xz"), GlyphKind::ArrowLeft);
    XZRightButton = Button(page, 84, 4, QT_TR_NOOP("Obrni xz"), GlyphKind::ArrowRight);
    YZUpButton = Button(page, 116, 4, QT_TR_NOOP("Obrni zy"), GlyphKind::ArrowUp);
    YZDownButton = Button(page, 140, 4, QT_TR_NOOP("Obrni zy"), GlyphKind::ArrowDown);
    RateBox =
        new ComboBox(page, 8, 36, 73, 24, Items({"25 Hz", "15 Hz", "10 Hz", "  5 Hz", "  2 Hz", "  1 Hz"}), "25 Hz");
    RateBox->setToolTip(tr("Stevilo slik na sek.(Hz)"));
    AngleStepBox = new ComboBox(page, 92, 36, 69, 24, Items({"10", "30", "45", "60", "90"}), "30");
    AngleStepBox->setToolTip(tr("Kot obracanja(stopinje)"));

    // Holds the addresses of the member pointers, so that one loop can create the five controls of
    // each plane and store them in the right members. `y` is the top of the bevel: 68, 160 and 252
    // are 92 apart, and the last one ends at 333, just inside the page height of 336.
    struct PlaneGroup {
        const char* caption;
        int y;
        QGroupBox** box;
        QCheckBox** check;
        QScrollBar** bar;
        QLabel** label;
        SpeedButton** reset;
    };
    const PlaneGroup planes[] = {
        {QT_TR_NOOP(" Vrtenje x-y "), 68, &XYGroup, &XYKeepCheck, &XYAngleBar, &XYAngleLabel, &XYResetButton},
        {QT_TR_NOOP(" Vrtenje x-z "), 160, &XZGroup, &XZKeepCheck, &XZAngleBar, &XZAngleLabel, &XZResetButton},
        {QT_TR_NOOP(" Vrtenje y-z "), 252, &YZGroup, &YZKeepCheck, &YZAngleBar, &YZAngleLabel, &YZResetButton},
    };
    for (const PlaneGroup& pl : planes) {
        Bevel(page, 8, pl.y, 157, 81);
        QGroupBox* g = *pl.box = Group(page, pl.caption, 12, pl.y + 4, 149, 73);
        *pl.check = Check(g, QT_TR_NOOP("Ohranjaj"), 20, 20, false);
        auto* bar = *pl.bar = new QScrollBar(Qt::Horizontal, g);
        bar->setGeometry(8, 48, 109, 17);
        // The bars are set up before ConnectRotationPage runs, so neither the range nor the start
        // value turns the picture.
        bar->setRange(-180, 180);
        bar->setValue(0);
        *pl.label = Label(g, "0", 112, 20, 30, 16);
        *pl.reset = Button(g, 120, 48, "", GlyphKind::ResetToMiddle, 0, false, 25, 17);
    }
}

void MainWindow::BuildSurfacePage(QWidget* page)
{
    // The designed places and sizes; the buttons' captions and jobs, and
    // the hints, are added around the design.
    SurfaceButton = Button(page, 6, 4, "", GlyphKind::Surface, 2, true);
    SurfaceButton->setToolTip(tr("Pokazi ploskve"));
    // The order of the entries is tied to the colour enumeration, because BuildOtherPages casts
    // the stored colour straight to an index of this list. A colour added or moved in one must be
    // changed in the other.
    SurfaceColourBox = new ComboBox(page, 8, 43, 145, 24,
                                    Items({QT_TR_NOOP("Prozorna"), QT_TR_NOOP("Bela"), QT_TR_NOOP("Rumena"),
                                           QT_TR_NOOP("Zelena"), QT_TR_NOOP("Modra"), QT_TR_NOOP("Rdeca")}),
                                    tr("Prozorna"));
    SurfaceColourBox->setToolTip(tr("Barva ploskev"));
    SurfaceUpperButton = new QPushButton(tr("Skrite crte"), page);
    SurfaceUpperButton->setObjectName("Button1");
    SurfaceUpperButton->setGeometry(56, 5, 89, 33);
    SurfaceUpperButton->setCheckable(true);
    SurfaceUpperButton->setToolTip(tr("Crte za ploskvami crtkane namesto skrite"));
    SurfaceLowerButton = new QPushButton(tr("Izvozi telo..."), page);
    SurfaceLowerButton->setObjectName("Button2");
    SurfaceLowerButton->setGeometry(28, 152, 89, 33);
    SurfaceLowerButton->setToolTip(tr("Izvozi ploskve kot telo (STL, glTF)"));
}

void MainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // addAction makes the menu the owner of the new action; setParent hands it to the window,
    // while the menu goes on listing it.
    auto item = [this](QMenu* menu, const char* caption) {
        QAction* a = menu->addAction(Text(caption));
        a->setParent(this);
        return a;
    };
    FileMenu = bar->addMenu(tr("&Datoteka"));
    NewPictureAction = item(FileMenu, QT_TR_NOOP("&Nova slika"));
    OpenAction = item(FileMenu, QT_TR_NOOP("&Odpri"));
    SaveAction = item(FileMenu, QT_TR_NOOP("&Shrani"));
    ImportAction = item(FileMenu, QT_TR_NOOP("&Uvozi..."));
    ExportAction = item(FileMenu, QT_TR_NOOP("Iz&vozi..."));
    PrintAction = item(FileMenu, QT_TR_NOOP("&Izpis"));
    PrintPreviewAction = item(FileMenu, QT_TR_NOOP("Pre&dogled tiskanja..."));
    FileMenu->addSeparator();
    ExitAction = item(FileMenu, QT_TR_NOOP("&Izhod"));

    EditMenu = bar->addMenu(tr("&Urejanje"));
    UndoAction = item(EditMenu, QT_TR_NOOP("&Razveljavi"));
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = item(EditMenu, QT_TR_NOOP("&Ponovi"));
    // Both key combinations work; the first in the list is the primary one, which the menu shows
    // beside the caption.
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Called by hand for the initial state, since the history's change callback is not set until
    // Connect.
    UpdateUndoActions();

    ViewMenu = bar->addMenu(tr("&Pogled"));
    ZoomInAction = item(ViewMenu, QT_TR_NOOP("&Povecaj"));
    ZoomOutAction = item(ViewMenu, QT_TR_NOOP("P&omanjsaj"));
    ZoomNormalAction = item(ViewMenu, "&1:1");
    ViewMenu->addSeparator();
    ProjectionsAction = item(ViewMenu, QT_TR_NOOP("P&rv. proj."));
    ProjectionsAction->setCheckable(true);
    ProjectionScaleMenu = ViewMenu->addMenu(tr("&Velikost"));
    ScaleHalfAction = item(ProjectionScaleMenu, "1:2");
    ScaleThirdAction = item(ProjectionScaleMenu, "1:3");
    ScaleQuarterAction = item(ProjectionScaleMenu, "1:4");

    EffectsMenu = bar->addMenu(tr("&3D efekti"));
    DepthAction = item(EffectsMenu, QT_TR_NOOP("&Globina"));
    RevolveAction = item(EffectsMenu, QT_TR_NOOP("&Vrtina"));
    EffectsMenu->addSeparator();
    RemoveEffectAction = item(EffectsMenu, QT_TR_NOOP("&Zbrisi ef."));

    SettingsMenu = bar->addMenu(tr("&Nastavitve"));
    OrientCentredAction = item(SettingsMenu, QT_TR_NOOP("&Orient. tocka v sredini lika"));
    OrientCentredAction->setCheckable(true);
    OrientCentredAction->setChecked(true);
    SettingsAction = item(SettingsMenu, QT_TR_NOOP("&Nastavitve"));

    HelpMenu = bar->addMenu(tr("Po&moc"));
    HelpContentsAction = item(HelpMenu, QT_TR_NOOP("&Pomoc"));
    AboutAction = item(HelpMenu, QT_TR_NOOP("&O programu"));
}

void MainWindow::Connect()
{
    // Both helpers take either a lambda or a member function of this window, with `this` as the
    // context object, so the connections end with the window.
    auto on = [this](SpeedButton* b, auto handler) { connect(b, &SpeedButton::Click, this, handler); };
    // triggered is emitted when an item is chosen or its shortcut pressed, but not by setChecked,
    // so setting a check mark from code does not run the command.
    auto menu = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };

    DrawArea->onMouseDown = [this](MouseButton b, ShiftState s, int x, int y) { DrawAreaMouseDown(b, s, x, y); };
    DrawArea->onMouseMove = [this](ShiftState s, int x, int y) { DrawAreaMouseMove(s, x, y); };
    DrawArea->onMouseUp = [this](MouseButton b, ShiftState s, int x, int y) { DrawAreaMouseUp(b, s, x, y); };
    // From here on every resize lays out the panels and redraws, so all the panels must exist by
    // this point.
    DrawArea->onResize = [this] { LayOutPanels(); };
    connect(PageTabs, &QTabBar::currentChanged, this, &MainWindow::ShowPage);

    // Files.
    on(NewPictureButton, [this] { NewPictureCommand(st, surface_, prompter_, host_); });
    on(OpenButton, [this] { OpenCommand(st, surface_, prompter_, host_); });
    on(SaveButton, [this] { SaveCommand(st, prompter_, host_); });
    on(PrintButton, [this] { PrintCommand(st, prompter_, surface_.Faces()); });
    on(ExitButton, &MainWindow::ExitProgram);
    menu(NewPictureAction, [this] { NewPictureCommand(st, surface_, prompter_, host_); });
    menu(OpenAction, [this] { OpenCommand(st, surface_, prompter_, host_); });
    menu(SaveAction, [this] { SaveCommand(st, prompter_, host_); });
    // Import is given the question as a function and not a finished answer, so the options dialog
    // opens only if and when the command calls it.
    menu(ImportAction,
         [this] { ImportCommand(st, surface_, prompter_, host_, [this] { return AskImportOptions(); }); });
    menu(PrintAction, [this] { PrintCommand(st, prompter_, surface_.Faces()); });
    menu(ExportAction, [this] { ExportCommand(st, surface_, prompter_); });
    menu(PrintPreviewAction, [this] { PrintPreviewCommand(st, prompter_, surface_.Faces()); });
    menu(ExitAction, &MainWindow::ExitProgram);
    menu(UndoAction, [this] { UndoCommand(st, surface_, host_); });
    menu(RedoAction, [this] { RedoCommand(st, surface_, host_); });
    // Undo and edit actions are refreshed from this single callback, so commands need not update
    // them after each step.
    st.history.OnChange([this] {
        UpdateUndoActions();
        UpdateEditActions();
    });

    // Tools and commands.
    on(LineToolButton, &MainWindow::ToggleLineTool);
    on(SquareToolButton, &MainWindow::ToggleSquareTool);
    on(PolygonToolButton, &MainWindow::TogglePolygonTool);
    on(BoxSelectButton, &MainWindow::ToggleBoxSelectTool);
    on(NewPointButton, &MainWindow::ToggleNewPointTool);
    on(ShowPointsButton, [this] { RedrawAll(st, surface_); });
    on(DeletePointButton, [this] { DeleteSelectedPoints(st, surface_); });
    on(NewLineButton, [this] { JoinSelected(st, surface_, prompter_); });
    on(DeleteLineButton, [this] { DeleteSelectedLines(st, surface_); });
    on(CrossHairButton, &MainWindow::ResetCrossHair);
    on(CenterButton, [this] {
        CenterView(st);
        RedrawAll(st, surface_);
    });
    menu(OrientCentredAction, [this] {  // the action has already inverted its check mark
        // Switching the mode changes which centre applies, so it is computed again with the new
        // setting before the redraw uses it.
        ComputeCenter(st, surface_.OrientCentred());
        RedrawAll(st, surface_);
    });

    // Zoom.
    connect(ZoomList, &ComboBox::Change, this, &MainWindow::ApplyZoomList);
    menu(ZoomInAction, [this] {
        // The list's index is the current zoom as far as the menu is concerned: the new index is
        // worked out from the old one, stored back, and then applied by an explicit call.
        ZoomList->SetItemIndex(PovecajIndex(ZoomList->ItemIndex()));
        ApplyZoomList();
    });
    menu(ZoomOutAction, [this] {
        ZoomList->SetItemIndex(PomanjsajIndex(ZoomList->ItemIndex()));
        ApplyZoomList();
    });
    menu(ZoomNormalAction, [this] {
        ZoomList->SetItemIndex(NormalIndex(ZoomList->ItemIndex()));
        ApplyZoomList();
    });
    // Each button passes itself, which is how StepZoom can tell the two directions apart.
    on(ZoomInButton, [this] { StepZoom(ZoomInButton); });
    on(ZoomOutButton, [this] { StepZoom(ZoomOutButton); });

    // Projection windows and settings.
    menu(ProjectionsAction, &MainWindow::ShowOrHideProjections);
    // The loop variable is captured by value; a reference to it would be dead long before the item
    // is chosen.
    for (QAction* a : {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction})
        menu(a, [this, a] { SetProjectionScale(a); });
    menu(SettingsAction, &MainWindow::EditSettings);
    menu(HelpContentsAction, &MainWindow::ShowHelp);
    menu(AboutAction, &MainWindow::ShowAbout);

    // 3D effects.
    on(ExtrudeButton, &MainWindow::ExtrudeByDepthBox);
    menu(DepthAction, &MainWindow::AskDepthAndExtrude);
    BindDropList(DepthBox, [this] { ExtrudeByDepthBox(); });
    on(RevolveButton, &MainWindow::ToggleRevolveTool);
    menu(RevolveAction, &MainWindow::AskStepsAndPickAxis);
    BindDropList(StepsBox, [this] {
        // Choosing a number of steps stands in for a click on the button: it is put down first, as
        // a click would leave it, and then the click's handler is called.
        RevolveButton->SetDown(true);
        ToggleRevolveTool();
    });
    on(RemoveEffectButton, [this] { RemoveEffect(st, surface_); });
    menu(RemoveEffectAction, [this] { RemoveEffect(st, surface_); });

    connect(RotationTimer, &QTimer::timeout, this, &MainWindow::AnimateRotation);
}

// Kept apart from Connect because these controls, those of the faces page included, do not exist
// until BuildOtherPages creates them. It must run once only, or each click would act twice.
void MainWindow::ConnectRotationPage()
{
    auto on = [this](SpeedButton* b, auto handler) { connect(b, &SpeedButton::Click, this, handler); };
    // `up` is the direction handed to StepPlane. For the x-z plane, whose arrows point sideways,
    // right counts as up and left as down.
    const struct {
        SpeedButton* button;
        Plane plane;
        bool up;
    } steps[] = {{XYDownButton, Plane::XY, false}, {XYUpButton, Plane::XY, true}, {XZLeftButton, Plane::XZ, false},
                 {XZRightButton, Plane::XZ, true}, {YZUpButton, Plane::YZ, true}, {YZDownButton, Plane::YZ, false}};
    for (const auto& s : steps)
        on(s.button, [this, plane = s.plane, up = s.up] {
            // Plane and direction are copied into the handler, as the table is local and gone once
            // this function returns. StepPlane comes first so that Rotate works from the updated
            // state.
            StepPlane(st, plane, up);
            Rotate();
        });
    // valueChanged arrives for moves by the user and for setValue from code alike, so any code
    // that sets a bar also turns the picture.
    connect(XYAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::XY, v); });
    connect(XZAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::XZ, v); });
    connect(YZAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::YZ, v); });
    // clicked reports only the user's own clicks, so setting a box from code neither starts nor
    // stops the animation. One handler serves all three boxes.
    for (QCheckBox* c : {XYKeepCheck, XZKeepCheck, YZKeepCheck})
        connect(c, &QCheckBox::clicked, this, &MainWindow::StartOrStopAnimation);
    // Goes through the bar, whose valueChanged then does the turning. A bar already at 0 emits
    // nothing, so the button has no effect there.
    on(XYResetButton, [this] { XYAngleBar->setValue(0); });
    on(XZResetButton, [this] { XZAngleBar->setValue(0); });
    on(YZResetButton, [this] { YZAngleBar->setValue(0); });
    connect(RateBox, &ComboBox::Change, this, [this] {
        // An index without an interval leaves the timer as it was. Setting the interval of a
        // running timer takes effect at once and does not stop it.
        if (auto ms = RateInterval(RateBox->ItemIndex())) RotationTimer->setInterval(*ms);
    });
    connect(AngleStepBox, &ComboBox::Change, this, [this] {
        // As with the rate, an index that gives no angle keeps the previous step.
        if (auto a = StepAngle(AngleStepBox->ItemIndex())) st.AngleStep = *a;
    });
    on(SurfaceButton, [this] { RedrawAll(st, surface_); });
    connect(SurfaceColourBox, &ComboBox::Change, this, [this] { RedrawAll(st, surface_); });
    connect(SurfaceUpperButton, &QPushButton::toggled, this, [this] { RedrawAll(st, surface_); });
    connect(SurfaceLowerButton, &QPushButton::clicked, this, [this] { ExportSolidCommand(st, surface_, prompter_); });
}

// A choice from the opened list with the mouse, or Enter, runs `act`;
// typing and stepping by key never do, since the key clears the flag
// before the change it causes arrives.
void MainWindow::BindDropList(ComboBox* box, const std::function<void()>& act)
{
    // Opening the list raises the flag, and a click on "50" then brings Change, which finds it set
    // and runs `act`. With an arrow key KeyDown comes first and lowers the flag, so the Change
    // that follows does nothing. The flag is in `st` and shared by both boxes bound here. `act` is
    // copied into the handlers, because the caller's function object does not outlive the call.
    connect(box, &ComboBox::DropDown, this, [this] { st.ComboDropped = true; });
    connect(box, &ComboBox::KeyDown, this, [this, act](int key) {
        // 13 is Enter. The flag is cleared afterwards, so a Change caused by the same key press
        // does not run `act` a second time.
        if (key == 13) act();
        st.ComboDropped = false;
    });
    connect(box, &ComboBox::Change, this, [this, act] {
        if (st.ComboDropped) act();
        st.ComboDropped = false;
    });
}

// The panels follow the drawing area's size.
void MainWindow::LayOutPanels()
{
    // The panels have no Qt layout and are placed by hand from the canvas size. The side panel
    // takes the full height on the right; the tool bar and the status line share the width that is
    // left, at the top and the bottom.
    const int w = DrawArea->width();
    const int h = DrawArea->height();
    ButtonPanel->setGeometry(0, 0, w - SidePanelWidth, ButtonPanelHeight);
    StatusPanel->setGeometry(0, h - StatusHeight, w - SidePanelWidth, StatusHeight);
    SidePanel->setGeometry(w - SidePanelWidth, 0, SidePanelWidth, h);
    PageTabs->setGeometry(0, h - PageTabsHeight, SidePanelWidth, PageTabsHeight);
    // The page gets all the height above the tabs. With h = 300 that is 280, less than the 336 of
    // the stack, so the vertical scroll bar appears; from h = 356 on the page fits whole.
    PageScroll->setGeometry(0, 0, SidePanelWidth, h - PageTabsHeight);
    // The focus frame lies one pixel inside the pointer area set next, which is exactly the part
    // of the canvas the panels leave free. Both rectangles must change together with the panel
    // sizes above.
    DrawArea->SetFocusFrame(
        QRect(1, ButtonPanelHeight + 1, w - SidePanelWidth - 2, h - ButtonPanelHeight - StatusHeight - 2));
    DrawArea->SetPointerArea(QRect(0, ButtonPanelHeight, w - SidePanelWidth, h - StatusHeight - ButtonPanelHeight));
    // Centring comes before the redraw, so the picture is drawn once, with the view already
    // adjusted to the new size.
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, surface_);
}
