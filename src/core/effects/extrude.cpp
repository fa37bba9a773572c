// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/extrude.h"

#include <algorithm>

#include "core/effects/finish.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/view/mainview.h"

std::optional<int16_t> DepthFromText(Prompter& prompter, const std::string& depthText)
{
    const auto parsed = ParseInt32(depthText);
    if (!parsed) {
        prompter.Dlg().Information(Tr("Effects", DepthInvalidText));
        return std::nullopt;
    }
    return To16(*parsed);
}

void Extrude(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t depth)
{
    BeginStep(st);
    TSlika& pic = st.Pic;
    const int n = PointCountOf(pic);
    const int selCount = SelCountOf(st);
    // m is 0 only for an empty figure with nothing selected; the room check then asks for 0 lines
    // instead of -1, and the loops below add nothing.
    const int m = selCount > 0 ? selCount : n;
    // m copies, m - 1 chain lines and m links.
    if (!HasRoom(pic, m, m > 0 ? 2 * m - 1 : 0)) {
        prompter.Dlg().Information(Tr("Picture", PictureFullText));
        return;
    }

    // RemoveEffect goes back to these counts, so they are taken before the counts grow; the copies
    // and new lines go after the existing ones, which stay untouched.
    pic.SavedPointCount = pic.PointCount;
    pic.SavedLineCount = pic.LineCount;

    auto source = [&](int k) -> int { return selCount > 0 ? st.Sel[k] : k; };

    for (int k = 1; k <= m; ++k) {
        const int p = source(k);
        const int q = n + k;
        pic.X[q] = pic.X[p];
        pic.Y[q] = pic.Y[p];
        pic.Z[q] = To16(pic.Z[p] + depth);
    }
    pic.PointCount = static_cast<int16_t>(n + m);

    int lines = LineCountOf(pic);
    auto append = [&](int a, int b) {
        ++lines;
        pic.Lines[lines] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
    };
    // With n = 4 and points 3 and 1 selected, the copies are 5 and 6: the chain is 5-6, the links
    // 3-5 and 1-6. The chain follows the selection order, whether or not a line joins the sources.
    for (int q = n + 1; q < n + m; ++q) append(q, q + 1);
    for (int k = 1; k <= m; ++k) append(source(k), n + k);
    pic.LineCount = static_cast<int16_t>(lines);

    FinishEffect(st, surface, StepKind::Extrude);
}
