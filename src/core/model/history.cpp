// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/history.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runs closer than this are stored as one: a run header costs 4 bytes.
constexpr int JoinGap = 4;
// About what a log spends on an entry besides its runs, and the least it
// grows by before it is written down anew.
constexpr std::size_t LogEntryCost = 20;
constexpr std::size_t MinRewrite = std::size_t{64} << 10;

RecordBytes Xor(const RecordBytes& a, const RecordBytes& b)
{
    RecordBytes out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(a[i] ^ b[i]);
    return out;
}

bool IsZero(const RecordBytes& delta)
{
    return std::all_of(delta.begin(), delta.end(), [](uint8_t b) { return b == 0; });
}

// Something else than where the last drawing put the points has changed.
bool ChangesFigure(const RecordBytes& delta)
{
    for (int i = 0; i < RecordSize; ++i) {
        if (i == RecordOffset::ScreenX) i = RecordOffset::PointCount;
        if (delta[static_cast<std::size_t>(i)] != 0) return true;
    }
    return false;
}

}  // namespace

const char* StepName(StepKind kind)
{
    switch (kind) {
        case StepKind::Line: return QT_TRANSLATE_NOOP("History", "crta");
        case StepKind::Square: return QT_TRANSLATE_NOOP("History", "kvadrat");
        case StepKind::Polygon: return QT_TRANSLATE_NOOP("History", "mnogokotnik");
        case StepKind::NewPoint: return QT_TRANSLATE_NOOP("History", "nova tocka");
        case StepKind::Drag: return QT_TRANSLATE_NOOP("History", "premik tock");
        case StepKind::Join: return QT_TRANSLATE_NOOP("History", "nova crta");
        case StepKind::DeleteLines: return QT_TRANSLATE_NOOP("History", "brisanje crt");
        case StepKind::DeletePoints: return QT_TRANSLATE_NOOP("History", "brisanje tock");
        case StepKind::Extrude: return QT_TRANSLATE_NOOP("History", "globina");
        case StepKind::Revolve: return QT_TRANSLATE_NOOP("History", "vrtenina");
        case StepKind::RemoveEffect: return QT_TRANSLATE_NOOP("History", "brisanje efekta");
        case StepKind::NewPicture: return QT_TRANSLATE_NOOP("History", "nova slika");
        case StepKind::Import: return QT_TRANSLATE_NOOP("History", "uvoz");
        case StepKind::Cut: return QT_TRANSLATE_NOOP("History", "izrez");
        case StepKind::Paste: return QT_TRANSLATE_NOOP("History", "lepljenje");
        case StepKind::Move: return QT_TRANSLATE_NOOP("History", "premik izbranih tock");
        case StepKind::Mirror: return QT_TRANSLATE_NOOP("History", "zrcaljenje");
        case StepKind::Scale: return QT_TRANSLATE_NOOP("History", "sprememba velikosti");
    }
    return "";
}

History::Step::Step(const Step& other) : size(other.size), kind(other.kind), id(other.id)
{
    if (size == 0) return;
    runs = std::make_unique<uint8_t[]>(size);
    std::memcpy(runs.get(), other.runs.get(), size);
}

History::Step& History::Step::operator=(const Step& other)
{
    if (this != &other) *this = Step(other);
    return *this;
}

History::History(const TSlika& committed) : base_(EncodeRecord(committed)) {}

void History::Reset(const TSlika& committed)
{
    base_ = EncodeRecord(committed);
    steps_.clear();
    cursor_ = 0;
    open_.reset();
    bytes_ = 0;
    frontId_ = savedId_ = nextId_++;
    Notify();
}

void History::MarkSaved(const std::string& name)
{
    savedId_ = CurrentId();
    name_ = name;
    logged_ = RecordSize + name.size() + LogEntryCost;
    if (log_.to) log_.to->Started(base_, name, true);
    Notify();
}

void History::ResetUnsaved(const TSlika& committed, const std::string& name)
{
    Reset(committed);
    savedId_ = 0;
    name_ = name;
    logged_ = RecordSize + name.size() + LogEntryCost;
    if (log_.to) log_.to->Started(base_, name, false);
    Notify();
}

// The log would grow without end while the history keeps only up to its
// ceiling: past twice what the history holds, it is written down anew.
void History::Logged(std::size_t bytes)
{
    logged_ += bytes + LogEntryCost;
    if (log_.to && logged_ > 2 * (bytes_ + RecordSize) + MinRewrite) Rewrite();
}

// The oldest record the history can go back to, every step from it, then
// the undos that bring it back to where it stands. Only the oldest record
// can be marked saved: a saved record among the steps counts as unsaved,
// which errs on the side of keeping the work.
void History::Rewrite()
{
    RecordBytes front = base_;
    for (std::size_t i = cursor_; i > 0; --i) Apply(steps_[i - 1], front);
    HistoryLog& log = *log_.to;
    log.BeginBatch();
    logged_ = RecordSize + name_.size() + LogEntryCost;
    log.Started(front, name_, savedId_ == frontId_);
    for (const Step& step : steps_) {
        log.Stepped(step.kind, {step.runs.get(), step.size});
        logged_ += step.size + LogEntryCost;
    }
    for (std::size_t i = cursor_; i < steps_.size(); ++i) {
        log.Undone();
        logged_ += LogEntryCost;
    }
    log.EndBatch();
}

void History::Open(StepKind kind)
{
    open_ = kind;
    Notify();
}

bool History::EndStep(const TSlika& committed, StepKind kind)
{
    const bool wasOpen = open_.has_value();
    open_.reset();
    const bool added = Take(committed, kind);
    if (wasOpen && !added) Notify();
    return added;
}

void History::CatchUp(const TSlika& committed)
{
    const std::optional<StepKind> kind = open_;
    open_.reset();
    if (!Take(committed, kind) && kind) Notify();
}

bool History::Take(const TSlika& committed, std::optional<StepKind> kind)
{
    const RecordBytes now = EncodeRecord(committed);
    const RecordBytes delta = Xor(now, base_);
    if (IsZero(delta)) return false;
    if (!kind || !ChangesFigure(delta)) {
        Fold(delta);
        base_ = now;
        if (log_.to) {
            const Step folded = Encode(delta, StepKind{});
            log_.to->Folded({folded.runs.get(), folded.size});
            Logged(folded.size);
        }
        Notify();
        return false;
    }
    // A new step after an undo: the steps that could be redone go.
    while (steps_.size() > cursor_) {
        bytes_ -= Cost(steps_.back());
        steps_.pop_back();
    }
    steps_.push_back(Encode(delta, *kind));
    steps_.back().id = nextId_++;
    bytes_ += Cost(steps_.back());
    if (log_.to) log_.to->Stepped(*kind, {steps_.back().runs.get(), steps_.back().size});
    ++cursor_;
    base_ = now;
    Trim();
    if (log_.to) Logged(cursor_ > 0 ? steps_[cursor_ - 1].size : 0);
    Notify();
    return true;
}

// The change joins the step that led to the current record, and the step
// that would be redone next starts from the changed record, so redo still
// gives exactly the record after that step.
void History::Fold(const RecordBytes& delta)
{
    if (cursor_ < steps_.size()) Replace(cursor_, delta);
    if (cursor_ > 0) Replace(cursor_ - 1, delta);
}

void History::Replace(std::size_t index, const RecordBytes& delta)
{
    RecordBytes merged = delta;
    Apply(steps_[index], merged);
    bytes_ -= Cost(steps_[index]);
    if (IsZero(merged)) {
        // The step has been taken back by hand: nothing is left to undo.
        // Its record is now the one before it, also when that was saved.
        if (savedId_ == steps_[index].id) savedId_ = index > 0 ? steps_[index - 1].id : frontId_;
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(index));
        if (index < cursor_) --cursor_;
        return;
    }
    const uint64_t id = steps_[index].id;
    steps_[index] = Encode(merged, steps_[index].kind);
    steps_[index].id = id;
    bytes_ += Cost(steps_[index]);
}

std::optional<StepKind> History::UndoKind() const
{
    if (open_) return open_;
    if (cursor_ == 0) return std::nullopt;
    return steps_[cursor_ - 1].kind;
}

std::optional<StepKind> History::RedoKind() const
{
    if (!CanRedo()) return std::nullopt;
    return steps_[cursor_].kind;
}

TSlika History::Undo()
{
    --cursor_;
    Apply(steps_[cursor_], base_);
    if (log_.to) {
        log_.to->Undone();
        Logged(0);
    }
    Notify();
    return DecodeRecord(base_);
}

TSlika History::Redo()
{
    Apply(steps_[cursor_], base_);
    ++cursor_;
    if (log_.to) {
        log_.to->Redone();
        Logged(0);
    }
    Notify();
    return DecodeRecord(base_);
}

void History::SetCeiling(std::size_t bytes)
{
    ceiling_ = bytes;
    Trim();
    Notify();
}

// The oldest steps go first; the newest always stays. Without steps to undo
// only the far end of the redo branch can go, or the chain would break.
void History::Trim()
{
    while (bytes_ > ceiling_ && steps_.size() > 1 && cursor_ > 0) {
        bytes_ -= Cost(steps_.front());
        frontId_ = steps_.front().id;
        steps_.pop_front();
        --cursor_;
    }
    while (bytes_ > ceiling_ && steps_.size() > 1 && steps_.size() > cursor_) {
        bytes_ -= Cost(steps_.back());
        steps_.pop_back();
    }
}

History::Step History::Encode(const RecordBytes& delta, StepKind kind)
{
    std::vector<uint8_t> out;
    int i = 0;
    while (i < RecordSize) {
        if (delta[static_cast<std::size_t>(i)] == 0) {
            ++i;
            continue;
        }
        // The run ends where JoinGap zero bytes in a row (or the record) end it.
        int end = i + 1, zeros = 0;
        for (int j = i + 1; j < RecordSize && zeros <= JoinGap; ++j) {
            if (delta[static_cast<std::size_t>(j)] == 0) {
                ++zeros;
            } else {
                zeros = 0;
                end = j + 1;
            }
        }
        const int length = end - i;
        out.push_back(static_cast<uint8_t>(i & 0xFF));
        out.push_back(static_cast<uint8_t>(i >> 8));
        out.push_back(static_cast<uint8_t>(length & 0xFF));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.insert(out.end(), delta.begin() + i, delta.begin() + end);
        i = end;
    }
    Step step;
    step.kind = kind;
    step.size = static_cast<uint32_t>(out.size());
    if (step.size > 0) {
        step.runs = std::make_unique<uint8_t[]>(step.size);
        std::memcpy(step.runs.get(), out.data(), out.size());
    }
    return step;
}

void History::Apply(const uint8_t* p, std::size_t size, RecordBytes& bytes)
{
    const uint8_t* end = p + size;
    while (p < end) {
        const int at = p[0] | (p[1] << 8);
        const int length = p[2] | (p[3] << 8);
        p += 4;
        for (int k = 0; k < length; ++k) bytes[static_cast<std::size_t>(at) + static_cast<std::size_t>(k)] ^= p[k];
        p += length;
    }
}

bool History::ApplyRuns(std::span<const uint8_t> runs, RecordBytes& bytes)
{
    // Checked whole first, so a run that does not fit changes nothing.
    std::size_t p = 0;
    while (p < runs.size()) {
        if (runs.size() - p < 4) return false;
        const std::size_t at = runs[p] | (runs[p + 1] << 8);
        const std::size_t length = runs[p + 2] | (runs[p + 3] << 8);
        p += 4;
        if (length == 0 || at + length > bytes.size() || runs.size() - p < length) return false;
        p += length;
    }
    Apply(runs.data(), runs.size(), bytes);
    return true;
}
