// SPDX-License-Identifier: GPL-3.0-or-later
// Join, delete lines, delete points: each commits and redraws, or leaves
// everything as it was.
#include "commands/point_commands.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/edit/mouse.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/view/mainview.h"

namespace {

// Selected entries that name a point of the figure (or point 0); entries
// left over from a bigger picture are skipped.
std::vector<int> SelectedPoints(const EditorState& st)
{
    std::vector<int> out;
    const int n = PointCountOf(st.Pic);
    const int count = SelCountOf(st);
    for (int i = 1; i <= count; ++i)
        if (PointWithin(st.Sel[i], n)) out.push_back(st.Sel[i]);
    return out;
}

}  // namespace

void JoinSelected(EditorState& st, DrawingSurface& surface, Prompter& prompter)
{
    BeginStep(st);
    if (st.SelCount < 2) return;
    const std::vector<int> points = SelectedPoints(st);
    // SelCount also counts leftover entries, so the filtered list is counted again.
    if (points.size() < 2) return;
    const int lines = static_cast<int>(points.size()) - 1;
    // Room for the whole chain is checked before the first line is written, so it is added
    // complete or not at all.
    if (!HasRoom(st.Pic, 0, lines)) {
        prompter.Dlg().Information(Tr("Picture", PictureFullText));
        return;
    }
    TSlika& pic = st.Pic;
    for (int i = 0; i < lines; ++i) pic.Lines[++pic.LineCount] = TCrta{To16(points[i]), To16(points[i + 1])};
    EndStep(st, StepKind::Join);
    RedrawAll(st, surface);
}

void DeleteSelectedLines(EditorState& st, DrawingSurface& surface)
{
    BeginStep(st);
    if (st.SelCount < 2) return;
    std::array<bool, MaxPoints + 1> selected{};
    for (int p : SelectedPoints(st)) selected[p] = true;
    // The range test comes first because a line end is used as an index into the array.
    auto isSelected = [&](int p) { return ValidPoint(p) && selected[p]; };

    TSlika& pic = st.Pic;
    const int lines = LineCountOf(pic);
    int kept = 0;
    for (int k = 1; k <= lines; ++k) {
        const TCrta l = pic.Lines[k];
        if (l.A != l.B && isSelected(l.A) && isSelected(l.B)) continue;
        // Closes the gaps in place: kept never passes k, so no line is overwritten before it is
        // read.
        pic.Lines[++kept] = l;
    }
    pic.LineCount = To16(kept);
    EndStep(st, StepKind::DeleteLines);
    RedrawAll(st, surface);
}

void DeleteSelectedPoints(EditorState& st, DrawingSurface& surface)
{
    DeleteSelectedPoints(st, surface, StepKind::DeletePoints);
}

void DeleteSelectedPoints(EditorState& st, DrawingSurface& surface, StepKind kind)
{
    BeginStep(st);
    // Must run before the loops below: it needs the selection and the line ends while both still
    // carry the old point numbers.
    CollectSelLines(st);
    TSlika& pic = st.Pic;
    const int n = PointCountOf(pic);
    const int lines = LineCountOf(pic);

    // Highest index first, so the indices still to go stay valid.
    std::vector<int> doomed;
    for (int p : SelectedPoints(st))
        if (p >= 1) doomed.push_back(p);
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    // A point selected twice must go once; a second pass would remove its neighbour, which has
    // moved into its slot.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (int p : doomed) {
        // With 5 points and 4 and 2 doomed, 5 moves to 4, then 3 to 2 and 4 to 3. A line end at 5
        // follows as 4, then 3.
        for (int q = p; q < n; ++q) {
            pic.X[q] = pic.X[q + 1];
            pic.Y[q] = pic.Y[q + 1];
            pic.Z[q] = pic.Z[q + 1];
        }
        for (int k = 1; k <= lines; ++k) {
            TCrta& l = pic.Lines[k];
            if (l.A > p) --l.A;
            if (l.B > p) --l.B;
        }
    }
    // n stayed the old count throughout the loop, so all removals are subtracted here at once.
    pic.PointCount = To16(n - static_cast<int>(doomed.size()));
    st.SelCount = 0;

    // The lines that touched a selected point go; the rest close up in order.
    std::array<bool, MaxLines + 1> gone{};
    // No line has changed its slot yet, so the collected line numbers still fit.
    for (int i = 1; i <= st.SelLineCount; ++i)
        if (ValidLine(st.SelLines[i])) gone[st.SelLines[i]] = true;
    int kept = 0;
    for (int k = 1; k <= lines; ++k)
        if (!gone[k]) pic.Lines[++kept] = pic.Lines[k];
    pic.LineCount = To16(kept);
    st.SelLineCount = 0;

    EndStep(st, kind);
    RedrawAll(st, surface);
}
