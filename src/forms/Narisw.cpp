/*
 * Opens the front view directly below the main frame, a third as wide.
 */
#include "forms/Narisw.h"

TNaris::TNaris(const QRect& mainFrame, QWidget* parent)
    : ProjectionWindow("Naris", QSize(mainFrame.width() / 3, 200), parent)
{
    setObjectName("Naris");
    move(mainFrame.left(), mainFrame.top() + mainFrame.height());
}
