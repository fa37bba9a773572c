/*
 * Opens the side view below the main frame, starting a third across it.
 */
#include "forms/Strw.h"

TStranski::TStranski(const QRect& mainFrame, QWidget* parent)
    : ProjectionWindow("Stranski ris", QSize(mainFrame.width() / 3, 200), parent)
{
    setObjectName("Stranski");
    move(mainFrame.left() + mainFrame.width() / 3, mainFrame.top() + mainFrame.height());
}
