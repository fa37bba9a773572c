// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/speedbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three exclusive buttons (group 1, all up allowed) on one panel and one of
// the same group on another panel.
struct SpeedButtonGroup : ::testing::Test {
    // Declared first because the panels take it as parent. As the top of the Qt object tree it
    // deletes panels and buttons when the fixture goes, so the raw pointers need no delete.
    QWidget root;
    QWidget* panel = new QWidget(&root);
    QWidget* page = new QWidget(&root);
    SpeedButton* a = new SpeedButton(panel, 0, 0, "a", 1, true);
    SpeedButton* b = new SpeedButton(panel, 30, 0, "b", 1, true);
    SpeedButton* c = new SpeedButton(panel, 60, 0, "c", 1, true);
    SpeedButton* other = new SpeedButton(page, 0, 0, "other", 1, true);
    SpeedButton* shown = new SpeedButton(panel, 90, 0, "shown", 3, true);
    SpeedButton* plain = new SpeedButton(panel, 120, 0, "plain");

    void SetUp() override
    {
        panel->setGeometry(0, 0, 200, 40);
        page->setGeometry(0, 50, 200, 40);
        root.resize(220, 100);
        root.show();
    }
    // (12, 12) is the middle pixel of a default 25 x 25 button.
    static void Click(SpeedButton* s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(12, 12)); }
};

TEST_F(SpeedButtonGroup, GeometryHintAndLook)
{
    EXPECT_EQ(b->geometry(), QRect(30, 0, 25, 25));
    EXPECT_EQ(b->toolTip(), "b");
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_EQ(b->GroupIndex(), 1);
    b->SetDown(true);
    EXPECT_TRUE(b->isChecked());  // the down state is shown
    // Goes out of scope before the panel is deleted, and a QObject takes itself off its parent
    // when destroyed, so it is not deleted twice.
    SpeedButton wide(panel, 4, 8, "w", 0, false, 40, 30);
    EXPECT_EQ(wide.geometry(), QRect(4, 8, 40, 30));
}

TEST_F(SpeedButtonGroup, ClickPressesAndRaisesSameParentOnlyWithoutTheirClick)
{
    // The spies count from here on, so the one click on a must still be its only one after b has
    // raised it.
    QSignalSpy clickA(a, &SpeedButton::Click), clickB(b, &SpeedButton::Click), clickOther(other, &SpeedButton::Click),
        clickShown(shown, &SpeedButton::Click);
    Click(other);
    Click(shown);
    Click(a);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(other->Down()) << "same group on another parent is independent";
    EXPECT_TRUE(shown->Down()) << "another group index is independent";
    Click(b);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(c->Down());
    EXPECT_TRUE(other->Down());
    EXPECT_TRUE(shown->Down());
    EXPECT_EQ(clickA.count(), 1) << "raised by the group: no Click";
    EXPECT_EQ(clickB.count(), 1);
    EXPECT_EQ(clickOther.count(), 1);
    EXPECT_EQ(clickShown.count(), 1);
}

TEST_F(SpeedButtonGroup, ClickOnDownButtonRaisesItAndEmitsClick)
{
    Click(c);
    QSignalSpy clickC(c, &SpeedButton::Click);
    // Starts as true so that the check below fails if the handler does not run or still sees the
    // button down.
    bool downInHandler = true;
    QObject::connect(c, &SpeedButton::Click, [&] { downInHandler = c->Down(); });
    Click(c);
    EXPECT_FALSE(c->Down());
    EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(downInHandler) << "the state is settled before Click";
    EXPECT_EQ(clickC.count(), 1);
}

TEST_F(SpeedButtonGroup, WithoutAllUpTheDownButtonStaysDown)
{
    SpeedButton* x = new SpeedButton(page, 30, 0, "x", 2, false);
    SpeedButton* y = new SpeedButton(page, 60, 0, "y", 2, false);
    // Qt does not show children added to a parent that is already visible, and the clicks need
    // visible buttons.
    x->show();
    y->show();
    QSignalSpy clickX(x, &SpeedButton::Click);
    Click(x);
    // A second click on the button that is down leaves it down but still emits Click, which makes
    // two.
    Click(x);
    EXPECT_TRUE(x->Down());
    EXPECT_TRUE(x->isChecked());
    EXPECT_EQ(clickX.count(), 2);
    Click(y);
    EXPECT_TRUE(y->Down());
    EXPECT_FALSE(x->Down());
}

TEST_F(SpeedButtonGroup, SetDownFromCodeEmitsNothing)
{
    QSignalSpy clickA(a, &SpeedButton::Click), clickB(b, &SpeedButton::Click);
    a->SetDown(true);
    // Pressing b raises a, as a click would, but neither change emits a signal.
    b->SetDown(true);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    // Group 1 allows all buttons up, so code may raise the last one too.
    b->SetDown(false);
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(clickA.count(), 0);
    EXPECT_EQ(clickB.count(), 0);
}

TEST_F(SpeedButtonGroup, PlainButtonClicksAndNeverStaysDown)
{
    QSignalSpy clicks(plain, &SpeedButton::Click);
    Click(plain);
    Click(plain);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(plain->Down());
    // Without a group there is no down state to hold, so setting it from code has no effect.
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
    EXPECT_FALSE(plain->isChecked());
}

}  // namespace
