// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures themselves, painted with antialiasing on a 20 x 20 grid. No
// widget or screen is needed: the build draws them too (tools/glyph_tables.cpp).
#include "desktop/widgets/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Turns a GlyphKind into a square image. DrawGlyph prepares a transparent image and a painter
// scaled to the grid, and Draw picks the strokes for the kind, with small helpers for shapes that
// recur. They share one painter whose pen and brush carry over from call to call: apart from Dot,
// the helpers that paint leave their own settings behind. The order of calls therefore decides
// both the colours and what covers what.
const QColor Black(Qt::black);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Round caps reach half the pen's width past a line's ends, 0.75 units at the default 1.5, so end
// points need that much room to the grid's edge.
QPen P(const QColor& c, double w = 1.5) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Restores the caller's pen and brush, so it can stand between other strokes without changing
// them.
void Dot(QPainter& p, double x, double y, const QColor& c = Black, double r = 1.8)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
    p.restore();
}

// s is half the cross's side: 3 at (15, 5.5) spans 12 to 18 across and 2.5 to 8.5 down. The red
// pen stays set afterwards.
void RedX(QPainter& p, double x, double y, double s = 3.5)
{
    p.setPen(P(Red, 2));
    p.drawLine(QPointF(x - s, y - s), QPointF(x + s, y + s));
    p.drawLine(QPointF(x - s, y + s), QPointF(x + s, y - s));
}

// Leaves the pen in the arrow's colour and the brush empty, so a shape drawn after it has to set
// its own.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double head = 3.5)
{
    p.setPen(P(c, 1.8));
    p.drawLine(from, to);
    // The two back corners of the head lie `head` units behind the tip, 0.5 radians to either side
    // of the shaft. From (10, 17) to (10, 3) with head 6 the angle is -pi/2, and they fall near
    // (12.9, 8.3) and (7.1, 8.3).
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPolygonF tip;
    tip << to << to - QPointF(head * std::cos(a - 0.5), head * std::sin(a - 0.5))
        << to - QPointF(head * std::cos(a + 0.5), head * std::sin(a + 0.5));
    p.setBrush(c);
    p.drawPolygon(tip);
    p.setBrush(Qt::NoBrush);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(P(Black, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(P(Black, 3));
    // The rim meets the diagonal near 11.9 (8 + 5.5 * 0.707), so the handle starts just outside
    // the lens.
    p.drawLine(QPointF(12.2, 12.2), QPointF(17.5, 17.5));
    p.setPen(P(Blue, 1.6));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (plus) p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

// Each kind starts from a black pen and no fill. There is no default case: a kind without a case
// here would leave the image transparent.
void Draw(QPainter& p, GlyphKind kind)
{
    p.setPen(P(Black));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
        case GlyphKind::NewPicture: {
            QPolygonF page;
            page << QPointF(4, 2) << QPointF(12, 2) << QPointF(16, 6) << QPointF(16, 18) << QPointF(4, 18);
            p.setBrush(Qt::white);
            p.drawPolygon(page);
            // The fold is an open polyline: a polygon would add a closing line over the corner's
            // slanted edge.
            p.drawPolyline(QPolygonF() << QPointF(12, 2) << QPointF(12, 6) << QPointF(16, 6));
            break;
        }
        case GlyphKind::Line:
            p.drawLine(QPointF(4, 16), QPointF(16, 4));
            Dot(p, 4, 16);
            Dot(p, 16, 4);
            break;
        case GlyphKind::Square: p.drawRect(QRectF(4, 4, 12, 12)); break;
        case GlyphKind::Polygon: {
            QPolygonF oct;
            for (int i = 0; i < 8; ++i) {
                // The half step turns the octagon so that it has flat sides at the top, bottom,
                // left and right. The first corner is at 22.5 degrees, about (16.5, 12.7).
                const double a = (i + 0.5) * M_PI / 4;
                oct << QPointF(10 + 7 * std::cos(a), 10 + 7 * std::sin(a));
            }
            p.drawPolygon(oct);
            break;
        }
        case GlyphKind::Open: {
            p.setBrush(QColor(255, 255, 160));
            p.drawPolygon(QPolygonF() << QPointF(2, 5) << QPointF(7, 5) << QPointF(9, 7) << QPointF(15, 7)
                                      << QPointF(15, 16) << QPointF(2, 16));
            p.setBrush(QColor(255, 220, 90));
            // The front flap is painted over the folder's back and hides its lower part.
            p.drawPolygon(QPolygonF() << QPointF(5, 10) << QPointF(19, 10) << QPointF(15, 16) << QPointF(2, 16));
            Arrow(p, QPointF(12, 6), QPointF(16, 2), Blue, 3);
            break;
        }
        case GlyphKind::Save:
            p.setBrush(Blue);
            p.drawRect(QRectF(3, 3, 14, 14));
            // The white parts lie on the blue body, so they come after it.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 3, 8, 5));
            p.drawRect(QRectF(5, 11, 10, 6));
            break;
        case GlyphKind::Print:
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 2, 8, 6));
            p.setBrush(QColor(192, 192, 192));
            p.drawRect(QRectF(2, 8, 16, 7));
            // The lower sheet starts at 13, inside the body that ends at 15, and covers its edge:
            // the paper seems to come out of it.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 13, 10, 5));
            Dot(p, 15.5, 10.5, Red, 1);
            break;
        case GlyphKind::Exit:
            p.setBrush(QColor(160, 100, 40));
            p.drawRect(QRectF(3, 2, 9, 16));
            Dot(p, 10, 10, Black, 1);
            // Starts on the door and ends well past its right edge at 12, so it has to be drawn
            // after the door.
            Arrow(p, QPointF(9, 10), QPointF(18.5, 10), Red);
            break;
        case GlyphKind::Center:
            p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
            p.setPen(P(Red, 1.5));
            p.drawLine(QPointF(10, 1.5), QPointF(10, 18.5));
            p.drawLine(QPointF(1.5, 10), QPointF(18.5, 10));
            break;
        case GlyphKind::ZoomIn: Magnifier(p, true); break;
        case GlyphKind::ZoomOut: Magnifier(p, false); break;
        case GlyphKind::ShowPoints: {
            const QPointF c[] = {{10, 3}, {17, 16}, {3, 16}};
            p.drawPolygon(c, 3);
            p.setPen(P(Blue, 1.2));
            p.setBrush(Qt::white);
            // Each square is centred on a corner of the triangle, and its white fill hides the
            // lines below, so the squares come last.
            for (QPointF q : c) p.drawRect(QRectF(q.x() - 2, q.y() - 2, 4, 4));
            break;
        }
        case GlyphKind::BoxSelect: {
            QPen dash(Black, 1.2, Qt::DashLine);
            p.setPen(dash);
            p.drawRect(QRectF(2, 2, 12, 10));
            p.setPen(P(Black, 1));
            p.setBrush(Qt::white);
            // The filled pointer covers the frame's lower right corner at (14, 12); drawn first,
            // it would have the dashes across it.
            p.drawPolygon(QPolygonF() << QPointF(11, 9) << QPointF(11, 19) << QPointF(13.5, 16.5) << QPointF(15.5, 19.5)
                                      << QPointF(17, 18.5) << QPointF(15, 15.5) << QPointF(18, 15));
            break;
        }
        case GlyphKind::NewPoint:
            Dot(p, 8, 12, Black, 2.5);
            p.setPen(P(Blue, 1.8));
            p.drawLine(QPointF(15, 2), QPointF(15, 9));
            p.drawLine(QPointF(11.5, 5.5), QPointF(18.5, 5.5));
            break;
        case GlyphKind::DeletePoint:
            Dot(p, 8, 12, Black, 2.5);
            RedX(p, 15, 5.5, 3);
            break;
        case GlyphKind::NewLine:
            p.drawLine(QPointF(4, 15), QPointF(16, 5));
            Dot(p, 4, 15, Black, 2.2);
            Dot(p, 16, 5, Black, 2.2);
            break;
        case GlyphKind::DeleteLine:
            p.drawLine(QPointF(3, 16), QPointF(17, 4));
            RedX(p, 10, 10, 4);
            break;
        case GlyphKind::CrossHair:
            p.setPen(QPen(Blue, 1));
            // Centred on 10.5, a line one unit wide covers exactly the column from 10 to 11, so at
            // size 20 antialiasing does not blur it over two columns.
            p.drawLine(QPointF(10.5, 1), QPointF(10.5, 19));
            p.drawLine(QPointF(1, 10.5), QPointF(19, 10.5));
            break;
        case GlyphKind::Extrude: {
            // The back square is the front one moved by (4, -4), from (7, 3) to (17, 13); the
            // edges join matching corners, so both follow a change to `front`.
            const QRectF front(3, 7, 10, 10), back = front.translated(4, -4);
            p.setPen(P(Blue, 1.2));
            p.drawRect(back);
            p.setPen(P(Black, 1.2));
            p.drawLine(front.topLeft(), back.topLeft());
            p.drawLine(front.topRight(), back.topRight());
            p.drawLine(front.bottomRight(), back.bottomRight());
            p.drawLine(front.bottomLeft(), back.bottomLeft());
            // Drawn last, so the black front lies over the blue square where they cross.
            p.drawRect(front);
            break;
        }
        case GlyphKind::Revolve: {
            p.setPen(QPen(Black, 1, Qt::DashLine));
            p.drawLine(QPointF(1, 13), QPointF(19, 13));
            p.setPen(P(Black, 1.5));
            p.drawPolyline(QPolygonF() << QPointF(5, 13) << QPointF(7, 6) << QPointF(13, 5) << QPointF(15, 13));
            p.setPen(P(Blue, 1.3));
            QPainterPath arc;
            // Without this move arcTo would first draw a line from the path's origin. Angles run
            // counterclockwise in degrees: from 200 a sweep of 300 ends at 140, which leaves a gap
            // of 60 degrees at the left.
            arc.arcMoveTo(QRectF(2, 8, 16, 10), 200);
            arc.arcTo(QRectF(2, 8, 16, 10), 200, 300);
            p.drawPath(arc);
            // Taken from the path, so the arrow head stays at the arc's end if the angles change.
            const QPointF end = arc.currentPosition();
            Arrow(p, end - QPointF(2.5, 1.0), end + QPointF(0.8, 0.3), Blue, 3);
            break;
        }
        case GlyphKind::RemoveEffect: {
            p.setPen(P(Blue, 2));
            QPainterPath path;
            path.moveTo(5, 9);
            path.cubicTo(8, 3, 17, 4, 16, 11);
            path.cubicTo(15.5, 15, 12, 17, 8, 16);
            // The brush is still empty here; set any earlier, it would fill the area the open
            // curve spans.
            p.drawPath(path);
            p.setPen(P(Blue, 1));
            p.setBrush(Blue);
            p.drawPolygon(QPolygonF() << QPointF(2, 4) << QPointF(9, 9) << QPointF(2, 12));
            break;
        }
        case GlyphKind::ArrowUp: Arrow(p, QPointF(10, 17), QPointF(10, 3), Black, 6); break;
        case GlyphKind::ArrowDown: Arrow(p, QPointF(10, 3), QPointF(10, 17), Black, 6); break;
        case GlyphKind::ArrowLeft: Arrow(p, QPointF(17, 10), QPointF(3, 10), Black, 6); break;
        case GlyphKind::ArrowRight: Arrow(p, QPointF(3, 10), QPointF(17, 10), Black, 6); break;
        case GlyphKind::ResetToMiddle:
            Arrow(p, QPointF(1.5, 10), QPointF(8, 10), Blue, 4);
            Arrow(p, QPointF(18.5, 10), QPointF(12, 10), Blue, 4);
            // The arrows left a wide blue pen behind. The line at 10 stands midway between their
            // tips at 8 and 12.
            p.setPen(P(Black, 1));
            p.drawLine(QPointF(10, 4), QPointF(10, 16));
            break;
        case GlyphKind::Surface: {
            // A cube with its faces filled: front, top and side in three shades.
            p.setPen(P(Black, 1));
            p.setBrush(QColor(90, 110, 220));
            p.drawPolygon(QPolygonF() << QPointF(2.5, 7.5) << QPointF(12.5, 7.5) << QPointF(12.5, 17.5)
                                      << QPointF(2.5, 17.5));
            p.setBrush(QColor(170, 185, 250));
            // The top and the side reuse the front's corners moved by (5, -5), so the three faces
            // meet without gaps; a corner moved in one has to move in its neighbours too.
            p.drawPolygon(QPolygonF() << QPointF(2.5, 7.5) << QPointF(7.5, 2.5) << QPointF(17.5, 2.5)
                                      << QPointF(12.5, 7.5));
            p.setBrush(QColor(50, 60, 150));
            p.drawPolygon(QPolygonF() << QPointF(12.5, 7.5) << QPointF(17.5, 2.5) << QPointF(17.5, 12.5)
                                      << QPointF(12.5, 17.5));
            break;
        }
    }
}

}  // namespace

QImage DrawGlyph(GlyphKind kind, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the glyphs leave much of the grid unpainted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales pen widths together with the coordinates: at size 40 the factor is 2, and a pen of
    // 1.5 paints 3 pixels wide.
    p.scale(size / 20.0, size / 20.0);
    Draw(p, kind);
    return image;
}
