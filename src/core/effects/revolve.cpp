// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/revolve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/effects/finish.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/view/mainview.h"

namespace {

// Most steps that fit: the figure's copies fill the point table; a
// selection gets one copy fewer than would fit, as the step list has
// always allowed. 0 for an empty or impossible figure.
int StepLimit(const EditorState& st, RevolveProfile profile)
{
    const int n = PointCountOf(st.Pic);
    if (profile == RevolveProfile::Selection && SelCountOf(st) > 0) return (MaxPoints - n) / SelCountOf(st);
    if (st.Pic.PointCount <= 0 || st.Pic.PointCount > MaxPoints) return 0;
    return MaxPoints / st.Pic.PointCount;
}

// A step count the effect can build: one copy has no ring to build and no
// angle to divide into.
bool UsableSteps(const EditorState& st, Prompter& prompter, RevolveProfile profile, int steps)
{
    if (steps >= 2 && steps <= StepLimit(st, profile)) return true;
    prompter.Dlg().Information(Tr("Effects", StepsInvalidText));
    return false;
}

// Appends the turned copies j = 1..s-1 of the profile `profile(i)`,
// i = 1..k, read from PicRef, after point n.
template <class Profile>
void AddCopies(EditorState& st, int n, int k, int s, Profile profile)
{
    const TSlika& ref = st.PicRef;
    TSlika& pic = st.Pic;
    const double delta = 2 * std::numbers::pi / s;
    int q = n;
    for (int j = 1; j <= s - 1; ++j) {
        const double theta = j * delta;
        const double sj = std::sin(theta), cj = std::cos(theta);
        for (int i = 1; i <= k; ++i) {
            const int p = profile(i);
            const int dy = To16(ref.Y[p] - st.AxisY);
            ++q;
            pic.X[q] = ref.X[p];
            pic.Z[q] = Round16(cj * ref.Z[p] - sj * dy);
            pic.Y[q] = Round16(sj * ref.Z[p] + st.AxisY + cj * dy);
        }
    }
    pic.PointCount = static_cast<int16_t>(q);
}

struct LineList {
    TSlika& pic;
    int count;
    void Add(int a, int b) { pic.Lines[++count] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)}; }
    ~LineList() { pic.LineCount = static_cast<int16_t>(count); }
};

void SaveCounts(EditorState& st)
{
    st.Pic.SavedPointCount = st.Pic.PointCount;
    st.Pic.SavedLineCount = st.Pic.LineCount;
    CommitReference(st);
}

}  // namespace

void StartAxisPicking(EditorState& st, DrawingSurface& surface)
{
    st.Tool = Tool::Axis;
    st.Dragging = true;
    st.AnchorY = -1;  // no guide line drawn yet
    RedrawAll(st, surface);
}

void StopAxisPicking(EditorState& st, DrawingSurface& surface)
{
    st.Dragging = false;
    st.Tool = Tool::Select;
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, surface);
}

RevolveProfile ProfileOf(const EditorState& st)
{
    return SelCountOf(st) == 0 ? RevolveProfile::Figure : RevolveProfile::Selection;
}

std::optional<int> StepsFromText(const EditorState& st, Prompter& prompter, RevolveProfile profile,
                                 std::string& stepsText)
{
    // An empty figure is refused before its text is looked at.
    if (profile == RevolveProfile::Figure || SelCountOf(st) == 0) {
        if (st.Pic.PointCount <= 0 || st.Pic.PointCount > MaxPoints) {
            prompter.Dlg().Information(Tr("Effects", StepsInvalidText));
            return std::nullopt;
        }
    }
    const auto parsed = ParseInt32(stepsText);
    if (!parsed) {
        prompter.Dlg().Information(Tr("Effects", StepsInvalidText));
        return std::nullopt;
    }
    // The count is taken as an unsigned 16-bit number.
    int s = static_cast<uint16_t>(To16(*parsed));
    const int limit = StepLimit(st, profile);
    if (s > limit) {
        s = limit;
        stepsText = std::to_string(limit);
    }
    if (s < 2) {
        prompter.Dlg().Information(Tr("Effects", StepsInvalidText));
        return std::nullopt;
    }
    return s;
}

void RevolveFigure(EditorState& st, DrawingSurface& surface, Prompter& prompter, int s, bool parallels)
{
    BeginStep(st);
    if (!UsableSteps(st, prompter, RevolveProfile::Figure, s)) return;
    const int n = st.Pic.PointCount;
    // The clamp keeps (2n - 1) * s below the line capacity; kept as a guard.
    const int lines = (n - 1) * s + (parallels ? n * s : 0);
    if (lines > MaxLines) {
        prompter.Dlg().Information(Tr("Picture", PictureFullText));
        return;
    }

    SaveCounts(st);
    AddCopies(st, n, n, s, [](int i) { return i; });
    {
        LineList out{st.Pic, 0};
        for (int q = 1; q < n * s; ++q)
            if (q % n != 0) out.Add(q, q + 1);
        if (parallels) {
            for (int c = 0; c <= s - 2; ++c)
                for (int i = 1; i <= n; ++i) out.Add(c * n + i, (c + 1) * n + i);
            for (int i = 1; i <= n; ++i) out.Add(i, (s - 1) * n + i);
        }
    }
    FinishEffect(st, surface, StepKind::Revolve);
}

void RevolveSelection(EditorState& st, DrawingSurface& surface, Prompter& prompter, int s, bool parallels)
{
    BeginStep(st);
    const int n = PointCountOf(st.Pic);
    const int k = SelCountOf(st);
    if (k == 0) {
        // Nothing selected: the whole figure is the profile.
        RevolveFigure(st, surface, prompter, s, parallels);
        return;
    }
    if (!UsableSteps(st, prompter, RevolveProfile::Selection, s)) return;
    const int added = (k - 1) * (s - 1) + (parallels ? k * s : 0);
    if (!HasRoom(st.Pic, 0, added)) {
        prompter.Dlg().Information(Tr("Picture", PictureFullText));
        return;
    }

    SaveCounts(st);
    const auto& sel = st.Sel;
    AddCopies(st, n, k, s, [&sel](int i) { return sel[i]; });
    {
        LineList out{st.Pic, LineCountOf(st.Pic)};
        auto copy = [&](int j, int i) { return n + (j - 1) * k + i; };
        for (int j = 1; j <= s - 1; ++j)
            for (int i = 1; i <= k - 1; ++i) out.Add(copy(j, i), copy(j, i) + 1);
        if (parallels) {
            for (int i = 1; i <= k; ++i) {
                out.Add(sel[i], n + i);
                out.Add(copy(s - 1, i), sel[i]);
            }
            for (int j = 1; j <= s - 2; ++j)
                for (int i = 1; i <= k; ++i) out.Add(copy(j, i), copy(j + 1, i));
        }
    }
    FinishEffect(st, surface, StepKind::Revolve);
}

void Revolve(EditorState& st, DrawingSurface& surface, Prompter& prompter, RevolveProfile profile, int steps,
             bool parallels)
{
    switch (profile) {
        case RevolveProfile::Figure: return RevolveFigure(st, surface, prompter, steps, parallels);
        case RevolveProfile::Selection: return RevolveSelection(st, surface, prompter, steps, parallels);
    }
}
