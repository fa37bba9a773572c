// The main window: layout of every control, and the handlers that bind the
// controls to the editing, view, effect, rotation and file code.
#include "forms/Mainunit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include "edit/commands.h"
#include "edit/mouse.h"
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
#include "io/commands.h"
#include "platform/canvaswidget.h"
#include "platform/combobox.h"
#include "platform/glyphs.h"
#include "platform/qtdialogs.h"
#include "platform/radiogroup.h"
#include "platform/speedbutton.h"
#include "rotation/animation.h"
#include "rotation/rotate.h"
#include "view/mainview.h"
#include "view/zoom.h"

namespace {

constexpr int Panel1Width = 175;
constexpr int StatusHeight = 21;
constexpr int ButtonPanelHeight = 33;
constexpr int TabSetHeight = 20;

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

TMain::TMain(std::unique_ptr<Dialogs> dialogs) : dialogs_(std::move(dialogs))
{
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    setObjectName("Main");
    setWindowTitle("Ploskvar");
    move(200, 97);
    resize(684, 407);

    DrawArea = new CanvasWidget(this);
    setCentralWidget(DrawArea);
    BuildToolBar();
    BuildSidePanel();
    StatusPanel = new QFrame(DrawArea);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StatusPanel->setAutoFillBackground(true);
    StatusPanel->setAttribute(Qt::WA_NoMousePropagation);
    Label3 = new QLabel(StatusPanel);
    Label3->move(4, 1);
    BuildMenus();
    Timer1 = new QTimer(this);
    Timer1->setInterval(40);
    Timer1->setTimerType(Qt::PreciseTimer);

    // FormCreate
    TabSet->setCurrentIndex(0);
    Notebook->setCurrentIndex(0);
    st.Zoom = 1.0;
    st.OrthoScale = 0.5;
    st.OriginX = st.OriginY = 0;
    st.Tool = ToolSelect;
    st.Modified = false;
    st.ComboDropped = false;
    st.SelCount = 0;
    ComboBox1->SetItemIndex(3);
    st.AngleStep = 3.14159265358979323846 / 6;
    SetStatus(StartStatus);

    Connect();
    CreateForms();
    FormResize();
}

TMain::~TMain()
{
    delete Naris;
    delete Stranski;
    delete Tloris;
    delete nastavitve;
    delete AboutBox;
    delete aboutprog;
    delete lost;
}

void TMain::CreateForms()
{
    // Each projection window places itself from the main window as it is now.
    const QRect frame = frameGeometry();
    Naris = new TNaris(frame);
    Stranski = new TStranski(frame);
    Tloris = new TTloris(frame);
    nastavitve = new Tnastavitve();
    AboutBox = new TAboutBox();
    aboutprog = new Taboutprog();
    lost = new Tlost();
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
    Notebook = new QStackedWidget();
    Notebook->setFixedSize(171, 336);
    Notebook->setAutoFillBackground(true);
    Notebook->setBackgroundRole(QPalette::Button);
    const char* const pages[] = {"3D efekti", "Rotacija", "Ploskev"};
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
    CheckBox2->setEnabled(false);
    Label(GroupBox2, "St. korakov:", 36, 56);
    SpeedButton16 = Button(GroupBox2, 20, 76, "Vrtenina (os=poljubna)", GlyphKind::Revolve, 1, true);
    ComboBox5 = new ComboBox(GroupBox2, 56, 76, 77, 24, Items({"5", "10", "20", "40", "60", "100"}), "");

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
    auto item = [this](QMenu* menu, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setParent(this);
        return a;
    };
    Datoteka1 = bar->addMenu("&Datoteka");
    Nov1 = item(Datoteka1, "&Nova slika");
    Odpri1 = item(Datoteka1, "&Odpri");
    Spravi1 = item(Datoteka1, "&Shrani");
    Izvozi1 = item(Datoteka1, "Iz&vozi...");
    Tisk1 = item(Datoteka1, "&Izpis");
    Predogled1 = item(Datoteka1, "Pre&dogled tiskanja...");
    Datoteka1->addSeparator();
    Izhod1 = item(Datoteka1, "&Izhod");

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
    menu(Tisk1, [this] { PrintCommand(st, *this); });
    menu(Izvozi1, [this] { ExportCommand(st, *this); });
    menu(Predogled1, [this] { PrintPreviewCommand(st, *this); });
    menu(Izhod1, &TMain::SpeedButton8Click);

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
    menu(Povecaj1, [this] {
        ComboBox1->SetItemIndex(PovecajIndex(ComboBox1->ItemIndex()));
        ComboBox1Change();
    });
    menu(Pomanjsaj1, [this] {
        ComboBox1->SetItemIndex(PomanjsajIndex(ComboBox1->ItemIndex()));
        ComboBox1Change();
    });
    menu(Normal1, [this] {
        ComboBox1->SetItemIndex(3);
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
        SpeedButton16->SetDown(true);
        SpeedButton16Click();
    });
    on(SpeedButton3, [this] { RemoveEffect(st, *this); });
    menu(Zbrisief1, [this] { RemoveEffect(st, *this); });

    // Rotation.
    on(SpeedButton24, [this] { st.AngleXY -= st.AngleStep; Rotate(); });
    on(SpeedButton25, [this] { st.AngleXY += st.AngleStep; Rotate(); });
    on(SpeedButton26, [this] { st.AngleXZ -= st.AngleStep; Rotate(); });
    on(SpeedButton27, [this] { st.AngleXZ += st.AngleStep; Rotate(); });
    on(SpeedButton28, [this] { st.AngleYZ += st.AngleStep; Rotate(); });
    on(SpeedButton29, [this] { st.AngleYZ -= st.AngleStep; Rotate(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(0, v); });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(1, v); });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int v) { ScrollBarChange(2, v); });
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

bool TMain::OrientCentred() const { return Orientvsred->isChecked(); }
bool TMain::ShowPoints() const { return SpeedButton17->Down(); }
bool TMain::CrossHair() const { return SpeedButton23->Down(); }
bool TMain::ProjectionsShown() const { return Tloris1->isChecked(); }

void TMain::SetStatus(const std::string& text)
{
    Label3->setText(QString::fromStdString(text));
    Label3->adjustSize();
}

void TMain::AxisPicked()
{
    std::string steps = ComboBox5->Text().toStdString();
    if (st.SelCount == 0)
        RevolveFigure(st, *this, steps, CheckBox1->isChecked());
    else
        RevolveSelection(st, *this, steps, CheckBox1->isChecked());
    ComboBox5->SetText(QString::fromStdString(steps));
    SpeedButton16->SetDown(false);
    SpeedButton16Click();
}

int TMain::AskLost(const std::string& goOnCaption)
{
    lost->SetGoOnCaption(QString::fromStdString(goOnCaption));
    return dialogs_->ShowModal(*lost);
}

void TMain::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
void TMain::SetOrientCentred(bool checked) { Orientvsred->setChecked(checked); }

// ---- Window ----

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // The title picture comes once the window is on the screen.
    QTimer::singleShot(0, this, &TMain::FormShow);
}

void TMain::FormShow() { dialogs_->ShowModal(*aboutprog); }

void TMain::closeEvent(QCloseEvent* event)
{
    if (CloseQuery(st, *this)) {
        event->accept();
        for (QWidget* w : {static_cast<QWidget*>(Naris), static_cast<QWidget*>(Stranski),
                           static_cast<QWidget*>(Tloris)})
            w->hide();
        if (help_) help_->hide();
    } else {
        event->ignore();
    }
}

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
    const bool select = st.Tool == ToolSelect;
    for (SpeedButton* b : {SpeedButton1, SpeedButton3, SpeedButton5, SpeedButton7, SpeedButton4}) b->setEnabled(select);
}

void TMain::SpeedButton8Click()
{
    Tloris1->setChecked(false);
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
    CommitPicture(st);
    st.Tool = ToolSelect;
    ComputeCenter(st, OrientCentred());
    CenterView(st);
    UpdateToolButtons();
    RedrawAll(st, *this);
    SetStatus("");
    DrawArea->unsetCursor();
}

void TMain::SpeedButton9Click()
{
    if (!SpeedButton9->Down()) return ShapeToolRaised();
    st.FirstStep = true;
    st.Tool = ToolLine;
    SetStatus("Z levim miskinim gumbom izberi zacetek crte.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void TMain::SpeedButton14Click()
{
    if (!SpeedButton14->Down()) return ShapeToolRaised();
    st.Tool = ToolSquare;
    SetStatus("Z levim miskinim gumbom izberi zacetek kvadrata.");
    DrawArea->setCursor(Qt::CrossCursor);
}

void TMain::SpeedButton15Click()
{
    if (SpeedButton15->Down()) {
        st.Tool = ToolPolygon;
        SetStatus("Z levim miskinim gumbom izberi zacetek kroga.");
        return;
    }
    SetStatus("Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift");
    st.Tool = ToolSelect;
    CommitPicture(st);
    RedrawAll(st, *this);
}

void TMain::SpeedButton18Click() { st.Tool = SpeedButton18->Down() ? ToolBoxSelect : ToolSelect; }

void TMain::SpeedButton19Click()
{
    if (SpeedButton19->Down()) {
        st.Tool = ToolNewPoint;
        return;
    }
    st.Tool = ToolSelect;
    ComputeCenter(st, OrientCentred());
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
}

void TMain::SpeedButton23Click()
{
    st.CrossX = st.CrossY = -1;
    RedrawAll(st, *this);
}

// ---- 3D effects ----

void TMain::SpeedButton1Click() { Extrude(st, *this, ComboBox4->Text().toStdString()); }

void TMain::Globina1Click()
{
    ComboBox4->SetText(QString::fromStdString(dialogs_->InputBox("Dodajanje globine", "Globina:", "100")));
    SpeedButton1Click();
}

void TMain::SpeedButton16Click()
{
    if (SpeedButton16->Down()) return EnterAxisPicking();
    st.Dragging = false;
    st.Tool = ToolSelect;
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, *this);
    DrawArea->unsetCursor();
}

void TMain::EnterAxisPicking()
{
    st.Tool = ToolAxis;
    st.Dragging = true;
    st.AnchorY = -1;  // no guide line drawn yet
    RedrawAll(st, *this);
}

void TMain::Vrtina1Click()
{
    const std::string preset = ComboBox5->Text().toStdString();
    ComboBox5->SetText(QString::fromStdString(dialogs_->InputBox("Vrtenje", "St.korakov:", preset)));
    EnterAxisPicking();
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
    if (sender == N121) st.OrthoScale = 0.5;
    if (sender == N131) st.OrthoScale = 0.33;
    if (sender == N141) st.OrthoScale = 0.25;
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

void TMain::Nastavitve2Click()
{
    dialogs_->ShowModal(*nastavitve);
    switch (nastavitve->RadioGroup1()->ItemIndex()) {
    case 0:
        ComboBox1->setVisible(true);
        Label7->setVisible(false);
        SpeedButton11->setVisible(false);
        SpeedButton13->setVisible(false);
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

void TMain::Rotate() { RotatePicture(st, *this, RefreshProjections()); }

void TMain::ScrollBarChange(int plane, int position)
{
    double* angles[] = {&st.AngleXY, &st.AngleXZ, &st.AngleYZ};
    QLabel* labels[] = {Label4, Label5, Label6};
    *angles[plane] = PositionToAngle(position);
    Rotate();
    labels[plane]->setText(QString::number(position));
}

void TMain::Timer1Timer()
{
    AnimationTick(st, {PlaneDrive{CheckBox3->isChecked(), ScrollBar1->value()},
                       PlaneDrive{CheckBox4->isChecked(), ScrollBar2->value()},
                       PlaneDrive{CheckBox5->isChecked(), ScrollBar3->value()}});
    Rotate();
}

void TMain::CheckBoxClick()
{
    const bool on = CheckBox3->isChecked() || CheckBox4->isChecked() || CheckBox5->isChecked();
    if (on && !Timer1->isActive()) Timer1->start();
    if (!on) Timer1->stop();
}
