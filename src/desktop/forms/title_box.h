// SPDX-License-Identifier: GPL-3.0-or-later
// The title picture shown once at start-up: a frameless box with a single
// picture that closes on a click.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>

// A picture that reports a left click.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

class TitleBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 291;
    static constexpr int ClientHeight = 153;

    explicit TitleBox(QWidget* parent = nullptr);

    ClickableImage* Picture() const { return picture_; }

    // The title picture itself, drawn by code.
    static QImage TitlePicture();

protected:
    // Any key closes the picture as a click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Dismiss();
    ClickableImage* picture_;
};

// The program icon: a small wire-frame cube in the main view's oblique
// style, on a transparent background.
QPixmap WireCubeIcon(int size);
