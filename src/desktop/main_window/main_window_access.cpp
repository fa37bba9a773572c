// SPDX-License-Identifier: GPL-3.0-or-later
// The main window around its design: the wheel zooms as the menu items do,
// the status line's right end shows where the pointer is and what is
// selected, the tools have keys, Tab reaches the tool bar and the side panel
// in reading order, every control has a name for screen readers, and the
// program's windows are kept on their screen.
#include "desktop/main_window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/edit/mouse.h"
#include "core/view/mainview.h"
#include "core/view/zoom.h"
#include "desktop/forms/title_box.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/elidedlabel.h"
#include "desktop/widgets/screenfit.h"
#include "desktop/widgets/speedbutton.h"

namespace {

// Reading order: rows from the top, each row from the left; widgets whose
// middles lie within the first one's height share its row.
std::vector<QWidget*> ReadingOrder(std::vector<QWidget*> widgets, QWidget* frame)
{
    auto top = [frame](QWidget* w) { return w->mapTo(frame, QPoint(0, 0)); };
    std::stable_sort(widgets.begin(), widgets.end(), [&](QWidget* a, QWidget* b) {
        return top(a).y() + a->height() / 2 < top(b).y() + b->height() / 2;
    });
    std::vector<QWidget*> ordered;
    for (size_t i = 0; i < widgets.size();) {
        const int rowBottom = top(widgets[i]).y() + widgets[i]->height();
        size_t j = i + 1;
        while (j < widgets.size() && top(widgets[j]).y() + widgets[j]->height() / 2 < rowBottom) ++j;
        std::vector<QWidget*> row(widgets.begin() + static_cast<long>(i), widgets.begin() + static_cast<long>(j));
        std::stable_sort(row.begin(), row.end(), [&](QWidget* a, QWidget* b) { return top(a).x() < top(b).x(); });
        ordered.insert(ordered.end(), row.begin(), row.end());
        i = j;
    }
    return ordered;
}

// The frame size a window was last fitted with.
constexpr const char* FrameProperty = "fittedFrame";

bool TakesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

}  // namespace

void MainWindow::SetUpAccess()
{
    PointerField = new QLabel(StatusPanel);
    PointerField->setObjectName("PointerField");
    PointerField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PointerField->setAccessibleName(tr("Polozaj kazalca"));

    CenterButton->setToolTip(tr("Na sredino"));
    DrawArea->setFocusPolicy(Qt::StrongFocus);
    // The page holder is no stop of its own: Tab goes to the page's controls.
    PageScroll->setFocusPolicy(Qt::NoFocus);
    DrawArea->setAccessibleName(tr("glavni pogled"));
    DrawArea->onWheel = [this](int notches, int x, int y) { WheelZoom(notches, x, y); };
    auto designedMove = DrawArea->onMouseMove;
    DrawArea->onMouseMove = [this, designedMove](ShiftState s, int x, int y) {
        designedMove(s, x, y);
        PointerAt(x, y);
    };
    // Keyboard users reach the buttons by Tab; a click still leaves the
    // focus where it was, as the buttons were designed.
    for (SpeedButton* b : findChildren<SpeedButton*>()) b->setFocusPolicy(Qt::TabFocus);
    // Nor does the side page's scroll area take it from a click on a button
    // in it (it is outside the Tab chain anyway): the tool keys and the
    // keyboard pointer would stop until Tab came back.
    PageScroll->setFocusPolicy(Qt::NoFocus);

    AddToolKeys();
    NameControls();
    OrderTabs();
    DrawArea->setFocus();
    PlacePointerField();
    DescribeDrawing();
}

// The pages built after the first frame get what the rest got at start.
void MainWindow::SetUpPageAccess()
{
    for (int i = 1; i < PageStack->count(); ++i)
        for (SpeedButton* b : PageStack->widget(i)->findChildren<SpeedButton*>()) b->setFocusPolicy(Qt::TabFocus);
    for (QScrollBar* bar : {XYAngleBar, XZAngleBar, YZAngleBar}) bar->setFocusPolicy(Qt::StrongFocus);
    NameControls();
    OrderTabs();
}

// Single letters while the drawing area has the focus, so typing into a
// list never reaches them. Each does what a click on its button does.
void MainWindow::AddToolKeys()
{
    const std::pair<SpeedButton*, Qt::Key> keys[] = {
        {LineToolButton, Qt::Key_L},  {SquareToolButton, Qt::Key_R}, {PolygonToolButton, Qt::Key_G},
        {CenterButton, Qt::Key_C},    {ShowPointsButton, Qt::Key_P}, {BoxSelectButton, Qt::Key_B},
        {NewPointButton, Qt::Key_T},  {NewLineButton, Qt::Key_N},    {DeleteLineButton, Qt::Key_X},
        {CrossHairButton, Qt::Key_K},
    };
    for (const auto& [button, key] : keys) {
        auto* a = new QAction(DrawArea);
        a->setObjectName(QString("ToolKey") + QKeySequence(key).toString());
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WidgetShortcut);
        DrawArea->addAction(a);
        connect(a, &QAction::triggered, this, [b = button] {
            if (b->isEnabled() && b->isVisibleTo(b->window())) b->click();
        });
        button->setProperty(ShortcutProperty, QKeySequence(key).toString(QKeySequence::NativeText));
        button->installEventFilter(this);
    }
    // M goes to the "Merilo" list, when the list is the way to zoom.
    auto* list = new QAction(DrawArea);
    list->setShortcut(QKeySequence(Qt::Key_M));
    list->setShortcutContext(Qt::WidgetShortcut);
    DrawArea->addAction(list);
    connect(list, &QAction::triggered, this, [this] {
        if (ZoomList->isVisibleTo(this)) ZoomList->setFocus(Qt::ShortcutFocusReason);
    });
    ZoomList->setProperty(ShortcutProperty, QKeySequence(Qt::Key_M).toString(QKeySequence::NativeText));
    ZoomList->installEventFilter(this);
}

void MainWindow::OrderTabs()
{
    std::vector<QWidget*> chain{DrawArea};
    auto takers = [](QWidget* parent) {
        std::vector<QWidget*> found;
        for (QWidget* w : parent->findChildren<QWidget*>())
            if (TakesTab(w) && w->window() == parent->window() && !qobject_cast<QScrollArea*>(w)) found.push_back(w);
        // A combo box's own line edit follows its box.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](QWidget* w) { return qobject_cast<QComboBox*>(w->parentWidget()) != nullptr; }),
                    found.end());
        return found;
    };
    for (QWidget* w : ReadingOrder(takers(ButtonPanel), ButtonPanel)) chain.push_back(w);
    for (int i = 0; i < PageStack->count(); ++i) {
        QWidget* page = PageStack->widget(i);
        for (QWidget* w : ReadingOrder(takers(page), page)) chain.push_back(w);
    }
    chain.push_back(PageTabs);
    for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::NameControls()
{
    // Controls the design left without a hint.
    const std::pair<QWidget*, QString> names[] = {
        {SurfaceButton, tr("Ploskev")},
        {XYResetButton, tr("Kot x-y na 0")},
        {XZResetButton, tr("Kot x-z na 0")},
        {YZResetButton, tr("Kot y-z na 0")},
        {XYAngleBar, tr("Kot x-y")},
        {XZAngleBar, tr("Kot x-z")},
        {YZAngleBar, tr("Kot y-z")},
        {DepthBox, tr("Globina")},
        {StepsBox, tr("St. korakov")},
        {SurfaceColourBox, tr("Barva ploskve")},
        {PageTabs, tr("Strani")},
        {XYDownButton, tr("Obrni xy navzdol")},
        {XYUpButton, tr("Obrni xy navzgor")},
        {XZLeftButton, tr("Obrni xz levo")},
        {XZRightButton, tr("Obrni xz desno")},
        {YZUpButton, tr("Obrni zy gor")},
        {YZDownButton, tr("Obrni zy dol")},
        {PageScroll, tr("Stran")},
        {PageScroll->verticalScrollBar(), tr("Pomik strani")},
        {PageScroll->horizontalScrollBar(), tr("Pomik strani vodoravno")},
    };
    for (const auto& [w, name] : names)
        if (w) w->setAccessibleName(name);  // the later pages' once they are built
    for (QGroupBox* g : findChildren<QGroupBox*>()) g->setAccessibleName(g->title().trimmed());
    // The rest are named by their hint; the description adds the key.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->toolTip().isEmpty()) continue;
        if (w->accessibleName().isEmpty()) w->setAccessibleName(w->toolTip());
        const QVariant key = w->property(ShortcutProperty);
        w->setAccessibleDescription(key.isValid() ? w->toolTip() + " (" + key.toString() + ")" : w->toolTip());
    }
}

// Called first from eventFilter; true when the event is used up.
bool MainWindow::AccessEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
                const Qt::WindowType type = w->windowType();
                if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) break;
                FitOnScreen(w);
                // Some window systems tell the frame only once the window is
                // mapped, and X sends no event when they do: looked at again
                // for a moment, fitted again when it changed.
                QTimer::singleShot(0, w, [w] { FitOnScreen(w); });
                w->setProperty(FrameProperty, QVariant());
                for (const int ms : {150, 500, 1200, 2500})
                    QTimer::singleShot(ms, w, [w] {
                        const QSize frame = w->frameGeometry().size() - w->size();
                        if (!w->isVisible() || w->property(FrameProperty).toSize() == frame) return;
                        w->setProperty(FrameProperty, frame);
                        FitOnScreen(w);
                    });
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The window manager's frame became known (or changed): the
            // window is fitted again with it, title bar included.
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && w->isWindow() && w->isVisible() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool)) {
                const QSize frame = w->frameGeometry().size() - w->size();
                if (w->property(FrameProperty).toSize() != frame) {
                    w->setProperty(FrameProperty, frame);
                    if (frame != QSize(0, 0)) QTimer::singleShot(0, w, [w] { FitOnScreen(w); });
                }
            }
            if (watched == StatusPanel || watched == StatusLabel) PlacePointerField();
            break;
        case QEvent::Enter:
            if (watched == ButtonPanel || watched == SidePanel || watched == StatusPanel) {
                pointer_.reset();
                UpdatePointerField();
            }
            break;
        case QEvent::Leave:
            if (watched == DrawArea) {
                pointer_.reset();
                UpdatePointerField();
            }
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Drop: ScheduleFieldUpdate(); break;
        default: break;
    }
    return false;
}

bool MainWindow::InDrawingArea(int x, int y) const
{
    const DrawingLayout l = surface_.Layout();
    return x >= 0 && x < l.clientWidth - l.sidePanelWidth && y >= l.buttonPanelHeight &&
           y < l.clientHeight - l.statusHeight;
}

// A notch away from the user is "&Povecaj", towards the user "P&omanjsaj",
// about the pointer.
void MainWindow::WheelZoom(int notches, int x, int y)
{
    if (!InDrawingArea(x, y)) return;
    QAction* step = notches > 0 ? ZoomInAction : ZoomOutAction;
    for (int i = 0; i < std::abs(notches); ++i) {
        const int index = ZoomList->ItemIndex();
        const int next = notches > 0 ? PovecajIndex(index) : PomanjsajIndex(index);
        KeepPointUnder(st, surface_.Layout(), x, y, ZoomFromIndex(next, st.Zoom));
        step->trigger();
    }
    PointerAt(x, y);
}

void MainWindow::PointerAt(int x, int y)
{
    if (InDrawingArea(x, y))
        pointer_ = QPoint(x, y);
    else
        pointer_.reset();
    UpdatePointerField();
}

void MainWindow::ScheduleFieldUpdate()
{
    if (fieldPending_) return;
    fieldPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fieldPending_ = false;
        UpdatePointerField();
        UpdateEditActions();
    });
}

void MainWindow::UpdatePointerField()
{
    QStringList parts;
    if (pointer_) {
        int16_t mx = 0, my = 0;
        ScreenToModel(st, pointer_->x(), pointer_->y(), mx, my);
        parts << tr("x %1  y %2").arg(mx).arg(my);
    }
    if (st.SelCount > 0) parts << tr("izbranih tock: %1").arg(st.SelCount);
    const QString text = parts.join("    ");
    DescribeDrawing();
    if (text == PointerField->text()) return;
    PointerField->setText(text);
    // Read after the field's name.
    PointerField->setAccessibleDescription(text);
    PlacePointerField();
}

// At the right end, as wide as its text; the hint yields the room (cut
// short, whole in its tool tip).
void MainWindow::PlacePointerField()
{
    if (!PointerField) return;
    const int right = StatusPanel->width() - 6;
    const int width = std::min(PointerField->sizeHint().width(), std::max(right - StatusLabel->x(), 0));
    const int left = right - width;
    PointerField->setGeometry(left, 1, width, StatusPanel->height() - 2);
    const int room = (PointerField->text().isEmpty() ? right : left - 12) - StatusLabel->x();
    const int hint = std::min(StatusLabel->sizeHint().width(), std::max(room, 0));
    if (hint != StatusLabel->width()) StatusLabel->resize(hint, StatusLabel->height());
}

// What a screen reader says of the drawing area: what is there and the tool.
void MainWindow::DescribeDrawing()
{
    QString tool;
    switch (st.Tool) {
        case Tool::Select: tool = tr("izbira tock"); break;
        case Tool::Line: tool = tr("crta"); break;
        case Tool::Square: tool = tr("kvadrat"); break;
        case Tool::Polygon: tool = tr("mnogokotnik"); break;
        case Tool::BoxSelect: tool = tr("izbira s pravokotnikom"); break;
        case Tool::NewPoint: tool = tr("nova tocka"); break;
        case Tool::Axis: tool = tr("izbira osi vrtenja"); break;
    }
    const QString text = tr("Tock: %1, crt: %2, izbranih tock: %3; orodje: %4")
                             .arg(std::max<int>(st.Pic.PointCount, 0))
                             .arg(std::max<int>(st.Pic.LineCount, 0))
                             .arg(std::max<int>(st.SelCount, 0))
                             .arg(tool);
    if (text == DrawArea->accessibleDescription()) return;
    DrawArea->setAccessibleDescription(text);
}
