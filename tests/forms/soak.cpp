/*
 * Drives a real TMain with random mouse, keyboard, menu, list, resize and timer events and checks
 * the editor's state after each of them. RunSoak splits the wanted number of events into rounds,
 * and each round gets its own window, dialogs and random generator from a seed derived from the
 * run's seed and the round number. Within a round, Event picks and performs an action, and Check
 * returns a text that is empty while the rules hold. The first failure ends the round and the run,
 * with a report that holds the trace and a command to replay the round.
 */
#include "model/indices.h"
#include "soak.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "forms/Mainunit.h"
#include "ports/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/combobox.h"
#include "platform/settings.h"
#include "platform/speedbutton.h"
#include "random_dialogs.h"

namespace {

// ---- Qt messages ----

std::vector<std::string>* g_warnings = nullptr;
// The handler that was in force before MessageScope; it is put back at the end and meanwhile gets
// only fatal messages.
QtMessageHandler g_previous = nullptr;

bool Harmless(const QString& text)
{
    // The offscreen platform cannot do these; nothing of ours is wrong.
    return text.contains("This plugin does not support") || text.contains("propagateSizeHints") ||
           text.contains("raise()");
}

void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Outside a MessageScope g_warnings is null and nothing is recorded. Debug and info messages
    // are dropped.
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg && !Harmless(text))
        g_warnings->push_back(text.toStdString());
    // Qt aborts after a fatal message, so no report would be written; the earlier handler at least
    // gets to show the text.
    if (type == QtFatalMsg && g_previous) g_previous(type, context, text);
}

// Collects Qt's warnings into a list for as long as it lives. The list has to outlive the scope.
// Scopes must not be nested, because the end of the inner one clears the shared g_warnings.
class MessageScope {
public:
    explicit MessageScope(std::vector<std::string>& into)
    {
        // The target is set before the handler is installed and cleared only after it is removed,
        // so the handler does not run without one in between.
        g_warnings = &into;
        g_previous = qInstallMessageHandler(RecordMessage);
    }
    ~MessageScope()
    {
        qInstallMessageHandler(g_previous);
        g_warnings = nullptr;
    }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
};

// ---- Invariants ----

std::string CheckPicture(const char* name, const TSlika& p)
{
    std::ostringstream out;
    // A count equal to the limit is still valid, as points and lines are numbered from 1.
    if (p.PointCount < 0 || p.PointCount > MaxPoints) out << name << ".PointCount = " << p.PointCount << "; ";
    if (p.LineCount < 0 || p.LineCount > MaxLines) out << name << ".LineCount = " << p.LineCount << "; ";
    // A count that was just reported as bad must not lead the loop outside the array.
    const int lines = std::clamp<int>(p.LineCount, 0, MaxLines);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = p.Lines[i];
        // The ends are checked against the limit and not against PointCount, and 0 is accepted
        // because slot 0 is the centre point.
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) {
            out << name << ".Lines[" << i << "] = (" << l.A << ", " << l.B << "); ";
            // One bad line is enough for the report; a damaged picture could have hundreds.
            break;
        }
    }
    return out.str();
}

// The fields every copy shares after a completed edit: the counted points
// and lines (slots above the counts are scratch, e.g. a square's first
// corner), coordinates only while the picture is not turned, screen
// positions never.
std::string CompareCopy(const char* name, const TSlika& copy, const TSlika& pic, bool unrotated)
{
    std::ostringstream out;
    // Adds a message only when the two values differ, so equal copies leave the text empty.
    auto field = [&](const char* what, long a, long b) {
        if (a != b) out << name << "." << what << " = " << a << " but Pic has " << b << "; ";
    };
    field("PointCount", copy.PointCount, pic.PointCount);
    field("LineCount", copy.LineCount, pic.LineCount);
    field("SavedPointCount", copy.SavedPointCount, pic.SavedPointCount);
    field("SavedLineCount", copy.SavedLineCount, pic.SavedLineCount);
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i) {
        if (!(copy.Lines[i] == pic.Lines[i])) {
            out << name << ".Lines[" << i << "] = (" << copy.Lines[i].A << ", " << copy.Lines[i].B
                << ") but Pic has (" << pic.Lines[i].A << ", " << pic.Lines[i].B << "); ";
            break;
        }
    }
    if (copy.Reserved1 != pic.Reserved1 || copy.Reserved2 != pic.Reserved2 || copy.Reserved3 != pic.Reserved3)
        out << name << " reserved bytes differ from Pic; ";
    if (unrotated) {
        const int points = PointCountOf(pic);
        // Starts at 0 so that the centre point is compared too.
        for (int i = 0; i <= points; ++i) {
            if (copy.X[i] != pic.X[i] || copy.Y[i] != pic.Y[i] || copy.Z[i] != pic.Z[i]) {
                out << name << " point " << i << " = (" << copy.X[i] << ", " << copy.Y[i] << ", " << copy.Z[i]
                    << ") but Pic has (" << pic.X[i] << ", " << pic.Y[i] << ", " << pic.Z[i] << "); ";
                break;
            }
        }
    }
    return out.str();
}

// ---- One round ----

using Clock = std::chrono::steady_clock;

// One window's life under random events. Every choice is drawn from rng_ in call order, so a draw
// added or removed anywhere changes what all older seeds do from that point on.
class Round {
public:
    Round(uint64_t seed, long events) : seed_(seed), events_(events), rng_(seed) {}

    SoakResult Run();

private:
    // Randomness.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    // Both limits are included and hi must not be below lo. The standard leaves the distribution's
    // algorithm to the library, so a seed can give other events when built with another one.
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    // Starts a trace entry with the number of the current event. Note adds an indented line for
    // something that happened during it, such as a dialog's answer.
    void Log(const std::string& line)
    {
        std::string entry = "#";
        entry += std::to_string(step_);
        entry += ' ';
        entry += line;
        trace_.push_back(std::move(entry));
    }
    void Note(const std::string& line) { trace_.push_back("    " + line); }

    void Event();
    std::string Check();

    bool Held() const { return held_ != Qt::NoButton; }
    QPoint Position();
    Qt::KeyboardModifiers Modifiers();
    static std::string Describe(Qt::KeyboardModifiers m, QPoint p);
    static ShiftState Shift(Qt::KeyboardModifiers m);
    // Has to follow each change of held_ that QTest did not cause itself.
    void SyncQTestButtons();

    void MousePress();
    void MouseMove();
    void MouseRelease();
    void MouseClick();
    void ClickSpeedButton();
    void ClickButton(QAbstractButton* b, const std::string& name, int page);
    void TriggerMenu();
    void ClickCheckBox();
    void MoveScrollBar();
    void UseComboBox();
    void TimerEvent();
    void UndoRedoKey();
    void Resize();
    void SwitchPage(int page);
    void ReshowIfClosed();

    uint64_t seed_;
    long events_;
    std::mt19937_64 rng_;
    long step_ = 0;
    // Keeps the whole round, because a failure often depends on events long before it.
    std::vector<std::string> trace_;
    std::vector<std::string> warnings_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Not owned: the window takes the dialogs over in Run, and the pointer is dead once main_ is
    // reset.
    RandomDialogs* dialogs_ = nullptr;
    std::unique_ptr<TMain> main_;
    // The buttons down at the moment as the driver sees them; it decides which events are
    // possible.
    Qt::MouseButtons held_ = Qt::NoButton;
    bool ticking_ = false;  // a tick the driver asked for
};

SoakResult Round::Run()
{
    SoakResult result;
    const auto start = Clock::now();
    MessageScope messages(warnings_);
    dir_ = std::make_unique<QTemporaryDir>();
    // The dialogs' seed is the first number drawn from rng_, so their answers repeat with the
    // round's seed as well.
    auto dialogs = std::make_unique<RandomDialogs>(rng_(), dir_->path().toStdString());
    // The pointer is taken before ownership moves to the window.
    dialogs_ = dialogs.get();
    dialogs_->onAnswer = [this](const std::string& a) { Note("dialog " + a); };
    // Every round starts as designed, whatever an earlier round remembered.
    QFile::remove(Settings::DefaultFile());
    main_ = std::make_unique<TMain>(std::move(dialogs));
    // A real tick changes the picture like any event but comes by the clock, so it is noted in the
    // trace. Ticks sent by TimerEvent are logged there.
    QObject::connect(main_->Timer1, &QTimer::timeout, [this] {
        if (!ticking_) Note("timer tick");
    });
    Log("show");
    main_->show();
    // A window that is not shown counts as a failure at once, and the event loop is then skipped.
    std::string failure = QTest::qWaitForWindowExposed(main_.get()) ? "" : "the window was never exposed";
    QCoreApplication::processEvents();
    if (failure.empty()) failure = Check();
    // Step 0 was the showing of the window. The loop stops at the first failure, and result.events
    // then holds the number of the failing event.
    for (step_ = 1; failure.empty() && step_ <= events_; ++step_) {
        Event();
        failure = Check();
        result.events = step_;
        result.maxPoints = std::max<int>(result.maxPoints, main_->st.Pic.PointCount);
        result.maxLines = std::max<int>(result.maxLines, main_->st.Pic.LineCount);
    }
    // Read before main_.reset(), which destroys the dialogs.
    result.informations = dialogs_->informations;
    result.errors = dialogs_->errors;
    // QTest's button state is global and would otherwise carry a held button into the next round's
    // window.
    held_ = Qt::NoButton;  // nothing of this round stays held in QTest
    SyncQTestButtons();
    // No tick should reach the window while it is being taken down.
    main_->Timer1->stop();
    // Destroyed while messages is still in scope, so warnings from closing are recorded too.
    main_.reset();
    QCoreApplication::processEvents();
    // An earlier failure is kept, as it is the first cause.
    if (failure.empty() && !warnings_.empty()) failure = "Qt warning while closing: " + warnings_.front();

    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!failure.empty()) {
        result.ok = false;
        std::ostringstream out;
        // The command repeats the round's own seed and stops at the failing event.
        out << "soak failure after event " << result.events << " of round seed " << seed_ << ": " << failure
            << "\nrerun: ploskvar_soak --round " << seed_ << " " << result.events << "\nevents:\n";
        for (const std::string& line : trace_) out << line << "\n";
        result.report = out.str();
    }
    return result;
}

std::string Round::Check()
{
    std::ostringstream out;
    // A Qt warning counts as a failure of the event after which it is found.
    if (!warnings_.empty()) {
        out << "Qt warning: " << warnings_.front() << "; ";
        warnings_.clear();
    }
    for (const std::string& p : dialogs_->problems) out << p << "; ";
    dialogs_->problems.clear();

    const EditorState& st = main_->st;
    out << CheckPicture("Pic", st.Pic) << CheckPicture("PicRef", st.PicRef) << CheckPicture("PicShown", st.PicShown);
    if (st.SelCount < 0 || st.SelCount > MaxPoints) out << "SelCount = " << st.SelCount << "; ";
    // The clamp keeps the loop inside the array when the count itself is bad.
    for (int i = 1; i <= std::clamp<int>(st.SelCount, 0, MaxPoints); ++i)
        if (st.Sel[i] < 0 || st.Sel[i] > MaxPoints) {
            out << "Sel[" << i << "] = " << st.Sel[i] << "; ";
            break;
        }
    if (st.SelLineCount < 0 || st.SelLineCount > MaxLines) out << "SelLineCount = " << st.SelLineCount << "; ";
    for (int i = 1; i <= std::clamp<int>(st.SelLineCount, 0, MaxLines); ++i)
        if (st.SelLines[i] < 0 || st.SelLines[i] > MaxLines) {
            out << "SelLines[" << i << "] = " << st.SelLines[i] << "; ";
            break;
        }
    // Any value above NewPoint counts as damaged, so a tool added after it in the enum has to be
    // allowed here.
    if (st.Tool > Tool::NewPoint) out << "Tool = " << int(st.Tool) << "; ";
    // Powers of two are exact in binary, and doubling or halving them does not round, so the exact
    // comparison is sound.
    const double zooms[] = {8, 4, 2, 1, 0.5, 0.25, 0.125};
    if (std::find(std::begin(zooms), std::end(zooms), st.Zoom) == std::end(zooms)) out << "Zoom = " << st.Zoom << "; ";
    // Each resize of the drawing area has to be followed by its canvas, down to the pixel.
    Canvas& canvas = main_->DrawArea->canvas();
    if (canvas.Width() != main_->DrawArea->width() || canvas.Height() != main_->DrawArea->height())
        out << "canvas " << canvas.Width() << "x" << canvas.Height() << " but drawing area "
            << main_->DrawArea->width() << "x" << main_->DrawArea->height() << "; ";

    const History& h = st.history;
    // The undo and redo items must be enabled exactly when the history has a step in that
    // direction.
    if (main_->Razveljavi1->isEnabled() != h.CanUndo() || main_->Ponovi1->isEnabled() != h.CanRedo())
        out << "undo items enabled " << main_->Razveljavi1->isEnabled() << "/" << main_->Ponovi1->isEnabled()
            << " but the history can " << h.CanUndo() << "/" << h.CanRedo() << "; ";
    // During a gesture Pic may run ahead of its copies, so they are compared only when no button
    // is down and no drag is going on.
    if (!Held() && !st.Dragging) {
        // An angle that rounding left just beside 0 counts as turned, and then coordinates are not
        // compared.
        const bool unrotated = st.AngleXY == 0 && st.AngleXZ == 0 && st.AngleYZ == 0;
        out << CompareCopy("PicRef", st.PicRef, st.Pic, unrotated)
            << CompareCopy("PicShown", st.PicShown, st.Pic, unrotated);
    }
    return out.str();
}

// ---- Positions and keys ----

QPoint Round::Position()
{
    const int w = main_->DrawArea->width(), h = main_->DrawArea->height();
    const TSlika& pic = main_->st.Pic;
    // 8 of 20 draws aim at a point, 8 at the free drawing area and 4 at the edges and beyond. With
    // an empty picture the first 8 fall through to the drawing area as well.
    const int choice = Pick(20);
    if (choice < 8 && pic.PointCount > 0) {
        // On or next to a drawn point, where the hit test finds it.
        const int p = Between(Chance(0.1) ? 0 : 1, pic.PointCount);
        // Up to 3 pixels off, so hits and near misses both occur.
        return {pic.ScreenX[p] + Between(-3, 3), pic.ScreenY[p] + Between(-3, 3)};
    }
    // Leaves out the tool bar above, the status line below and the side panel of 175 pixels. The
    // inner max keeps the range valid in a very small window.
    if (choice < 16) return {Between(0, std::max(0, w - 176)), Between(33, std::max(33, h - 22))};
    switch (Pick(5)) {
    case 0: return {Between(0, w), Between(0, 32)};           // tool bar
    case 1: return {Between(0, w), Between(h - 21, h + 5)};   // status line and below
    case 2: return {Between(w - 175, w + 50), Between(0, h)};  // side panel
    case 3: return {Between(-300, -1), Between(-300, h + 300)};
    default: return {Between(-5000, 5000), Between(-5000, 5000)};
    }
}

Qt::KeyboardModifiers Round::Modifiers()
{
    // Half of the events have no modifier, a fifth each have Shift or Ctrl, and a tenth have both.
    switch (Pick(10)) {
    case 0: case 1: return Qt::ShiftModifier;
    case 2: case 3: return Qt::ControlModifier;
    case 4: return Qt::ShiftModifier | Qt::ControlModifier;
    default: return Qt::NoModifier;
    }
}

std::string Round::Describe(Qt::KeyboardModifiers m, QPoint p)
{
    std::string s;
    if (m & Qt::ShiftModifier) s += "shift ";
    if (m & Qt::ControlModifier) s += "ctrl ";
    return s + "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
}

// The form's own handlers take this type, so direct calls need the conversion that Qt's events go
// through elsewhere.
ShiftState Round::Shift(Qt::KeyboardModifiers m)
{
    return ShiftState{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
}

// QTest remembers pressed buttons in a global of its own, which direct handler calls do not touch.
// QTestPrivate is not public API and may change with Qt.
void Round::SyncQTestButtons() { QTestPrivate::qtestMouseButtons = held_; }

// Anything but left and right is named M, in line with Ours, which turns it into Middle.
const char* ButtonName(Qt::MouseButton b) { return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M"; }

MouseButton Ours(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? MouseButton::Left : b == Qt::RightButton ? MouseButton::Right : MouseButton::Middle;
}

// ---- Events ----

void Round::Event()
{
    // An earlier event may have closed the window by the exit button or menu, and the round goes
    // on with it shown again.
    ReshowIfClosed();
    // With a button held the mouse belongs to the drawing area: only the
    // mouse itself, the keyboard (menus, lists, scroll bars) and the timer act.
    const int roll = Pick(100);
    // The limits add up: 16 in 100 are presses, 40 - 16 = 24 moves, 54 - 40 = 14 releases and so
    // on. A new kind of event means moving all limits after it.
    if (roll < 16) return MousePress();
    if (roll < 40) return MouseMove();
    if (roll < 54) return MouseRelease();
    if (roll < 58) return MouseClick();
    if (roll < 72) {
        if (Held()) return MouseMove();
        return ClickSpeedButton();
    }
    if (roll < 77) return TriggerMenu();
    if (roll < 80) return ClickCheckBox();
    if (roll < 84) return MoveScrollBar();
    if (roll < 92) return UseComboBox();
    if (roll < 95) return TimerEvent();
    if (roll < 97) return UndoRedoKey();
    if (roll < 98) {
        if (Held()) return MouseRelease();
        return Resize();
    }
    if (roll < 99) {
        const int page = Pick(3);
        Log("tab " + std::to_string(page));
        return SwitchPage(page);
    }
    Log("process events");
    QCoreApplication::processEvents();
}

void Round::ReshowIfClosed()
{
    if (main_->isVisible()) return;
    Log("show again");
    main_->show();
    QCoreApplication::processEvents();
}

void Round::MousePress()
{
    // Left is listed three times, so it is chosen in 3 of 5 presses.
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    const Qt::MouseButton b = buttons[Pick(5)];
    // A button that is down cannot go down again.
    if (held_ & b) return MouseRelease();
    const Qt::KeyboardModifiers m = Modifiers();
    const QPoint p = Position();
    // isNull is true for (0, 0), which QTest would replace with the middle of the widget, and the
    // trace would then name the wrong spot. A direct press calls the form's handler without Qt's
    // event delivery.
    const bool direct = Chance(0.3) || p.isNull();  // QTest takes (0,0) for "the middle"
    Log(std::string("press ") + ButtonName(b) + " " + Describe(m, p) + (direct ? " direct" : ""));
    // Updated before the press is handled, because SyncQTestButtons copies held_ afterwards.
    held_ |= b;
    if (direct) {
        main_->FormMouseDown(Ours(b), Shift(m), p.x(), p.y());
        SyncQTestButtons();
    } else {
        QTest::mousePress(main_->DrawArea, b, m, p);
    }
}

void Round::MouseMove()
{
    // With a button down, several moves follow each other so that a drag has a path.
    const int n = Held() ? Between(1, 6) : 1;
    const Qt::KeyboardModifiers m = Modifiers();
    for (int i = 0; i < n; ++i) {
        const QPoint p = Position();
        const int how = Pick(10);
        Log(std::string("move ") + Describe(m, p) + (how == 0 ? " direct" : ""));
        if (how == 0) {
            main_->FormMouseMove(Shift(m), p.x(), p.y());
        } else {
            // QTest::mouseMove takes no modifiers, so the event is built here with them and the
            // held buttons. A move has NoButton as its own button.
            QMouseEvent e(QEvent::MouseMove, p, main_->DrawArea->mapToGlobal(p), Qt::NoButton, held_, m);
            QApplication::sendEvent(main_->DrawArea, &e);
        }
    }
}

void Round::MouseRelease()
{
    Qt::MouseButton b = Qt::LeftButton;
    // Usually a held button is let go; in 5 of 100 cases a stray release is tried instead.
    if (Held() && !Chance(0.05)) {
        // With several buttons down the last match wins: middle before right before left.
        for (Qt::MouseButton c : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held_ & c) b = c;
    } else {
        // A release without its press (pressed elsewhere, or before a dialog).
        const Qt::MouseButton any[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        b = any[Pick(3)];
        // The stray button turned out to be held, so it would not be stray. The event passes
        // without action or trace entry.
        if (held_ & b) return;
    }
    const Qt::KeyboardModifiers m = Modifiers();
    const QPoint p = Position();
    const bool direct = Chance(0.3) || p.isNull();
    Log(std::string("release ") + ButtonName(b) + " " + Describe(m, p) + (direct ? " direct" : ""));
    held_ &= ~Qt::MouseButtons(b);
    if (direct) {
        main_->FormMouseUp(Ours(b), Shift(m), p.x(), p.y());
        SyncQTestButtons();
    } else {
        QTest::mouseRelease(main_->DrawArea, b, m, p);
    }
}

void Round::MouseClick()
{
    // A click needs all buttons up at the start, so a held one is released instead.
    if (Held()) return MouseRelease();
    const Qt::MouseButton b = Chance(0.8) ? Qt::LeftButton : Qt::RightButton;
    const Qt::KeyboardModifiers m = Modifiers();
    QPoint p = Position();
    // Clicks go through QTest only, so (0, 0) is moved aside to keep it from meaning the middle.
    if (p.isNull()) p = {1, 1};
    const bool twice = Chance(0.15);
    Log(std::string(twice ? "double-click " : "click ") + ButtonName(b) + " " + Describe(m, p));
    if (twice) {
        QTest::mousePress(main_->DrawArea, b, m, p);
        QTest::mouseRelease(main_->DrawArea, b, m, p);
        QTest::mouseDClick(main_->DrawArea, b, m, p);
        QTest::mouseRelease(main_->DrawArea, b, m, p);
    } else {
        QTest::mouseClick(main_->DrawArea, b, m, p);
    }
}

void Round::SwitchPage(int page)
{
    main_->TabSet->setCurrentIndex(page);
}

// Clicks a button as a user would, bringing its side panel page up first. Page -1 stands for a
// button that needs no page. A hidden button is passed over without a trace entry.
void Round::ClickButton(QAbstractButton* b, const std::string& name, int page)
{
    if (page >= 0 && main_->Notebook->currentIndex() != page) {
        Log("tab " + std::to_string(page));
        SwitchPage(page);
    }
    // What cannot be seen cannot be clicked.
    if (!b->isVisible()) return;
    // A disabled button goes the direct way too, where click() does nothing in Qt.
    const bool direct = Chance(0.3) || !b->isEnabled();
    Log("click " + name + (b->isEnabled() ? "" : " (disabled)"));
    if (direct)
        b->click();
    else
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void Round::ClickSpeedButton()
{
    TMain& m = *main_;
    struct Entry {
        QAbstractButton* b;
        const char* name;
        int page;  // side-panel page, -1 tool bar
        int weight;
    };
    // Reordering the entries or changing a weight changes which button a given seed clicks.
    const Entry entries[] = {
        {m.SpeedButton10, "SpeedButton10", -1, 2}, {m.SpeedButton9, "SpeedButton9", -1, 8},
        {m.SpeedButton14, "SpeedButton14", -1, 8}, {m.SpeedButton15, "SpeedButton15", -1, 8},
        {m.SpeedButton4, "SpeedButton4", -1, 3},   {m.SpeedButton5, "SpeedButton5", -1, 3},
        {m.SpeedButton7, "SpeedButton7", -1, 2},   {m.SpeedButton8, "SpeedButton8", -1, 1},
        {m.SpeedButton12, "SpeedButton12", -1, 3}, {m.SpeedButton11, "SpeedButton11", -1, 3},
        {m.SpeedButton13, "SpeedButton13", -1, 3}, {m.SpeedButton17, "SpeedButton17", -1, 3},
        {m.SpeedButton18, "SpeedButton18", -1, 6}, {m.SpeedButton19, "SpeedButton19", -1, 6},
        {m.SpeedButton20, "SpeedButton20", -1, 4}, {m.SpeedButton21, "SpeedButton21", -1, 4},
        {m.SpeedButton22, "SpeedButton22", -1, 4}, {m.SpeedButton23, "SpeedButton23", -1, 3},
        {m.SpeedButton1, "SpeedButton1", 0, 5},    {m.SpeedButton16, "SpeedButton16", 0, 5},
        {m.SpeedButton3, "SpeedButton3", 0, 4},    {m.SpeedButton24, "SpeedButton24", 1, 2},
        {m.SpeedButton25, "SpeedButton25", 1, 2},  {m.SpeedButton26, "SpeedButton26", 1, 2},
        {m.SpeedButton27, "SpeedButton27", 1, 2},  {m.SpeedButton28, "SpeedButton28", 1, 2},
        {m.SpeedButton29, "SpeedButton29", 1, 2},  {m.SpeedButton30, "SpeedButton30", 1, 2},
        {m.SpeedButton31, "SpeedButton31", 1, 2},  {m.SpeedButton32, "SpeedButton32", 1, 2},
        {m.SpeedButton2, "SpeedButton2", 2, 1},    {m.Button1, "Button1", 2, 1},
        {m.Button2, "Button2", 2, 1},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    // Walks the weights until r falls inside one. With weights 2, 8, 8, a draw of 9 passes the
    // first entry, leaves 7 and lands on the second, SpeedButton9.
    int r = Pick(total);
    for (const Entry& e : entries) {
        if (r < e.weight) return ClickButton(e.b, e.name, e.page);
        r -= e.weight;
    }
}

void Round::TriggerMenu()
{
    TMain& m = *main_;
    struct Entry {
        QAction* a;
        const char* name;
        int weight;
    };
    const Entry entries[] = {
        {m.Nov1, "Nov1", 2},       {m.Odpri1, "Odpri1", 4},       {m.Spravi1, "Spravi1", 3},
        {m.Tisk1, "Tisk1", 2},     {m.Izhod1, "Izhod1", 1},       {m.Razveljavi1, "Razveljavi1", 3},
        {m.Ponovi1, "Ponovi1", 2},       {m.Povecaj1, "Povecaj1", 3},
        {m.Pomanjsaj1, "Pomanjsaj1", 3}, {m.Normal1, "Normal1", 2}, {m.Tloris1, "Tloris1", 4},
        {m.N121, "N121", 2},       {m.N131, "N131", 2},           {m.N141, "N141", 2},
        {m.Globina1, "Globina1", 4}, {m.Vrtina1, "Vrtina1", 4},   {m.Zbrisief1, "Zbrisief1", 3},
        {m.Orientvsred, "Orientvsred", 3}, {m.Nastavitve2, "Nastavitve2", 3},
        {m.Vsebina1, "Vsebina1", 1}, {m.Oprogramu1, "Oprogramu1", 1},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    int r = Pick(total);
    for (const Entry& e : entries) {
        if (r < e.weight) {
            Log(std::string("menu ") + e.name);
            // trigger() runs the command without opening the menu, so it works with a mouse button
            // held as well.
            e.a->trigger();
            return;
        }
        r -= e.weight;
    }
}

void Round::ClickCheckBox()
{
    TMain& m = *main_;
    const std::pair<QCheckBox*, const char*> boxes[] = {
        {m.CheckBox1, "CheckBox1"}, {m.CheckBox2, "CheckBox2"}, {m.CheckBox3, "CheckBox3"},
        {m.CheckBox4, "CheckBox4"}, {m.CheckBox5, "CheckBox5"}};
    const int i = Pick(5);
    // This way switches no tab and does not ask whether the box is visible.
    if (Held()) {
        // From the keyboard: the box has the focus and Space toggles it.
        Log(std::string("toggle ") + boxes[i].second);
        boxes[i].first->click();
        return;
    }
    // The first two boxes are on page 0, the other three on page 1.
    ClickButton(boxes[i].first, boxes[i].second, i < 2 ? 0 : 1);
}

void Round::MoveScrollBar()
{
    TMain& m = *main_;
    const std::pair<QScrollBar*, const char*> bars[] = {
        {m.ScrollBar1, "ScrollBar1"}, {m.ScrollBar2, "ScrollBar2"}, {m.ScrollBar3, "ScrollBar3"}};
    const auto [bar, name] = bars[Pick(3)];
    // While a button is held the tab stays, and the bar is moved even if its page is hidden.
    if (!Held() && m.Notebook->currentIndex() != 1) {
        Log("tab 1");
        SwitchPage(1);
    }
    if (Chance(0.5)) {
        // The two ends are given extra weight, as 1 of 5 values is taken straight from them.
        const int v = Chance(0.2) ? (Chance(0.5) ? -180 : 180) : Between(-180, 180);
        Log(std::string(name) + " value " + std::to_string(v));
        bar->setValue(v);
    } else {
        const QAbstractSlider::SliderAction actions[] = {
            QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
            QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
            QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
        const int a = Pick(6);
        // Logged as the number of Qt's SliderAction.
        Log(std::string(name) + " action " + std::to_string(static_cast<int>(actions[a])));
        bar->triggerAction(actions[a]);
    }
}

void Round::UseComboBox()
{
    TMain& m = *main_;
    struct Entry {
        ComboBox* c;
        const char* name;
        int page;
        int weight;
    };
    const Entry entries[] = {
        {m.ComboBox1, "ComboBox1", -1, 2}, {m.ComboBox4, "ComboBox4", 0, 6}, {m.ComboBox5, "ComboBox5", 0, 6},
        {m.ComboBox2, "ComboBox2", 1, 2},  {m.ComboBox3, "ComboBox3", 1, 2}, {m.ComboBox6, "ComboBox6", 2, 1},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    int r = Pick(total);
    const Entry* e = entries;
    // Needs no end check: r is below the total of the weights, so the walk stops at the last entry
    // at the latest.
    for (; r >= e->weight; ++e) r -= e->weight;
    ComboBox* c = e->c;
    const std::string name = e->name;
    if (!Held() && e->page >= 0 && m.Notebook->currentIndex() != e->page) {
        Log("tab " + std::to_string(e->page));
        SwitchPage(e->page);
    }
    // The page may be hidden while a button is held, and ComboBox1 shows only after the settings
    // chose it.
    if (!c->isVisible()) return;

    switch (Pick(4)) {
    case 0: {  // the list: open it, move in it, choose or close
        // Up to one step more than the rows, so the end of the list is reached as well.
        const int downs = Between(0, c->count());
        const bool choose = Chance(0.8);
        Log(name + " drop-down, down " + std::to_string(downs) + (choose ? ", enter" : ", escape"));
        c->showPopup();
        QAbstractItemView* view = c->view();
        // The keys go to the open view, which handles them in place of the box.
        for (int i = 0; i < downs; ++i) QTest::keyClick(view, Qt::Key_Down);
        if (choose)
            QTest::keyClick(view, Qt::Key_Return);
        else
            c->hidePopup();
        break;
    }
    case 1: {  // typed text, replacing what is there
        // Empty and non-numeric texts, blanks and signs, and numbers around the limits: 32767
        // still fits 16 bits and 40000 does not, and 2147483648 is one too many for 32 bits.
        static const char* const texts[] = {"", "0", "1", "3", "7", "12", "25", "50", "100", "-40", "-1",
                                            "abc", "1x", " 9", "4 ", "32767", "40000", "99999", "-32768",
                                            "1:2", "25 Hz", "2147483648", "+8", "00012"};
        std::string text = texts[Pick(static_cast<int>(std::size(texts)))];
        // The pick above is drawn in any case, so this replacement does not shift the draws that
        // follow by itself.
        if (Chance(0.3)) text = std::to_string(Between(-300, 300));
        const bool enter = Chance(0.4);
        Log(name + " type '" + text + "'" + (enter ? " enter" : ""));
        // Without emptying the box first the keys would be added to the old text, as "5" after
        // "100" makes "1005".
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, QString::fromStdString(text));
        if (enter) QTest::keyClick(c, Qt::Key_Return);
        break;
    }
    case 2:
        Log(name + " enter");
        // The main Enter key and the one on the keypad arrive as different keys, and both should
        // count as Enter.
        QTest::keyClick(c, Chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
        break;
    default: {  // a key that edits: the list reacts on its key event first
        const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape,
                                Qt::Key_5};
        const int k = Pick(6);
        Log(name + " key " + std::to_string(static_cast<int>(keys[k])));
        QTest::keyClick(c, keys[k]);
        break;
    }
    }
}

void Round::TimerEvent()
{
    QTimer* t = main_->Timer1;
    // An idle timer cannot tick, so the driver waits in real time, during which an active timer
    // may fire by itself.
    if (!t->isActive() || Chance(0.3)) {
        const int ms = Between(0, 50);
        Log("wait " + std::to_string(ms) + " ms");
        QTest::qWait(ms);
        return;
    }
    Log("tick");
    // Tells the handler connected in Run that this tick is already in the trace.
    ticking_ = true;
    // timeout is a private signal of QTimer and cannot be emitted from outside, so it is invoked
    // by name. The direct connection runs the slots before this call returns.
    QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
    ticking_ = false;
}

// Also with a button held: undo and redo then wait for the gesture.
void Round::UndoRedoKey()
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // One undo key and the two common redo keys.
    const Key keys[] = {{"ctrl+z", Qt::Key_Z, Qt::ControlModifier},
                        {"ctrl+shift+z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                        {"ctrl+y", Qt::Key_Y, Qt::ControlModifier}};
    // 6 in 10 are surely undo and the rest pick one of three, so undo comes to about 73 in 100.
    // Steps have to be undone before redo has something to do.
    const Key& k = keys[Pick(Chance(0.6) ? 1 : 3)];
    Log(std::string("key ") + k.name);
    // Shortcuts go to the active window only.
    if (!main_->isActiveWindow()) {
        main_->activateWindow();
        QCoreApplication::processEvents();
    }
    QWidget* focus = QApplication::focusWidget();
    // The key goes where the user's would, to the widget with the focus. If that is missing or in
    // another window, the main window takes it.
    QTest::keyClick(focus && focus->window() == main_.get() ? focus : main_.get(), k.key, k.mods);
}

void Round::Resize()
{
    // A tenth of the widths and, drawn separately, of the heights are very small.
    const int w = Chance(0.1) ? Between(60, 300) : Between(300, 1400);
    const int h = Chance(0.1) ? Between(60, 200) : Between(200, 1000);
    Log("resize " + std::to_string(w) + "x" + std::to_string(h));
    main_->resize(w, h);
    // The resize has to be delivered before Check compares the canvas with the drawing area.
    QCoreApplication::processEvents();
}

}  // namespace

// Adding 1 keeps seed 0 with round 0 from giving 0, which the steps below would leave at 0. Each
// step can be reversed in 64 bits, so different rounds of one run get different seeds. Overflow
// wraps, as unsigned arithmetic defines it.
uint64_t SoakRoundSeed(uint64_t seed, long round)
{
    // splitmix64: neighbouring runs and rounds get unrelated seeds.
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(round + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Takes the round's own seed as printed in the report, not the seed of the run.
SoakResult RunSoakRound(uint64_t roundSeed, long events) { return Round(roundSeed, events).Run(); }

SoakResult RunSoak(const SoakOptions& options)
{
    SoakResult total;
    const auto start = Clock::now();
    // A length of 0 or less would make rounds without events, and the loop below would not end.
    const long length = std::max(1L, options.roundLength);
    for (long round = 0; total.events < options.events; ++round) {
        // The last round is cut to what is left: 250 events at length 100 run as 100, 100 and 50.
        const long n = std::min(length, options.events - total.events);
        const uint64_t seed = SoakRoundSeed(options.seed, round);
        SoakResult r = RunSoakRound(seed, n);
        // A round without failure runs all n events, so the total grows towards the end of the
        // loop; a failed one leaves by the break.
        total.events += r.events;
        total.maxPoints = std::max(total.maxPoints, r.maxPoints);
        total.maxLines = std::max(total.maxLines, r.maxLines);
        total.informations += r.informations;
        total.errors += r.errors;
        // Called before the failure is handled, so the failed round gets its line too.
        if (options.progress) {
            std::ostringstream line;
            line << "round " << round << " (seed " << seed << "): " << r.events << " events, " << r.seconds << " s, up to "
                 << r.maxPoints << " points and " << r.maxLines << " lines, " << r.informations
                 << " messages, " << r.errors << " errors" << (r.ok ? "" : ", FAILED");
            options.progress(line.str());
        }
        if (!r.ok) {
            total.ok = false;
            // Names the run's seed and round ahead of the round's own report, so that either can
            // be repeated.
            total.report = "run seed " + std::to_string(options.seed) + ", round " + std::to_string(round) + "\n" +
                           r.report;
            break;
        }
    }
    // Measured over the whole run, so it includes building and closing the windows.
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}
