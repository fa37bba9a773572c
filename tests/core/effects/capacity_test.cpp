// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D effects at the capacities: a picture at exactly 800 points or 1600
// lines, or one below, is either filled exactly or refused as it stands.
// Cases the per-effect tests already cover are not repeated here.
#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "picture_builders.h"

namespace {

enum class Effect { Extrude, RevolveFigure, RevolveSelection };

struct EdgeCase {
    const char* name;
    Effect effect;
    int points, selected, lines;
    const char* steps;    // step text of a revolution
    const char* refusal;  // the message, or null when it fits
    int pointsAfter, linesAfter;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EffectCapacity : public EffectTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EffectCapacity, FillsExactlyOrRefusesUnchanged)
{
    const EdgeCase& c = GetParam();
    AddChain(st.Pic, c.points, 10);
    FillLines(st.Pic, c.lines);
    ASSERT_EQ(st.Pic.PointCount, c.points);
    ASSERT_EQ(st.Pic.LineCount, c.lines);
    // What lies next to the arrays must survive any effect.
    st.Pic.Lines[0] = TCrta{-7, -7};
    st.Pic.Reserved2.fill(0xA5);
    st.Pic.Reserved3.fill(0x5A);
    st.SelCount = static_cast<int16_t>(c.selected);
    for (int i = 1; i <= c.selected; ++i) st.Sel[i] = static_cast<int16_t>(c.points - i + 1);
    Commit();
    const PictureState before = Take();

    if (c.refusal) env.dialogs.ExpectInformation(c.refusal);
    std::string steps = c.steps ? c.steps : "";
    switch (c.effect) {
        case Effect::Extrude: ExtrudeTyped(st, env, "5"); break;
        case Effect::RevolveFigure: RevolveTyped(st, env, RevolveProfile::Figure, steps, true); break;
        case Effect::RevolveSelection: RevolveTyped(st, env, RevolveProfile::Selection, steps, true); break;
    }
    EXPECT_TRUE(env.dialogs.Done());
    if (c.refusal) {
        ExpectUnchanged(before);
        return;
    }
    ExpectFinished();
    EXPECT_EQ(st.Pic.PointCount, c.pointsAfter);
    EXPECT_EQ(st.Pic.LineCount, c.linesAfter);
    EXPECT_EQ(st.Pic.Lines[0], (TCrta{-7, -7}));
    EXPECT_EQ(st.Pic.Reserved2, before.pic.Reserved2);
    EXPECT_EQ(st.Pic.Reserved3, before.pic.Reserved3);
    for (int i = 1; i <= st.Pic.LineCount; ++i) {
        const TCrta& l = st.Pic.Lines[i];
        ASSERT_TRUE(l.A >= 0 && l.A <= st.Pic.PointCount && l.B >= 0 && l.B <= st.Pic.PointCount) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EffectCapacity,
    ::testing::Values(
        // One selected point: one copy, one link.
        EdgeCase{"extrude_selection_to_800_points", Effect::Extrude, 799, 1, 798, nullptr, nullptr, 800, 799},
        EdgeCase{"extrude_selection_at_800_points", Effect::Extrude, 800, 1, 799, nullptr, PictureFullText, 0, 0},
        EdgeCase{"extrude_selection_to_1600_lines", Effect::Extrude, 10, 1, 1599, nullptr, nullptr, 11, 1600},
        EdgeCase{"extrude_selection_at_1600_lines", Effect::Extrude, 10, 1, 1600, nullptr, PictureFullText, 0, 0},
        EdgeCase{"extrude_figure_at_800_points", Effect::Extrude, 800, 0, 799, nullptr, PictureFullText, 0, 0},
        // The figure's lines are replaced: meridians (n - 1) s, parallels n s.
        EdgeCase{"revolve_figure_to_800_points", Effect::RevolveFigure, 400, 0, 399, "2", nullptr, 800, 1598},
        EdgeCase{"revolve_figure_at_799_points", Effect::RevolveFigure, 799, 0, 798, "2", StepsInvalidText, 0, 0},
        EdgeCase{"revolve_figure_at_800_points", Effect::RevolveFigure, 800, 0, 799, "2", StepsInvalidText, 0, 0},
        EdgeCase{"revolve_figure_at_1600_lines", Effect::RevolveFigure, 10, 0, 1600, "2", nullptr, 20, 38},
        EdgeCase{"revolve_figure_clamped_at_800", Effect::RevolveFigure, 200, 0, 199, "9", nullptr, 800, 1596},
        EdgeCase{"revolve_selection_at_800_points", Effect::RevolveSelection, 800, 1, 799, "2", StepsInvalidText, 0, 0},
        EdgeCase{"revolve_selection_at_799_points", Effect::RevolveSelection, 799, 1, 798, "2", StepsInvalidText, 0, 0},
        EdgeCase{"revolve_selection_two_copies_of_one", Effect::RevolveSelection, 798, 1, 797, "2", nullptr, 799, 799}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
