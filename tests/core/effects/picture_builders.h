// SPDX-License-Identifier: GPL-3.0-or-later
// Small builders for pictures in the effects tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "core/model/editor_state.h"
#include "picture_lines.h"
#include "picture_state.h"
#include "stand_ins.h"

inline void PrintTo(const TCrta& l, std::ostream* os) { *os << "(" << l.A << "," << l.B << ")"; }

struct P3 {
    int x, y, z;
    friend bool operator==(const P3&, const P3&) = default;
};
inline void PrintTo(const P3& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << "," << p.z << ")"; }

inline P3 PointOf(const TSlika& pic, int p) { return {pic.X[p], pic.Y[p], pic.Z[p]}; }

inline std::vector<TCrta> LinesOf(const TSlika& pic)
{
    return std::vector<TCrta>(pic.Lines.begin() + 1, pic.Lines.begin() + 1 + pic.LineCount);
}

inline std::vector<TCrta> L(std::initializer_list<std::pair<int, int>> pairs)
{
    std::vector<TCrta> out;
    for (auto [a, b] : pairs) out.push_back(TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)});
    return out;
}

// n points on a row, joined into one chain as the drawing tools make them.
inline void AddChain(TSlika& pic, int n, int y = 0)
{
    const int first = pic.PointCount + 1;
    for (int i = 0; i < n; ++i) AddPoint(pic, i % 600, y + i / 600, 0);
    for (int p = first; p < first + n - 1; ++p) AddLine(pic, p, p + 1);
}

// Filler lines so that a picture holds `count` lines in all.
inline void FillLines(TSlika& pic, int count)
{
    while (pic.LineCount < count) AddLine(pic, 1, 1);
}

// The window's path from a list's text to an effect: the parse step (with
// its message), then the effect with the number.
inline void ExtrudeTyped(EditorState& st, FakeWindow& env, const std::string& depthText)
{
    if (const auto depth = DepthFromText(env.prompter, depthText)) Extrude(st, env.surface, env.prompter, *depth);
}
inline void RevolveTyped(EditorState& st, FakeWindow& env, RevolveProfile profile, std::string& stepsText,
                         bool parallels)
{
    const auto steps = StepsFromText(st, env.prompter, profile, stepsText);
    if (!steps) return;
    if (profile == RevolveProfile::Figure)
        RevolveFigure(st, env.surface, env.prompter, *steps, parallels);
    else
        RevolveSelection(st, env.surface, env.prompter, *steps, parallels);
}

class EffectTest : public ::testing::Test {
protected:
    // The state an edit leaves: the three records equal.
    void Commit() { CommitPicture(st); }

    // Nothing may change when an effect is refused.
    PictureState Take() const { return PictureState::Of(st, env); }
    void ExpectUnchanged(const PictureState& before) const { ExpectPictureUnchanged(before, st, env); }

    // After an effect the picture is centred, drawn, committed and modified.
    void ExpectFinished() const
    {
        EXPECT_TRUE(st.Modified);
        EXPECT_TRUE(st.AutoCenter);
        EXPECT_EQ(st.PicRef, st.Pic);
        EXPECT_EQ(st.PicShown, st.Pic);
    }

    EditorState st;
    FakeWindow env;
};
