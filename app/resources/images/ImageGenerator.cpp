// Draws the application's own button images, tool icons and cursors at build
// time, with every state variant the icon loaders look for, and writes the
// resource lists that rcc compiles into the application's bundles. The
// images are simple vector glyphs: nothing here is taken from elsewhere.
//
// Usage: app_image_gen <output folder> <profile folder>
//
// Icon sets of the program are in the normal/checked form ("-normal.png",
// "-normal-hovered.png", "-normal-clicked.png", "-normal-disabled.png" and,
// for checkable buttons, the four "-checked" forms); skin images use the
// plain form (".png", "-hover.png", "-clicked.png", "-disabled.png").
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace {

// The colours one state of a glyph is drawn in.
struct Ink
{
    QColor line;   // outlines and strokes
    QColor fill;   // bodies
    QColor accent; // what tells the tool apart (the red of the selection, ...)
    // Set by render for the two disabled states. Most glyphs need only the greyed colours, but
    // badge brings its own colour and has to be told to drop it.
    bool disabled = false;
    // Also there for badge, which lightens its own colour on hover. The clicked state has no flag
    // here, so a clicked badge differs only by the glow behind it and its shift.
    bool hovered = false;
};

// A glyph draws itself into a 24 x 24 design square.
using Glyph = std::function<void(QPainter&, const Ink&)>;

// Widths are in design units and scale with the painter. In a 24 pixel icon render scales by 0.88,
// so the default 1.6 comes out about 1.4 pixels wide.
QPen pen(const QColor& c, double w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The path through the points in order: a polyline, or a polygon that
// closes back to its first point.
QPainterPath openPath(std::initializer_list<QPointF> points)
{
    // The list must hold at least one point, because its first element is read without a check.
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    return path;
}

QPainterPath closedPath(std::initializer_list<QPointF> points)
{
    QPainterPath path = openPath(points);
    // Closing the subpath, unlike a last line back to the start, gives the first corner a proper
    // join as well.
    path.closeSubpath();
    return path;
}

// The pen and brush stay set on return. Callers such as eraser and disk rely on this: they change
// only the brush and draw the next shape with the same outline.
void roundRect(QPainter& p, const QRectF& r, double radius, const QColor& line, const QColor& fill)
{
    p.setPen(pen(line));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// The angle is the direction the arrow points in. As y grows downward, 0 is right, 90 is down and
// -90 is up. The head is size long and 1.2 times size wide at its base.
void arrowHead(QPainter& p, QPointF tip, double angleDeg, double size, const QColor& c)
{
    const double a = angleDeg * M_PI / 180.0;
    const QPointF back(std::cos(a) * size, std::sin(a) * size);
    const QPointF side(-std::sin(a) * size * 0.6, std::cos(a) * size * 0.6);
    // For the folder's arrow, tip (12, 9.5), angle -90 and size 3.5 give back (0, -3.5) and side
    // (2.1, 0), so the base corners are (14.1, 13) and (9.9, 13).
    const QPainterPath path = closedPath({{tip}, {tip - back + side}, {tip - back - side}});
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

void letter(QPainter& p, const QString& text, const QColor& c, double size = 14)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The pixel size is in design units, so the text scales with the glyph and does not depend on
    // the screen's resolution. Fractions are cut off.
    font.setPixelSize(int(size));
    font.setBold(true);
    p.setFont(font);
    p.setPen(c);
    // Centred in the whole design square, so a shape drawn behind the text should be centred on
    // (12, 12), as those of badge and circled are.
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
}

// --- Tool palette glyphs -------------------------------------------------

void brush(QPainter& p, const Ink& k)
{
    // A round brush whose stroke leaves a red trail.
    p.setPen(pen(k.accent, 3.2));
    QPainterPath trail;
    trail.moveTo(3, 20);
    trail.cubicTo(6, 14, 9, 22, 12, 16);
    p.drawPath(trail);
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    const QPainterPath handle = closedPath({{13, 13}, {20, 3}, {22, 5}, {15, 15}});
    p.drawPath(handle);
    // The tuft is drawn last, over the lower end of the handle, and keeps the handle's outline
    // pen.
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(13, 15), 2.6, 2.6);
}

void shield(QPainter& p, const Ink& k)
{
    QPainterPath s = openPath({{12, 2.5}, {20.5, 5.5}});
    s.cubicTo(20.5, 13, 17, 18.5, 12, 21.5);
    // The left side mirrors the right about x = 12: 20.5 becomes 3.5 and 17 becomes 7. Closing the
    // path then draws the left shoulder, the mirror of the first line.
    s.cubicTo(7, 18.5, 3.5, 13, 3.5, 5.5);
    s.closeSubpath();
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    p.drawPath(s);
    p.setPen(pen(k.accent, 2.2));
    p.drawLine(QPointF(12, 6), QPointF(12, 17));
    p.drawLine(QPointF(7.5, 10), QPointF(16.5, 10));
}

void eraser(QPainter& p, const Ink& k)
{
    p.save();
    // With the origin moved to the middle of the square, the body can be given around (0, 0) and
    // turns about its own centre.
    p.translate(12, 12);
    p.rotate(-40);
    roundRect(p, QRectF(-8, -4.5, 16, 9), 1.5, k.line, k.fill);
    p.setBrush(k.accent);
    // The coloured end lies over the left 6 units of the body and uses the pen that roundRect left
    // set.
    p.drawRoundedRect(QRectF(-8, -4.5, 6, 9), 1.5, 1.5);
    // The rotation has to be undone before the ground line, which is to lie level.
    p.restore();
    p.setPen(pen(k.line, 1.2));
    p.drawLine(QPointF(4, 21), QPointF(20, 21));
}

void bucket(QPainter& p, const Ink& k)
{
    p.save();
    p.translate(11, 13);
    p.rotate(-25);
    const QPainterPath body = closedPath({{-6, -5}, {6, -5}, {4.5, 7}, {-4.5, 7}});
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from the right. 180 * 16
    // is therefore the upper half of the ellipse, the handle arching over the bucket's rim.
    p.drawArc(QRectF(-5, -10, 10, 9), 0, 180 * 16);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    QPainterPath drop;
    // The two curves mirror each other about x = 19.5 and meet at the top again, so the drop is
    // closed without a closing call.
    drop.moveTo(19.5, 12);
    drop.cubicTo(22, 16, 22, 19, 19.5, 19);
    drop.cubicTo(17, 19, 17, 16, 19.5, 12);
    p.drawPath(drop);
}

void star(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QPainterPath s;
    // Eight corners, 45 degrees apart, alternate between the full radius and 0.4 of it, which
    // makes a star of four points. With r = 5.5 the inner corners are 2.2 from the centre.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double rr = (i % 2) ? r * 0.4 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(s);
}

void magicWand(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line, 3.0));
    p.drawLine(QPointF(4, 20), QPointF(14, 10));
    // A thinner line in the fill colour over the thick one leaves 0.8 units of the dark line on
    // each side, which reads as the stick's outline.
    p.setPen(pen(k.fill, 1.4));
    p.drawLine(QPointF(4.5, 19.5), QPointF(13.5, 10.5));
    star(p, QPointF(17, 7), 5.5, k.accent);
}

void linePen(QPainter& p, const Ink& k)
{
    // The helper pen is solid, so a dashed one is built directly. Qt counts dash lengths in pen
    // widths, so a wider pen would also get longer dashes.
    p.setPen(QPen(k.accent, 1.6, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 21), QPointF(21, 21));
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    const QPainterPath nib = closedPath({{5, 17}, {17, 4}, {20, 7}, {8, 19}, {4.5, 19.5}});
    p.drawPath(nib);
}

void localRun(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 8, 8);
    // The four ticks cross the rim of the circle, which lies 8 units from the centre: this one
    // runs from 1.5 to 5 and the rim is at 4.
    p.drawLine(QPointF(12, 1.5), QPointF(12, 5));
    p.drawLine(QPointF(12, 19), QPointF(12, 22.5));
    p.drawLine(QPointF(1.5, 12), QPointF(5, 12));
    p.drawLine(QPointF(19, 12), QPointF(22.5, 12));
    const QPainterPath play = closedPath({{10, 8.5}, {15.5, 12}, {10, 15.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawPath(play);
}

void patch(QPainter& p, const Ink& k)
{
    // The dashed square is where the drag starts and the filled one where it ends. The arrow is
    // drawn after both so that it lies on top of them.
    p.setPen(QPen(k.line, 1.4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 9, 9));
    roundRect(p, QRectF(12, 12, 9.5, 9.5), 1, k.line, k.accent);
    p.setPen(pen(k.line, 1.4));
    // The line stops one unit short of the arrow's tip on both axes, so its round cap does not
    // blunt the point.
    p.drawLine(QPointF(8, 8), QPointF(14.5, 14.5));
    arrowHead(p, QPointF(15.5, 15.5), 45, 4, k.line);
}

void spot(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    p.drawEllipse(QPointF(10, 14), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(10, 14), 2.5, 2.5);
    // The star comes last because it replaces both the pen and the brush.
    star(p, QPointF(18.5, 5.5), 4.5, k.accent);
}

void stamp(QPainter& p, const Ink& k)
{
    roundRect(p, QRectF(9, 2.5, 6, 8), 3, k.line, k.fill);
    roundRect(p, QRectF(4, 10.5, 16, 5), 1.2, k.line, k.fill);
    p.setPen(pen(k.accent, 2.4));
    p.drawLine(QPointF(4, 20), QPointF(20, 20));
}

void healing(QPainter& p, const Ink& k)
{
    p.save();
    p.translate(12, 12);
    p.rotate(-45);
    // The corner radius is half the height of 9, so the ends of the strip are full half circles.
    roundRect(p, QRectF(-10, -4.5, 20, 9), 4.5, k.line, k.fill);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawRect(QRectF(-3.5, -4, 7, 8));
    // The small cross that follows is drawn upright, so the turn of the strip is undone first.
    p.restore();
    p.setPen(pen(k.line, 1.4));
    p.drawLine(QPointF(10.5, 12), QPointF(13.5, 12));
    p.drawLine(QPointF(12, 10.5), QPointF(12, 13.5));
}

void hand(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line, 1.3));
    p.setBrush(k.fill);
    // Four fingers, the thumb, then the palm over their roots.
    const double tops[4] = {6, 3.5, 4, 6.5};
    // The height is 15 less the finger's top, so all four end at y = 15 whatever their length. The
    // first runs from 6 over 9 units. The palm starts at y = 12 and hides the roots.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(6.5 + i * 3.2, tops[i], 3, 11 - tops[i] + 4), 1.5, 1.5);
    p.save();
    p.translate(6, 14);
    // The thumb is turned about its root at (6, 14), which the translation made the origin.
    p.rotate(-40);
    p.drawRoundedRect(QRectF(-1.5, -6, 3, 7), 1.5, 1.5);
    p.restore();
    p.drawRoundedRect(QRectF(6, 12, 13.5, 9.5), 4, 4);
}

void magnifier(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line, 1.8));
    p.setBrush(k.fill);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    // The handle starts just outside the rim of the lens, so its thick stroke does not run into
    // the glass.
    p.setPen(pen(k.line, 3.2));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(pen(k.accent, 1.8));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

// Serves both as the run button of the shared tools and as the run button of the top bar.
void play(QPainter& p, const Ink& k)
{
    const QPainterPath t = closedPath({{7, 4}, {20, 12}, {7, 20}});
    p.setPen(pen(k.line));
    p.setBrush(k.accent);
    p.drawPath(t);
}

// --- Top bar glyphs ------------------------------------------------------

void folder(QPainter& p, const Ink& k)
{
    const QPainterPath f = closedPath({{2.5, 6}, {9, 6}, {11, 8}, {21.5, 8}, {21.5, 19.5}, {2.5, 19.5}});
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    p.drawPath(f);
    p.setPen(pen(k.accent, 1.8));
    p.drawLine(QPointF(12, 17), QPointF(12, 11));
    // Drawn after the shaft. The head reaches from y = 9.5 down to 13 and so covers the shaft's
    // upper end at 11.
    arrowHead(p, QPointF(12, 9.5), -90, 3.5, k.accent);
}

void disk(QPainter& p, const Ink& k)
{
    roundRect(p, QRectF(3.5, 3.5, 17, 17), 2, k.line, k.fill);
    p.setBrush(k.line);
    // Only the brush was changed, so the shutter still gets the outline pen set by roundRect.
    p.drawRect(QRectF(7, 3.5, 10, 5.5));
    p.setBrush(k.accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(7, 12.5, 10, 6.5), 1, 1);
}

void printer(QPainter& p, const Ink& k)
{
    // The order gives the depth: the sheet going in lies behind the body, the sheet coming out in
    // front of it. Both are plain white and so keep their colour in every state and palette.
    roundRect(p, QRectF(7, 3, 10, 6), 0.5, k.line, Qt::white);
    roundRect(p, QRectF(2.5, 8.5, 19, 9), 2, k.line, k.fill);
    roundRect(p, QRectF(7, 14, 10, 7), 0.5, k.line, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(18.5, 11.5), 1.2, 1.2);
}

void shareGlyph(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.line, 1.6));
    p.drawLine(QPointF(7, 12), QPointF(17, 6));
    p.drawLine(QPointF(7, 12), QPointF(17, 18));
    p.setBrush(k.accent);
    // The discs are drawn after the lines and cover their ends.
    for (const QPointF c : {QPointF(6, 12), QPointF(17.5, 5.5), QPointF(17.5, 18.5)})
        p.drawEllipse(c, 3, 3);
}

void outline(QPainter& p, const Ink& k)
{
    p.setPen(QPen(k.accent, 1.6, Qt::DashLine, Qt::RoundCap));
    // For hovered, clicked and checked icons render has already used the brush for the plate or
    // glow. Without clearing it the selection would be filled with that colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath blob;
    blob.moveTo(4, 9);
    blob.cubicTo(4, 2, 15, 2, 16, 7);
    blob.cubicTo(17, 12, 8, 16, 4, 9);
    p.drawPath(blob);
}

void outlineIn(QPainter& p, const Ink& k)
{
    outline(p, k);
    p.setPen(pen(k.line, 1.8));
    p.drawLine(QPointF(17, 21), QPointF(17, 13));
    arrowHead(p, QPointF(17, 11), -90, 4, k.line);
    p.drawLine(QPointF(12, 22), QPointF(22, 22));
}

void outlineOut(QPainter& p, const Ink& k)
{
    outline(p, k);
    p.setPen(pen(k.line, 1.8));
    p.drawLine(QPointF(17, 11), QPointF(17, 18));
    arrowHead(p, QPointF(17, 20), 90, 4, k.line);
    p.drawLine(QPointF(12, 22), QPointF(22, 22));
}

void eyeStrokes(QPainter& p, const Ink& k)
{
    QPainterPath eye;
    eye.moveTo(2.5, 12);
    // The lids mirror each other about y = 12. A cubic curve goes only three quarters of the way
    // to its control points, so with controls at 4.5 the upper lid peaks near 6.4, which leaves
    // room for the iris of radius 3.8.
    eye.cubicTo(7, 4.5, 17, 4.5, 21.5, 12);
    eye.cubicTo(17, 19.5, 7, 19.5, 2.5, 12);
    p.setPen(pen(k.line));
    p.setBrush(k.fill);
    p.drawPath(eye);
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(12, 12), 3.8, 3.8);
}

// One drawing serves undo and redo. It is made for undo, pointing left, and mirrored for redo.
void curvedArrow(QPainter& p, const Ink& k, bool mirrored)
{
    p.save();
    if (mirrored) {
        // The painter applies the later call first, so a point x becomes -x and then 24 - x: the
        // tip at 3 lands on 21. In the other order the glyph would fall outside the square.
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(k.line, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(8, 9);
    arc.cubicTo(16, 9, 21, 11, 20, 16);
    arc.cubicTo(19.5, 19, 16, 20, 13, 20);
    p.drawPath(arc);
    // The head reaches from x = 3 back to 9 and overlaps the start of the arc at 8, so no gap
    // shows between them.
    arrowHead(p, QPointF(3, 9), 180, 6, k.accent);
    p.restore();
}

void batchGlyph(QPainter& p, const Ink& k)
{
    // Three sheets from back to front, each 3 units further left and 2.5 lower than the one
    // before. The front one is white to stand out.
    roundRect(p, QRectF(9, 2.5, 12, 14), 1, k.line, k.fill);
    roundRect(p, QRectF(6, 5, 12, 14), 1, k.line, k.fill);
    roundRect(p, QRectF(3, 7.5, 12, 14), 1, k.line, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    const QPainterPath t = closedPath({{7, 11}, {12, 14.5}, {7, 18}});
    p.drawPath(t);
}

void check(QPainter& p, const Ink& k)
{
    p.setPen(pen(k.accent, 3.2));
    p.setBrush(Qt::NoBrush);
    const QPainterPath c = openPath({{4, 12.5}, {9.5, 18}, {20, 6}});
    p.drawPath(c);
}

void circled(QPainter& p, const Ink& k, const QString& text)
{
    p.setPen(pen(k.line));
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The character takes the fill colour, since the disc behind it already has the accent.
    letter(p, text, k.fill, 13);
}

void gear(QPainter& p, const Ink& k)
{
    QPainterPath g;
    const int teeth = 8;
    // Two steps make one tooth: even steps lie on the outer radius of 9.5, odd ones on the inner
    // radius of 7. Sixteen steps of 22.5 degrees close the circle.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * M_PI / teeth;
        const double r = (i % 2) ? 7.0 : 9.5;
        const QPointF a(12 + r * std::cos(a0 - 0.12), 12 + r * std::sin(a0 - 0.12));
        // The step ends at the angle where the next one starts, but on the other radius. The line
        // between the two steps is therefore radial and forms the side of a tooth. Taking 0.12
        // from every angle only turns the wheel slightly.
        const QPointF b(12 + r * std::cos(a0 + M_PI / teeth - 0.12),
                        12 + r * std::sin(a0 + M_PI / teeth - 0.12));
        if (i == 0)
            g.moveTo(a);
        else
            g.lineTo(a);
        g.lineTo(b);
    }
    g.closeSubpath();
    g.addEllipse(QPointF(12, 12), 3, 3);
    // With the odd-even rule the inner circle, lying within the outline, is left unfilled and
    // becomes the hole of the hub.
    g.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(k.line, 1.2));
    p.setBrush(k.fill);
    p.drawPath(g);
}

// A service of the share menu: a rounded badge with the service's abbreviation.
Glyph badge(const QString& text, QColor colour)
{
    // Text and colour are captured by value because the glyph is called long after this function
    // has returned.
    return [text, colour](QPainter& p, const Ink& k) {
        // Disabled is tested first and takes the ink's accent, which render has made grey by then.
        // Otherwise the badge's own colour is used, so the two palettes give the same badge.
        const QColor c = k.disabled ? k.accent : k.hovered ? colour.lighter(125) : colour;
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
        letter(p, text, Qt::white, 11);
    };
}

void link(QPainter& p, const Ink& k)
{
    // The product page: a globe with a pointer.
    p.setPen(pen(k.line, 1.4));
    p.setBrush(k.fill);
    p.drawEllipse(QPointF(11, 11), 8.5, 8.5);
    p.setBrush(Qt::NoBrush);
    // The narrow ellipse has the height of the globe and the same centre, (11, 11), and so looks
    // like a pair of meridians.
    p.drawEllipse(QRectF(7, 2.5, 8, 17));
    p.drawLine(QPointF(2.5, 11), QPointF(19.5, 11));
    const QPainterPath arrow = closedPath({{14, 13}, {22, 17}, {18.5, 18.5}, {17, 22}});
    p.setPen(pen(k.line, 1.0));
    p.setBrush(k.accent);
    p.drawPath(arrow);
}

void filterIcon(QPainter& p, const Ink& k)
{
    // The retouching filter: a brush over a photograph.
    roundRect(p, QRectF(2.5, 4.5, 19, 15), 1.5, k.line, k.fill);
    p.setPen(Qt::NoPen);
    p.setBrush(k.line);
    const QPainterPath hills = closedPath({{3.5, 18.5}, {9, 11}, {13, 15}, {16, 12}, {20.5, 18.5}});
    p.drawPath(hills);
    p.setBrush(k.accent);
    p.drawEllipse(QPointF(16.5, 8.5), 2, 2);
}

// --- Print dialog and widget-kit glyphs ----------------------------------

void page(QPainter& p, const Ink& k, bool landscape)
{
    // Both sheets are 13 by 19 units, one turned on its side, and centred near the middle of the
    // square.
    const QRectF r = landscape ? QRectF(2.5, 6, 19, 13) : QRectF(5.5, 2.5, 13, 19);
    roundRect(p, r, 1, k.line, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(k.accent);
    // The coloured block is the image on the sheet: 3 units in from the left, top and right edges
    // and ending at half the height. On the upright sheet that is 7 by 6.5 units.
    p.drawRect(r.adjusted(3, 3, -3, -r.height() / 2));
}

// One cell of a 3 x 3 grid filled: where the image goes on the page.
Glyph gridPosition(int cell)
{
    // Cells count from 0 to 8, row by row from the top left: the remainder by 3 is the column, the
    // whole quotient the row. Cell 5 is column 2, row 1.
    return [cell](QPainter& p, const Ink& k) {
        p.setPen(pen(k.line, 1.0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        const double step = 17.0 / 3;
        p.setPen(Qt::NoPen);
        p.setBrush(k.fill);
        for (int i = 0; i < 9; ++i)
            p.drawRect(QRectF(4.5 + (i % 3) * step, 4.5 + (i / 3) * step, step - 2, step - 2));
        // The chosen cell is painted over its plain one, so the loop above needs no exception for
        // it.
        p.setBrush(k.accent);
        p.drawRect(QRectF(4.5 + (cell % 3) * step, 4.5 + (cell / 3) * step, step - 2, step - 2));
    };
}

// An arrow toward one of the nine positions; the centre is a dot.
Glyph positionArrow(int cell)
{
    return [cell](QPainter& p, const Ink& k) {
        // Turns the cell into a direction of -1, 0 or 1 on each axis. Cell 2, the top right, gives
        // dx = 1 and dy = -1.
        const int dx = cell % 3 - 1, dy = cell / 3 - 1;
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        // The centre has no direction and its length would be 0, so it must return before the
        // divisions below.
        if (dx == 0 && dy == 0) {
            p.drawEllipse(QPointF(12, 12), 4, 4);
            return;
        }
        const double angle = std::atan2(double(dy), double(dx)) * 180 / M_PI;
        const double len = std::hypot(double(dx), double(dy));
        // Dividing by the length makes the diagonal arrows as long as the straight ones: the tip
        // is always 8 units from the centre. For cell 2 the length is 1.414 and the tip (17.7,
        // 6.3).
        const QPointF tip(12 + dx * 8 / len, 12 + dy * 8 / len);
        p.setPen(pen(k.accent, 2.4));
        p.drawLine(QPointF(12 - dx * 6 / len, 12 - dy * 6 / len),
                   QPointF(12 + dx * 3 / len, 12 + dy * 3 / len));
        arrowHead(p, tip, angle, 6, k.accent);
    };
}

// A chevron pointing to one side: the roll-up bar's button.
Glyph chevron(double angle)
{
    return [angle](QPainter& p, const Ink& k) {
        p.save();
        p.translate(12, 12);
        p.rotate(angle);
        p.setPen(pen(k.line, 2.4));
        p.setBrush(Qt::NoBrush);
        // Drawn around the origin and pointing right, so an angle of 0 leaves it so. Positive
        // angles turn it clockwise, 90 pointing down.
        const QPainterPath c = openPath({{-3, -6}, {3, 0}, {-3, 6}});
        p.drawPath(c);
        p.restore();
    };
}

Glyph sign(bool plus)
{
    return [plus](QPainter& p, const Ink& k) {
        p.setPen(pen(k.line, 2.6));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        // The plus is the minus with an upright added, so the two buttons line up exactly.
        if (plus) p.drawLine(QPointF(12, 6), QPointF(12, 18));
    };
}

// --- States --------------------------------------------------------------

enum class State
{
    // The order matters: iconSet turns a loop index into a State and takes the file suffix from
    // kNormalSuffixes at the same index. A new state needs its suffix at the same place.
    Normal,
    Hovered,
    Clicked,
    Disabled,
    // The checked states must stay together at the end. render takes everything from here on as
    // checked, and iconSet leaves them out for plain buttons by stopping after four.
    Checked,
    CheckedHovered,
    CheckedClicked,
    CheckedDisabled
};

struct Palette
{
    // The highlight is for the plate and the glow that render puts behind a glyph. It is not part
    // of the ink, so glyphs never see it.
    QColor line, fill, accent, highlight;
};

const Palette kLight{QColor(0x33, 0x38, 0x40), QColor(0xf2, 0xf2, 0xf0), QColor(0xd2, 0x2b, 0x2b),
                     QColor(0x5b, 0x8f, 0xd9)};
// Light lines on a middle grey, for the top bar of the dark style.
const Palette kDark{QColor(0xe6, 0xe8, 0xeb), QColor(0x5c, 0x62, 0x6b), QColor(0xff, 0x6a, 0x5a),
                    QColor(0x7f, 0xb0, 0xf0)};

// Draws one state of a glyph in three steps: the plate or glow in pixels, then the ink for the
// state, then the glyph scaled from its design square. Glyphs may change the painter freely, as
// nothing is drawn after them.
QImage render(const Glyph& glyph, int size, State state, const Palette& pal)
{
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
    // it.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const bool checked = state >= State::Checked;
    const bool disabled = state == State::Disabled || state == State::CheckedDisabled;
    const bool hovered = state == State::Hovered || state == State::CheckedHovered;
    const bool clicked = state == State::Clicked || state == State::CheckedClicked;
    if (checked) {
        // A checked tool stands on a rounded plate of the highlight colour.
        QColor plate = pal.highlight;
        // The more active the state, the stronger the plate: 115 at rest, 150 hovered, 190
        // clicked. Disabled fades to 50.
        plate.setAlpha(disabled ? 50 : clicked ? 190 : hovered ? 150 : 115);
        p.setPen(Qt::NoPen);
        p.setBrush(plate);
        // The half pixel inset keeps the smoothed edge within the image. The corner radius follows
        // the size, 4 pixels for a 24 pixel icon.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    } else if (hovered || clicked) {
        QColor glow = pal.highlight;
        // An unchecked button gets only this faint glow, and none when at rest or disabled.
        glow.setAlpha(clicked ? 80 : 45);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    }
    Ink ink{pal.line, pal.fill, pal.accent};
    ink.hovered = hovered;
    if (hovered) ink.accent = pal.accent.lighter(125);
    // The comma joins both assignments into one statement, so both depend on the condition.
    if (clicked) ink.line = pal.line.darker(130), ink.accent = pal.accent.darker(120);
    if (disabled) {
        const QColor grey(0x9a, 0x9a, 0x9a);
        // The whole ink is replaced, flags included, so the disabled flag has to be set
        // afterwards. The fill is partly transparent and lets the plate of a checked icon show
        // through.
        ink = Ink{grey, QColor(0xe0, 0xe0, 0xe0, 160), grey};
        ink.disabled = true;
    }
    const double margin = size * 0.06;
    // The margin is in pixels, so it is applied before the scale. At size 24 it is 1.44 on each
    // side, and the 24 units shrink to about 21.1 pixels.
    p.translate(margin, margin);
    p.scale((size - 2 * margin) / 24.0, (size - 2 * margin) / 24.0);
    // A pressed button's glyph sinks by a pixel.
    if (clicked) p.translate(24.0 / size, 24.0 / size);
    glyph(p, ink);
    // Painting must have ended before the image is converted.
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

// --- Output --------------------------------------------------------------

// One resource bundle: its .qrc text and where its files go.
class Bundle
{
public:
    // The name serves twice, for the folder of the images and for the .qrc file beside it. Images
    // and files are gathered first, then finish writes the list once.
    Bundle(QString root, QString name) : m_root(std::move(root)), m_name(std::move(name)) {}

    // alias is the path below the prefix; the file is written under the
    // bundle's folder with the same relative path.
    bool write(const QString& prefix, const QString& alias, const QImage& image)
    {
        // The prefix begins with a slash, so none is added after the name. In the TopBar bundle,
        // prefix /style/topbar and alias open-normal.png give TopBar/style/topbar/open-normal.png
        // below the root.
        const QString path = m_root + QLatin1Char('/') + m_name + prefix + QLatin1Char('/') + alias;
        // The result is not tested here: without the folder the save below fails and reports the
        // path.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The format is named: some aliases have no extension.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        // Entered only after the save succeeded, so the list names no image that could not be
        // written.
        add(prefix, alias, path);
        return true;
    }
    // Lists a file without writing or checking it. write uses it for its own images, drawAll for
    // the profiles, which lie outside the bundle's folder.
    void add(const QString& prefix, const QString& alias, const QString& path)
    {
        m_entries[prefix].push_back({alias, path});
    }
    bool finish() const
    {
        QString text;
        QTextStream qrc(&text);
        qrc << "<RCC>\n";
        // The map is sorted by prefix and the files keep the order they were added in, so equal
        // input gives an equal list from one build to the next.
        for (const auto& entry : m_entries) {
            qrc << "  <qresource prefix=\"" << entry.first << "\">\n";
            for (const auto& file : entry.second)
                qrc << "    <file alias=\"" << file.first << "\">" << file.second << "</file>\n";
            qrc << "  </qresource>\n";
        }
        qrc << "</RCC>\n";
        // The stream may still hold text back, so it is flushed before the string is read.
        qrc.flush();
        QFile out(m_root + QLatin1Char('/') + m_name + QStringLiteral(".qrc"));
        const QByteArray bytes = text.toUtf8();
        // A write that stores fewer bytes than asked counts as a failure, just as a file that
        // cannot be opened.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write the resource list of %s\n", qPrintable(m_name));
            return false;
        }
        return true;
    }

private:
    QString m_root;
    QString m_name;
    // For each prefix, the pairs of alias and file path, in that order.
    std::map<QString, std::vector<std::pair<QString, QString>>> m_entries;
};

// Indexed by the value of State, the four unchecked forms first.
const char* const kNormalSuffixes[] = {"-normal",          "-normal-hovered",  "-normal-clicked",
                                       "-normal-disabled", "-checked",         "-checked-hovered",
                                       "-checked-clicked", "-checked-disabled"};
// In the order of the states array in plainSet. The normal state adds nothing to the name.
const char* const kPlainSuffixes[] = {"", "-hover", "-clicked", "-disabled"};

// The normal/checked form: four normal states, and four checked ones for a
// checkable button.
bool iconSet(Bundle& bundle, const QString& prefix, const QString& name, const Glyph& glyph, int size,
             bool checkable, const Palette& pal = kLight)
{
    // The checked states are the last four, so stopping at 4 leaves them out. For the tool named
    // erase, all eight run from erase-normal.png to erase-checked-disabled.png.
    const int count = checkable ? 8 : 4;
    for (int s = 0; s < count; ++s)
        if (!bundle.write(prefix, name + QLatin1String(kNormalSuffixes[s]) + QStringLiteral(".png"),
                          render(glyph, size, State(s), pal)))
            return false;
    return true;
}

// The plain form of the skin images.
bool plainSet(Bundle& bundle, const QString& prefix, const QString& name, const Glyph& glyph, int size,
              const Palette& pal = kLight)
{
    // Listed by name to match kPlainSuffixes, so this form does not depend on the numbering of
    // State.
    const State states[] = {State::Normal, State::Hovered, State::Clicked, State::Disabled};
    for (int s = 0; s < 4; ++s)
        if (!bundle.write(prefix, name + QLatin1String(kPlainSuffixes[s]) + QStringLiteral(".png"),
                          render(glyph, size, states[s], pal)))
            return false;
    return true;
}

// A cursor image: the glyph in black and white on a transparent field.
QImage cursorImage(const Glyph& glyph)
{
    QImage out(32, 32, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // Unlike render there is no margin, so the 24 units fill the 32 pixels. A point of the design
    // square lands at 4/3 of its coordinates, which matters for a hot spot.
    p.scale(32 / 24.0, 32 / 24.0);
    // The accent is white too, so parts a glyph sets apart by accent alone look like its body
    // here.
    glyph(p, Ink{Qt::black, Qt::white, Qt::white});
    p.end();
    return out.convertToFormat(QImage::Format_ARGB32);
}

// The magic wand's two-colour cursor is cut out of its image by the colour
// black: black is transparent, every other pixel becomes the cursor's white.
QImage wandCursorImage()
{
    // No alpha channel and no smoothing here: blended edge pixels would be neither black nor
    // white, and every pixel that is not black turns white in the cursor.
    QImage out(32, 32, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 28, 17, 15);
    p.setPen(QPen(Qt::white, 1));
    // Four strokes crossing at (15, 15) make the star at the upper end of the wand.
    p.drawLine(15, 9, 15, 21);
    p.drawLine(9, 15, 21, 15);
    p.drawLine(11, 11, 19, 19);
    p.drawLine(11, 19, 19, 11);
    p.end();
    return out;
}

void dropper(QPainter& p, const Ink& k)
{
    // Its tip at the left edge, halfway down (the cursor's hot spot).
    p.save();
    // Moves the origin to the tip and turns the body up to the right. At the cursor's size of 32
    // pixels this origin is (0, 16).
    p.translate(0, 12);
    p.rotate(-45);
    p.setPen(pen(k.line, 1.2));
    p.setBrush(k.fill);
    const QPainterPath body = closedPath({{0.3, 0}, {4, -1.5}, {12, -1.5}, {12, 1.5}, {4, 1.5}});
    p.drawPath(body);
    p.setBrush(k.line);
    p.drawRoundedRect(QRectF(12, -3, 6, 6), 1.5, 1.5);
    p.restore();
}

QImage rollupBackground(const Palette& pal)
{
    QImage out(8, 16, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // 100 leaves the colour as it is and larger values darken it. The top row is the fill
        // itself, the bottom one, y = 15, has 130. The colour depends on the row alone, so copies
        // side by side show no seam.
        const QColor c = pal.fill.darker(100 + y * 2);
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, c.rgb());
    }
    return out;
}

// Pairs a file name with its glyph, so a table of buttons can be drawn in one loop.
struct Named
{
    const char* name;
    Glyph glyph;
};

// Stops at the first image that cannot be written. The lists are written only at the very end, so
// such a run writes none of them.
bool drawAll(const QString& root, const QString& profiles)
{
    // Bundles: the filters' panels, the tools, the top bar, and the images
    // of the application's and the library's bundles that the toolkit of
    // those bundles does not already carry.
    Bundle filters(root, QStringLiteral("DocumentFilters"));
    Bundle tools(root, QStringLiteral("DocumentTools"));
    Bundle topbar(root, QStringLiteral("TopBar"));
    Bundle app(root, QStringLiteral("LarkfenAssets"));
    Bundle lib(root, QStringLiteral("QorvaLibAssets"));

    // The filter's icon: a single image at the path the filter names.
    if (!filters.write(QStringLiteral("/filter"), QStringLiteral("larkfen"),
                       render(filterIcon, 32, State::Normal, kLight)))
        return false;
    if (!iconSet(filters, QStringLiteral("/style/DocumentFilters"), QStringLiteral("larkfen"), filterIcon, 32,
                 /*checkable=*/false))
        return false;

    // The retouching filter's own tools, under the application's bundle.
    const Named ownTools[] = {{"ns_selection", brush}, {"ns_shield", shield},   {"ns_bucket", bucket},
                              {"ns_linepen", linePen}, {"ns_locrun", localRun}, {"ns_patch", patch},
                              {"spot_stamp", spot}};
    for (const Named& t : ownTools)
        if (!iconSet(app, QStringLiteral("/png/Resources"), QLatin1String(t.name), t.glyph, 24,
                     /*checkable=*/true))
            return false;
    if (!iconSet(app, QStringLiteral("/png/Resources"), QStringLiteral("click_me"), link, 36,
                 /*checkable=*/false))
        return false;

    // The shared tools, under the style's folder so that a style may replace them.
    const Named sharedTools[] = {{"erase", eraser},      {"magic_wand", magicWand},
                                 {"clone_stamp", stamp}, {"healing_stamp", healing},
                                 {"hand", hand},         {"zoom", magnifier}};
    for (const Named& t : sharedTools)
        if (!iconSet(tools, QStringLiteral("/style/tools"), QLatin1String(t.name), t.glyph, 24,
                     /*checkable=*/true))
            return false;
    if (!iconSet(tools, QStringLiteral("/style/tools"), QStringLiteral("run"), play, 24, /*checkable=*/false))
        return false;

    // The top bar in the default style and in the dark one.
    const Named bar[] = {{"open", folder},
                         {"save", disk},
                         {"print", printer},
                         {"share", shareGlyph},
                         {"load_outlines", outlineIn},
                         {"save_outlines", outlineOut},
                         {"strokes", eyeStrokes},
                         {"undo", [](QPainter& p, const Ink& k) { curvedArrow(p, k, false); }},
                         {"redo", [](QPainter& p, const Ink& k) { curvedArrow(p, k, true); }},
                         {"batch", batchGlyph},
                         {"run", play},
                         {"ok", check},
                         {"help", [](QPainter& p, const Ink& k) { circled(p, k, QStringLiteral("?")); }},
                         {"info", [](QPainter& p, const Ink& k) { circled(p, k, QStringLiteral("i")); }},
                         {"settings", gear}};
    // The services are told apart by their abbreviations on one neutral badge.
    const QColor badgeColour(0x4a, 0x5a, 0x73);
    // badge returns a ready glyph, so these entries go through iconSet like the drawn ones.
    const Named services[] = {{"facebook", badge(QStringLiteral("Fb"), badgeColour)},
                              {"twitter", badge(QStringLiteral("Tw"), badgeColour)},
                              {"flickr", badge(QStringLiteral("Fl"), badgeColour)},
                              {"tumblr", badge(QStringLiteral("Tu"), badgeColour)},
                              {"google", badge(QStringLiteral("G+"), badgeColour)}};
    const struct
    {
        const char* prefix;
        const Palette* pal;
    } styles[] = {{"/style/topbar", &kLight}, {"/ExtraStyles/Styles/DarkStyle/topbar", &kDark}};
    // The same buttons are drawn once for each style, under that style's prefix and in its
    // palette. A button added to the table above therefore appears in both.
    for (const auto& style : styles) {
        const QString prefix = QLatin1String(style.prefix);
        for (const Named& b : bar)
            if (!iconSet(topbar, prefix, QLatin1String(b.name), b.glyph, 36,
                         /*checkable=*/QLatin1String(b.name) == QLatin1String("strokes"), *style.pal))
                return false;
        for (const Named& s : services)
            if (!iconSet(topbar, prefix, QLatin1String(s.name), s.glyph, 36, /*checkable=*/false, *style.pal))
                return false;
        if (!topbar.write(prefix, QStringLiteral("rollupbar_background.png"), rollupBackground(*style.pal)))
            return false;
    }

    // Cursors of the retouching tools.
    if (!app.write(QStringLiteral("/cursors/Resources"), QStringLiteral("paint_bucket_32x32.png"),
                   cursorImage(bucket)) ||
        !app.write(QStringLiteral("/cursors/Resources"), QStringLiteral("MagicWand_32x32.png"),
                   wandCursorImage()) ||
        !app.write(QStringLiteral("/cursors/Resources"), QStringLiteral("EyeDrop_32x32.png"),
                   cursorImage(dropper)))
        return false;

    // The profiles of the application bundle, written by the profile writer.
    for (const char* file : {"ProPhoto.icm", "AdobeRGB1998.icc"})
        app.add(QStringLiteral("/profiles/Resources"), QLatin1String(file),
                profiles + QLatin1Char('/') + QLatin1String(file));

    // The print dialog: orientation and the nine positions, as plain images,
    // and the position arrows the application's style shows in their place.
    const Glyph portrait = [](QPainter& p, const Ink& k) { page(p, k, false); };
    // page takes a third argument that a Glyph has no room for, so these small lambdas fix it, as
    // those for undo and redo do.
    const Glyph landscape = [](QPainter& p, const Ink& k) { page(p, k, true); };
    if (!lib.write(QStringLiteral("/png"), QStringLiteral("print-album.png"),
                   render(landscape, 24, State::Normal, kLight)) ||
        !lib.write(QStringLiteral("/png"), QStringLiteral("print-portrait.png"),
                   render(portrait, 24, State::Normal, kLight)))
        return false;
    // Cells count from 0 but the file names from 1: print-1 is the top left, print-5 the centre
    // and print-9 the bottom right. The arrows use the same numbers.
    for (int i = 0; i < 9; ++i) {
        if (!lib.write(QStringLiteral("/png"), QStringLiteral("print-%1.png").arg(i + 1),
                       render(gridPosition(i), 20, State::Normal, kLight)))
            return false;
        if (!iconSet(lib, QStringLiteral("/style/png"), QStringLiteral("arrow_%1").arg(i + 1),
                     positionArrow(i), 20, /*checkable=*/true))
            return false;
    }

    // The roll-up bar's arrows and the navigator's zoom buttons.
    const struct
    {
        const char* side;
        // Degrees for chevron, whose unturned form points right.
        double angle;
    } sides[] = {{"left", 180}, {"right", 0}, {"top", -90}, {"bottom", 90}};
    for (const auto& side : sides)
        if (!iconSet(lib, QStringLiteral("/png"), QStringLiteral("expand_to_") + QLatin1String(side.side),
                     chevron(side.angle), 16, /*checkable=*/false))
            return false;
    // These go by the plain form, so the normal image is palette-button-minus.png with no state in
    // its name.
    if (!plainSet(lib, QStringLiteral("/style/skin"), QStringLiteral("palette-button-minus"), sign(false),
                  16) ||
        !plainSet(lib, QStringLiteral("/style/skin"), QStringLiteral("palette-button-plus"), sign(true), 16))
        return false;

    // The chain stops at the first list that fails, and the ones after it are not written.
    return filters.finish() && tools.finish() && topbar.finish() && app.finish() && lib.finish();
}

} // namespace

// Returns 0 when everything was written, 1 when an image or list failed, and 2 for a wrong call,
// so a build step can tell by the exit code.
int main(int argc, char** argv)
{
    // Fonts for the letters of the badges need a GUI application; the
    // offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Tested after the application object is made, because Qt takes the options it knows out of
    // argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <profile folder>\n", argv[0]);
        return 2;
    }
    // Made absolute because these paths end up in the .qrc files, where rcc would take a relative
    // one from the folder of the list and not from the current folder.
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString profiles = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    return drawAll(root, profiles) ? 0 : 1;
}
