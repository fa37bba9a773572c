// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the committed picture. Each step keeps only the byte
// runs of the 14448-byte record that it changed (as old XOR new), so a step
// costs what it changed, not a whole record. The oldest steps go when the
// memory ceiling is passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/model/record.h"
#include "core/model/slika.h"

enum class StepKind : uint8_t {
    Line,
    Square,
    Polygon,
    NewPoint,
    Drag,
    Join,
    DeleteLines,
    DeletePoints,
    Extrude,
    Revolve,
    RemoveEffect,
    NewPicture,
    Import,
    Cut,
    Paste,
    Move,
    Mirror,
    Scale,
};
// The last kind: a journal's entry naming a later one is not ours.
constexpr StepKind LastStepKind = StepKind::Scale;

// The step as the menu names it ("globina" in "Razveljavi: globina").
// Marked for translation; the caller looks the name up.
const char* StepName(StepKind kind);

// Told of every change of the history as it happens, in an order that
// replays it: a journal that survives a crash writes these down.
class HistoryLog {
public:
    virtual ~HistoryLog() = default;
    // The history now starts from `committed`, the record of file `name`
    // ("" for none) as opened or saved; what came before is of no use.
    // Not `saved`: the same history written down anew from its oldest
    // record, which is not the file's.
    virtual void Started(const RecordBytes& committed, const std::string& name, bool saved) = 0;
    // A new step; `runs` as History keeps them (old XOR new).
    virtual void Stepped(StepKind kind, std::span<const uint8_t> runs) = 0;
    // Commits that were no step, taken in by CatchUp or EndStep.
    virtual void Folded(std::span<const uint8_t> runs) = 0;
    virtual void Undone() = 0;
    virtual void Redone() = 0;
    // Returns once everything told so far is kept (a journal: synced).
    virtual void Flush() {}
    // Between these, each call need not wait to be kept: a history written
    // down anew waits only once, at the end.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

class History {
public:
    static constexpr std::size_t DefaultCeiling = std::size_t{256} << 20;

    History() : History(TSlika{}) {}
    explicit History(const TSlika& committed);

    // A fresh history starting from `committed` (an opened file), which
    // counts as saved; MarkSaved tells the log its name.
    void Reset(const TSlika& committed);

    // A gesture that commits at its press: the changes up to the matching
    // EndStep are one step, also if the gesture ends some other way.
    void Open(StepKind kind);

    // Ends a step at `committed`. A change of the screen positions alone is
    // no step: it joins the neighbouring steps. True when a step was added.
    bool EndStep(const TSlika& committed, StepKind kind);

    // Takes in commits made since the last step that were not steps
    // themselves (a tool button raised, the orientation option): they join
    // the last step. A step left open is closed.
    void CatchUp(const TSlika& committed);

    bool CanUndo() const { return cursor_ > 0 || open_.has_value(); }
    bool CanRedo() const { return cursor_ < steps_.size() && !open_; }
    std::optional<StepKind> UndoKind() const;
    std::optional<StepKind> RedoKind() const;

    // The committed record before (Undo) or after (Redo) the step. Call
    // CatchUp first; the step must exist.
    TSlika Undo();
    TSlika Redo();

    std::size_t UndoCount() const { return cursor_; }
    std::size_t RedoCount() const { return steps_.size() - cursor_; }

    // The committed record after the applied steps.
    const RecordBytes& Committed() const { return base_; }

    // The current record is the one in the file `name` ("" for none): the
    // log starts anew from it. AtSaved is true while the history stands at
    // that record, also after undoing or redoing back to it.
    void MarkSaved(const std::string& name);
    bool AtSaved() const { return !open_ && savedId_ == CurrentId(); }
    // A fresh history from `committed` for the file `name`, which is not
    // that file's record: nothing counts as saved.
    void ResetUnsaved(const TSlika& committed, const std::string& name);

    // Bytes held by the steps: their runs plus their bookkeeping.
    std::size_t MemoryUsed() const { return bytes_; }
    std::size_t Ceiling() const { return ceiling_; }
    void SetCeiling(std::size_t bytes);

    // `f` is called after every change of what can be undone or redone.
    // A copy of the history does not call it.
    void OnChange(std::function<void()> f) { changed_.call = std::move(f); }
    // The log is told of every change from now on (null: none). A copy of
    // the history has none, and an assigned history keeps its own.
    void SetLog(HistoryLog* log) { log_.to = log; }
    HistoryLog* Log() const { return log_.to; }

    // Applies runs as Stepped and Folded give them to `bytes`. False, with
    // `bytes` unchanged, when the runs do not fit the record.
    static bool ApplyRuns(std::span<const uint8_t> runs, RecordBytes& bytes);

private:
    struct Listener {
        std::function<void()> call;
        Listener() = default;
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
    };

    struct LogLink {
        HistoryLog* to = nullptr;
        LogLink() = default;
        LogLink(const LogLink&) {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): copies nothing, so self-assignment is harmless
        LogLink& operator=(const LogLink&) { return *this; }
    };

    // Runs: offset (2 bytes), length (2 bytes), then that many XOR bytes.
    // Each step has an id of its own, for telling the saved record apart.
    struct Step {
        std::unique_ptr<uint8_t[]> runs;
        uint32_t size = 0;
        StepKind kind{};
        uint64_t id = 0;

        Step() = default;
        Step(Step&&) noexcept = default;
        Step& operator=(Step&&) noexcept = default;
        Step(const Step& other);
        Step& operator=(const Step& other);
    };

    static Step Encode(const RecordBytes& delta, StepKind kind);
    static void Apply(const uint8_t* runs, std::size_t size, RecordBytes& bytes);
    static void Apply(const Step& step, RecordBytes& bytes) { Apply(step.runs.get(), step.size, bytes); }
    static std::size_t Cost(const Step& step) { return sizeof(Step) + step.size; }

    bool Take(const TSlika& committed, std::optional<StepKind> kind);
    void Fold(const RecordBytes& delta);
    void Replace(std::size_t index, const RecordBytes& delta);
    void Trim();
    void Logged(std::size_t bytes);
    void Rewrite();
    uint64_t CurrentId() const { return cursor_ > 0 ? steps_[cursor_ - 1].id : frontId_; }
    void Notify()
    {
        if (changed_.call) changed_.call();
    }

    RecordBytes base_{};  // the committed record after the applied steps
    std::deque<Step> steps_;
    std::size_t cursor_ = 0;  // steps_[0, cursor_) are applied
    std::optional<StepKind> open_;
    std::size_t bytes_ = 0;
    std::size_t ceiling_ = DefaultCeiling;
    // The record before steps_[0] has frontId_; 0 is no record at all.
    uint64_t nextId_ = 2;
    uint64_t frontId_ = 1;
    uint64_t savedId_ = 1;
    std::string name_;        // the file the log names
    std::size_t logged_ = 0;  // bytes told to the log since it started anew
    Listener changed_;
    LogLink log_;
};
