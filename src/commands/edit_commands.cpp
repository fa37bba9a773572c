// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/edit_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <vector>

#include "commands/point_commands.h"
#include "commands/undo.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/view/mainview.h"
#include "formats/export.h"

namespace {

// The selected entries that name a point of the picture, each once, in
// index order; point 0 only when `withOrigin`.
std::vector<int> Selected(const EditorState& st, bool withOrigin)
{
    // Marking flags and then walking them gives both the index order and the single mention: a
    // selection of 5, 2, 5 comes out as 2, 5.
    std::array<bool, MaxPoints + 1> chosen{};
    const int n = PointCountOf(st.Pic);
    const int count = SelCountOf(st);
    for (int i = 1; i <= count; ++i)
        if (PointWithin(st.Sel[i], n)) chosen[static_cast<std::size_t>(st.Sel[i])] = true;
    std::vector<int> out;
    for (int p = withOrigin ? 0 : 1; p <= n; ++p)
        if (chosen[static_cast<std::size_t>(p)]) out.push_back(p);
    return out;
}

// The selected figure points, or all of them with none selected.
std::vector<int> SelectedOrAll(const EditorState& st)
{
    std::vector<int> points = Selected(st, false);
    // A selection holding only point 0 also ends up here, since Selected leaves it out, and then
    // the whole figure is taken.
    if (points.empty())
        for (int p = 1; p <= PointCountOf(st.Pic); ++p) points.push_back(p);
    return points;
}

// Gives a reference into the picture itself, so writing through it changes the picture; any axis
// other than 0 and 1 means Z.
std::array<int16_t, MaxPoints + 1>& Coord(TSlika& pic, int axis)
{
    return axis == 0 ? pic.X : axis == 1 ? pic.Y : pic.Z;
}

// Each coordinate of `points` mapped by `to(axis, value, origin value)`;
// all or nothing: one out of range refuses the lot with its message.
bool Transform(EditorState& st, DrawingSurface& surface, Prompter& prompter, const std::vector<int>& points,
               StepKind kind, const std::function<long(int axis, int value, int origin)>& to)
{
    // The work is done on a copy, so a refusal halfway through leaves the picture as it was.
    TSlika moved = st.Pic;
    for (int axis = 0; axis < 3; ++axis) {
        auto& c = Coord(moved, axis);
        // Taken by value before the loop: point 0 may itself be among the points, and the later
        // ones must still be handed its old coordinate.
        const int origin = c[0];
        for (int p : points) {
            const long v = to(axis, c[static_cast<std::size_t>(p)], origin);
            // Checked while still a long; after the cast 32768 would have wrapped to -32768 and
            // passed.
            if (v < -32768 || v > 32767) {
                prompter.Dlg().Information(Tr("Editing", OutOfRangeText));
                return false;
            }
            c[static_cast<std::size_t>(p)] = static_cast<int16_t>(v);
        }
    }
    // A change with no effect, such as a move by 0 or a factor of 1, ends without a step, a redraw
    // or a message. The caller gets false, as for a refusal.
    if (moved == st.Pic) return false;
    st.Pic = moved;
    EndStep(st, kind);
    RedrawAll(st, surface);
    return true;
}

// Writes the number straight from to_chars, which adds no terminating null, so r.ptr marks the
// end. The buffer covers an int, at most 11 characters with its sign.
template <class T>
void Append(std::string& out, T v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Reads whole numbers off a line-by-line text of ours.
class Numbers {
public:
    explicit Numbers(std::string_view text) : text_(text) {}
    // Consumes the word only on a match; after a miss just the blanks before it are gone. It
    // compares a prefix and asks for no separator after it.
    bool Word(std::string_view word)
    {
        Blanks();
        if (text_.substr(0, word.size()) != word) return false;
        text_.remove_prefix(word.size());
        return true;
    }
    // Blanks go first because from_chars does not skip them. A value too large for a long gives
    // nothing, as does text that is not a number.
    std::optional<long> Number()
    {
        Blanks();
        long v = 0;
        const auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), v);
        if (ec != std::errc() || end == text_.data()) return std::nullopt;
        text_.remove_prefix(static_cast<std::size_t>(end - text_.data()));
        return v;
    }
    bool AtEnd()
    {
        Blanks();
        return text_.empty();
    }

private:
    // Carriage returns count as blanks, so text whose line ends were turned into CR LF still
    // reads; tabs do not.
    void Blanks()
    {
        while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\n' || text_.front() == '\r'))
            text_.remove_prefix(1);
    }
    std::string_view text_;
};

// EncodePart writes this and DecodePart insists on it, so a change here makes text copied earlier
// unreadable.
constexpr std::string_view PartHeader = "ploskvar-selection 1";

}  // namespace

bool CanSelectAll(const EditorState& st) { return !InGesture(st) && PointCountOf(st.Pic) > 0; }
bool CanCopy(const EditorState& st) { return !InGesture(st) && !Selected(st, false).empty(); }
bool CanMove(const EditorState& st) { return !InGesture(st) && !Selected(st, true).empty(); }
// The same test as for selecting all, because a transform with nothing selected takes every point.
bool CanTransform(const EditorState& st) { return CanSelectAll(st); }

void SelectAll(EditorState& st, DrawingSurface& surface)
{
    if (!CanSelectAll(st)) return;
    const int n = PointCountOf(st.Pic);
    for (int p = 1; p <= n; ++p) st.Sel[static_cast<std::size_t>(p)] = static_cast<int16_t>(p);
    st.SelCount = static_cast<int16_t>(n);
    CollectSelLines(st);
    RedrawAll(st, surface);
}

TSlika CopiedPart(const EditorState& st)
{
    TSlika part;
    const TSlika& pic = st.Pic;
    part.X[0] = pic.X[0];
    part.Y[0] = pic.Y[0];
    part.Z[0] = pic.Z[0];
    std::array<int16_t, MaxPoints + 1> index{};  // picture point -> part point, 0 for none
    int k = 0;
    for (int p : Selected(st, false)) {
        index[static_cast<std::size_t>(p)] = static_cast<int16_t>(++k);
        part.X[static_cast<std::size_t>(k)] = pic.X[static_cast<std::size_t>(p)];
        part.Y[static_cast<std::size_t>(k)] = pic.Y[static_cast<std::size_t>(p)];
        part.Z[static_cast<std::size_t>(k)] = pic.Z[static_cast<std::size_t>(p)];
    }
    part.PointCount = static_cast<int16_t>(k);
    const int n = PointCountOf(pic);
    int m = 0;
    for (int i = 1; i <= LineCountOf(pic); ++i) {
        const TCrta& l = pic.Lines[static_cast<std::size_t>(i)];
        // Has to come before the lookups, since the line's ends are used as indices into the
        // array.
        if (!LineEndsWithin(l, n)) continue;
        const int16_t a = index[static_cast<std::size_t>(l.A)], b = index[static_cast<std::size_t>(l.B)];
        if (a != 0 && b != 0) part.Lines[static_cast<std::size_t>(++m)] = TCrta{a, b};
    }
    part.LineCount = static_cast<int16_t>(m);
    return part;
}

// One point or line per row, each list after its count. Point 0 is not written, so the origin
// CopiedPart carries over does not survive the trip through text.
std::string EncodePart(const TSlika& part)
{
    std::string out(PartHeader);
    out += "\npoints ";
    Append(out, PointCountOf(part));
    out += '\n';
    for (int p = 1; p <= PointCountOf(part); ++p) {
        const auto i = static_cast<std::size_t>(p);
        for (int v : {part.X[i], part.Y[i], part.Z[i]}) {
            Append(out, v);
            out += ' ';
        }
        // Turns the space after the third coordinate into the line end.
        out.back() = '\n';
    }
    out += "lines ";
    Append(out, LineCountOf(part));
    out += '\n';
    for (int i = 1; i <= LineCountOf(part); ++i) {
        const TCrta& l = part.Lines[static_cast<std::size_t>(i)];
        Append(out, l.A);
        out += ' ';
        Append(out, l.B);
        out += '\n';
    }
    return out;
}

// Accepts the text whole or not at all: a wrong header, a missing number, a value out of range or
// anything left over gives nullopt.
std::optional<TSlika> DecodePart(std::string_view bytes)
{
    Numbers in(bytes);
    TSlika part;
    if (!in.Word(PartHeader) || !in.Word("points")) return std::nullopt;
    const auto n = in.Number();
    // Bounds the count before it is used to index the arrays; zero points are allowed.
    if (!n || *n < 0 || *n > MaxPoints) return std::nullopt;
    for (int p = 1; p <= *n; ++p)
        for (int axis = 0; axis < 3; ++axis) {
            const auto v = in.Number();
            if (!v || *v < -32768 || *v > 32767) return std::nullopt;
            Coord(part, axis)[static_cast<std::size_t>(p)] = static_cast<int16_t>(*v);
        }
    if (!in.Word("lines")) return std::nullopt;
    const auto m = in.Number();
    if (!m || *m < 0 || *m > MaxLines) return std::nullopt;
    for (int i = 1; i <= *m; ++i) {
        const auto a = in.Number(), b = in.Number();
        // Ends are checked against the points just read, not against MaxPoints, so no line can
        // name a point the part lacks; point 0 is refused too.
        if (!a || !b || *a < 1 || *a > *n || *b < 1 || *b > *n) return std::nullopt;
        part.Lines[static_cast<std::size_t>(i)] = TCrta{static_cast<int16_t>(*a), static_cast<int16_t>(*b)};
    }
    if (!in.AtEnd()) return std::nullopt;
    part.PointCount = static_cast<int16_t>(*n);
    part.LineCount = static_cast<int16_t>(*m);
    return part;
}

std::string PartObjText(const TSlika& part) { return ObjText(part); }

ImportResult PartFromObj(std::string_view text) { return ImportDrawingText(text, DrawingFormat::Obj, false); }

bool Paste(EditorState& st, DrawingSurface& surface, Prompter& prompter, const TSlika& part)
{
    if (InGesture(st)) return false;
    BeginStep(st);
    if (PointCountOf(part) == 0 && LineCountOf(part) == 0) return false;
    // Adding to a copy keeps the picture untouched when AddDrawing reports an error.
    TSlika combined = st.Pic;
    const int before = PointCountOf(combined);
    if (const std::string error = AddDrawing(combined, part); !error.empty()) {
        prompter.Dlg().Information(error);
        return false;
    }
    st.Pic = combined;
    const int after = PointCountOf(st.Pic);
    st.SelCount = 0;
    // The points numbered past the old count are the pasted ones: with 8 before and 11 after,
    // points 9, 10 and 11 become the selection.
    for (int p = before + 1; p <= after; ++p) st.Sel[static_cast<std::size_t>(++st.SelCount)] = static_cast<int16_t>(p);
    CollectSelLines(st);
    // As "Dodaj k sliki" of an import: the orientation option holds.
    ComputeCenter(st, surface.OrientCentred());
    EndStep(st, StepKind::Paste);
    RedrawAll(st, surface);
    return true;
}

std::optional<TSlika> Cut(EditorState& st, DrawingSurface& surface)
{
    if (!CanCopy(st)) return std::nullopt;
    // The copy has to be taken first, as it reads the selection and the points that the next call
    // deletes.
    TSlika part = CopiedPart(st);
    DeleteSelectedPoints(st, surface, StepKind::Cut);
    return part;
}

std::optional<Offset> OffsetFromTexts(Prompter& prompter, const std::string& x, const std::string& y,
                                      const std::string& z)
{
    const std::string* texts[] = {&x, &y, &z};
    const char* invalid[] = {MoveXInvalidText, MoveYInvalidText, MoveZInvalidText};
    int value[3] = {};
    // Stops at the first text that does not parse, so the user sees one message, for x before y
    // before z.
    for (int axis = 0; axis < 3; ++axis) {
        const auto v = ParseInt32(*texts[axis]);
        if (!v) {
            prompter.Dlg().Information(Tr("Editing", invalid[axis]));
            return std::nullopt;
        }
        value[axis] = *v;
    }
    return Offset{value[0], value[1], value[2]};
}

bool MoveSelection(EditorState& st, DrawingSurface& surface, Prompter& prompter, Offset by)
{
    if (InGesture(st)) return false;
    BeginStep(st);
    // Unlike mirroring and scaling, a move takes point 0 along when it is selected, and does
    // nothing without a selection.
    const std::vector<int> points = Selected(st, true);
    if (points.empty()) return false;
    // Kept as long so that, where long has 64 bits, an offset near the limit of int is added
    // without overflow and then refused by the range check.
    const long d[3] = {by.dx, by.dy, by.dz};
    return Transform(st, surface, prompter, points, StepKind::Move, [&](int axis, int v, int) { return v + d[axis]; });
}

bool Mirror(EditorState& st, DrawingSurface& surface, Prompter& prompter, Axis3 axis)
{
    if (InGesture(st)) return false;
    BeginStep(st);
    const int a = static_cast<int>(axis);
    // Reflects in the plane through point 0 across the chosen axis: with the origin at 10, a value
    // of 3 becomes 17. The other two axes pass through unchanged, and the cast gives both branches
    // the same type.
    return Transform(st, surface, prompter, SelectedOrAll(st), StepKind::Mirror,
                     [a](int at, int v, int origin) { return at == a ? 2L * origin - v : static_cast<long>(v); });
}

std::optional<double> FactorFromText(Prompter& prompter, const std::string& text)
{
    const auto f = ParseDecimal(text);
    // Zero is refused because it would collapse the points onto the origin; a negative factor is
    // not refused here.
    if (!f || *f == 0) {
        prompter.Dlg().Information(Tr("Editing", FactorInvalidText));
        return std::nullopt;
    }
    return f;
}

bool Scale(EditorState& st, DrawingSurface& surface, Prompter& prompter, double factor)
{
    if (InGesture(st)) return false;
    BeginStep(st);
    // Scales the distance from point 0, which itself stays put: with the origin at 100 and a
    // factor of 2, 103 goes to 106. Rounding happens once, on the final coordinate.
    return Transform(st, surface, prompter, SelectedOrAll(st), StepKind::Scale,
                     [factor](int, int v, int origin) { return RoundEven(origin + factor * (v - origin)); });
}
