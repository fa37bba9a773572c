// The main window: layout of every control, and the handlers that bind the
// controls to the editing, view, effect, rotation and file code.
#include "forms/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

#include "edit/commands.h"
#include "edit/mouse.h"
#include "edit/shapes.h"
#include "edit/undo.h"
#include "effects/extrude.h"
#include "effects/removal.h"
#include "effects/revolve.h"
#include "forms/title_box.h"
#include "forms/help_window.h"
#include "forms/unsaved_question.h"
#include "forms/front_window.h"
#include "forms/settings_dialog.h"
#include "forms/about_box.h"
#include "forms/side_window.h"
#include "forms/top_window.h"
#include "forms/import_form.h"
#include "io/commands.h"
#include "io/import_command.h"
#include "platform/canvaswidget.h"
#include "platform/combobox.h"
#include "platform/glyphs.h"
#include "platform/qtdialogs.h"
#include "platform/radiogroup.h"
#include "platform/settings.h"
#include "platform/speedbutton.h"
#include "rotation/animation.h"
#include "rotation/rotate.h"
#include "view/mainview.h"
#include "view/projections.h"
#include "view/zoom.h"

namespace {

// LayOutPanels takes this strip off the bottom of the side panel for the tabs and gives the rest
// of the height to the pages.
constexpr int PageTabsHeight = 20;

const char* const StartStatus = "Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.";

QFrame* Bevel(QWidget* parent, int x, int y, int w, int h)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    f->setGeometry(x, y, w, h);
    return f;
}

QGroupBox* Group(QWidget* parent, const char* caption, int x, int y, int w, int h)
{
    auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
    g->setGeometry(x, y, w, h);
    return g;
}

// A width of 0 fits the label to its text. The zoom and angle labels, whose text changes later,
// are given a fixed size instead.
QLabel* Label(QWidget* parent, const char* text, int x, int y, int w = 0, int h = 0)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->move(x, y);
    if (w > 0) l->resize(w, h);
    else l->adjustSize();
    return l;
}

QCheckBox* Check(QWidget* parent, const char* text, int x, int y, bool checked)
{
    auto* c = new QCheckBox(QString::fromLatin1(text), parent);
    c->move(x, y);
    c->adjustSize();
    c->setChecked(checked);
    return c;
}

SpeedButton* Button(QWidget* parent, int x, int y, const char* hint, GlyphKind glyph, int group = 0,
                    bool allUp = false, int w = 25, int h = 25)
{
    auto* b = new SpeedButton(parent, x, y, QString::fromLatin1(hint), group, allUp, w, h);
    b->setIcon(Glyph(glyph));
    return b;
}

QStringList Items(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* i : items) l << QString::fromLatin1(i);
    return l;
}

}  // namespace

// The order of the steps counts. The controls are built before their defaults are set, the
// defaults are set before Connect binds the handlers, and CreateForms comes before
// RestoreSettings, which writes into SettingsForm. The closing LayOutPanels redraws with the
// restored choices.
MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs) : dialogs_(std::move(dialogs))
{
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    setObjectName("Main");
    setWindowTitle("Ploskvar[*]");
    move(200, 97);
    resize(684, 407);

    DrawArea = new CanvasWidget(this);
    setCentralWidget(DrawArea);
    BuildToolBar();
    BuildSidePanel();
    StatusPanel = new QFrame(DrawArea);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StatusPanel->setAutoFillBackground(true);
    // The panels are children of DrawArea and lie on top of it. Qt passes a mouse event that a
    // child ignores on to its parent, so without this a click on the panel could act on the
    // drawing beneath.
    StatusPanel->setAttribute(Qt::WA_NoMousePropagation);
    StatusLabel = new QLabel(StatusPanel);
    StatusLabel->move(4, 1);
    BuildMenus();
    BuildDesktopMenus();
    RotationTimer = new QTimer(this);
    // 40 ms is 25 steps a second, matching the "25 Hz" that RateBox shows at the start. The
    // precise type keeps Qt from shifting the ticks to share wake-ups with other timers.
    RotationTimer->setInterval(40);
    RotationTimer->setTimerType(Qt::PreciseTimer);

    // FormCreate
    PageTabs->setCurrentIndex(0);
    PageStack->setCurrentIndex(0);
    st.Zoom = 1.0;
    st.OrthoScale = 0.5;
    st.OriginX = st.OriginY = 0;
    st.Tool = Tool::Select;
    st.Modified = false;
    st.ComboDropped = false;
    st.SelCount = 0;
    ZoomList->SetItemIndex(ZoomNormalIndex);
    st.AngleStep = DefaultAngleStep;
    SetStatus(StartStatus);

    Connect();
    BuildShortcuts();
    settings_ = std::make_unique<Settings>();
    RestorePosition();
    CreateForms();
    RestoreSettings();
    LayOutPanels();
}

// The forms were made without a parent, so Qt does not delete them along with this window. The
// controls do have parents and go with it, and the dialogs, the help window and the settings
// belong to unique_ptr members.
MainWindow::~MainWindow()
{
    delete FrontForm;
    delete SideForm;
    delete TopForm;
    delete SettingsForm;
    delete AboutForm;
    delete TitleForm;
    delete UnsavedForm;
    delete ImportOptionsForm;
}

void MainWindow::CreateForms()
{
    // Each projection window places itself from the main window as it is
    // now; PlaceProjectionWindows corrects that once the frame is known.
    const QRect frame = frameGeometry();
    // No parent is passed, which makes the forms windows of their own: they are not clipped to
    // this one or closed with it. The destructor deletes them and closeEvent hides those that may
    // be open.
    FrontForm = new FrontWindow(frame);
    SideForm = new SideWindow(frame);
    TopForm = new TopWindow(frame);
    SettingsForm = new SettingsDialog();
    AboutForm = new AboutBox();
    TitleForm = new TitleBox();
    UnsavedForm = new UnsavedQuestion();
    ImportOptionsForm = new ImportForm();
}

// Buttons are 25 wide but stand 24 apart within a group, so neighbours share a border line: 4, 28,
// 52, 76. A new group starts 28 further on, as at 104, which leaves a narrow gap.
void MainWindow::BuildToolBar()
{
    ButtonPanel = new QFrame(DrawArea);
    ButtonPanel->setAutoFillBackground(true);
    ButtonPanel->setAttribute(Qt::WA_NoMousePropagation);
    ButtonPanel->setGeometry(0, 0, 684 - Panel1Width, ButtonPanelHeight);
    QWidget* p = ButtonPanel;
    NewPictureButton = Button(p, 4, 4, "Nova slika", GlyphKind::NewPicture);
    LineToolButton = Button(p, 28, 4, "Dodaj crto", GlyphKind::Line, 1, true);
    SquareToolButton = Button(p, 52, 4, "Dodaj kvadrat", GlyphKind::Square, 1, true);
    PolygonToolButton = Button(p, 76, 4, "Dodaj mnogokotnik", GlyphKind::Polygon, 1, true);
    OpenButton = Button(p, 104, 4, "Odpiranje", GlyphKind::Open);
    SaveButton = Button(p, 128, 4, "Shranjevanje", GlyphKind::Save);
    PrintButton = Button(p, 152, 4, "Izpis", GlyphKind::Print);
    ExitButton = Button(p, 180, 4, "Izhod", GlyphKind::Exit);
    CenterButton = Button(p, 208, 4, "", GlyphKind::Center);
    // The list covers the same strip, 236 to 309, as the factor label and the two zoom buttons. It
    // starts hidden, and ApplyZoomChoice shows either the list or the other three, so the two sets
    // do not lie over each other.
    ZoomList = new ComboBox(p, 236, 4, 73, 24, Items({"8:1", "4:1", "2:1", "1:1", "1:2", "1:4", "1:8"}), "1:1");
    ZoomList->setToolTip("Merilo");
    ZoomList->hide();
    ZoomFactorLabel = Label(p, "1x", 240, 8, 16, 16);
    ZoomInButton = Button(p, 260, 4, "Povecaj", GlyphKind::ZoomIn);
    ZoomOutButton = Button(p, 284, 4, "Pomanjsaj", GlyphKind::ZoomOut);
    ShowPointsButton = Button(p, 312, 4, "Pokazi tocke", GlyphKind::ShowPoints, 3, true);
    BoxSelectButton = Button(p, 340, 4, "Izberi tocke", GlyphKind::BoxSelect, 1, true);
    NewPointButton = Button(p, 368, 4, "Nova tocka", GlyphKind::NewPoint, 1, true);
    DeletePointButton = Button(p, 392, 4, "Zbrisi tocko", GlyphKind::DeletePoint);
    NewLineButton = Button(p, 420, 4, "Nova crta", GlyphKind::NewLine);
    DeleteLineButton = Button(p, 444, 4, "Zbrisi crto", GlyphKind::DeleteLine);
    CrossHairButton = Button(p, 472, 4, "Ne dela tko kot bi bilo treba !?@)", GlyphKind::CrossHair, 7, true);
}

void MainWindow::BuildSidePanel()
{
    SidePanel = new QFrame(DrawArea);
    SidePanel->setAutoFillBackground(true);
    SidePanel->setAttribute(Qt::WA_NoMousePropagation);
    PageTabs = new QTabBar(SidePanel);
    PageTabs->setShape(QTabBar::RoundedSouth);
    PageTabs->setExpanding(false);
    PageTabs->setUsesScrollButtons(false);
    PageTabs->setStyleSheet("QTabBar::tab { font-size: 11px; padding: 2px 6px; }");
    PageScroll = new QScrollArea(SidePanel);
    PageScroll->setFrameShape(QFrame::NoFrame);
    // The pages have a fixed size of 171 by 336. In a low window they scroll up and down, while
    // the panel's width is fixed by LayOutPanels and no sideways bar is wanted.
    PageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageStack = new QStackedWidget();
    PageStack->setFixedSize(171, 336);
    PageStack->setAutoFillBackground(true);
    PageStack->setBackgroundRole(QPalette::Button);
    // QTabBar has no pages of its own. Tab and page are added in the same turn of the loop, so tab
    // k belongs to page k and ShowPage can pass the index straight on. The Build calls below count
    // on this order too.
    const char* const pages[] = {"3D efekti", "Rotacija", "Ploskev"};
    for (const char* name : pages) {
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        PageStack->addWidget(page);
        PageTabs->addTab(QString::fromLatin1(name));
    }
    BuildEffectsPage(PageStack->widget(0));
    BuildRotationPage(PageStack->widget(1));
    BuildSurfacePage(PageStack->widget(2));
    // The scroll area takes ownership of PageStack, which was created without a parent.
    PageScroll->setWidget(PageStack);
}

void MainWindow::BuildEffectsPage(QWidget* page)
{
    // The bevels are made first because later siblings lie on top in Qt. A group sits 4 pixels
    // inside its bevel on every side: the bevel at 8, 12 is 157 by 97, the group at 12, 16 is 149
    // by 89.
    Bevel(page, 8, 12, 157, 97);
    Bevel(page, 8, 124, 157, 117);
    Bevel(page, 8, 260, 157, 65);

    DepthGroup = Group(page, " Globina ", 12, 16, 149, 89);
    Label(DepthGroup, "Globina:", 8, 20);
    ExtrudeButton = Button(DepthGroup, 20, 56, "Dodaj globino", GlyphKind::Extrude);
    DepthBox = new ComboBox(DepthGroup, 56, 52, 77, 24, Items({"10", "20", "50", "100", "150", "200"}), "100");

    RevolveGroup = Group(page, " Vrtenina ", 12, 128, 149, 109);
    ParallelsCheck = Check(RevolveGroup, "Vzporedniki", 20, 16, true);
    MeridiansCheck = Check(RevolveGroup, "Poldnevniki", 20, 36, true);
    // Shown ticked but not open to change. AxisPicked hands the state of ParallelsCheck alone to
    // Revolve, so this box has no say in the result.
    MeridiansCheck->setEnabled(false);
    Label(RevolveGroup, "St. korakov:", 36, 56);
    RevolveButton = Button(RevolveGroup, 20, 76, "Vrtenina (os=poljubna)", GlyphKind::Revolve, 1, true);
    StepsBox = new ComboBox(RevolveGroup, 56, 76, 77, 24, Items({"5", "10", "20", "40", "60", "100"}), "");

    // Numbers typed into these two are used as typed: no completion from
    // the list ("1" would become "10").
    for (ComboBox* box : {DepthBox, StepsBox}) box->setCompleter(nullptr);

    RemoveEffectGroup = Group(page, " Zbrisi efekt ", 12, 264, 149, 57);
    RemoveEffectButton = Button(RemoveEffectGroup, 20, 24, "Iznici efekt", GlyphKind::RemoveEffect);
}

void MainWindow::BuildRotationPage(QWidget* page)
{
    XYDownButton = Button(page, 4, 4, "Obrni xy", GlyphKind::ArrowDown);
    XYUpButton = Button(page, 28, 4, "Obrni xy", GlyphKind::ArrowUp);
    XZLeftButton = Button(page, 60, 4, "Obrni xz", GlyphKind::ArrowLeft);
    XZRightButton = Button(page, 84, 4, "Obrni xz", GlyphKind::ArrowRight);
    YZUpButton = Button(page, 116, 4, "Obrni zy", GlyphKind::ArrowUp);
    YZDownButton = Button(page, 140, 4, "Obrni zy", GlyphKind::ArrowDown);
    RateBox = new ComboBox(page, 8, 36, 73, 24,
                             Items({"25 Hz", "15 Hz", "10 Hz", "  5 Hz", "  2 Hz", "  1 Hz"}), "25 Hz");
    RateBox->setToolTip("Stevilo slik na sek.(Hz)");
    AngleStepBox = new ComboBox(page, 92, 36, 69, 24, Items({"10", "30", "45", "60", "90"}), "30");
    AngleStepBox->setToolTip("Kot obracanja(stopinje)");

    // The three planes have the same controls at different heights. A row holds the addresses of
    // the window's members, so that one loop can create the controls and store them where the
    // handlers look for them.
    struct Plane {
        const char* caption;
        int y;
        QGroupBox** box;
        QCheckBox** check;
        QScrollBar** bar;
        QLabel** label;
        SpeedButton** reset;
    };
    const Plane planes[] = {
        {" Vrtenje x-y ", 68, &XYGroup, &XYKeepCheck, &XYAngleBar, &XYAngleLabel, &XYResetButton},
        {" Vrtenje x-z ", 160, &XZGroup, &XZKeepCheck, &XZAngleBar, &XZAngleLabel, &XZResetButton},
        {" Vrtenje y-z ", 252, &YZGroup, &YZKeepCheck, &YZAngleBar, &YZAngleLabel, &YZResetButton},
    };
    for (const Plane& pl : planes) {
        Bevel(page, 8, pl.y, 157, 81);
        QGroupBox* g = *pl.box = Group(page, pl.caption, 12, pl.y + 4, 149, 73);
        *pl.check = Check(g, "Ohranjaj", 20, 20, false);
        auto* bar = *pl.bar = new QScrollBar(Qt::Horizontal, g);
        bar->setGeometry(8, 48, 109, 17);
        // Zero is the middle of the bar and the value the reset button returns to. The range and
        // value are set before Connect, so no rotation is started from here.
        bar->setRange(-180, 180);
        bar->setValue(0);
        *pl.label = Label(g, "0", 112, 20, 30, 16);
        *pl.reset = Button(g, 120, 48, "", GlyphKind::ResetToMiddle, 0, false, 25, 17);
    }
}

void MainWindow::BuildSurfacePage(QWidget* page)
{
    // Present as designed; none of these has an effect.
    SurfaceButton = Button(page, 6, 4, "", GlyphKind::Surface);
    SurfaceColourBox = new ComboBox(page, 8, 43, 145, 24,
                             Items({"Prozorna", "Bela", "Rumena", "Zelena", "Modra", "Rdeca"}), "Prozorna");
    SurfaceUpperButton = new QPushButton("Button1", page);
    SurfaceUpperButton->setGeometry(56, 5, 89, 33);
    SurfaceLowerButton = new QPushButton("Button2", page);
    SurfaceLowerButton->setGeometry(28, 152, 89, 33);
}

void MainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // addAction makes the menu the parent of the new action. Giving it to the window instead means
    // that the action lives as long as the window, whatever becomes of the menu.
    auto item = [this](QMenu* menu, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setParent(this);
        return a;
    };
    FileMenu = bar->addMenu("&Datoteka");
    NewPictureAction = item(FileMenu, "&Nova slika");
    OpenAction = item(FileMenu, "&Odpri");
    SaveAction = item(FileMenu, "&Shrani");
    ImportAction = item(FileMenu, "&Uvozi...");
    ExportAction = item(FileMenu, "Iz&vozi...");
    PrintAction = item(FileMenu, "&Izpis");
    PrintPreviewAction = item(FileMenu, "Pre&dogled tiskanja...");
    FileMenu->addSeparator();
    ExitAction = item(FileMenu, "&Izhod");

    EditMenu = bar->addMenu("&Urejanje");
    UndoAction = item(EditMenu, "&Razveljavi");
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = item(EditMenu, "&Ponovi");
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Run once by hand, because the history's own notice is hooked up later in Connect. It gives
    // the two items their texts and greys them out while there is no step to take.
    UpdateUndoActions();

    ViewMenu = bar->addMenu("&Pogled");
    ZoomInAction = item(ViewMenu, "&Povecaj");
    ZoomOutAction = item(ViewMenu, "P&omanjsaj");
    ZoomNormalAction = item(ViewMenu, "&1:1");
    ViewMenu->addSeparator();
    ProjectionsAction = item(ViewMenu, "P&rv. proj.");
    ProjectionsAction->setCheckable(true);
    ProjectionScaleMenu = ViewMenu->addMenu("&Velikost");
    ScaleHalfAction = item(ProjectionScaleMenu, "1:2");
    ScaleThirdAction = item(ProjectionScaleMenu, "1:3");
    ScaleQuarterAction = item(ProjectionScaleMenu, "1:4");

    EffectsMenu = bar->addMenu("&3D efekti");
    DepthAction = item(EffectsMenu, "&Globina");
    RevolveAction = item(EffectsMenu, "&Vrtina");
    EffectsMenu->addSeparator();
    RemoveEffectAction = item(EffectsMenu, "&Zbrisi ef.");

    SettingsMenu = bar->addMenu("&Nastavitve");
    OrientCentredAction = item(SettingsMenu, "&Orient. tocka v sredini lika");
    OrientCentredAction->setCheckable(true);
    // Set before Connect, and a plain setChecked does not emit triggered in any case, so no centre
    // is computed here.
    OrientCentredAction->setChecked(true);
    SettingsAction = item(SettingsMenu, "&Nastavitve");

    HelpMenu = bar->addMenu("Po&moc");
    HelpContentsAction = item(HelpMenu, "&Pomoc");
    AboutAction = item(HelpMenu, "&O programu");
}

void MainWindow::Connect()
{
    auto on = [this](SpeedButton* b, auto handler) { connect(b, &SpeedButton::Click, this, handler); };
    // triggered comes from the user's choice or a shortcut, not from setChecked. Code that changes
    // a check mark itself has to call the handler too if it wants the effect, as showEvent does
    // for the projection windows.
    auto menu = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };

    // The canvas reports the mouse and its size through these function members rather than through
    // signals. They are set once here and forward to this window's own methods.
    DrawArea->onMouseDown = [this](MouseButton b, ShiftState s, int x, int y) { DrawAreaMouseDown(b, s, x, y); };
    DrawArea->onMouseMove = [this](ShiftState s, int x, int y) { DrawAreaMouseMove(s, x, y); };
    DrawArea->onMouseUp = [this](MouseButton b, ShiftState s, int x, int y) { DrawAreaMouseUp(b, s, x, y); };
    DrawArea->onResize = [this] { LayOutPanels(); };
    connect(PageTabs, &QTabBar::currentChanged, this, &MainWindow::ShowPage);

    // Files.
    on(NewPictureButton, [this] { NewPictureCommand(st, *this); });
    on(OpenButton, [this] { OpenCommand(st, *this); });
    on(SaveButton, [this] { SaveCommand(st, *this); });
    on(PrintButton, [this] { PrintCommand(st, *this); });
    on(ExitButton, &MainWindow::ExitProgram);
    menu(NewPictureAction, [this] { NewPictureCommand(st, *this); });
    menu(OpenAction, [this] { OpenCommand(st, *this); });
    menu(SaveAction, [this] { SaveCommand(st, *this); });
    // The question is passed as a function, not asked here, so ImportCommand decides whether and
    // when the dialog appears.
    menu(ImportAction, [this] { ImportCommand(st, *this, [this] { return AskImportOptions(); }); });
    menu(PrintAction, [this] { PrintCommand(st, *this); });
    menu(ExportAction, [this] { ExportCommand(st, *this); });
    menu(PrintPreviewAction, [this] { PrintPreviewCommand(st, *this); });
    menu(ExitAction, &MainWindow::ExitProgram);
    menu(UndoAction, [this] { UndoCommand(st, *this); });
    menu(RedoAction, [this] { RedoCommand(st, *this); });
    // Changes to the history reach the menu through this hook, so the commands that add, undo or
    // redo steps need not know about the two menu items.
    st.history.OnChange([this] { UpdateUndoActions(); });

    // Tools and commands.
    on(LineToolButton, &MainWindow::ToggleLineTool);
    on(SquareToolButton, &MainWindow::ToggleSquareTool);
    on(PolygonToolButton, &MainWindow::TogglePolygonTool);
    on(BoxSelectButton, &MainWindow::ToggleBoxSelectTool);
    on(NewPointButton, &MainWindow::ToggleNewPointTool);
    // The button's own position is the setting. ShowPoints() reads it during the redraw, so
    // nothing has to be stored here.
    on(ShowPointsButton, [this] { RedrawAll(st, *this); });
    on(DeletePointButton, [this] { DeleteSelectedPoints(st, *this); });
    on(NewLineButton, [this] { JoinSelected(st, *this); });
    on(DeleteLineButton, [this] { DeleteSelectedLines(st, *this); });
    on(CrossHairButton, &MainWindow::ResetCrossHair);
    on(CenterButton, [this] {
        CenterView(st);
        RedrawAll(st, *this);
    });
    menu(OrientCentredAction, [this] {  // the action has already inverted its check mark
        // The centre is worked out anew under the changed choice before the redraw, which would
        // otherwise still show the old one.
        ComputeCenter(st, OrientCentred());
        RedrawAll(st, *this);
    });

    // Zoom.
    connect(ZoomList, &ComboBox::Change, this, &MainWindow::ApplyZoomList);
    // The menu moves the list's index and then applies the list by hand, even while the list is
    // hidden. The tool bar's two buttons go another way and change st.Zoom directly in StepZoom.
    menu(ZoomInAction, [this] {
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
    on(ZoomInButton, [this] { StepZoom(ZoomInButton); });
    on(ZoomOutButton, [this] { StepZoom(ZoomOutButton); });

    // Projection windows and settings.
    menu(ProjectionsAction, &MainWindow::ShowOrHideProjections);
    // The action is captured by value since the loop variable is gone when the handler runs.
    // SetProjectionScale finds the scale from which action it is given.
    for (QAction* a : {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction}) menu(a, [this, a] { SetProjectionScale(a); });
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
        // ToggleRevolveTool goes by the button's position, so the button has to be pressed first.
        // Left up, it would make the call stop the picking instead of starting it.
        RevolveButton->SetDown(true);
        ToggleRevolveTool();
    });
    on(RemoveEffectButton, [this] { RemoveEffect(st, *this); });
    menu(RemoveEffectAction, [this] { RemoveEffect(st, *this); });

    // Rotation.
    const struct {
        SpeedButton* button;
        Plane plane;
        bool up;
    } steps[] = {{XYDownButton, Plane::XY, false}, {XYUpButton, Plane::XY, true},
                 {XZLeftButton, Plane::XZ, false}, {XZRightButton, Plane::XZ, true},
                 {YZUpButton, Plane::YZ, true},  {YZDownButton, Plane::YZ, false}};
    // Plane and direction are copied into the handler because the table is local and gone once
    // Connect returns. A click steps the plane's angle in st first; Rotate then draws from it.
    for (const auto& s : steps)
        on(s.button, [this, plane = s.plane, up = s.up] {
            StepPlane(st, plane, up);
            Rotate();
        });
    // valueChanged also follows a setValue from code. That is why the reset buttons below only put
    // the bar to 0: the bar's signal runs TurnPlaneTo, which turns the picture and updates the
    // label. A bar already at 0 emits nothing.
    connect(XYAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::XY, v); });
    connect(XZAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::XZ, v); });
    connect(YZAngleBar, &QScrollBar::valueChanged, this, [this](int v) { TurnPlaneTo(Plane::YZ, v); });
    for (QCheckBox* c : {XYKeepCheck, XZKeepCheck, YZKeepCheck}) connect(c, &QCheckBox::clicked, this, &MainWindow::StartOrStopAnimation);
    on(XYResetButton, [this] { XYAngleBar->setValue(0); });
    on(XZResetButton, [this] { XZAngleBar->setValue(0); });
    on(YZResetButton, [this] { YZAngleBar->setValue(0); });
    connect(RotationTimer, &QTimer::timeout, this, &MainWindow::AnimateRotation);
    // An index that has no interval leaves the timer as it was; the step list below treats its
    // angle the same way.
    connect(RateBox, &ComboBox::Change, this, [this] {
        if (auto ms = RateInterval(RateBox->ItemIndex())) RotationTimer->setInterval(*ms);
    });
    connect(AngleStepBox, &ComboBox::Change, this, [this] {
        if (auto a = StepAngle(AngleStepBox->ItemIndex())) st.AngleStep = *a;
    });
}

// A choice from the opened list with the mouse, or Enter, runs `act`;
// typing and stepping by key never do, since the key clears the flag
// before the change it causes arrives.
void MainWindow::BindDropList(ComboBox* box, std::function<void()> act)
{
    // The flag lives in st and is shared by the boxes bound here. Opening a list sets it, and a
    // key or a completed choice clears it.
    connect(box, &ComboBox::DropDown, this, [this] { st.ComboDropped = true; });
    connect(box, &ComboBox::KeyDown, this, [this, act](int key) {
        // Key 13 is Enter. It acts at once, and the flag is cleared afterwards, so a Change that
        // follows the key does not run the effect a second time.
        if (key == 13) act();
        st.ComboDropped = false;
    });
    connect(box, &ComboBox::Change, this, [this, act] {
        if (st.ComboDropped) act();
        st.ComboDropped = false;
    });
}

// ---- Env ----

Canvas& MainWindow::MainCanvas() { return DrawArea->canvas(); }

Canvas& MainWindow::ProjCanvas(ProjWindow w)
{
    // There is no default on purpose of the warning: a compiler can then point out a window added
    // to the enum but not handled here. The return after the switch covers Tloris and keeps a
    // value on every path.
    switch (w) {
    case ProjWindow::Naris: return FrontForm->canvas();
    case ProjWindow::Stranski: return SideForm->canvas();
    case ProjWindow::Tloris: break;
    }
    return TopForm->canvas();
}

// Measured from the widgets at the time of the call, so the drawing code gets the sizes after the
// latest resize. The client size is the whole drawing area, including the parts that the panels
// cover; their sizes are given beside it to be taken off.
DrawingLayout MainWindow::Layout() const
{
    DrawingLayout l;
    l.clientWidth = DrawArea->width();
    l.clientHeight = DrawArea->height();
    l.panel1Width = SidePanel->width();
    l.statusHeight = StatusPanel->height();
    l.buttonPanelHeight = ButtonPanel->height();
    return l;
}

// These four answers are read from the controls themselves. No copy is kept in st, so changing a
// control is enough for the next redraw to follow.
bool MainWindow::OrientCentred() const { return OrientCentredAction->isChecked(); }
bool MainWindow::ShowPoints() const { return ShowPointsButton->Down(); }
bool MainWindow::CrossHair() const { return CrossHairButton->Down(); }
bool MainWindow::ProjectionsShown() const { return ProjectionsAction->isChecked(); }

void MainWindow::SetStatus(const std::string& text)
{
    StatusLabel->setText(QString::fromStdString(text));
    StatusLabel->adjustSize();
}

// Ends an axis picking: the steps are read from the box, the solid is made if the count is usable,
// and the tool is put back. Without a usable count nothing is revolved, but the picking ends all
// the same.
void MainWindow::AxisPicked()
{
    std::string text = StepsBox->Text().toStdString();
    // The profile is taken once and used for both the step count and the solid, so the count is
    // judged by the same profile that is then revolved.
    const RevolveProfile profile = ProfileOf(st);
    const auto steps = StepsFromText(st, *this, profile, text);
    StepsBox->SetText(QString::fromStdString(text));  // a reduced count shows
    if (steps) Revolve(st, *this, profile, *steps, ParallelsCheck->isChecked());
    // ToggleRevolveTool sees the raised button and therefore stops the picking and restores the
    // cursor. It comes after Revolve, which still works on the state as picked.
    RevolveButton->SetDown(false);
    ToggleRevolveTool();
}

int MainWindow::AskLost(const std::string& goOnCaption)
{
    // The same form serves the different commands, so its caption is set again before each
    // showing.
    UnsavedForm->SetGoOnCaption(QString::fromStdString(goOnCaption));
    return dialogs_->ShowModal(*UnsavedForm);
}

void MainWindow::SetCaption(const std::string& text)
{
    // The unsaved mark goes where "[*]" stands, as the desktop shows it.
    setWindowTitle(QString::fromStdString(text) + "[*]");
    // Brings the mark in line at once, without waiting for the next user action or the timer.
    SyncModifiedMark();
}
// setChecked does not emit triggered, so this moves the check mark without computing a centre or
// redrawing; that stays with the caller.
void MainWindow::SetOrientCentred(bool checked) { OrientCentredAction->setChecked(checked); }

// ---- Window ----

// The frame the window system adds is known only once the window is on
// the screen, and it may move the window then: until a projection window
// is first shown it follows, so it never covers the status line.
void MainWindow::PlaceProjectionWindows()
{
    // Nothing can be placed until CreateForms has run, and move and show events are not bound to
    // wait for it.
    if (!FrontForm || !SideForm) return;
    const QRect frame = frameGeometry();
    // Once a window has been shown, its place is the user's and is left alone, even if the main
    // window moves.
    if (!FrontForm->EverShown()) FrontForm->PlaceBelow(frame);
    if (!SideForm->EverShown()) SideForm->PlaceBelow(frame);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    PlaceProjectionWindows();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    PlaceProjectionWindows();
    // Show events come again whenever the window is hidden and shown. The projection windows and
    // the title picture belong to the first one alone.
    if (shownOnce_) return;
    shownOnce_ = true;
    if (projectionsAtStart_) {
        // The mark is set first because ShowOrHideProjections reads it. This waits for the first
        // show, after PlaceProjectionWindows, since a window that has been shown is not placed
        // again.
        ProjectionsAction->setChecked(true);
        ShowOrHideProjections();
    }
    // The title picture comes once the window is on the screen.
    QTimer::singleShot(0, this, &MainWindow::ShowTitlePicture);
}

void MainWindow::ShowTitlePicture() { dialogs_->ShowModal(*TitleForm); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    // CloseQuery may ask about an unsaved picture. If it says no, the event is ignored, the window
    // stays open and nothing is remembered or hidden.
    if (CloseQuery(st, *this)) {
        event->accept();
        // Has to come before the windows are hidden: RememberSettings stores whether a projection
        // window is visible, and after the loop the answer would be no for all three.
        RememberSettings();
        for (QWidget* w : {static_cast<QWidget*>(FrontForm), static_cast<QWidget*>(SideForm),
                           static_cast<QWidget*>(TopForm)})
            w->hide();
        if (help_) help_->hide();
    } else {
        event->ignore();
    }
}

// Runs on each resize of the drawing area and at the end of the constructor. The side panel keeps
// its width at the right edge, and the tool bar and status line share what is left. With h = 400
// the pages take 0 to 380 and the tabs the last 20.
void MainWindow::LayOutPanels()
{
    const int w = DrawArea->width();
    const int h = DrawArea->height();
    ButtonPanel->setGeometry(0, 0, w - Panel1Width, ButtonPanelHeight);
    StatusPanel->setGeometry(0, h - StatusHeight, w - Panel1Width, StatusHeight);
    SidePanel->setGeometry(w - Panel1Width, 0, Panel1Width, h);
    PageTabs->setGeometry(0, h - PageTabsHeight, Panel1Width, PageTabsHeight);
    PageScroll->setGeometry(0, 0, Panel1Width, h - PageTabsHeight);
    // The view is centred before the redraw, so that the picture is drawn at its new origin.
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
}

void MainWindow::ShowPage(int index) { PageStack->setCurrentIndex(index); }

// Sets five buttons from st.Tool as it stands when called: enabled with Select, disabled with
// another tool.
void MainWindow::UpdateToolButtons()
{
    const bool select = st.Tool == Tool::Select;
    for (SpeedButton* b : {ExtrudeButton, RemoveEffectButton, SaveButton, PrintButton, OpenButton}) b->setEnabled(select);
}

void MainWindow::UpdateUndoActions()
{
    UndoAction->setText(QString::fromStdString(UndoText(st.history)));
    UndoAction->setEnabled(st.history.CanUndo());
    RedoAction->setText(QString::fromStdString(RedoText(st.history)));
    RedoAction->setEnabled(st.history.CanRedo());
}

void MainWindow::ExitProgram()
{
    // Clearing the mark emits no triggered, so the windows themselves stay up until closeEvent
    // hides them. RememberSettings can thus still see which of them were open.
    ProjectionsAction->setChecked(false);
    close();
}

void MainWindow::ShowHelp()
{
    // Made at the first request and kept for the next ones. closeEvent therefore checks that it
    // exists before hiding it.
    if (!help_) help_ = std::make_unique<HelpWindow>();
    const QString path = HelpWindow::HelpFilePath();
    if (!help_->ShowContents(path))
        dialogs_->Error(HelpWindow::MissingFileMessage(path).toStdString());
}

void MainWindow::ShowAbout() { dialogs_->ShowModal(*AboutForm); }

// ---- Mouse ----

void MainWindow::DrawAreaMouseDown(MouseButton button, ShiftState shift, int x, int y)
{
    MouseDown(st, *this, button, shift, x, y);
}

void MainWindow::DrawAreaMouseMove(ShiftState shift, int x, int y) { MouseMove(st, *this, shift, x, y); }

void MainWindow::DrawAreaMouseUp(MouseButton button, ShiftState shift, int x, int y)
{
    MouseUp(st, *this, button, shift, x, y);
}

// ---- Shape tools ----

void MainWindow::ShapeToolRaised()
{
    // Comes before UpdateToolButtons, which goes by the tool that st holds after this call.
    RaiseShapeTool(st, *this);
    UpdateToolButtons();
    DrawArea->unsetCursor();
}

void MainWindow::ToggleLineTool()
{
    // The button has already changed position when its click arrives, so up means that the user
    // has just released the tool. The square tool is handled the same way.
    if (!LineToolButton->Down()) return ShapeToolRaised();
    st.FirstStep = true;
    st.Tool = Tool::Line;
    SetStatus("Z levim miskinim gumbom izberi zacetek crte.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void MainWindow::ToggleSquareTool()
{
    if (!SquareToolButton->Down()) return ShapeToolRaised();
    st.Tool = Tool::Square;
    SetStatus("Z levim miskinim gumbom izberi zacetek kvadrata.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void MainWindow::TogglePolygonTool()
{
    // Unlike the line and square tools, this one does its own clearing up when raised: back to
    // Select, the picture committed, then redrawn. The cursor is left as it is in both directions.
    if (PolygonToolButton->Down()) {
        st.Tool = Tool::Polygon;
        SetStatus("Z levim miskinim gumbom izberi zacetek kroga.");
        return;
    }
    SetStatus("Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift");
    st.Tool = Tool::Select;
    CommitPicture(st);
    RedrawAll(st, *this);
}

void MainWindow::ToggleBoxSelectTool() { st.Tool = BoxSelectButton->Down() ? Tool::BoxSelect : Tool::Select; }

void MainWindow::ToggleNewPointTool()
{
    if (NewPointButton->Down()) {
        st.Tool = Tool::NewPoint;
        return;
    }
    // The order matters: the centre is computed from the picture as it is after adding points, the
    // view is centred next, and the redraw uses both.
    st.Tool = Tool::Select;
    ComputeCenter(st, OrientCentred());
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
}

void MainWindow::ResetCrossHair()
{
    // Runs whether the button was pressed or raised. The old position is given up either way, and
    // the redraw learns from CrossHair() if the cross is wanted.
    st.CrossX = st.CrossY = -1;
    RedrawAll(st, *this);
}

// ---- 3D effects ----

void MainWindow::ExtrudeByDepthBox()
{
    // A text that yields no depth leaves the picture as it is.
    if (const auto depth = DepthFromText(*this, DepthBox->Text().toStdString())) Extrude(st, *this, *depth);
}

void MainWindow::AskDepthAndExtrude()
{
    // The answer goes into the box and then takes the same path as the button. Both ways therefore
    // check the text alike, and the box shows the depth last asked for.
    DepthBox->SetText(QString::fromStdString(dialogs_->InputBox("Dodajanje globine", "Globina:", "100")));
    ExtrudeByDepthBox();
}

void MainWindow::ToggleRevolveTool()
{
    // Called after the button has moved: down starts the picking, up ends it. AxisPicked and
    // EscapePressed raise the button themselves and then call this to end the picking.
    if (RevolveButton->Down()) return StartAxisPicking(st, *this);
    StopAxisPicking(st, *this);
    DrawArea->unsetCursor();
}

void MainWindow::AskStepsAndPickAxis()
{
    // The box's present text is offered as the preset. The count is not checked here: AxisPicked
    // reads it from the box once the axis is chosen.
    const std::string preset = StepsBox->Text().toStdString();
    StepsBox->SetText(QString::fromStdString(dialogs_->InputBox("Vrtenje", "St.korakov:", preset)));
    StartAxisPicking(st, *this);
}

// ---- Zoom ----

void MainWindow::ApplyZoomList()
{
    st.Zoom = ZoomFromIndex(ZoomList->ItemIndex(), st.Zoom);
    RedrawAll(st, *this);
}

void MainWindow::StepZoom(QObject* sender)
{
    // The sender tells the two buttons apart. The label is refreshed after the change, so it shows
    // the new factor.
    if (sender == ZoomInButton) st.Zoom = ZoomIn(st.Zoom);
    if (sender == ZoomOutButton) st.Zoom = ZoomOut(st.Zoom);
    ShowZoomLabel();
    RedrawAll(st, *this);
}

void MainWindow::ShowZoomLabel()
{
    const ZoomLabel label = ZoomLabelFor(st.Zoom);
    // The label's own palette is copied and the text colour alone replaced, which keeps its other
    // colours.
    QPalette pal = ZoomFactorLabel->palette();
    pal.setColor(QPalette::WindowText, label.red ? Qt::red : Qt::black);
    ZoomFactorLabel->setPalette(pal);
    ZoomFactorLabel->setText(QString::fromStdString(label.text));
}

// ---- Projection windows and settings ----

void MainWindow::SetProjectionScale(QObject* sender)
{
    const QObject* items[] = {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction};
    // The place in the row is the index of the scale: 1:2 gives 0, 1:3 gives 1, 1:4 gives 2.
    // RememberSettings stores the same numbers, and RestoreSettings turns them back into actions.
    const auto item = std::find(std::begin(items), std::end(items), sender) - std::begin(items);
    st.OrthoScale = ProjectionScale(static_cast<int>(item), st.OrthoScale);
    RedrawAll(st, *this);
}

void MainWindow::ShowOrHideProjections()
{
    // The action has already inverted its check mark.
    const bool show = ProjectionsAction->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(TopForm), static_cast<QWidget*>(FrontForm), static_cast<QWidget*>(SideForm)})
        w->setVisible(show);
    RedrawAll(st, *this);
}

std::optional<ImportOptions> MainWindow::AskImportOptions()
{
    // Cancelling gives nothing, which is distinct from options left at their defaults. The form is
    // kept, so its choices stand when it is next opened.
    if (dialogs_->ShowModal(*ImportOptionsForm) != QDialog::Accepted) return std::nullopt;
    return ImportOptionsForm->Options();
}

void MainWindow::EditSettings()
{
    // The dialog's result is not looked at, because the radio groups themselves hold the choices.
    // The zoom choice is applied at once; the projection choice needs no step here, as
    // RefreshProjections reads it at each rotation.
    dialogs_->ShowModal(*SettingsForm);
    ApplyZoomChoice();
}

void MainWindow::ApplyZoomChoice()
{
    switch (SettingsForm->ZoomChoice()->ItemIndex()) {
    case 0:
        ZoomList->setVisible(true);
        ZoomFactorLabel->setVisible(false);
        ZoomInButton->setVisible(false);
        ZoomOutButton->setVisible(false);
        // A zoom that has no entry in the list leaves the list's choice alone; st.Zoom is not
        // changed by the switch.
        if (auto index = ZoomListIndex(st.Zoom)) ZoomList->SetItemIndex(*index);
        break;
    case 1:
        ZoomList->setVisible(false);
        ZoomFactorLabel->setVisible(true);
        ShowZoomLabel();
        ZoomInButton->setVisible(true);
        ZoomOutButton->setVisible(true);
        break;
    default: break;
    }
}

// ---- Rotation ----

bool MainWindow::RefreshProjections() const { return SettingsForm->ProjectionRefreshChoice()->ItemIndex() == 0; }

// The one way from the controls to the rotation: arrows, bars and timer end here after setting
// their angles in st.
void MainWindow::Rotate() { RotatePicture(st, *this, RefreshProjections()); }

void MainWindow::TurnPlaneTo(Plane plane, int position)
{
    SetPlanePosition(st, plane, position);
    Rotate();
    // Indexed by the value of Plane, so the order of the labels has to follow the enum.
    QLabel* labels[] = {XYAngleLabel, XZAngleLabel, YZAngleLabel};
    labels[static_cast<int>(plane)]->setText(QString::number(position));
}

void MainWindow::AnimateRotation()
{
    // The three planes are advanced together, and one Rotate follows, so a tick draws the picture
    // once however many boxes are ticked. The entries stand in the order x-y, x-z, y-z.
    AnimationTick(st, {PlaneDrive{XYKeepCheck->isChecked(), XYAngleBar->value()},
                       PlaneDrive{XZKeepCheck->isChecked(), XZAngleBar->value()},
                       PlaneDrive{YZKeepCheck->isChecked(), YZAngleBar->value()}});
    Rotate();
}

void MainWindow::StartOrStopAnimation()
{
    const bool on = XYKeepCheck->isChecked() || XZKeepCheck->isChecked() || YZKeepCheck->isChecked();
    // A timer that is already running is left alone: start() would begin its interval again when a
    // second box is ticked. It stops when the last box is cleared.
    if (on && !RotationTimer->isActive()) RotationTimer->start();
    if (!on) RotationTimer->stop();
}

// ---- Desktop conventions ----
// Everything below is added around the designed window: remembered
// settings, recent pictures, drops, shortcuts and the unsaved mark.

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// Keys of the settings file.
constexpr const char* KeyZoomChoice = "nastavitve/velikost";
constexpr const char* KeyProjectionChoice = "nastavitve/projekcije";
constexpr const char* KeyProjectionsShown = "pogled/projekcije";
// Holds the place of the scale in the menu, 0 to 2, not the ratio. The rate and step keys below
// likewise hold places in their lists, so changing the order of those lists would change what a
// stored number means.
constexpr const char* KeyProjectionScale = "pogled/merilo";
constexpr const char* KeyShowPoints = "orodja/tocke";
constexpr const char* KeyCrossHair = "orodja/kriz";
constexpr const char* KeyRate = "rotacija/hitrost";
constexpr const char* KeyStep = "rotacija/korak";
constexpr const char* KeyPosition = "okno/polozaj";
constexpr const char* KeyRecent = "slike/zadnje";

// The name of the property that ties BuildShortcuts, which sets it on the buttons, to eventFilter,
// which looks for it when a hint is due.
const char* const ShortcutProperty = "shortcutText";

QIcon ProgramIcon()
{
    // The resource has to be registered before its paths are used. Q_INIT_RESOURCE cannot be used
    // inside a namespace, which is why the helper stands outside this one.
    InitIconResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ploskvar-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The one local .3dg file a drag carries, if that is what it carries.
QString DroppedPicture(const QMimeData* data)
{
    // An empty result stands for every refusal: no file, several files, a remote address, another
    // ending or something that is not a regular file. "A.3DG" passes because case is ignored; a
    // folder named "a.3dg" does not.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    if (!path.endsWith(".3dg", Qt::CaseInsensitive) || !QFileInfo(path).isFile()) return {};
    return path;
}

}  // namespace

// Needs the items from BuildMenus, since the new ones are inserted before them.
void MainWindow::BuildDesktopMenus()
{
    setWindowIcon(ProgramIcon());
    QGuiApplication::setWindowIcon(windowIcon());
    QGuiApplication::setDesktopFileName("ploskvar");
    setAcceptDrops(true);

    RecentMenu = new QMenu("&Zadnje slike", this);
    // insertMenu and insertAction put the new entry before the one named. The menu then reads
    // open, recent pictures, save, save as, import.
    FileMenu->insertMenu(SaveAction, RecentMenu);
    SaveAsAction = new QAction("Shrani &kot...", this);
    FileMenu->insertAction(ImportAction, SaveAsAction);
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveCommand(st, *this); });
}

void MainWindow::BuildShortcuts()
{
    // Menu items keep their own commands; their keys only reach them faster.
    const std::pair<QAction*, QKeySequence> menuKeys[] = {
        {NewPictureAction, QKeySequence(Qt::CTRL | Qt::Key_N)},       {OpenAction, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {SaveAsAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {PrintAction, QKeySequence(Qt::CTRL | Qt::Key_P)},      {ExitAction, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {HelpContentsAction, QKeySequence(Qt::Key_F1)},             {ZoomNormalAction, QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    // Set before the tool-bar hints are made up further down, because those take their key texts
    // from these actions.
    for (const auto& [action, key] : menuKeys) action->setShortcut(key);
    ZoomInAction->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    ZoomOutAction->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});

    // Ctrl+S saves at once when the picture has a file, which "&Shrani"
    // (always the dialog) does not: the menu shows the key, a window action
    // of its own takes it.
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Both save actions carry Ctrl+S. With a window-wide context here too, Qt would find the key
    // ambiguous and trigger neither.
    SaveAction->setShortcutContext(Qt::WidgetShortcut);
    auto windowKey = [this](QKeySequence key, auto handler) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only once its action belongs to a widget; making the window its parent
        // is not enough.
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QuickSaveAction = windowKey(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { QuickSaveCommand(st, *this); });
    // Kept from reaching edit fields by their own handling of these keys.
    DeletePointsKey = windowKey(QKeySequence(Qt::Key_Delete), [this] { DeleteSelectedPoints(st, *this); });
    CancelKey = windowKey(QKeySequence(Qt::Key_Escape), &MainWindow::EscapePressed);

    // The tool-bar hints name the key of the same command; the hint itself
    // stays as designed.
    const std::pair<SpeedButton*, QKeySequence> buttonKeys[] = {
        {NewPictureButton, NewPictureAction->shortcut()},  {OpenButton, OpenAction->shortcut()},
        {SaveButton, SaveAction->shortcut()}, {PrintButton, PrintAction->shortcut()},
        {ExitButton, ExitAction->shortcut()}, {DeletePointButton, QKeySequence(Qt::Key_Delete)},
    };
    for (const auto& [button, key] : buttonKeys) {
        // Most texts come from the menu actions, so a changed key shows in the hint too. Delete is
        // given directly, as no menu item has it.
        button->setProperty(ShortcutProperty, key.toString(QKeySequence::NativeText));
        button->installEventFilter(this);
    }

    // The unsaved mark follows Modified after each user action; a slow
    // check catches changes made inside modal dialogs.
    qApp->installEventFilter(this);
    auto* markTimer = new QTimer(this);
    // Runs for as long as the window exists. SyncModifiedMark touches the title only on a
    // difference, so an idle check costs little.
    markTimer->setInterval(250);
    connect(markTimer, &QTimer::timeout, this, &MainWindow::SyncModifiedMark);
    markTimer->start();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const QVariant key = watched->property(ShortcutProperty);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Widgets without a key text, or without a hint to add it to, keep Qt's ordinary tool tip.
        if (!key.isValid() || !widget || widget->toolTip().isEmpty()) break;
        const auto* help = static_cast<QHelpEvent*>(event);
        // "Izpis" is shown as "Izpis (Ctrl+P)", for example. Returning true ends the event here;
        // otherwise the plain hint would replace this text.
        QToolTip::showText(help->globalPos(), widget->toolTip() + " (" + key.toString() + ")", widget);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    // The filter sees an event before its receiver does, so Modified may not have changed yet. The
    // check is therefore put off, and the event goes on its way.
    case QEvent::Drop: ScheduleModifiedMark(); break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ScheduleModifiedMark()
{
    // One check serves a whole burst of events, as a single click can bring several. The zero
    // timer fires when control is back in the event loop, after the receiver has done its work.
    if (markPending_) return;
    markPending_ = true;
    QTimer::singleShot(0, this, [this] {
        markPending_ = false;
        SyncModifiedMark();
    });
}

void MainWindow::SyncModifiedMark()
{
    if (isWindowModified() != st.Modified) setWindowModified(st.Modified);
}

void MainWindow::EscapePressed()
{
    if (st.Tool == Tool::Axis) {
        // As a click that raises the revolution button: no solid is made.
        RevolveButton->SetDown(false);
        // The raised button makes this stop the picking and restore the cursor. The return keeps
        // EscapeGesture from acting on the same key press.
        ToggleRevolveTool();
        return;
    }
    EscapeGesture(st, *this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt sends no drop, so the pointer already shows that other data is
    // refused.
    if (!DroppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // Looked at again, since the file may have gone between entering the window and the drop.
    const QString path = DroppedPicture(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The guard may ask first: not while the file manager waits for the drop.
    QTimer::singleShot(0, this, [this, path] { OpenFileGuarded(st, *this, path.toStdString()); });
}

void MainWindow::PictureFileUsed(const std::string& path)
{
    // Made absolute so that the entry still leads to the file when the program is next started
    // from another folder.
    recent_.Use(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    FillRecentMenu();
    // Written at once rather than when the window closes, so the list is kept even if the program
    // does not end in the usual way.
    settings_->SetPaths(KeyRecent, recent_.Paths());
    settings_->Sync();
}

void MainWindow::FillRecentMenu()
{
    // clear() also deletes the old entries, which belong to this menu, and their connections go
    // with them.
    RecentMenu->clear();
    int n = 0;
    for (const std::string& path : recent_.Paths()) {
        QString shown = QString::fromStdString(path);
        // A single "&" in a menu text marks the access key and is not shown; doubled, it appears
        // as one, so "a&b.3dg" reads correctly.
        shown.replace("&", "&&");
        // The number is filled in before the path, so a "%1" within a file name is not taken for a
        // place to fill. The "&" makes the number's first digit the access key.
        QAction* a = RecentMenu->addAction(QString("&%1 %2").arg(++n).arg(shown));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    RecentMenu->setEnabled(n > 0);
}

void MainWindow::OpenRecent(const std::string& path)
{
    // A file that has gone is taken off the list, the menu and the stored settings before the user
    // is told, and the open picture is not touched.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        recent_.Remove(path);
        FillRecentMenu();
        settings_->SetPaths(KeyRecent, recent_.Paths());
        settings_->Sync();
        dialogs_->Information("Datoteke ni vec: " + path + "\nOdstranjena je s seznama zadnjih slik.");
        return;
    }
    OpenFileGuarded(st, *this, path);
}

// The point tested lies 40 right and 10 down from the stored corner. On a single screen starting
// at 0, 0 a corner at -30, 0 is restored, as 10, 10 is on the screen; one at -50, 0 is not, and
// the constructor's position stays.
void MainWindow::RestorePosition()
{
    // Only a place where the title bar can still be reached.
    if (const auto pos = settings_->Point(KeyPosition))
        if (QGuiApplication::screenAt(*pos + QPoint(40, 10))) move(*pos);
}

void MainWindow::RestoreSettings()
{
    // Another kind of Dialogs, handed to the constructor, gives null here and is left without a
    // folder memory.
    if (auto* qt = dynamic_cast<QtDialogs*>(dialogs_.get())) qt->SetFolderMemory(settings_.get());
    // The picture dialogs fall back to the last folder used; across runs that
    // is the one they were last used in.
    for (const char* dialog : {"Odpri sliko", "Shrani sliko"})
        if (st.LastFolder.empty()) st.LastFolder = settings_->LastFolder(dialog);
    // A missing value leaves the default in place, here as in the lines that follow. The zoom
    // controls are switched only if a choice was stored.
    if (const auto i = settings_->Int(KeyZoomChoice, 0, 1)) {
        SettingsForm->ZoomChoice()->SetItemIndex(*i);
        ApplyZoomChoice();
    }
    if (const auto i = settings_->Int(KeyProjectionChoice, 0, 1)) SettingsForm->ProjectionRefreshChoice()->SetItemIndex(*i);
    if (const auto i = settings_->Int(KeyProjectionScale, 0, 2)) {
        QAction* const scales[] = {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction};
        SetProjectionScale(scales[*i]);
    }
    // Just noted here; showEvent opens the windows once the main window is on the screen and its
    // frame is known.
    projectionsAtStart_ = settings_->Bool(KeyProjectionsShown).value_or(false);
    // Setting the position is enough: the constructor's LayOutPanels redraws afterwards and reads
    // both buttons.
    if (const auto b = settings_->Bool(KeyShowPoints)) ShowPointsButton->SetDown(*b);
    if (const auto b = settings_->Bool(KeyCrossHair)) CrossHairButton->SetDown(*b);
    // The lists' own change handlers set the timer and the step.
    if (const auto i = settings_->Int(KeyRate, 0, RateBox->count() - 1)) {
        RateBox->SetItemIndex(*i);
        // Sent by hand so that the handler from Connect runs and the timer gets the restored rate.
        // The angle step below is passed on the same way.
        emit RateBox->Change();
    }
    if (const auto i = settings_->Int(KeyStep, 0, AngleStepBox->count() - 1)) {
        AngleStepBox->SetItemIndex(*i);
        emit AngleStepBox->Change();
    }
    recent_ = RecentPictures(settings_->Paths(KeyRecent));
    FillRecentMenu();
}

void MainWindow::RememberSettings()
{
    Settings& s = *settings_;
    auto setIndex = [&s](const char* key, int index) {
        // A negative index means that nothing is chosen; the value stored earlier is then kept.
        if (index >= 0) s.SetInt(key, index);
    };
    setIndex(KeyZoomChoice, SettingsForm->ZoomChoice()->ItemIndex());
    setIndex(KeyProjectionChoice, SettingsForm->ProjectionRefreshChoice()->ItemIndex());
    // Turns the ratio back into its place in the menu: 0.33 gives 1. The comparison is exact, so
    // these numbers have to be the very ones that ProjectionScale returns; another ratio gives -1
    // and is not stored.
    setIndex(KeyProjectionScale, st.OrthoScale == 0.5 ? 0 : st.OrthoScale == 0.33 ? 1 : st.OrthoScale == 0.25 ? 2 : -1);
    // Asks the windows and not the check mark, which ExitProgram has already cleared by now. One
    // visible window is enough to bring the three back next time.
    s.SetBool(KeyProjectionsShown, FrontForm->isVisible() || SideForm->isVisible() || TopForm->isVisible());
    s.SetBool(KeyShowPoints, ShowPointsButton->Down());
    s.SetBool(KeyCrossHair, CrossHairButton->Down());
    setIndex(KeyRate, RateBox->ItemIndex());
    setIndex(KeyStep, AngleStepBox->ItemIndex());
    s.SetPoint(KeyPosition, pos());
    s.SetPaths(KeyRecent, recent_.Paths());
    s.Sync();
}
