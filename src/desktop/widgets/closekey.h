// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+W closes a window of ours (a dialog as its Close button does), as it
// closes the help window.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QWidget>

inline void AddCloseKey(QWidget* window)
{
    auto* close = new QAction(window);
    close->setObjectName("CloseKey");
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close->setShortcutContext(Qt::WindowShortcut);
    window->addAction(close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
}
