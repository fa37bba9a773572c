#include "effects/revolve.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "model/numeric.h"
#include "ports/dialogs.h"
#include "view/mainview.h"

namespace {

// The typed step count as an unsigned 16-bit number, reduced to `limit`
// (written back into the text); nullopt after the message when it is not
// a number or leaves fewer than two copies.
std::optional<int> StepCount(Env& env, std::string& stepsText, int limit)
{
    const auto parsed = ParseInt32(stepsText);
    if (!parsed) {
        env.Dlg().Information(StepsInvalidText);
        return std::nullopt;
    }
    int s = static_cast<uint16_t>(To16(*parsed));
    if (s > limit) {
        s = limit;
        stepsText = std::to_string(limit);
    }
    // One copy has no ring to build and no angle to divide into.
    if (s < 2) {
        env.Dlg().Information(StepsInvalidText);
        return std::nullopt;
    }
    return s;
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

void Finish(EditorState& st, Env& env)
{
    ComputeCenter(st, env.OrientCentred());
    CenterView(st);
    RedrawAll(st, env);
    st.Modified = true;
    st.PicShown = st.Pic;
    st.PicRef = st.Pic;
}

void SaveCounts(EditorState& st)
{
    st.Pic.SavedPointCount = st.Pic.PointCount;
    st.Pic.SavedLineCount = st.Pic.LineCount;
    st.PicRef = st.Pic;
}

}  // namespace

void RevolveFigure(EditorState& st, Env& env, std::string& stepsText, bool parallels)
{
    const int n = st.Pic.PointCount;
    if (n <= 0 || n > MaxPoints) {
        env.Dlg().Information(StepsInvalidText);
        return;
    }
    const auto steps = StepCount(env, stepsText, MaxPoints / n);
    if (!steps) return;
    const int s = *steps;
    // The clamp keeps (2n - 1) * s below the line capacity; kept as a guard.
    const int lines = (n - 1) * s + (parallels ? n * s : 0);
    if (lines > MaxLines) {
        env.Dlg().Information(PictureFullText);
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
    Finish(st, env);
}

void RevolveSelection(EditorState& st, Env& env, std::string& stepsText, bool parallels)
{
    const int n = std::clamp<int>(st.Pic.PointCount, 0, MaxPoints);
    const int k = std::clamp<int>(st.SelCount, 0, MaxPoints);
    if (k == 0) {
        // Nothing selected: the whole figure is the profile.
        RevolveFigure(st, env, stepsText, parallels);
        return;
    }
    // One copy fewer than would fit, as the step list has always allowed.
    const auto steps = StepCount(env, stepsText, (MaxPoints - n) / k);
    if (!steps) return;
    const int s = *steps;
    const int added = (k - 1) * (s - 1) + (parallels ? k * s : 0);
    if (!HasRoom(st.Pic, 0, added)) {
        env.Dlg().Information(PictureFullText);
        return;
    }

    SaveCounts(st);
    const auto& sel = st.Sel;
    AddCopies(st, n, k, s, [&sel](int i) { return sel[i]; });
    {
        LineList out{st.Pic, std::clamp<int>(st.Pic.LineCount, 0, MaxLines)};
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
    Finish(st, env);
}
