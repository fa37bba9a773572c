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
#include <utility>

#include "model/record.h"
#include "model/slika.h"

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
};

// The step as the menu names it ("globina" in "Razveljavi: globina").
// Marked for translation; the caller looks the name up.
const char* StepName(StepKind kind);

class History {
public:
    static constexpr std::size_t DefaultCeiling = std::size_t{256} << 20;

    History() : History(TSlika{}) {}
    explicit History(const TSlika& committed);

    // A fresh history starting from `committed` (an opened file).
    void Reset(const TSlika& committed);

    // A gesture that commits at its press: the changes up to the matching
    // Record are one step, also if the gesture ends some other way.
    void Open(StepKind kind);

    // Ends a step at `committed`. A change of the screen positions alone is
    // no step: it joins the neighbouring steps. True when a step was added.
    bool Record(const TSlika& committed, StepKind kind);

    // Takes in commits made since the last step that were not steps
    // themselves (a tool button raised, the orientation option): they join
    // the last step. A step left open is closed.
    void Sync(const TSlika& committed);

    bool CanUndo() const { return cursor_ > 0 || open_.has_value(); }
    bool CanRedo() const { return cursor_ < steps_.size() && !open_; }
    std::optional<StepKind> UndoKind() const;
    std::optional<StepKind> RedoKind() const;

    // The committed record before (Undo) or after (Redo) the step. Call
    // Sync first; the step must exist.
    TSlika Undo();
    TSlika Redo();

    std::size_t UndoCount() const { return cursor_; }
    std::size_t RedoCount() const { return steps_.size() - cursor_; }

    // Bytes held by the steps: their runs plus their bookkeeping.
    std::size_t MemoryUsed() const { return bytes_; }
    std::size_t Ceiling() const { return ceiling_; }
    void SetCeiling(std::size_t bytes);

    // `f` is called after every change of what can be undone or redone.
    // A copy of the history does not call it.
    void OnChange(std::function<void()> f) { changed_.call = std::move(f); }

private:
    struct Listener {
        std::function<void()> call;
        Listener() = default;
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
    };

    // Runs: offset (2 bytes), length (2 bytes), then that many XOR bytes.
    struct Step {
        std::unique_ptr<uint8_t[]> runs;
        uint32_t size = 0;
        StepKind kind{};

        Step() = default;
        Step(Step&&) noexcept = default;
        Step& operator=(Step&&) noexcept = default;
        Step(const Step& other);
        Step& operator=(const Step& other);
    };

    static Step Encode(const RecordBytes& delta, StepKind kind);
    static void Apply(const Step& step, RecordBytes& bytes);
    static std::size_t Cost(const Step& step) { return sizeof(Step) + step.size; }

    bool Take(const TSlika& committed, std::optional<StepKind> kind);
    void Fold(const RecordBytes& delta);
    void Replace(std::size_t index, const RecordBytes& delta);
    void Trim();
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
    Listener changed_;
};
