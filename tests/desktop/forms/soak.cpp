// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak.h"
#include "core/model/indices.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "core/model/record.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/speedbutton.h"
#include "formats/import.h"
#include "formats/picfile.h"
#include "random_dialogs.h"
#include "stand_ins.h"

namespace {

// ---- Qt messages ----

std::vector<std::string>* g_warnings = nullptr;
QtMessageHandler g_previous = nullptr;

bool Harmless(const QString& text)
{
    // The offscreen platform cannot do these; nothing of ours is wrong.
    return text.contains("This plugin does not support") || text.contains("propagateSizeHints") ||
           text.contains("raise()");
}

void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg && !Harmless(text))
        g_warnings->push_back(text.toStdString());
    if (type == QtFatalMsg && g_previous) g_previous(type, context, text);
}

class MessageScope {
public:
    explicit MessageScope(std::vector<std::string>& into)
    {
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
    if (p.PointCount < 0 || p.PointCount > MaxPoints) out << name << ".PointCount = " << p.PointCount << "; ";
    if (p.LineCount < 0 || p.LineCount > MaxLines) out << name << ".LineCount = " << p.LineCount << "; ";
    const int lines = std::clamp<int>(p.LineCount, 0, MaxLines);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = p.Lines[i];
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) {
            out << name << ".Lines[" << i << "] = (" << l.A << ", " << l.B << "); ";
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
            out << name << ".Lines[" << i << "] = (" << copy.Lines[i].A << ", " << copy.Lines[i].B << ") but Pic has ("
                << pic.Lines[i].A << ", " << pic.Lines[i].B << "); ";
            break;
        }
    }
    if (copy.Reserved1 != pic.Reserved1 || copy.Reserved2 != pic.Reserved2 || copy.Reserved3 != pic.Reserved3)
        out << name << " reserved bytes differ from Pic; ";
    if (unrotated) {
        const int points = PointCountOf(pic);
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

// The window's state redrawn in full on fresh canvases of the window's
// sizes, with its view toggles as they are. A redraw reaches only the
// drawing surface, so it can ask and tell nothing.
std::unique_ptr<FakeSurface> FreshSurface(MainWindow& m)
{
    DrawingSurface& shown = m.Drawing();
    const Canvas& proj = shown.ProjCanvas(ProjWindow::Naris);
    auto fresh = std::make_unique<FakeSurface>(shown.MainCanvas().Width(), shown.MainCanvas().Height(), proj.Width(),
                                               proj.Height());
    for (ProjWindow w : {ProjWindow::Stranski, ProjWindow::Tloris}) {
        const Canvas& c = shown.ProjCanvas(w);
        (w == ProjWindow::Stranski ? fresh->stranski : fresh->tloris) = Canvas(c.Width(), c.Height());
    }
    fresh->layout = shown.Layout();
    fresh->orientCentred = shown.OrientCentred();
    fresh->showPoints = shown.ShowPoints();
    fresh->crossHair = shown.CrossHair();
    fresh->projectionsShown = shown.ProjectionsShown();
    fresh->faces = shown.Faces();
    return fresh;
}

// Whether one of the first `lines` lines ends in a slot above `from` up to `to`.
bool NamesSlotIn(const TSlika& pic, int lines, int from, int to)
{
    for (int i = 1; i <= LinesWithin(lines); ++i) {
        const TCrta& l = pic.Lines[i];
        if ((l.A > from && l.A <= to) || (l.B > from && l.B <= to)) return true;
    }
    return false;
}

std::string CompareImages(const char* name, const Canvas& shown, const Canvas& fresh)
{
    const QImage& a = shown.Image();
    const QImage& b = fresh.Image();
    if (a == b) return "";
    std::ostringstream out;
    if (a.size() != b.size()) {
        out << name << " is " << a.width() << "x" << a.height() << " but a redraw " << b.width() << "x" << b.height()
            << "; ";
        return out.str();
    }
    int n = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) fx = x, fy = y;
    out << name << " differs from a full redraw in " << n << " pixels, first (" << fx << "," << fy << "): " << std::hex
        << (a.pixel(fx, fy) & 0xFFFFFF) << " for " << (b.pixel(fx, fy) & 0xFFFFFF) << std::dec << "; ";
    return out.str();
}

// Keeps the animation timer's own ticks out of the run: the driver alone
// decides when the timer fires, so a round replays from its seed alone.
class TimerGate : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Timer || QObject::eventFilter(watched, event);
    }
};

bool IsBmpName(const std::string& path)
{
    std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".bmp";
}

// FNV-1a over the bytes of a round's course.
void Mix(uint64_t& h, const void* data, std::size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
}

// ---- One round ----

using Clock = std::chrono::steady_clock;

class Round {
public:
    Round(uint64_t seed, long events) : seed_(seed), events_(events), rng_(seed), sample_(seed ^ 0x5eed5eedULL) {}

    SoakResult Run();

private:
    // Randomness.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    void Log(const std::string& line)
    {
        std::string entry = "#";
        entry += std::to_string(step_);
        entry += ' ';
        entry += line;
        trace_.push_back(std::move(entry));
    }
    // The round's folder is another one each time: the trace names it
    // "<dir>", so that a replay's trace is the same.
    void Note(std::string line)
    {
        const std::string folder = dir_ ? dir_->path().toStdString() : "";
        for (std::size_t at; !folder.empty() && (at = line.find(folder)) != std::string::npos;)
            line.replace(at, folder.size(), "<dir>");
        trace_.push_back("    " + line);
    }

    void Event();
    std::string Check();
    std::string CheckCanvases();
    std::string FinishSave(bool failed);
    std::string CheckRemoval();
    std::string CheckImport();
    std::string FinishExport(bool failed);

    bool Held() const { return held_ != Qt::NoButton; }
    QPoint Position();
    Qt::KeyboardModifiers Modifiers();
    static std::string Describe(Qt::KeyboardModifiers m, QPoint p);
    static ShiftState Shift(Qt::KeyboardModifiers m);
    void SetQTestButtons();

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
    void SendKey(Qt::Key key, Qt::KeyboardModifiers mods);
    void WindowKey();
    void OpenRecent();
    void Resize();
    void SwitchPage(int page);
    void ReshowIfClosed();

    uint64_t seed_;
    long events_;
    std::mt19937_64 rng_;
    long step_ = 0;
    std::vector<std::string> trace_;
    std::vector<std::string> warnings_;
    std::unique_ptr<QTemporaryDir> dir_;
    RandomDialogs* dialogs_ = nullptr;
    std::unique_ptr<MainWindow> main_;
    Qt::MouseButtons held_ = Qt::NoButton;
    bool ticking_ = false;  // a tick the driver asked for
    TimerGate gate_;
    // Which quiet moments compare the canvases with a full redraw: its own
    // generator, so the events do not depend on the sampling.
    std::mt19937_64 sample_;
    // A save answered and not yet known to have failed: what it must hold.
    struct PendingSave {
        std::string path;
        TSlika pic;
    };
    std::optional<PendingSave> save_;
    std::string saveFailure_;
    int savesChecked_ = 0, importsChecked_ = 0, exportsChecked_ = 0;
    // An effect removal just asked for: the picture before it.
    std::optional<TSlika> removal_;
    // An import asked for: the picture before it, the file chosen and
    // whether an error box answered.
    struct PendingImport {
        TSlika before;
        std::optional<std::string> path;
        bool failed = false;
    };
    std::optional<PendingImport> import_;
    // An export answered and not yet known to have failed: its file.
    std::optional<std::string> export_;
    std::string exportFailure_;
    // Drawings a full redraw need not match until it does again: the
    // projection windows after a turn (by default they wait for the next
    // redraw), and all views after a command or another button during a
    // gesture (a redraw then loses the rubber band that the next not-xor
    // step erases, so that step leaves it on the screen).
    // A new picture, too, only clears the main view and leaves the windows,
    // a new point is drawn in the main view alone, and a chain's first
    // point stays unmarked when the chain ends without its line.
    bool projectionsWait_ = false;
    bool viewsWait_ = false;
    bool moveOrRelease_ = false;  // the event was only that
};

SoakResult Round::Run()
{
    SoakResult result;
    const auto start = Clock::now();
    MessageScope messages(warnings_);
    dir_ = std::make_unique<QTemporaryDir>();
    auto dialogs = std::make_unique<RandomDialogs>(rng_(), dir_->path().toStdString());
    dialogs_ = dialogs.get();
    dialogs_->onAnswer = [this](const std::string& a) {
        // The next answer after a save tells whether the write failed.
        const bool error = a.rfind("error: ", 0) == 0;
        if (save_) saveFailure_ += FinishSave(error);
        if (export_) exportFailure_ += FinishExport(error);
        if (import_ && error) import_->failed = true;
        Note("dialog " + a);
    };
    dialogs_->onSave = [this](const ChosenFile& file) {
        if (file.extDiffers && IsBmpName(file.path)) return;
        save_ = PendingSave{file.path, main_->st.Pic};
    };
    dialogs_->onOpen = [this](const ChosenFile& file) {
        if (import_ && !import_->path) import_->path = file.path;
    };
    dialogs_->onExport = [this](const ExportChoice& choice) { export_ = choice.file.path; };
    // Every round starts as designed, whatever an earlier round remembered
    // or left on the clipboard.
    QFile::remove(Settings::DefaultFile());
    QGuiApplication::clipboard()->clear();
    main_ = std::make_unique<MainWindow>(std::move(dialogs));
    main_->RotationTimer->installEventFilter(&gate_);
    QObject::connect(main_->RotationTimer, &QTimer::timeout, [this] {
        if (!ticking_) Note("timer tick");
    });
    Log("show");
    main_->show();
    std::string failure = QTest::qWaitForWindowExposed(main_.get()) ? "" : "the window was never exposed";
    QCoreApplication::processEvents();
    if (failure.empty()) failure = Check();
    for (step_ = 1; failure.empty() && step_ <= events_; ++step_) {
        const EditorState& st = main_->st;
        const double angles[] = {st.AngleXY, st.AngleXZ, st.AngleYZ};
        const int positions[] = {main_->XYAngleBar->value(), main_->XZAngleBar->value(), main_->YZAngleBar->value()};
        const bool gesture = Held() || st.Dragging;
        const bool newPoint = st.Tool == Tool::NewPoint;
        const int points = st.Pic.PointCount;
        const int lines = st.Pic.LineCount;
        const TSlika picBefore = st.Pic, refBefore = st.PicRef;
        const bool chain = st.Dragging && st.Tool == Tool::Line;
        moveOrRelease_ = false;
        Event();
        // A turn: new angles, a new scroll position (also one that sets an
        // angle the animation had already reached), or the same angles
        // applied to a reference an edit has changed since (the picture
        // changes, its reference not).
        if (angles[0] != st.AngleXY || angles[1] != st.AngleXZ || angles[2] != st.AngleYZ ||
            positions[0] != main_->XYAngleBar->value() || positions[1] != main_->XZAngleBar->value() ||
            positions[2] != main_->YZAngleBar->value() || (st.PicRef == refBefore && !(st.Pic == picBefore)))
            projectionsWait_ = true;
        if (gesture && !moveOrRelease_) viewsWait_ = true;
        // A new point is drawn in the main view only.
        if (newPoint && st.Pic.PointCount != points) projectionsWait_ = true;
        // A line kept in the record beyond the point count moves with the
        // slot a press fills (the line chain's first point), but is drawn
        // there only at the next redraw.
        if (st.Pic.PointCount > points && NamesSlotIn(st.Pic, lines, points, st.Pic.PointCount)) viewsWait_ = true;
        // A chain's press ended without its line (another button, Esc, a
        // full picture) leaves the screen as before the press, without the
        // marker of the first point the press placed.
        if (chain && !st.Dragging && st.Pic.LineCount == lines && main_->Drawing().ShowPoints()) viewsWait_ = true;
        failure = Check();
        result.events = step_;
        result.maxPoints = std::max<int>(result.maxPoints, main_->st.Pic.PointCount);
        result.maxLines = std::max<int>(result.maxLines, main_->st.Pic.LineCount);
    }
    result.informations = dialogs_->informations;
    result.errors = dialogs_->errors;
    result.savesChecked = savesChecked_;
    result.importsChecked = importsChecked_;
    result.exportsChecked = exportsChecked_;
    for (const std::string& line : trace_) Mix(result.digest, line.data(), line.size());
    const RecordBytes last = EncodeRecord(main_->st.Pic);
    Mix(result.digest, last.data(), last.size());
    held_ = Qt::NoButton;  // nothing of this round stays held in QTest
    SetQTestButtons();
    main_->RotationTimer->stop();
    main_.reset();
    QCoreApplication::processEvents();
    if (failure.empty() && !warnings_.empty()) failure = "Qt warning while closing: " + warnings_.front();

    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!failure.empty()) {
        result.ok = false;
        std::ostringstream out;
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
    if (!warnings_.empty()) {
        out << "Qt warning: " << warnings_.front() << "; ";
        warnings_.clear();
    }
    for (const std::string& p : dialogs_->problems) out << p << "; ";
    dialogs_->problems.clear();

    const EditorState& st = main_->st;
    out << CheckPicture("Pic", st.Pic) << CheckPicture("PicRef", st.PicRef) << CheckPicture("PicShown", st.PicShown);
    if (st.SelCount < 0 || st.SelCount > MaxPoints) out << "SelCount = " << st.SelCount << "; ";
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
    if (st.Tool > Tool::NewPoint) out << "Tool = " << int(st.Tool) << "; ";
    const double zooms[] = {8, 4, 2, 1, 0.5, 0.25, 0.125};
    if (std::find(std::begin(zooms), std::end(zooms), st.Zoom) == std::end(zooms)) out << "Zoom = " << st.Zoom << "; ";
    Canvas& canvas = main_->DrawArea->canvas();
    if (canvas.Width() != main_->DrawArea->width() || canvas.Height() != main_->DrawArea->height())
        out << "canvas " << canvas.Width() << "x" << canvas.Height() << " but drawing area " << main_->DrawArea->width()
            << "x" << main_->DrawArea->height() << "; ";

    const History& h = st.history;
    if (main_->UndoAction->isEnabled() != h.CanUndo() || main_->RedoAction->isEnabled() != h.CanRedo())
        out << "undo items enabled " << main_->UndoAction->isEnabled() << "/" << main_->RedoAction->isEnabled()
            << " but the history can " << h.CanUndo() << "/" << h.CanRedo() << "; ";
    if (!Held() && !st.Dragging) {
        const bool unrotated = st.AngleXY == 0 && st.AngleXZ == 0 && st.AngleYZ == 0;
        out << CompareCopy("PicRef", st.PicRef, st.Pic, unrotated)
            << CompareCopy("PicShown", st.PicShown, st.Pic, unrotated);
    }
    if (save_) out << FinishSave(false);
    out << saveFailure_;
    saveFailure_.clear();
    if (removal_) out << CheckRemoval();
    if (import_) out << CheckImport();
    if (export_) out << FinishExport(false);
    out << exportFailure_;
    exportFailure_.clear();
    // A full redraw costs as much as a few events: one quiet moment in four
    // is compared, and every one in short rounds.
    const bool sampled = sample_() % 4 == 0;
    if (sampled && !Held() && !st.Dragging && st.Tool != Tool::Axis) out << CheckCanvases();
    return out.str();
}

// The saved file, opened again, holds the picture as it was at the save.
std::string Round::FinishSave(bool failed)
{
    const PendingSave save = std::move(*save_);
    save_.reset();
    if (failed) return "";
    ++savesChecked_;
    TSlika back;
    const std::string error = ReadPicture(save.path, back);
    if (!error.empty()) return "a saved file does not open again: " + error + "; ";
    if (!(back == save.pic)) return "a saved file opens as another picture than the one saved; ";
    return "";
}

// An export that reported nothing wrote a file with something in it.
std::string Round::FinishExport(bool failed)
{
    const std::string path = std::move(*export_);
    export_.reset();
    if (failed) return "";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0)
        return "an export reported no error but wrote no file " + path + "; ";
    ++exportsChecked_;
    return "";
}

// An import that reported an error changed nothing; one that did not holds
// the drawing read again from its file: in place of the picture, or after
// it ("Dodaj k sliki"). A replacement the guard stopped changed nothing.
std::string Round::CheckImport()
{
    const PendingImport imp = std::move(*import_);
    import_.reset();
    const TSlika& pic = main_->st.Pic;
    auto same = [](const TSlika& a, const TSlika& b) {
        if (a.PointCount != b.PointCount || a.LineCount != b.LineCount) return false;
        for (int i = 1; i <= PointCountOf(a); ++i)
            if (a.X[i] != b.X[i] || a.Y[i] != b.Y[i] || a.Z[i] != b.Z[i]) return false;
        for (int i = 1; i <= LineCountOf(a); ++i)
            if (!(a.Lines[i] == b.Lines[i])) return false;
        return true;
    };
    const bool unchanged = same(pic, imp.before);
    const std::optional<ImportOptions> options = dialogs_->importAnswer;
    dialogs_->importAnswer.reset();
    if (!imp.path || !options || imp.failed)
        return unchanged ? "" : "an import that was cancelled or failed changed the picture; ";
    const ImportResult read = ImportDrawing(*imp.path, options->fit);
    if (!read.Ok()) return "an import without an error box of a file that does not import: " + read.error + "; ";
    TSlika expected = read.picture;
    if (options->add) {
        expected = imp.before;
        if (!AddDrawing(expected, read.picture).empty()) return "an addition past the picture's room was not refused; ";
    } else if (unchanged) {
        return "";  // the guard kept the picture
    }
    if (!same(pic, expected))
        return std::string("after an import") + (options->add ? " added" : "") + " the picture is " +
               std::to_string(pic.PointCount) + " points and " + std::to_string(pic.LineCount) +
               " lines, not the drawing's " + std::to_string(expected.PointCount) + " and " +
               std::to_string(expected.LineCount) + "; ";
    ++importsChecked_;
    return "";
}

// Removal sets the counts back to the saved ones, within the record; it
// drops the lines that would end above the new count and keeps the order.
std::string Round::CheckRemoval()
{
    const TSlika before = std::move(*removal_);
    removal_.reset();
    const TSlika& pic = main_->st.Pic;
    std::ostringstream out;
    const int points = std::clamp<int>(before.SavedPointCount, 0, MaxPoints);
    const int lines = std::clamp<int>(before.SavedLineCount, 0, MaxLines);
    if (pic.PointCount != points)
        out << "after a removal PointCount = " << pic.PointCount << " but the saved count is " << before.SavedPointCount
            << "; ";
    std::vector<TCrta> kept;
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = before.Lines[i];
        if (l.A >= 0 && l.A <= points && l.B >= 0 && l.B <= points) kept.push_back(l);
    }
    if (pic.LineCount != static_cast<int>(kept.size()))
        out << "after a removal LineCount = " << pic.LineCount << " but " << kept.size() << " of the saved "
            << before.SavedLineCount << " lines end inside the picture; ";
    else
        for (int i = 1; i <= pic.LineCount; ++i)
            if (!(pic.Lines[i] == kept[i - 1])) {
                out << "after a removal line " << i << " is not the saved one; ";
                break;
            }
    if (pic.SavedPointCount != before.SavedPointCount || pic.SavedLineCount != before.SavedLineCount)
        out << "a removal changed the saved counts; ";
    for (int p = 1; p <= std::min<int>(points, before.PointCount); ++p)
        if (pic.X[p] != before.X[p] || pic.Y[p] != before.Y[p] || pic.Z[p] != before.Z[p]) {
            out << "a removal moved point " << p << "; ";
            break;
        }
    return out.str();
}

// With no gesture under way, what the windows show is what a full redraw
// of a copy of the state draws.
std::string Round::CheckCanvases()
{
    MainWindow& m = *main_;
    const std::unique_ptr<FakeSurface> fresh = FreshSurface(m);
    EditorState copy = m.st;
    RedrawAll(copy, *fresh);
    std::string out;
    std::string views = CompareImages("main view", m.Drawing().MainCanvas(), fresh->MainCanvas());
    std::string projections;
    if (m.Drawing().ProjectionsShown()) {
        for (const auto& [name, w] :
             {std::pair{"Naris", ProjWindow::Naris}, std::pair{"Stranski", ProjWindow::Stranski},
              std::pair{"Tloris", ProjWindow::Tloris}})
            projections += CompareImages(name, m.Drawing().ProjCanvas(w), fresh->ProjCanvas(w));
    }
    if (projections.empty()) projectionsWait_ = false;
    if (views.empty() && projections.empty()) viewsWait_ = false;
    if (viewsWait_) return out;
    if (!projectionsWait_) views += projections;
    return out + views;
}

// ---- Positions and keys ----

QPoint Round::Position()
{
    const int w = main_->DrawArea->width(), h = main_->DrawArea->height();
    const TSlika& pic = main_->st.Pic;
    const int choice = Pick(20);
    if (choice < 8 && pic.PointCount > 0) {
        // On or next to a drawn point, where the hit test finds it.
        const int p = Between(Chance(0.1) ? 0 : 1, pic.PointCount);
        return {pic.ScreenX[p] + Between(-3, 3), pic.ScreenY[p] + Between(-3, 3)};
    }
    if (choice < 16) return {Between(0, std::max(0, w - 176)), Between(33, std::max(33, h - 22))};
    switch (Pick(5)) {
        case 0: return {Between(0, w), Between(0, 32)};            // tool bar
        case 1: return {Between(0, w), Between(h - 21, h + 5)};    // status line and below
        case 2: return {Between(w - 175, w + 50), Between(0, h)};  // side panel
        case 3: return {Between(-300, -1), Between(-300, h + 300)};
        default: return {Between(-5000, 5000), Between(-5000, 5000)};
    }
}

Qt::KeyboardModifiers Round::Modifiers()
{
    switch (Pick(10)) {
        case 0:
        case 1: return Qt::ShiftModifier;
        case 2:
        case 3: return Qt::ControlModifier;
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

ShiftState Round::Shift(Qt::KeyboardModifiers m)
{
    return ShiftState{m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
}

void Round::SetQTestButtons() { QTestPrivate::qtestMouseButtons = held_; }

const char* ButtonName(Qt::MouseButton b) { return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M"; }

MouseButton Ours(Qt::MouseButton b)
{
    return b == Qt::LeftButton ? MouseButton::Left : b == Qt::RightButton ? MouseButton::Right : MouseButton::Middle;
}

// ---- Events ----

void Round::Event()
{
    ReshowIfClosed();
    // With a button held the mouse belongs to the drawing area: only the
    // mouse itself, the keyboard (menus, lists, scroll bars) and the timer act.
    const int roll = Pick(103);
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
    if (roll < 100) {
        Log("process events");
        QCoreApplication::processEvents();
        return;
    }
    return WindowKey();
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
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    const Qt::MouseButton b = buttons[Pick(5)];
    // A button that is down cannot go down again.
    if (held_ & b) return MouseRelease();
    const Qt::KeyboardModifiers m = Modifiers();
    const QPoint p = Position();
    const bool direct = Chance(0.3) || p.isNull();  // QTest takes (0,0) for "the middle"
    Log(std::string("press ") + ButtonName(b) + " " + Describe(m, p) + (direct ? " direct" : ""));
    held_ |= b;
    if (direct) {
        main_->DrawAreaMouseDown(Ours(b), Shift(m), p.x(), p.y());
        SetQTestButtons();
    } else {
        QTest::mousePress(main_->DrawArea, b, m, p);
    }
}

void Round::MouseMove()
{
    moveOrRelease_ = true;
    const int n = Held() ? Between(1, 6) : 1;
    const Qt::KeyboardModifiers m = Modifiers();
    for (int i = 0; i < n; ++i) {
        const QPoint p = Position();
        const int how = Pick(10);
        Log(std::string("move ") + Describe(m, p) + (how == 0 ? " direct" : ""));
        if (how == 0) {
            main_->DrawAreaMouseMove(Shift(m), p.x(), p.y());
        } else {
            QMouseEvent e(QEvent::MouseMove, p, main_->DrawArea->mapToGlobal(p), Qt::NoButton, held_, m);
            QApplication::sendEvent(main_->DrawArea, &e);
        }
    }
}

void Round::MouseRelease()
{
    moveOrRelease_ = true;
    Qt::MouseButton b = Qt::LeftButton;
    if (Held() && !Chance(0.05)) {
        for (Qt::MouseButton c : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held_ & c) b = c;
    } else {
        // A release without its press (pressed elsewhere, or before a dialog).
        const Qt::MouseButton any[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        b = any[Pick(3)];
        if (held_ & b) return;
    }
    const Qt::KeyboardModifiers m = Modifiers();
    const QPoint p = Position();
    const bool direct = Chance(0.3) || p.isNull();
    Log(std::string("release ") + ButtonName(b) + " " + Describe(m, p) + (direct ? " direct" : ""));
    held_ &= ~Qt::MouseButtons(b);
    if (direct) {
        main_->DrawAreaMouseUp(Ours(b), Shift(m), p.x(), p.y());
        SetQTestButtons();
    } else {
        QTest::mouseRelease(main_->DrawArea, b, m, p);
    }
}

void Round::MouseClick()
{
    if (Held()) return MouseRelease();
    const Qt::MouseButton b = Chance(0.8) ? Qt::LeftButton : Qt::RightButton;
    const Qt::KeyboardModifiers m = Modifiers();
    QPoint p = Position();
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

void Round::SwitchPage(int page) { main_->PageTabs->setCurrentIndex(page); }

void Round::ClickButton(QAbstractButton* b, const std::string& name, int page)
{
    if (page >= 0 && main_->PageStack->currentIndex() != page) {
        Log("tab " + std::to_string(page));
        SwitchPage(page);
    }
    // What cannot be seen cannot be clicked.
    if (!b->isVisible()) return;
    if (b == main_->RemoveEffectButton && b->isEnabled()) removal_ = main_->st.Pic;
    if (b == main_->NewPictureButton) viewsWait_ = true;
    const bool direct = Chance(0.3) || !b->isEnabled();
    Log("click " + name + (b->isEnabled() ? "" : " (disabled)"));
    if (direct)
        b->click();
    else
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void Round::ClickSpeedButton()
{
    MainWindow& m = *main_;
    struct Entry {
        QAbstractButton* b;
        const char* name;
        int page;  // side-panel page, -1 tool bar
        int weight;
    };
    const Entry entries[] = {
        {m.NewPictureButton, "NewPictureButton", -1, 2},
        {m.LineToolButton, "LineToolButton", -1, 8},
        {m.SquareToolButton, "SquareToolButton", -1, 8},
        {m.PolygonToolButton, "PolygonToolButton", -1, 8},
        {m.OpenButton, "OpenButton", -1, 3},
        {m.SaveButton, "SaveButton", -1, 3},
        {m.PrintButton, "PrintButton", -1, 2},
        {m.ExitButton, "ExitButton", -1, 1},
        {m.CenterButton, "CenterButton", -1, 3},
        {m.ZoomInButton, "ZoomInButton", -1, 3},
        {m.ZoomOutButton, "ZoomOutButton", -1, 3},
        {m.ShowPointsButton, "ShowPointsButton", -1, 3},
        {m.BoxSelectButton, "BoxSelectButton", -1, 6},
        {m.NewPointButton, "NewPointButton", -1, 6},
        {m.DeletePointButton, "DeletePointButton", -1, 4},
        {m.NewLineButton, "NewLineButton", -1, 4},
        {m.DeleteLineButton, "DeleteLineButton", -1, 4},
        {m.CrossHairButton, "CrossHairButton", -1, 3},
        {m.ExtrudeButton, "ExtrudeButton", 0, 5},
        {m.RevolveButton, "RevolveButton", 0, 5},
        {m.RemoveEffectButton, "RemoveEffectButton", 0, 4},
        {m.XYDownButton, "XYDownButton", 1, 2},
        {m.XYUpButton, "XYUpButton", 1, 2},
        {m.XZLeftButton, "XZLeftButton", 1, 2},
        {m.XZRightButton, "XZRightButton", 1, 2},
        {m.YZUpButton, "YZUpButton", 1, 2},
        {m.YZDownButton, "YZDownButton", 1, 2},
        {m.XYResetButton, "XYResetButton", 1, 2},
        {m.XZResetButton, "XZResetButton", 1, 2},
        {m.YZResetButton, "YZResetButton", 1, 2},
        {m.SurfaceButton, "SurfaceButton", 2, 1},
        {m.SurfaceUpperButton, "Button1", 2, 1},
        {m.SurfaceLowerButton, "Button2", 2, 1},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    int r = Pick(total);
    for (const Entry& e : entries) {
        if (r < e.weight) return ClickButton(e.b, e.name, e.page);
        r -= e.weight;
    }
}

void Round::TriggerMenu()
{
    MainWindow& m = *main_;
    struct Entry {
        QAction* a;
        const char* name;
        int weight;
    };
    const Entry entries[] = {
        {m.NewPictureAction, "NewPictureAction", 2},
        {m.OpenAction, "OpenAction", 4},
        {m.SaveAction, "SaveAction", 2},
        {m.PrintAction, "PrintAction", 2},
        {m.ExitAction, "ExitAction", 1},
        {m.UndoAction, "UndoAction", 3},
        {m.RedoAction, "RedoAction", 2},
        {m.ZoomInAction, "ZoomInAction", 3},
        {m.ZoomOutAction, "ZoomOutAction", 3},
        {m.ZoomNormalAction, "ZoomNormalAction", 2},
        {m.ProjectionsAction, "ProjectionsAction", 4},
        {m.ScaleHalfAction, "ScaleHalfAction", 2},
        {m.ScaleThirdAction, "ScaleThirdAction", 2},
        {m.ScaleQuarterAction, "ScaleQuarterAction", 2},
        {m.DepthAction, "DepthAction", 4},
        {m.RevolveAction, "RevolveAction", 4},
        {m.RemoveEffectAction, "RemoveEffectAction", 3},
        {m.OrientCentredAction, "OrientCentredAction", 3},
        {m.SettingsAction, "SettingsAction", 3},
        {m.HelpContentsAction, "HelpContentsAction", 1},
        {m.AboutAction, "AboutAction", 1},
        {m.ImportAction, "ImportAction", 4},
        {m.ExportAction, "ExportAction", 3},
        {m.PrintPreviewAction, "PrintPreviewAction", 2},
        {m.SaveAsAction, "SaveAsAction", 1},
        {m.CutAction, "CutAction", 2},
        {m.CopyAction, "CopyAction", 2},
        {m.PasteAction, "PasteAction", 3},
        {m.SelectAllAction, "SelectAllAction", 2},
        {m.MoveAction, "MoveAction", 2},
        {m.MirrorXAction, "MirrorXAction", 1},
        {m.MirrorYAction, "MirrorYAction", 1},
        {m.MirrorZAction, "MirrorZAction", 1},
        {m.ScaleAction, "ScaleAction", 2},
        {m.FitAllAction, "FitAllAction", 2},
        {nullptr, "RecentMenu", 3},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    int r = Pick(total);
    for (const Entry& e : entries) {
        if (r < e.weight) {
            if (!e.a) return OpenRecent();
            Log(std::string("menu ") + e.name);
            if (e.a == m.RemoveEffectAction && e.a->isEnabled()) removal_ = m.st.Pic;
            if (e.a == m.NewPictureAction) viewsWait_ = true;
            if (e.a == m.ImportAction) import_ = PendingImport{m.st.Pic, std::nullopt, false};
            e.a->trigger();
            return;
        }
        r -= e.weight;
    }
}

void Round::ClickCheckBox()
{
    MainWindow& m = *main_;
    const std::pair<QCheckBox*, const char*> boxes[] = {{m.ParallelsCheck, "CheckBox1"},
                                                        {m.MeridiansCheck, "MeridiansCheck"},
                                                        {m.XYKeepCheck, "XYKeepCheck"},
                                                        {m.XZKeepCheck, "XZKeepCheck"},
                                                        {m.YZKeepCheck, "YZKeepCheck"}};
    const int i = Pick(5);
    if (Held()) {
        // From the keyboard: the box has the focus and Space toggles it.
        Log(std::string("toggle ") + boxes[i].second);
        boxes[i].first->click();
        return;
    }
    ClickButton(boxes[i].first, boxes[i].second, i < 2 ? 0 : 1);
}

void Round::MoveScrollBar()
{
    MainWindow& m = *main_;
    const std::pair<QScrollBar*, const char*> bars[] = {
        {m.XYAngleBar, "XYAngleBar"}, {m.XZAngleBar, "XZAngleBar"}, {m.YZAngleBar, "YZAngleBar"}};
    const auto [bar, name] = bars[Pick(3)];
    if (!Held() && m.PageStack->currentIndex() != 1) {
        Log("tab 1");
        SwitchPage(1);
    }
    if (Chance(0.5)) {
        const int v = Chance(0.2) ? (Chance(0.5) ? -180 : 180) : Between(-180, 180);
        Log(std::string(name) + " value " + std::to_string(v));
        bar->setValue(v);
    } else {
        const QAbstractSlider::SliderAction actions[] = {
            QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
            QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderPageStepSub,
            QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
        const int a = Pick(6);
        Log(std::string(name) + " action " + std::to_string(static_cast<int>(actions[a])));
        bar->triggerAction(actions[a]);
    }
}

void Round::UseComboBox()
{
    MainWindow& m = *main_;
    struct Entry {
        ComboBox* c;
        const char* name;
        int page;
        int weight;
    };
    const Entry entries[] = {
        {m.ZoomList, "ZoomList", -1, 2},        {m.DepthBox, "DepthBox", 0, 6},
        {m.StepsBox, "StepsBox", 0, 6},         {m.RateBox, "RateBox", 1, 2},
        {m.AngleStepBox, "AngleStepBox", 1, 2}, {m.SurfaceColourBox, "SurfaceColourBox", 2, 1},
    };
    int total = 0;
    for (const Entry& e : entries) total += e.weight;
    int r = Pick(total);
    const Entry* e = entries;
    for (; r >= e->weight; ++e) r -= e->weight;
    ComboBox* c = e->c;
    const std::string name = e->name;
    if (!Held() && e->page >= 0 && m.PageStack->currentIndex() != e->page) {
        Log("tab " + std::to_string(e->page));
        SwitchPage(e->page);
    }
    if (!c->isVisible()) return;

    switch (Pick(4)) {
        case 0: {  // the list: open it, move in it, choose or close
            const int downs = Between(0, c->count());
            const bool choose = Chance(0.8);
            Log(name + " drop-down, down " + std::to_string(downs) + (choose ? ", enter" : ", escape"));
            c->showPopup();
            QAbstractItemView* view = c->view();
            for (int i = 0; i < downs; ++i) QTest::keyClick(view, Qt::Key_Down);
            if (choose)
                QTest::keyClick(view, Qt::Key_Return);
            else
                c->hidePopup();
            break;
        }
        case 1: {  // typed text, replacing what is there
            static const char* const texts[] = {
                "",   "0",  "1",  "3",     "7",     "12",    "25",     "50",  "100",   "-40",        "-1", "abc",
                "1x", " 9", "4 ", "32767", "40000", "99999", "-32768", "1:2", "25 Hz", "2147483648", "+8", "00012"};
            std::string text = texts[Pick(static_cast<int>(std::size(texts)))];
            if (Chance(0.3)) text = std::to_string(Between(-300, 300));
            const bool enter = Chance(0.4);
            Log(name + " type '" + text + "'" + (enter ? " enter" : ""));
            QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(c, Qt::Key_Backspace);
            QTest::keyClicks(c, QString::fromStdString(text));
            if (enter) QTest::keyClick(c, Qt::Key_Return);
            break;
        }
        case 2:
            Log(name + " enter");
            QTest::keyClick(c, Chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
            break;
        default: {  // a key that edits: the list reacts on its key event first
            const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Backspace,
                                    Qt::Key_Delete, Qt::Key_Escape, Qt::Key_5};
            const int k = Pick(6);
            Log(name + " key " + std::to_string(static_cast<int>(keys[k])));
            QTest::keyClick(c, keys[k]);
            break;
        }
    }
}

void Round::TimerEvent()
{
    QTimer* t = main_->RotationTimer;
    if (!t->isActive() || Chance(0.3)) {
        // Idle time: posted events and repaints, never a tick by the clock.
        Log("idle");
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    Log("tick");
    // A tick draws the turned frame over the windows' last drawing without
    // clearing them, whether or not the angles moved.
    projectionsWait_ = true;
    ticking_ = true;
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
    const Key keys[] = {{"ctrl+z", Qt::Key_Z, Qt::ControlModifier},
                        {"ctrl+shift+z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                        {"ctrl+y", Qt::Key_Y, Qt::ControlModifier}};
    const Key& k = keys[Pick(Chance(0.6) ? 1 : 3)];
    Log(std::string("key ") + k.name);
    SendKey(k.key, k.mods);
}

// A real key press to the focused widget of the active window.
void Round::SendKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    // Shortcuts go to the active window only.
    if (!main_->isActiveWindow()) {
        main_->activateWindow();
        QCoreApplication::processEvents();
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == main_.get() ? focus : main_.get(), key, mods);
}

// The window's own keys, also with a button held.
void Round::WindowKey()
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int weight;
    };
    // Saves cost a disk flush each: these come no more often than the menu's.
    const Key keys[] = {{"ctrl+s", Qt::Key_S, Qt::ControlModifier, 2},
                        {"ctrl+shift+s", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 1},
                        {"delete", Qt::Key_Delete, Qt::NoModifier, 4},
                        {"plus", Qt::Key_Plus, Qt::NoModifier, 3},
                        {"minus", Qt::Key_Minus, Qt::NoModifier, 3},
                        {"ctrl+0", Qt::Key_0, Qt::ControlModifier, 2},
                        {"escape", Qt::Key_Escape, Qt::NoModifier, 4},
                        {"ctrl+a", Qt::Key_A, Qt::ControlModifier, 2},
                        {"ctrl+c", Qt::Key_C, Qt::ControlModifier, 2},
                        {"ctrl+v", Qt::Key_V, Qt::ControlModifier, 2},
                        {"ctrl+x", Qt::Key_X, Qt::ControlModifier, 1},
                        {"ctrl+alt+y", Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier, 1},
                        {"home", Qt::Key_Home, Qt::NoModifier, 2}};
    int total = 0;
    for (const Key& k : keys) total += k.weight;
    int r = Pick(total);
    const Key* k = keys;
    for (; r >= k->weight; ++k) r -= k->weight;
    Log(std::string("key ") + k->name);
    // Ctrl+S writes the picture's own file without a dialog: it must then
    // open as the picture. Without a file the dialog's save is checked.
    const EditorState& st = main_->st;
    if (k->key == Qt::Key_S && k->mods == Qt::ControlModifier && !st.PictureFileName.empty())
        save_ = PendingSave{st.PictureFileName, st.Pic};
    SendKey(k->key, k->mods);
}

// One of "&Zadnje slike", as the menu lists them now (a disabled menu
// offers nothing).
void Round::OpenRecent()
{
    const QList<QAction*> entries = main_->RecentMenu->actions();
    if (entries.isEmpty() || !main_->RecentMenu->isEnabled()) {
        Log("recent: none");
        return;
    }
    const int i = Pick(static_cast<int>(entries.size()));
    Log("recent " + std::to_string(i + 1) + " of " + std::to_string(entries.size()));
    entries[i]->trigger();
}

void Round::Resize()
{
    const int w = Chance(0.1) ? Between(60, 300) : Between(300, 1400);
    const int h = Chance(0.1) ? Between(60, 200) : Between(200, 1000);
    Log("resize " + std::to_string(w) + "x" + std::to_string(h));
    main_->resize(w, h);
    QCoreApplication::processEvents();
}

}  // namespace

uint64_t SoakRoundSeed(uint64_t seed, long round)
{
    // splitmix64: neighbouring runs and rounds get unrelated seeds.
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(round + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

SoakResult RunSoakRound(uint64_t roundSeed, long events) { return Round(roundSeed, events).Run(); }

SoakResult RunSoak(const SoakOptions& options)
{
    SoakResult total;
    const auto start = Clock::now();
    const long length = std::max(1L, options.roundLength);
    for (long round = 0; total.events < options.events; ++round) {
        const long n = std::min(length, options.events - total.events);
        const uint64_t seed = SoakRoundSeed(options.seed, round);
        SoakResult r = RunSoakRound(seed, n);
        total.events += r.events;
        total.maxPoints = std::max(total.maxPoints, r.maxPoints);
        total.maxLines = std::max(total.maxLines, r.maxLines);
        total.informations += r.informations;
        total.errors += r.errors;
        total.savesChecked += r.savesChecked;
        total.importsChecked += r.importsChecked;
        total.exportsChecked += r.exportsChecked;
        total.roundDigests.push_back(r.digest);
        if (options.progress) {
            std::ostringstream line;
            line << "round " << round << " (seed " << seed << "): " << r.events << " events, " << r.seconds
                 << " s, up to " << r.maxPoints << " points and " << r.maxLines << " lines, " << r.informations
                 << " messages, " << r.errors << " errors, " << r.savesChecked << " saves reopened, "
                 << r.importsChecked << " imports and " << r.exportsChecked << " exports checked"
                 << (r.ok ? "" : ", FAILED");
            options.progress(line.str());
        }
        if (!r.ok) {
            total.ok = false;
            total.report =
                "run seed " + std::to_string(options.seed) + ", round " + std::to_string(round) + "\n" + r.report;
            break;
        }
    }
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}
