// The side view window "Stranski ris" (z to the right, y downwards).
#pragma once

#include "platform/projwindow.h"

class TStranski : public ProjectionWindow {
    Q_OBJECT
public:
    // Below the main window, in the middle third of its width.
    explicit TStranski(const QRect& mainFrame, QWidget* parent = nullptr);

    // The same placement from the main window's frame as it is now.
    void PlaceBelow(const QRect& mainFrame);
};
