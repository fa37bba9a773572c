// The printout projects the picture itself rather than reusing the screen
// positions, so printing twice gives the same page.
#include "io/print.h"

#include <algorithm>

#include "model/indices.h"
#include "model/numeric.h"

PrintProjection ProjectForPrint(const TSlika& pic)
{
    // Point 0 and the slots above the count too: a line may end there, and
    // it should print where its stored coordinates say, not at zero.
    PrintProjection p;
    for (int i = 0; i <= MaxPoints; ++i) {
        p.x[i] = Round16(pic.X[i] + ObliqueFactor * pic.Z[i]);
        p.y[i] = Round16(pic.Y[i] - ObliqueFactor * pic.Z[i]);
    }
    return p;
}

std::string PrintPicture(const EditorState& st, Printer& printer)
{
    std::string error;
    if (!printer.BeginDoc(error)) return error.empty() ? PrinterInvalidText : error;
    const PrintProjection p = ProjectForPrint(st.Pic);
    const auto at = [&](int16_t v, int16_t origin) { return origin + static_cast<int>(RoundEven(st.Zoom * v)); };
    const int lines = LineCountOf(st.Pic);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = st.Pic.Lines[i];
        if (!LineEndsWithin(l)) continue;
        printer.MoveTo(at(p.x[l.A], st.OriginX), at(p.y[l.A], st.OriginY));
        printer.LineTo(at(p.x[l.B], st.OriginX), at(p.y[l.B], st.OriginY));
    }
    if (!printer.EndDoc(error)) return error.empty() ? PrinterInvalidText : error;
    return {};
}
