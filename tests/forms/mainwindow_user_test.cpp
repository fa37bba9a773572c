// The main window used as a user uses it: numbers typed into the depth and
// step lists, edits that must ask before they are thrown away, and where the
// projection windows open.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "main_fixture.h"
#include "platform/combobox.h"

namespace {

class UserTest : public MainWindowTest {
protected:
    // Three points in a vertical chain at x = 10, committed, point 0 at their centre.
    void ThreePoints()
    {
        TSlika& p = main->st.Pic;
        p.PointCount = 3;
        for (int i = 1; i <= 3; ++i) p.X[i] = 10, p.Y[i] = static_cast<int16_t>(10 * i);
        p.LineCount = 2;
        p.Lines[1] = {1, 2};
        p.Lines[2] = {2, 3};
        ComputeCenter(main->st, true);
        main->FormResize();
    }
    // Empties the box's text and types `text` key by key, then Enter.
    static void TypeAndEnter(ComboBox* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    int Points() const { return main->st.Pic.PointCount; }
};

TEST_F(UserTest, TypedDepthIsUsedAsTyped)
{
    for (int depth : {1, 2, 15}) {
        ThreePoints();
        TypeAndEnter(main->ComboBox4, QString::number(depth));
        ASSERT_EQ(Points(), 6) << depth;
        EXPECT_EQ(main->st.Pic.Z[4] - main->st.Pic.Z[1], depth);
        EXPECT_EQ(main->ComboBox4->Text(), QString::number(depth));
    }
}

TEST_F(UserTest, TypedStepCountIsUsedAsTyped)
{
    ThreePoints();
    TypeAndEnter(main->ComboBox5, "2");
    ASSERT_EQ(main->st.Tool, Tool::Axis);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, main->st.OriginY + 20));
    EXPECT_EQ(Points(), 3 * 2);
    EXPECT_EQ(main->ComboBox5->Text(), "2");
}

TEST_F(UserTest, AChoiceFromTheOpenedListStillExtrudes)
{
    ThreePoints();
    ComboBox* box = main->ComboBox4;
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QRect r = view->visualRect(view->model()->index(4, 0));  // "150"
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(Points(), 6);
    EXPECT_EQ(main->st.Pic.Z[4] - main->st.Pic.Z[1], 150);
}

}  // namespace
