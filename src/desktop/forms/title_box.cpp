// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/title_box.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVector3D>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

using Edge = std::pair<int, int>;

// The main view's projection: x right, y down, z up and to the right at
// 45 degrees, shortened by half.
QPointF Oblique(const QVector3D& p, QPointF origin)
{
    // The factor is cos 45 degrees times one half, about 0.354. A point at z = 60 with x = y = 0
    // lands about 21.2 to the right of the origin and 21.2 above it, since y grows downwards on
    // the screen.
    const double k = std::numbers::sqrt2 / 4.0;
    return origin + QPointF(p.x() + k * p.z(), p.y() - k * p.z());
}

// Edges are pairs of indices into `points` and are not checked, so both lists must come from the
// same builder. Markers go on after the lines so that they cover the line ends. With markers
// drawn, the painter is left with no pen, so a caller must set one before drawing anything more.
void DrawWire(QPainter& painter, QPointF origin, const std::vector<QVector3D>& points, const std::vector<Edge>& edges,
              const QColor& lineColor, double marker)
{
    painter.setPen(QPen(lineColor, 1.2));
    for (const Edge& e : edges)
        painter.drawLine(Oblique(points[static_cast<size_t>(e.first)], origin),
                         Oblique(points[static_cast<size_t>(e.second)], origin));
    if (marker <= 0) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    for (const QVector3D& p : points) {
        const QPointF s = Oblique(p, origin);
        painter.drawRect(QRectF(s.x() - marker / 2, s.y() - marker / 2, marker, marker));
    }
    painter.setBrush(Qt::NoBrush);
}

// A flat polygon and its copy further along z, each copy point linked to
// its original: what the depth effect makes of a drawn figure.
void ExtrudedPolygon(int corners, double radius, double depth, std::vector<QVector3D>& points, std::vector<Edge>& edges)
{
    // Layer 0 is stored whole before layer 1, so the copy of corner i is at index corners + i. The
    // edge loop below relies on this, and on `points` being empty on entry.
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < corners; ++i) {
            // The quarter turn taken off puts corner 0 at the top. Six corners start at -90, -30,
            // 30 degrees and so on, clockwise on the screen.
            const double a = 2.0 * std::numbers::pi * i / corners - std::numbers::pi / 2;
            points.emplace_back(radius * std::cos(a), radius * std::sin(a), layer * depth);
        }
    for (int i = 0; i < corners; ++i) {
        // The remainder closes the outline: of six corners, corner 5 is joined to corner 0.
        const int j = (i + 1) % corners;
        edges.emplace_back(i, j);
        edges.emplace_back(corners + i, corners + j);
        edges.emplace_back(i, corners + i);
    }
}

// Uses the same numbering as ExtrudedPolygon: indices 0 to 3 are the front face in order round its
// edge, 4 to 7 the back face. The loop gives 12 edges, four for each face and four between them.
void Cube(double edge, std::vector<QVector3D>& points, std::vector<Edge>& edges)
{
    for (int z = 0; z < 2; ++z) {
        points.emplace_back(0, 0, z * edge);
        points.emplace_back(edge, 0, z * edge);
        points.emplace_back(edge, edge, z * edge);
        points.emplace_back(0, edge, z * edge);
    }
    for (int i = 0; i < 4; ++i) {
        edges.emplace_back(i, (i + 1) % 4);
        edges.emplace_back(4 + i, 4 + (i + 1) % 4);
        edges.emplace_back(i, 4 + i);
    }
}

// The largest pixel size (down to `smallest`) at which `text` fits `width`.
QFont FittingFont(QFont font, const QString& text, int width, int largest, int smallest)
{
    // `smallest` itself is never measured. With 44 and 12 the loop tries 44 down to 13 and then
    // settles for 12, even if the text is still too wide.
    for (int px = largest; px > smallest; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) return font;
    }
    font.setPixelSize(smallest);
    return font;
}

}  // namespace

ClickableImage::ClickableImage(QWidget* parent) : QLabel(parent) {}

void ClickableImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release on the picture, as with a button.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so each click needs a new press. The signal comes last
    // because its receiver closes the dialog.
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) emit Click();
}

TitleBox::TitleBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), picture_(new ClickableImage(this))
{
    setObjectName("aboutprog");
    setWindowTitle("about");
    setFixedSize(ClientWidth, ClientHeight);
    move(301, 216);

    picture_->setObjectName("Image1");
    picture_->setGeometry(0, 0, ClientWidth, ClientHeight);
    picture_->setPixmap(QPixmap::fromImage(TitlePicture()));
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->setAccessibleName(tr("Naslovna slika programa Ploskvar"));
    picture_->setAccessibleDescription(tr("Klik ali tipka jo zapre."));
    connect(picture_, &ClickableImage::Click, this, &TitleBox::Dismiss);
}

void TitleBox::Dismiss() { accept(); }

void TitleBox::keyPressEvent(QKeyEvent* event)
{
    // The key is not passed on to QDialog, so Esc also ends in accept() and not in reject().
    event->accept();
    Dismiss();
}

QImage TitleBox::TitlePicture()
{
    QImage image(ClientWidth, ClientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, ClientHeight);
    sky.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    sky.setColorAt(1.0, QColor(0xD8, 0xE4, 0xF4));
    // A new QImage has undefined contents, so the gradient must cover every pixel before anything
    // else is drawn.
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(0x1C, 0x3A, 0x6E), 2));
    // The pen is 2 wide and centred on the rectangle, so an inset of 1 puts the whole stroke just
    // inside the image.
    p.drawRect(QRectF(1, 1, ClientWidth - 2, ClientHeight - 2));

    // The name across the top.
    const QString name = "Ploskvar";
    QFont title("Sans Serif");
    title.setBold(true);
    title = FittingFont(title, name, ClientWidth - 24, 44, 12);
    p.setFont(title);
    p.setPen(QColor(0x1C, 0x3A, 0x6E));
    const QRect nameBox(0, 8, ClientWidth, QFontMetrics(title).height());
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter, name);

    const QString subtitle = tr("Interaktivni 3D zicni modelirnik");
    QFont sub("Sans Serif");
    sub = FittingFont(sub, subtitle, ClientWidth - 24, 13, 7);
    p.setFont(sub);
    p.setPen(QColor(0x30, 0x30, 0x30));
    // Hangs from the title's box, so the subtitle moves up when the title had to take a smaller
    // font.
    const QRect subBox(0, nameBox.bottom() + 2, ClientWidth, QFontMetrics(sub).height());
    p.drawText(subBox, Qt::AlignHCenter | Qt::AlignVCenter, subtitle);

    // Below, a hexagon given depth, bottom left.
    std::vector<QVector3D> points;
    std::vector<Edge> edges;
    ExtrudedPolygon(6, 22, 60, points, edges);
    // The front hexagon is centred at (48, 121) with radius 22, so its lowest corner is at 143 of
    // the 153 rows. The depth of 60 moves the copy about 21 up and to the right.
    DrawWire(p, QPointF(48, ClientHeight - 32), points, edges, QColor(0x00, 0x00, 0xC0), 3);

    QFont small("Sans Serif");
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(QColor(0x30, 0x30, 0x30));
    const QRect notes(130, ClientHeight - 46, ClientWidth - 140, 38);
    p.drawText(notes, Qt::AlignRight | Qt::AlignTop, tr("Razlicica 1.0"));
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(notes, Qt::AlignRight | Qt::AlignBottom, tr("Klikni na sliko."));
    return image;
}

QPixmap WireCubeIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = std::numbers::sqrt2 / 4.0;
    // For size 32 the margin is 3.2 and the edge 25.6 / 1.354, about 18.9. The front face starts k
    // * edge, about 6.7, below the top margin, which leaves room for the back face and ends the
    // cube at 28.8, the bottom margin.
    const double margin = size / 10.0;
    // The cube's outline spans edge * (1 + k) both ways.
    const double edge = (size - 2 * margin) / (1 + k);
    std::vector<QVector3D> points;
    std::vector<Edge> edges;
    Cube(edge, points, edges);
    DrawWire(p, QPointF(margin, margin + k * edge), points, edges, QColor(0x1C, 0x3A, 0x6E), size >= 32 ? 3 : 0);
    return pixmap;
}
