// SPDX-License-Identifier: GPL-3.0-or-later
// The printout projects the picture itself rather than reusing the screen
// positions, so printing twice gives the same page.
#include "formats/print.h"

#include <algorithm>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/texts.h"
#include "core/view/projection.h"
#include "core/view/solid_view.h"

PrintProjection ProjectForPrint(const TSlika& pic)
{
    // Point 0 and the slots above the count too: a line may end there, and
    // it should print where its stored coordinates say, not at zero.
    const ProjectedPicture at = ProjectPicture(pic, ViewPlacement{ViewKind::Main, 1.0, 0, 0});
    return PrintProjection{at.x, at.y};
}

namespace {

// The printer's move-to and line-to as a line sink.
class PrinterSink : public LineSink {
public:
    explicit PrinterSink(Printer& printer) : printer_(printer) {}
    void Line(int x0, int y0, int x1, int y1) override
    {
        printer_.MoveTo(x0, y0);
        printer_.LineTo(x1, y1);
    }

private:
    Printer& printer_;
};

}  // namespace

std::string PrintPicture(const EditorState& st, Printer& printer, const FaceLook& look)
{
    std::string error;
    if (!printer.BeginDoc(error)) return error.empty() ? Tr("Files", PrinterInvalidText) : error;
    // Rounded at scale 1 first, then zoomed and rounded again: the page
    // keeps the printout's own double rounding.
    const PrintProjection p = ProjectForPrint(st.Pic);
    std::array<int, MaxPoints + 1> xs, ys;
    for (int i = 0; i <= MaxPoints; ++i) {
        xs[i] = st.OriginX + static_cast<int>(RoundEven(st.Zoom * p.x[i]));
        ys[i] = st.OriginY + static_cast<int>(RoundEven(st.Zoom * p.y[i]));
    }
    if (look.Fills()) {
        const SolidVectors v = SolidViewVectors(st.Pic, ViewKind::Main, st.Zoom, look);
        std::vector<std::pair<int, int>> corners;
        for (const SolidVectors::Face& f : v.faces) {
            corners.clear();
            for (int16_t c : f.corners) corners.emplace_back(xs[c], ys[c]);
            printer.FillPolygon(corners, f.color);
        }
        for (const SolidVectors::Part& part : v.parts) {
            const TCrta& l = st.Pic.Lines[part.line];
            const double dx = xs[l.B] - xs[l.A], dy = ys[l.B] - ys[l.A];
            printer.MoveTo(xs[l.A] + static_cast<int>(RoundEven(dx * part.t0)),
                           ys[l.A] + static_cast<int>(RoundEven(dy * part.t0)));
            printer.LineTo(xs[l.A] + static_cast<int>(RoundEven(dx * part.t1)),
                           ys[l.A] + static_cast<int>(RoundEven(dy * part.t1)));
        }
    } else {
        PrinterSink sink(printer);
        EmitLines(st.Pic, xs, ys, sink);
    }
    if (!printer.EndDoc(error)) return error.empty() ? Tr("Files", PrinterInvalidText) : error;
    return {};
}
