// The main window: layout of every control, and the handlers that bind the
// controls to the editing, view, effect, rotation and file code.
#include "forms/Mainunit.h"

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
#include "forms/About.h"
#include "forms/Helpwin.h"
#include "forms/Lostworn.h"
#include "forms/Narisw.h"
#include "forms/Nastunit.h"
#include "forms/Oprog.h"
#include "forms/Strw.h"
#include "forms/Tlorisw.h"
#include "forms/Uvozunit.h"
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

// FormResize splits the side panel's height with this: at a height of 400 the tab bar takes y =
// 380 to 400 and the scroll box the 380 above it.
constexpr int TabSetHeight = 20;

const char* const StartStatus = "Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.";

// A plain frame drawn behind a group box. Sibling widgets stack in the order they are made, so a
// bevel has to be created before the group that lies inside it, or it would cover that group.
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

// A width of 0 sizes the label to its text and ignores h. Labels whose text changes later, such as
// the angle readouts, pass a fixed size instead.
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

// Building runs in a fixed order. The panels need DrawArea as parent, BuildDesktopMenus inserts
// before items that BuildMenus made, and Connect needs the controls to exist. RestoreSettings
// needs both CreateForms, for the radio groups it sets, and Connect, for the Change signals it
// emits. FormResize comes last because its redraw can reach the projection windows. Without a
// dialogs object the window makes a QtDialogs for itself.
TMain::TMain(std::unique_ptr<Dialogs> dialogs) : dialogs_(std::move(dialogs))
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
    // The panels are children of the canvas, so without this attribute an unhandled click on one
    // would pass on to the canvas and count as drawing.
    StatusPanel->setAttribute(Qt::WA_NoMousePropagation);
    Label3 = new QLabel(StatusPanel);
    Label3->move(4, 1);
    BuildMenus();
    BuildDesktopMenus();
    Timer1 = new QTimer(this);
    // 40 ms is the 25 Hz that ComboBox2 shows at the start: 1000 / 40 = 25.
    Timer1->setInterval(40);
    Timer1->setTimerType(Qt::PreciseTimer);

    // FormCreate
    TabSet->setCurrentIndex(0);
    // The starting values here are set before Connect, so no handler runs for them.
    Notebook->setCurrentIndex(0);
    st.Zoom = 1.0;
    st.OrthoScale = 0.5;
    st.OriginX = st.OriginY = 0;
    st.Tool = Tool::Select;
    st.Modified = false;
    st.ComboDropped = false;
    st.SelCount = 0;
    ComboBox1->SetItemIndex(ZoomNormalIndex);
    st.AngleStep = DefaultAngleStep;
    SetStatus(StartStatus);

    Connect();
    BuildShortcuts();
    settings_ = std::make_unique<Settings>();
    // The position comes before CreateForms, which places the projection windows from the main
    // window's frame.
    RestorePosition();
    CreateForms();
    RestoreSettings();
    FormResize();
}

// CreateForms hands these eight windows no parent, so they are deleted here by hand. The help
// window, the dialogs and the settings are held by smart pointers and need no line.
TMain::~TMain()
{
    delete Naris;
    delete Stranski;
    delete Tloris;
    delete nastavitve;
    delete AboutBox;
    delete aboutprog;
    delete lost;
    delete uvoz;
}

void TMain::CreateForms()
{
    // Each projection window places itself from the main window as it is
    // now; PlaceProjectionWindows corrects that once the frame is known.
    const QRect frame = frameGeometry();
    Naris = new TNaris(frame);
    Stranski = new TStranski(frame);
    Tloris = new TTloris(frame);
    nastavitve = new Tnastavitve();
    AboutBox = new TAboutBox();
    aboutprog = new Taboutprog();
    lost = new Tlost();
    uvoz = new Tuvoz();
}

void TMain::BuildToolBar()
{
    ButtonPanel = new QFrame(DrawArea);
    ButtonPanel->setAutoFillBackground(true);
    ButtonPanel->setAttribute(Qt::WA_NoMousePropagation);
    ButtonPanel->setGeometry(0, 0, 684 - Panel1Width, ButtonPanelHeight);
    QWidget* p = ButtonPanel;
    SpeedButton10 = Button(p, 4, 4, "Nova slika", GlyphKind::NewPicture);
    SpeedButton9 = Button(p, 28, 4, "Dodaj crto", GlyphKind::Line, 1, true);
    SpeedButton14 = Button(p, 52, 4, "Dodaj kvadrat", GlyphKind::Square, 1, true);
    SpeedButton15 = Button(p, 76, 4, "Dodaj mnogokotnik", GlyphKind::Polygon, 1, true);
    SpeedButton4 = Button(p, 104, 4, "Odpiranje", GlyphKind::Open);
    SpeedButton5 = Button(p, 128, 4, "Shranjevanje", GlyphKind::Save);
    SpeedButton7 = Button(p, 152, 4, "Izpis", GlyphKind::Print);
    SpeedButton8 = Button(p, 180, 4, "Izhod", GlyphKind::Exit);
    SpeedButton12 = Button(p, 208, 4, "", GlyphKind::Center);
    // The list shares its place with Label7 and the two zoom buttons: it spans x = 236 to 309, and
    // SpeedButton13 ends at 284 + 25 = 309. ApplyZoomChoice therefore shows one set and hides the
    // other.
    ComboBox1 = new ComboBox(p, 236, 4, 73, 24, Items({"8:1", "4:1", "2:1", "1:1", "1:2", "1:4", "1:8"}), "1:1");
    ComboBox1->setToolTip("Merilo");
    ComboBox1->hide();
    Label7 = Label(p, "1x", 240, 8, 16, 16);
    SpeedButton11 = Button(p, 260, 4, "Povecaj", GlyphKind::ZoomIn);
    SpeedButton13 = Button(p, 284, 4, "Pomanjsaj", GlyphKind::ZoomOut);
    SpeedButton17 = Button(p, 312, 4, "Pokazi tocke", GlyphKind::ShowPoints, 3, true);
    SpeedButton18 = Button(p, 340, 4, "Izberi tocke", GlyphKind::BoxSelect, 1, true);
    SpeedButton19 = Button(p, 368, 4, "Nova tocka", GlyphKind::NewPoint, 1, true);
    SpeedButton20 = Button(p, 392, 4, "Zbrisi tocko", GlyphKind::DeletePoint);
    SpeedButton21 = Button(p, 420, 4, "Nova crta", GlyphKind::NewLine);
    SpeedButton22 = Button(p, 444, 4, "Zbrisi crto", GlyphKind::DeleteLine);
    SpeedButton23 = Button(p, 472, 4, "Ne dela tko kot bi bilo treba !?@)", GlyphKind::CrossHair, 7, true);
}

void TMain::BuildSidePanel()
{
    Panel1 = new QFrame(DrawArea);
    Panel1->setAutoFillBackground(true);
    Panel1->setAttribute(Qt::WA_NoMousePropagation);
    TabSet = new QTabBar(Panel1);
    TabSet->setShape(QTabBar::RoundedSouth);
    TabSet->setExpanding(false);
    TabSet->setUsesScrollButtons(false);
    TabSet->setStyleSheet("QTabBar::tab { font-size: 11px; padding: 2px 6px; }");
    ScrollBox1 = new QScrollArea(Panel1);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since setWidget at the end hands it to the scroll box. Its size is
    // fixed, so a window lower than the page gets a vertical scroll bar instead of squeezed
    // controls.
    Notebook = new QStackedWidget();
    Notebook->setFixedSize(171, 336);
    Notebook->setAutoFillBackground(true);
    Notebook->setBackgroundRole(QPalette::Button);
    const char* const pages[] = {"3D efekti", "Rotacija", "Ploskev"};
    // One loop makes page and tab together, which keeps their indexes equal; TabSetClick passes
    // the tab's index straight to the notebook.
    for (const char* name : pages) {
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        Notebook->addWidget(page);
        TabSet->addTab(QString::fromLatin1(name));
    }
    BuildEffectsPage(Notebook->widget(0));
    BuildRotationPage(Notebook->widget(1));
    BuildSurfacePage(Notebook->widget(2));
    ScrollBox1->setWidget(Notebook);
}

void TMain::BuildEffectsPage(QWidget* page)
{
    Bevel(page, 8, 12, 157, 97);
    Bevel(page, 8, 124, 157, 117);
    Bevel(page, 8, 260, 157, 65);

    GroupBox1 = Group(page, " Globina ", 12, 16, 149, 89);
    Label(GroupBox1, "Globina:", 8, 20);
    SpeedButton1 = Button(GroupBox1, 20, 56, "Dodaj globino", GlyphKind::Extrude);
    ComboBox4 = new ComboBox(GroupBox1, 56, 52, 77, 24, Items({"10", "20", "50", "100", "150", "200"}), "100");

    GroupBox2 = Group(page, " Vrtenina ", 12, 128, 149, 109);
    CheckBox1 = Check(GroupBox2, "Vzporedniki", 20, 16, true);
    CheckBox2 = Check(GroupBox2, "Poldnevniki", 20, 36, true);
    // Revolve takes a flag for the parallels but none for the meridians, so this box is shown
    // checked and cannot be changed.
    CheckBox2->setEnabled(false);
    Label(GroupBox2, "St. korakov:", 36, 56);
    SpeedButton16 = Button(GroupBox2, 20, 76, "Vrtenina (os=poljubna)", GlyphKind::Revolve, 1, true);
    ComboBox5 = new ComboBox(GroupBox2, 56, 76, 77, 24, Items({"5", "10", "20", "40", "60", "100"}), "");

    // Numbers typed into these two are used as typed: no completion from
    // the list ("1" would become "10").
    for (ComboBox* box : {ComboBox4, ComboBox5}) box->setCompleter(nullptr);

    GroupBox3 = Group(page, " Zbrisi efekt ", 12, 264, 149, 57);
    SpeedButton3 = Button(GroupBox3, 20, 24, "Iznici efekt", GlyphKind::RemoveEffect);
}

void TMain::BuildRotationPage(QWidget* page)
{
    SpeedButton24 = Button(page, 4, 4, "Obrni xy", GlyphKind::ArrowDown);
    SpeedButton25 = Button(page, 28, 4, "Obrni xy", GlyphKind::ArrowUp);
    SpeedButton26 = Button(page, 60, 4, "Obrni xz", GlyphKind::ArrowLeft);
    SpeedButton27 = Button(page, 84, 4, "Obrni xz", GlyphKind::ArrowRight);
    SpeedButton28 = Button(page, 116, 4, "Obrni zy", GlyphKind::ArrowUp);
    SpeedButton29 = Button(page, 140, 4, "Obrni zy", GlyphKind::ArrowDown);
    ComboBox2 = new ComboBox(page, 8, 36, 73, 24,
                             Items({"25 Hz", "15 Hz", "10 Hz", "  5 Hz", "  2 Hz", "  1 Hz"}), "25 Hz");
    ComboBox2->setToolTip("Stevilo slik na sek.(Hz)");
    ComboBox3 = new ComboBox(page, 92, 36, 69, 24, Items({"10", "30", "45", "60", "90"}), "30");
    ComboBox3->setToolTip("Kot obracanja(stopinje)");

    // Inside this function the struct hides the Plane type used elsewhere. It holds the addresses
    // of the member pointers, so the loop below can create the controls of a plane and store them
    // in the right members.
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
        {" Vrtenje x-y ", 68, &GroupBox7, &CheckBox3, &ScrollBar1, &Label4, &SpeedButton30},
        {" Vrtenje x-z ", 160, &GroupBox8, &CheckBox4, &ScrollBar2, &Label5, &SpeedButton31},
        {" Vrtenje y-z ", 252, &GroupBox9, &CheckBox5, &ScrollBar3, &Label6, &SpeedButton32},
    };
    for (const Plane& pl : planes) {
        Bevel(page, 8, pl.y, 157, 81);
        QGroupBox* g = *pl.box = Group(page, pl.caption, 12, pl.y + 4, 149, 73);
        *pl.check = Check(g, "Ohranjaj", 20, 20, false);
        auto* bar = *pl.bar = new QScrollBar(Qt::Horizontal, g);
        bar->setGeometry(8, 48, 109, 17);
        bar->setRange(-180, 180);
        bar->setValue(0);
        *pl.label = Label(g, "0", 112, 20, 30, 16);
        *pl.reset = Button(g, 120, 48, "", GlyphKind::ResetToMiddle, 0, false, 25, 17);
    }
}

void TMain::BuildSurfacePage(QWidget* page)
{
    // Present as designed; none of these has an effect.
    SpeedButton2 = Button(page, 6, 4, "", GlyphKind::Surface);
    ComboBox6 = new ComboBox(page, 8, 43, 145, 24,
                             Items({"Prozorna", "Bela", "Rumena", "Zelena", "Modra", "Rdeca"}), "Prozorna");
    Button1 = new QPushButton("Button1", page);
    Button1->setGeometry(56, 5, 89, 33);
    Button2 = new QPushButton("Button2", page);
    Button2->setGeometry(28, 152, 89, 33);
}

void TMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Qt makes the menu the parent of an action it adds. The window takes over that role here; the
    // menu still lists the item, because listing and ownership are separate.
    auto item = [this](QMenu* menu, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setParent(this);
        return a;
    };
    Datoteka1 = bar->addMenu("&Datoteka");
    Nov1 = item(Datoteka1, "&Nova slika");
    Odpri1 = item(Datoteka1, "&Odpri");
    Spravi1 = item(Datoteka1, "&Shrani");
    Uvozi1 = item(Datoteka1, "&Uvozi...");
    Izvozi1 = item(Datoteka1, "Iz&vozi...");
    Tisk1 = item(Datoteka1, "&Izpis");
    Predogled1 = item(Datoteka1, "Pre&dogled tiskanja...");
    Datoteka1->addSeparator();
    Izhod1 = item(Datoteka1, "&Izhod");

    Urejanje1 = bar->addMenu("&Urejanje");
    Razveljavi1 = item(Urejanje1, "&Razveljavi");
    Razveljavi1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Ponovi1 = item(Urejanje1, "&Ponovi");
    Ponovi1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Connect hooks this up to the history later, so the first texts and enabled states are set by
    // hand.
    UpdateUndoActions();

    Pogled1 = bar->addMenu("&Pogled");
    Povecaj1 = item(Pogled1, "&Povecaj");
    Pomanjsaj1 = item(Pogled1, "P&omanjsaj");
    Normal1 = item(Pogled1, "&1:1");
    Pogled1->addSeparator();
    Tloris1 = item(Pogled1, "P&rv. proj.");
    Tloris1->setCheckable(true);
    Velikost1 = Pogled1->addMenu("&Velikost");
    N121 = item(Velikost1, "1:2");
    N131 = item(Velikost1, "1:3");
    N141 = item(Velikost1, "1:4");

    Efekti1 = bar->addMenu("&3D efekti");
    Globina1 = item(Efekti1, "&Globina");
    Vrtina1 = item(Efekti1, "&Vrtina");
    Efekti1->addSeparator();
    Zbrisief1 = item(Efekti1, "&Zbrisi ef.");

    Nastavitve1 = bar->addMenu("&Nastavitve");
    Orientvsred = item(Nastavitve1, "&Orient. tocka v sredini lika");
    Orientvsred->setCheckable(true);
    Orientvsred->setChecked(true);
    Nastavitve2 = item(Nastavitve1, "&Nastavitve");

    Pomoc1 = bar->addMenu("Po&moc");
    Vsebina1 = item(Pomoc1, "&Pomoc");
    Oprogramu1 = item(Pomoc1, "&O programu");
}

void TMain::Connect()
{
    auto on = [this](SpeedButton* b, auto handler) { connect(b, &SpeedButton::Click, this, handler); };
    auto menu = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };

    DrawArea->onMouseDown = [this](MouseButton b, ShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
    DrawArea->onMouseMove = [this](ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
    DrawArea->onMouseUp = [this](MouseButton b, ShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
    DrawArea->onResize = [this] { FormResize(); };
    connect(TabSet, &QTabBar::currentChanged, this, &TMain::TabSetClick);

    // Files.
    on(SpeedButton10, [this] { NewPictureCommand(st, *this); });
    on(SpeedButton4, [this] { OpenCommand(st, *this); });
    on(SpeedButton5, [this] { SaveCommand(st, *this); });
    on(SpeedButton7, [this] { PrintCommand(st, *this); });
    on(SpeedButton8, &TMain::SpeedButton8Click);
    menu(Nov1, [this] { NewPictureCommand(st, *this); });
    menu(Odpri1, [this] { OpenCommand(st, *this); });
    menu(Spravi1, [this] { SaveCommand(st, *this); });
    // The question for the options is handed over as a function, so the import command can ask it
    // at its own point, or not at all.
    menu(Uvozi1, [this] { ImportCommand(st, *this, [this] { return AskImportOptions(); }); });
    menu(Tisk1, [this] { PrintCommand(st, *this); });
    menu(Izvozi1, [this] { ExportCommand(st, *this); });
    menu(Predogled1, [this] { PrintPreviewCommand(st, *this); });
    menu(Izhod1, &TMain::SpeedButton8Click);
    menu(Razveljavi1, [this] { UndoCommand(st, *this); });
    menu(Ponovi1, [this] { RedoCommand(st, *this); });
    // UndoCommand and RedoCommand need not touch the menu: a change of the history reaches the two
    // items through this callback.
    st.history.OnChange([this] { UpdateUndoActions(); });

    // Tools and commands.
    on(SpeedButton9, &TMain::SpeedButton9Click);
    on(SpeedButton14, &TMain::SpeedButton14Click);
    on(SpeedButton15, &TMain::SpeedButton15Click);
    on(SpeedButton18, &TMain::SpeedButton18Click);
    on(SpeedButton19, &TMain::SpeedButton19Click);
    on(SpeedButton17, [this] { RedrawAll(st, *this); });
    on(SpeedButton20, [this] { DeleteSelectedPoints(st, *this); });
    on(SpeedButton21, [this] { JoinSelected(st, *this); });
    on(SpeedButton22, [this] { DeleteSelectedLines(st, *this); });
    on(SpeedButton23, &TMain::SpeedButton23Click);
    on(SpeedButton12, [this] {
        CenterView(st);
        RedrawAll(st, *this);
    });
    menu(Orientvsred, [this] {  // the action has already inverted its check mark
        ComputeCenter(st, OrientCentred());
        RedrawAll(st, *this);
    });

    // Zoom.
    connect(ComboBox1, &ComboBox::Change, this, &TMain::ComboBox1Change);
    // The three menu items go through ComboBox1: each moves the list's index and then runs the
    // list's handler, which turns the index into st.Zoom.
    menu(Povecaj1, [this] {
        ComboBox1->SetItemIndex(PovecajIndex(ComboBox1->ItemIndex()));
        ComboBox1Change();
    });
    menu(Pomanjsaj1, [this] {
        ComboBox1->SetItemIndex(PomanjsajIndex(ComboBox1->ItemIndex()));
        ComboBox1Change();
    });
    menu(Normal1, [this] {
        ComboBox1->SetItemIndex(NormalIndex(ComboBox1->ItemIndex()));
        ComboBox1Change();
    });
    on(SpeedButton11, [this] { SpeedButton11Click(SpeedButton11); });
    on(SpeedButton13, [this] { SpeedButton11Click(SpeedButton13); });

    // Projection windows and settings.
    menu(Tloris1, &TMain::Tloris1Click);
    for (QAction* a : {N121, N131, N141}) menu(a, [this, a] { N121Click(a); });
    menu(Nastavitve2, &TMain::Nastavitve2Click);
    menu(Vsebina1, &TMain::Vsebina1Click);
    menu(Oprogramu1, &TMain::Oprogramu1Click);

    // 3D effects.
    on(SpeedButton1, &TMain::SpeedButton1Click);
    menu(Globina1, &TMain::Globina1Click);
    BindDropList(ComboBox4, [this] { SpeedButton1Click(); });
    on(SpeedButton16, &TMain::SpeedButton16Click);
    menu(Vrtina1, &TMain::Vrtina1Click);
    BindDropList(ComboBox5, [this] {
        // SpeedButton16Click looks at the button to tell starting from stopping, so it has to be
        // down before the call.
        SpeedButton16->SetDown(true);
        SpeedButton16Click();
    });
    on(SpeedButton3, [this] { RemoveEffect(st, *this); });
    menu(Zbrisief1, [this] { RemoveEffect(st, *this); });

    // Rotation.
    const struct {
        SpeedButton* button;
        Plane plane;
        bool up;
    } steps[] = {{SpeedButton24, Plane::XY, false}, {SpeedButton25, Plane::XY, true},
                 {SpeedButton26, Plane::XZ, false}, {SpeedButton27, Plane::XZ, true},
                 {SpeedButton28, Plane::YZ, true},  {SpeedButton29, Plane::YZ, false}};
    // Plane and direction are copied out of the entry, because the table is local to this function
    // and is gone when a button is clicked.
    for (const auto& s : steps)
        on(s.button, [this, plane = s.plane, up = s.up] {
            StepPlane(st, plane, up);
            Rotate();
        });
    // valueChanged comes from dragging as well as from setValue, so the reset buttons below need
    // no rotation of their own. A bar already at 0 does not change and causes none.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(Plane::XY, v); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(Plane::XZ, v); });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(Plane::YZ, v); });
    for (QCheckBox* c : {CheckBox3, CheckBox4, CheckBox5}) connect(c, &QCheckBox::clicked, this, &TMain::CheckBoxClick);
    on(SpeedButton30, [this] { ScrollBar1->setValue(0); });
    on(SpeedButton31, [this] { ScrollBar2->setValue(0); });
    on(SpeedButton32, [this] { ScrollBar3->setValue(0); });
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);
    connect(ComboBox2, &ComboBox::Change, this, [this] {
        if (auto ms = RateInterval(ComboBox2->ItemIndex())) Timer1->setInterval(*ms);
    });
    connect(ComboBox3, &ComboBox::Change, this, [this] {
        if (auto a = StepAngle(ComboBox3->ItemIndex())) st.AngleStep = *a;
    });
}

// A choice from the opened list with the mouse, or Enter, runs `act`;
// typing and stepping by key never do, since the key clears the flag
// before the change it causes arrives.
void TMain::BindDropList(ComboBox* box, std::function<void()> act)
{
    connect(box, &ComboBox::DropDown, this, [this] { st.ComboDropped = true; });
    connect(box, &ComboBox::KeyDown, this, [this, act](int key) {
        // 13 is the Enter key. It runs act even when the list was not opened, and the flag is
        // cleared afterwards so that a Change coming from the same key does not run act twice.
        if (key == 13) act();
        st.ComboDropped = false;
    });
    connect(box, &ComboBox::Change, this, [this, act] {
        if (st.ComboDropped) act();
        st.ComboDropped = false;
    });
}

// ---- Env ----

Canvas& TMain::MainCanvas() { return DrawArea->canvas(); }

Canvas& TMain::ProjCanvas(ProjWindow w)
{
    switch (w) {
    case ProjWindow::Naris: return Naris->canvas();
    case ProjWindow::Stranski: return Stranski->canvas();
    case ProjWindow::Tloris: break;
    }
    return Tloris->canvas();
}

// Sizes are measured anew at each call, so code that draws sees the panels as FormResize last set
// them.
DrawingLayout TMain::Layout() const
{
    DrawingLayout l;
    l.clientWidth = DrawArea->width();
    l.clientHeight = DrawArea->height();
    l.panel1Width = Panel1->width();
    l.statusHeight = StatusPanel->height();
    l.buttonPanelHeight = ButtonPanel->height();
    return l;
}

// These four answers are read from the controls at the moment of the call, so setting a check mark
// or a button is enough for the next redraw to see it.
bool TMain::OrientCentred() const { return Orientvsred->isChecked(); }
bool TMain::ShowPoints() const { return SpeedButton17->Down(); }
bool TMain::CrossHair() const { return SpeedButton23->Down(); }
bool TMain::ProjectionsShown() const { return Tloris1->isChecked(); }

void TMain::SetStatus(const std::string& text)
{
    Label3->setText(QString::fromStdString(text));
    // The label lies in no layout; without this a longer text would be cut off at the old width.
    Label3->adjustSize();
}

// Ends a pick in the main view. StepsFromText may lower the count in `text`, so the text goes back
// to the list before the solid is built. A refused entry has already shown its message, and the
// picking mode ends in both cases.
void TMain::AxisPicked()
{
    std::string text = ComboBox5->Text().toStdString();
    const RevolveProfile profile = ProfileOf(st);
    const auto steps = StepsFromText(st, *this, profile, text);
    ComboBox5->SetText(QString::fromStdString(text));  // a reduced count shows
    if (steps) Revolve(st, *this, profile, *steps, CheckBox1->isChecked());
    // SetDown is followed by the handler by hand: with the button up it takes the stopping branch,
    // which returns to the select tool.
    SpeedButton16->SetDown(false);
    SpeedButton16Click();
}

// The one warning window serves several commands, so the caption of its middle button is set anew
// before it is shown. The answer is one of Tlost's result codes.
int TMain::AskLost(const std::string& goOnCaption)
{
    lost->SetGoOnCaption(QString::fromStdString(goOnCaption));
    return dialogs_->ShowModal(*lost);
}

void TMain::SetCaption(const std::string& text)
{
    // The unsaved mark goes where "[*]" stands, as the desktop shows it.
    setWindowTitle(QString::fromStdString(text) + "[*]");
    SyncModifiedMark();
}
// setChecked does not emit triggered, so the menu handler that computes the centre again does not
// run. Undo can thus restore the option together with its record without that extra computation.
void TMain::SetOrientCentred(bool checked) { Orientvsred->setChecked(checked); }

// ---- Window ----

// The frame the window system adds is known only once the window is on
// the screen, and it may move the window then: until a projection window
// is first shown it follows, so it never covers the status line.
void TMain::PlaceProjectionWindows()
{
    if (!Naris || !Stranski) return;
    const QRect frame = frameGeometry();
    // A window that has been shown once is left where it is, so a place the user chose is kept.
    if (!Naris->EverShown()) Naris->PlaceBelow(frame);
    if (!Stranski->EverShown()) Stranski->PlaceBelow(frame);
}

void TMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    PlaceProjectionWindows();
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    PlaceProjectionWindows();
    // A window can be shown again after being minimized or hidden; what follows belongs to the
    // first time.
    if (shownOnce_) return;
    shownOnce_ = true;
    if (projectionsAtStart_) {
        // setChecked alone does not run the menu handler, so it is called directly.
        // RestoreSettings merely notes the wish; the windows open here, after
        // PlaceProjectionWindows has set their places.
        Tloris1->setChecked(true);
        Tloris1Click();
    }
    // The title picture comes once the window is on the screen.
    QTimer::singleShot(0, this, &TMain::FormShow);
}

void TMain::FormShow() { dialogs_->ShowModal(*aboutprog); }

void TMain::closeEvent(QCloseEvent* event)
{
    if (CloseQuery(st, *this)) {
        event->accept();
        // Settings are remembered before the windows are hidden, because RememberSettings asks
        // them whether they are visible.
        RememberSettings();
        for (QWidget* w : {static_cast<QWidget*>(Naris), static_cast<QWidget*>(Stranski),
                           static_cast<QWidget*>(Tloris)})
            w->hide();
        if (help_) help_->hide();
    } else {
        event->ignore();
    }
}

// The side panel takes the full height at the right edge; the tool bar and the status line share
// the remaining width. The sizes are set before the redraw, since Layout measures the panels.
void TMain::FormResize()
{
    const int w = DrawArea->width();
    const int h = DrawArea->height();
    ButtonPanel->setGeometry(0, 0, w - Panel1Width, ButtonPanelHeight);
    StatusPanel->setGeometry(0, h - StatusHeight, w - Panel1Width, StatusHeight);
    Panel1->setGeometry(w - Panel1Width, 0, Panel1Width, h);
    TabSet->setGeometry(0, h - TabSetHeight, Panel1Width, TabSetHeight);
    ScrollBox1->setGeometry(0, 0, Panel1Width, h - TabSetHeight);
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
}

void TMain::TabSetClick(int index) { Notebook->setCurrentIndex(index); }

void TMain::UpdateToolButtons()
{
    const bool select = st.Tool == Tool::Select;
    // Extrusion, effect removal, saving, printing and opening are enabled just while the select
    // tool is active, as found at the time of this call.
    for (SpeedButton* b : {SpeedButton1, SpeedButton3, SpeedButton5, SpeedButton7, SpeedButton4}) b->setEnabled(select);
}

void TMain::UpdateUndoActions()
{
    Razveljavi1->setText(QString::fromStdString(UndoText(st.history)));
    Razveljavi1->setEnabled(st.history.CanUndo());
    Ponovi1->setText(QString::fromStdString(RedoText(st.history)));
    Ponovi1->setEnabled(st.history.CanRedo());
}

void TMain::SpeedButton8Click()
{
    Tloris1->setChecked(false);
    // close() sends a close event; closeEvent then runs CloseQuery and may still refuse.
    close();
}

void TMain::Vsebina1Click()
{
    if (!help_) help_ = std::make_unique<THelp>();
    const QString path = THelp::HelpFilePath();
    if (!help_->ShowContents(path))
        dialogs_->Error(THelp::MissingFileMessage(path).toStdString());
}

void TMain::Oprogramu1Click() { dialogs_->ShowModal(*AboutBox); }

// ---- Mouse ----

void TMain::FormMouseDown(MouseButton button, ShiftState shift, int x, int y)
{
    MouseDown(st, *this, button, shift, x, y);
}

void TMain::FormMouseMove(ShiftState shift, int x, int y) { MouseMove(st, *this, shift, x, y); }

void TMain::FormMouseUp(MouseButton button, ShiftState shift, int x, int y)
{
    MouseUp(st, *this, button, shift, x, y);
}

// ---- Shape tools ----

void TMain::ShapeToolRaised()
{
    // The select tool has to be back before UpdateToolButtons reads st.Tool.
    RaiseShapeTool(st, *this);
    UpdateToolButtons();
    DrawArea->unsetCursor();
}

void TMain::SpeedButton9Click()
{
    if (!SpeedButton9->Down()) return ShapeToolRaised();
    // The next press starts a new chain; otherwise it would go on from the last point of an
    // earlier one.
    st.FirstStep = true;
    st.Tool = Tool::Line;
    SetStatus("Z levim miskinim gumbom izberi zacetek crte.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void TMain::SpeedButton14Click()
{
    if (!SpeedButton14->Down()) return ShapeToolRaised();
    st.Tool = Tool::Square;
    SetStatus("Z levim miskinim gumbom izberi zacetek kvadrata.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void TMain::SpeedButton15Click()
{
    if (SpeedButton15->Down()) {
        st.Tool = Tool::Polygon;
        SetStatus("Z levim miskinim gumbom izberi zacetek kroga.");
        return;
    }
    SetStatus("Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift");
    st.Tool = Tool::Select;
    CommitPicture(st);
    RedrawAll(st, *this);
}

void TMain::SpeedButton18Click() { st.Tool = SpeedButton18->Down() ? Tool::BoxSelect : Tool::Select; }

void TMain::SpeedButton19Click()
{
    if (SpeedButton19->Down()) {
        st.Tool = Tool::NewPoint;
        return;
    }
    st.Tool = Tool::Select;
    ComputeCenter(st, OrientCentred());
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
}

void TMain::SpeedButton23Click()
{
    // Toggling drops the remembered cross position, so no place from an earlier use is carried
    // over.
    st.CrossX = st.CrossY = -1;
    RedrawAll(st, *this);
}

// ---- 3D effects ----

void TMain::SpeedButton1Click()
{
    // The test is for a value being present, not for its size, so a depth of 0 still extrudes.
    // When the text is no number, DepthFromText has shown the message and nothing happens.
    if (const auto depth = DepthFromText(*this, ComboBox4->Text().toStdString())) Extrude(st, *this, *depth);
}

void TMain::Globina1Click()
{
    // The answer goes into the list's text, and the command then runs as if the button had been
    // pressed, with the same check of the text.
    ComboBox4->SetText(QString::fromStdString(dialogs_->InputBox("Dodajanje globine", "Globina:", "100")));
    SpeedButton1Click();
}

void TMain::SpeedButton16Click()
{
    if (SpeedButton16->Down()) return StartAxisPicking(st, *this);
    StopAxisPicking(st, *this);
    DrawArea->unsetCursor();
}

void TMain::Vrtina1Click()
{
    const std::string preset = ComboBox5->Text().toStdString();
    // The text is not checked here. It stays in the list until the axis is picked, when AxisPicked
    // reads and checks it.
    ComboBox5->SetText(QString::fromStdString(dialogs_->InputBox("Vrtenje", "St.korakov:", preset)));
    StartAxisPicking(st, *this);
}

// ---- Zoom ----

void TMain::ComboBox1Change()
{
    st.Zoom = ZoomFromIndex(ComboBox1->ItemIndex(), st.Zoom);
    RedrawAll(st, *this);
}

void TMain::SpeedButton11Click(QObject* sender)
{
    if (sender == SpeedButton11) st.Zoom = ZoomIn(st.Zoom);
    if (sender == SpeedButton13) st.Zoom = ZoomOut(st.Zoom);
    ShowZoomLabel();
    RedrawAll(st, *this);
}

void TMain::ShowZoomLabel()
{
    const ZoomLabel label = ZoomLabelFor(st.Zoom);
    QPalette pal = Label7->palette();
    pal.setColor(QPalette::WindowText, label.red ? Qt::red : Qt::black);
    Label7->setPalette(pal);
    Label7->setText(QString::fromStdString(label.text));
}

// ---- Projection windows and settings ----

void TMain::N121Click(QObject* sender)
{
    const QObject* items[] = {N121, N131, N141};
    // The position in the array is the scale index: N131 gives 1. A sender that is none of the
    // three gives 3, one past the last.
    const auto item = std::find(std::begin(items), std::end(items), sender) - std::begin(items);
    st.OrthoScale = ProjectionScale(static_cast<int>(item), st.OrthoScale);
    RedrawAll(st, *this);
}

void TMain::Tloris1Click()
{
    // The action has already inverted its check mark.
    const bool show = Tloris1->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Tloris), static_cast<QWidget*>(Naris), static_cast<QWidget*>(Stranski)})
        w->setVisible(show);
    RedrawAll(st, *this);
}

std::optional<ImportOptions> TMain::AskImportOptions()
{
    if (dialogs_->ShowModal(*uvoz) != QDialog::Accepted) return std::nullopt;
    return uvoz->Options();
}

void TMain::Nastavitve2Click()
{
    dialogs_->ShowModal(*nastavitve);
    // The zoom choice has to be applied to the controls; the projection choice needs no step here,
    // because RefreshProjections reads its radio group at each rotation.
    ApplyZoomChoice();
}

void TMain::ApplyZoomChoice()
{
    switch (nastavitve->RadioGroup1()->ItemIndex()) {
    case 0:
        ComboBox1->setVisible(true);
        Label7->setVisible(false);
        SpeedButton11->setVisible(false);
        SpeedButton13->setVisible(false);
        // A zoom reached with the buttons may have no entry in the list. The index then stays as
        // it was, and st.Zoom is not touched.
        if (auto index = ZoomListIndex(st.Zoom)) ComboBox1->SetItemIndex(*index);
        break;
    case 1:
        ComboBox1->setVisible(false);
        Label7->setVisible(true);
        ShowZoomLabel();
        SpeedButton11->setVisible(true);
        SpeedButton13->setVisible(true);
        break;
    default: break;
    }
}

// ---- Rotation ----

bool TMain::RefreshProjections() const { return nastavitve->RadioGroup2()->ItemIndex() == 0; }

// The step buttons, the scroll bars and the timer all end here once the angles are set.
void TMain::Rotate() { RotatePicture(st, *this, RefreshProjections()); }

void TMain::ScrollBarChange(Plane plane, int position)
{
    SetPlanePosition(st, plane, position);
    Rotate();
    // The plane's number picks the label, so the order of this array must match the order of the
    // Plane values.
    QLabel* labels[] = {Label4, Label5, Label6};
    labels[static_cast<int>(plane)]->setText(QString::number(position));
}

void TMain::Timer1Timer()
{
    // The three planes are stepped in one call and followed by one rotation, so a tick turns the
    // picture once however many boxes are checked.
    AnimationTick(st, {PlaneDrive{CheckBox3->isChecked(), ScrollBar1->value()},
                       PlaneDrive{CheckBox4->isChecked(), ScrollBar2->value()},
                       PlaneDrive{CheckBox5->isChecked(), ScrollBar3->value()}});
    Rotate();
}

void TMain::CheckBoxClick()
{
    const bool on = CheckBox3->isChecked() || CheckBox4->isChecked() || CheckBox5->isChecked();
    // start() on a running timer would begin its interval again, so checking a second box would
    // delay the next tick.
    if (on && !Timer1->isActive()) Timer1->start();
    if (!on) Timer1->stop();
}

// ---- Desktop conventions ----
// Everything below is added around the designed window: remembered
// settings, recent pictures, drops, shortcuts and the unsaved mark.

static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// Keys of the settings file.
constexpr const char* KeyZoomChoice = "nastavitve/velikost";
// RestoreSettings and RememberSettings meet through these strings, which outlive the program run
// in the settings file. With a changed key the value stored under the old one is no longer found.
constexpr const char* KeyProjectionChoice = "nastavitve/projekcije";
constexpr const char* KeyProjectionsShown = "pogled/projekcije";
constexpr const char* KeyProjectionScale = "pogled/merilo";
constexpr const char* KeyShowPoints = "orodja/tocke";
constexpr const char* KeyCrossHair = "orodja/kriz";
constexpr const char* KeyRate = "rotacija/hitrost";
constexpr const char* KeyStep = "rotacija/korak";
constexpr const char* KeyPosition = "okno/polozaj";
constexpr const char* KeyRecent = "slike/zadnje";

// Name of a dynamic property set on tool buttons that have a key. eventFilter recognises those
// buttons by it.
const char* const ShortcutProperty = "shortcutText";

QIcon ProgramIcon()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence the helper outside this one. It
    // registers the resources so that the icon paths below can be found.
    InitIconResources();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ploskvar-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The one local .3dg file a drag carries, if that is what it carries.
QString DroppedPicture(const QMimeData* data)
{
    // A drag of two files is refused rather than opening one of them. The empty string stands for
    // a refusal in both drag handlers.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    // The ending may be in capitals, and a folder named like a picture is turned away by isFile().
    if (!path.endsWith(".3dg", Qt::CaseInsensitive) || !QFileInfo(path).isFile()) return {};
    return path;
}

}  // namespace

void TMain::BuildDesktopMenus()
{
    setWindowIcon(ProgramIcon());
    QGuiApplication::setWindowIcon(windowIcon());
    QGuiApplication::setDesktopFileName("ploskvar");
    setAcceptDrops(true);

    Zadnje1 = new QMenu("&Zadnje slike", this);
    // insertMenu and insertAction put the new entry before the one named, so the menu reads Odpri,
    // Zadnje slike, Shrani, Shrani kot, Uvozi.
    Datoteka1->insertMenu(Spravi1, Zadnje1);
    Shranikot1 = new QAction("Shrani &kot...", this);
    Datoteka1->insertAction(Uvozi1, Shranikot1);
    connect(Shranikot1, &QAction::triggered, this, [this] { SaveCommand(st, *this); });
}

void TMain::BuildShortcuts()
{
    // Menu items keep their own commands; their keys only reach them faster.
    const std::pair<QAction*, QKeySequence> menuKeys[] = {
        {Nov1, QKeySequence(Qt::CTRL | Qt::Key_N)},       {Odpri1, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Shranikot1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {Tisk1, QKeySequence(Qt::CTRL | Qt::Key_P)},      {Izhod1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {Vsebina1, QKeySequence(Qt::Key_F1)},             {Normal1, QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (const auto& [action, key] : menuKeys) action->setShortcut(key);
    Povecaj1->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    Pomanjsaj1->setShortcuts({QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});

    // Ctrl+S saves at once when the picture has a file, which "&Shrani"
    // (always the dialog) does not: the menu shows the key, a window action
    // of its own takes it.
    Spravi1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // With the default context the item and the window action below would both claim Ctrl+S, and
    // Qt runs neither of two actions that share a key in one window.
    Spravi1->setShortcutContext(Qt::WidgetShortcut);
    auto windowKey = [this](QKeySequence key, auto handler) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // Without being added to a widget, an action outside the menus would not receive its key.
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QuickSave1 = windowKey(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { QuickSaveCommand(st, *this); });
    // Kept from reaching edit fields by their own handling of these keys.
    DeletePointsKey = windowKey(QKeySequence(Qt::Key_Delete), [this] { DeleteSelectedPoints(st, *this); });
    CancelKey = windowKey(QKeySequence(Qt::Key_Escape), &TMain::EscapePressed);

    // The tool-bar hints name the key of the same command; the hint itself
    // stays as designed.
    const std::pair<SpeedButton*, QKeySequence> buttonKeys[] = {
        {SpeedButton10, Nov1->shortcut()},  {SpeedButton4, Odpri1->shortcut()},
        {SpeedButton5, Spravi1->shortcut()}, {SpeedButton7, Tisk1->shortcut()},
        {SpeedButton8, Izhod1->shortcut()}, {SpeedButton20, QKeySequence(Qt::Key_Delete)},
    };
    // The table above reads the keys back from the actions, so it has to be built after menuKeys
    // and Spravi1 have been set.
    for (const auto& [button, key] : buttonKeys) {
        button->setProperty(ShortcutProperty, key.toString(QKeySequence::NativeText));
        button->installEventFilter(this);
    }

    // The unsaved mark follows Modified after each user action; a slow
    // check catches changes made inside modal dialogs.
    qApp->installEventFilter(this);
    auto* markTimer = new QTimer(this);
    markTimer->setInterval(250);
    connect(markTimer, &QTimer::timeout, this, &TMain::SyncModifiedMark);
    markTimer->start();
}

bool TMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const QVariant key = watched->property(ShortcutProperty);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Objects without a key, or with an empty hint, keep Qt's own handling.
        if (!key.isValid() || !widget || widget->toolTip().isEmpty()) break;
        const auto* help = static_cast<QHelpEvent*>(event);
        // A button whose hint is "Odpiranje" and whose key is Ctrl+O shows "Odpiranje (Ctrl+O)".
        // Returning true afterwards stops the event, or the plain hint would follow.
        QToolTip::showText(help->globalPos(), widget->toolTip() + " (" + key.toString() + ")", widget);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    // The event has not reached its target yet, so st.Modified still has the old value; the mark
    // is therefore scheduled, not set here.
    case QEvent::Drop: ScheduleModifiedMark(); break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::ScheduleModifiedMark()
{
    // One user action can cause several of these events. The flag folds them into one check, run
    // when the event loop is next free.
    if (markPending_) return;
    markPending_ = true;
    QTimer::singleShot(0, this, [this] {
        markPending_ = false;
        SyncModifiedMark();
    });
}

void TMain::SyncModifiedMark()
{
    if (isWindowModified() != st.Modified) setWindowModified(st.Modified);
}

void TMain::EscapePressed()
{
    // The axis pick is tied to a button that must come up as well, so it is ended through that
    // button's handler; other gestures go to EscapeGesture.
    if (st.Tool == Tool::Axis) {
        // As a click that raises the revolution button: no solid is made.
        SpeedButton16->SetDown(false);
        SpeedButton16Click();
        return;
    }
    EscapeGesture(st, *this);
}

void TMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt sends no drop event, and the pointer shows that the file cannot
    // be dropped.
    if (!DroppedPicture(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event)
{
    // Asked again, as the file may have gone since the drag came in.
    const QString path = DroppedPicture(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The guard may ask first: not while the file manager waits for the drop.
    QTimer::singleShot(0, this, [this, path] { OpenFileGuarded(st, *this, path.toStdString()); });
}

void TMain::PictureFileUsed(const std::string& path)
{
    // The absolute form gives a relative and an absolute name of one file the same text, and it
    // stays valid when the working folder changes. The list is stored at once, so it survives a
    // run that does not end through closeEvent.
    recent_.Use(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    FillRecentMenu();
    settings_->SetPaths(KeyRecent, recent_.Paths());
    settings_->Sync();
}

void TMain::FillRecentMenu()
{
    Zadnje1->clear();
    int n = 0;
    for (const std::string& path : recent_.Paths()) {
        QString shown = QString::fromStdString(path);
        // A single & in a path would be taken as a menu mnemonic and vanish; doubled, it shows as
        // itself.
        shown.replace("&", "&&");
        // The path is put in last, so a percent sign in it is not taken for a place marker. The
        // number is the entry's key: the first entry starts with "&1" and opens with 1.
        QAction* a = Zadnje1->addAction(QString("&%1 %2").arg(++n).arg(shown));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    Zadnje1->setEnabled(n > 0);
}

void TMain::OpenRecent(const std::string& path)
{
    // Checked before OpenFileGuarded, so no question about unsaved work comes up for a picture
    // that is no longer there.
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

void TMain::RestorePosition()
{
    // Only a place where the title bar can still be reached.
    if (const auto pos = settings_->Point(KeyPosition))
        if (QGuiApplication::screenAt(*pos + QPoint(40, 10))) move(*pos);
}

void TMain::RestoreSettings()
{
    // The constructor accepts other kinds of dialogs; the folder memory is offered just to a
    // QtDialogs.
    if (auto* qt = dynamic_cast<QtDialogs*>(dialogs_.get())) qt->SetFolderMemory(settings_.get());
    // The picture dialogs fall back to the last folder used; across runs that
    // is the one they were last used in.
    for (const char* dialog : {"Odpri sliko", "Shrani sliko"})
        if (st.LastFolder.empty()) st.LastFolder = settings_->LastFolder(dialog);
    if (const auto i = settings_->Int(KeyZoomChoice, 0, 1)) {
        nastavitve->RadioGroup1()->SetItemIndex(*i);
        ApplyZoomChoice();
    }
    if (const auto i = settings_->Int(KeyProjectionChoice, 0, 1)) nastavitve->RadioGroup2()->SetItemIndex(*i);
    if (const auto i = settings_->Int(KeyProjectionScale, 0, 2)) {
        QAction* const scales[] = {N121, N131, N141};
        N121Click(scales[*i]);
    }
    projectionsAtStart_ = settings_->Bool(KeyProjectionsShown).value_or(false);
    // No handler is needed for these two: the constructor ends with FormResize, which redraws and
    // reads them.
    if (const auto b = settings_->Bool(KeyShowPoints)) SpeedButton17->SetDown(*b);
    if (const auto b = settings_->Bool(KeyCrossHair)) SpeedButton23->SetDown(*b);
    // The lists' own change handlers set the timer and the step.
    if (const auto i = settings_->Int(KeyRate, 0, ComboBox2->count() - 1)) {
        ComboBox2->SetItemIndex(*i);
        emit ComboBox2->Change();
    }
    if (const auto i = settings_->Int(KeyStep, 0, ComboBox3->count() - 1)) {
        ComboBox3->SetItemIndex(*i);
        emit ComboBox3->Change();
    }
    recent_ = RecentPictures(settings_->Paths(KeyRecent));
    FillRecentMenu();
}

void TMain::RememberSettings()
{
    Settings& s = *settings_;
    auto setIndex = [&s](const char* key, int index) {
        // A negative index means that nothing is chosen; the value stored earlier is then kept.
        if (index >= 0) s.SetInt(key, index);
    };
    setIndex(KeyZoomChoice, nastavitve->RadioGroup1()->ItemIndex());
    setIndex(KeyProjectionChoice, nastavitve->RadioGroup2()->ItemIndex());
    // The menu indexes 0, 1 and 2 are recovered from the scale by exact comparison, which works
    // while ProjectionScale hands out these same literals. Another scale gives -1 and is not
    // stored.
    setIndex(KeyProjectionScale, st.OrthoScale == 0.5 ? 0 : st.OrthoScale == 0.33 ? 1 : st.OrthoScale == 0.25 ? 2 : -1);
    // The windows themselves are asked, not the check mark of Tloris1, since SpeedButton8Click
    // clears that mark before closing. One visible window is enough.
    s.SetBool(KeyProjectionsShown, Naris->isVisible() || Stranski->isVisible() || Tloris->isVisible());
    s.SetBool(KeyShowPoints, SpeedButton17->Down());
    s.SetBool(KeyCrossHair, SpeedButton23->Down());
    setIndex(KeyRate, ComboBox2->ItemIndex());
    setIndex(KeyStep, ComboBox3->ItemIndex());
    s.SetPoint(KeyPosition, pos());
    s.SetPaths(KeyRecent, recent_.Paths());
    s.Sync();
}
