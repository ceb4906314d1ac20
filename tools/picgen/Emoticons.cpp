// Drawing of the animated emoticons. Every face is a flat yellow disc with a dark outline,
// drawn in coordinates centred on the face (radius 29) so the features can be placed by
// hand; each animation is a function of its frame number only.
#include "Emoticons.h"

#include "controls/GifEncoder.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace cpq::picgen {
namespace {

// Outline colour for every face, feature and hand; `linePen` and `stroke` default to it.
const QColor kLine(58, 34, 18);
const QColor kSkin(255, 210, 56);
const QColor kAngry(255, 104, 64);
const QColor kMouth(150, 28, 44);
const QColor kTongue(255, 112, 132);
const QColor kTear(64, 168, 255);
const QColor kBlush(255, 120, 140);
const QColor kHeart(236, 36, 72);
const QColor kStar(255, 236, 80);
const QColor kGlass(28, 28, 40);
const QColor kWhite(255, 255, 255);
const QColor kZ(90, 140, 255);
const QColor kThink(240, 246, 255);

// Pen width for the face disc and hand outlines; `kFeature` is the width of eye and mouth strokes.
constexpr double kOutline = 2.6;
constexpr double kFeature = 3.0;
// Where the face centre sits in image coordinates; `face` offsets are added to this point.
const QPointF kCentre(42.5, 47);
constexpr double kRadius = 29;

// Round caps and joins keep the ends of short feature strokes from looking clipped.
QPen linePen(double w, const QColor& c = kLine)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A width of zero or less draws the shape with no outline; features such as eye dots and
// highlights use this.
void fill(QPainter& p, const QPainterPath& path, const QColor& c, double w = kOutline)
{
    p.setPen(w > 0 ? linePen(w) : QPen(Qt::NoPen));
    p.setBrush(c);
    p.drawPath(path);
}

void stroke(QPainter& p, const QPainterPath& path, double w = kFeature, const QColor& c = kLine)
{
    p.setPen(linePen(w, c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

QPainterPath roundRect(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// --- the face and its features (face coordinates: centre 0,0, radius kRadius) ----------

// Puts the painter in face coordinates at `offset` from the usual centre, turned by `tilt`
// degrees, and draws the disc.
void face(QPainter& p, QPointF offset = {}, double tilt = 0, const QColor& skin = kSkin)
{
    // The painter is translated and rotated without a save, so later feature calls land in face
    // coordinates; animations that draw in image coordinates afterwards must call `resetTransform`
    // first.
    p.translate(kCentre + offset);
    p.rotate(tilt);
    fill(p, ellipse({0, 0}, kRadius, kRadius), skin);
}

void dotEye(QPainter& p, double x, double y, double rx = 3.2, double ry = 4.6, QPointF look = {})
{
    // The pupil has no outline; the highlight sits up and to the right by 35% and 40% of the
    // radii, moved further by `look` so the gaze can shift.
    fill(p, ellipse({x, y}, rx, ry), kLine, 0);
    fill(p, ellipse(QPointF(x + rx * 0.35, y - ry * 0.4) + look, rx * 0.38, rx * 0.38), kWhite, 0);
}

// Eyes shut in a laugh: an upward arch.
void happyEye(QPainter& p, double x, double y, double w = 10)
{
    QPainterPath a;
    a.moveTo(x - w / 2, y + 2);
    // The control point lies 7 above the ends, so the curve's middle rises 3.5 above them, since a
    // quadratic Bezier's midpoint is a quarter of the way to its control point.
    a.quadTo(x, y - 5, x + w / 2, y + 2);
    stroke(p, a);
}

// Eyes shut in sleep or shyness: a downward arch.
void shutEye(QPainter& p, double x, double y, double w = 10)
{
    QPainterPath a;
    a.moveTo(x - w / 2, y - 1);
    a.quadTo(x, y + 5, x + w / 2, y - 1);
    stroke(p, a);
}

void brow(QPainter& p, double x1, double y1, double x2, double y2, double bend = 0)
{
    QPainterPath a;
    a.moveTo(x1, y1);
    // The control point is raised by `bend` from the straight midpoint, so the brow's middle rises
    // by bend/2; a negative bend droops it.
    a.quadTo((x1 + x2) / 2, (y1 + y2) / 2 - bend, x2, y2);
    stroke(p, a, 2.6);
}

// A curve from (-w/2, y) to (w/2, y) that sags by `depth` (negative: a frown).
void curveMouth(QPainter& p, double w, double y, double depth)
{
    QPainterPath a;
    a.moveTo(-w / 2, y);
    // Putting the control point at 2·depth below the ends makes the curve's midpoint sag by
    // exactly `depth`: with y=7 and depth=5.5 the middle is at 12.5.
    a.quadTo(0, y + depth * 2, w / 2, y);
    stroke(p, a);
}

QPainterPath grinPath(double w, double y, double h)
{
    QPainterPath m;
    m.moveTo(-w / 2, y);
    // The top edge arches up slightly, and the cubic bottom with controls 1.3·h below the corners
    // closes the shape under the mouth.
    m.quadTo(0, y - h * 0.12, w / 2, y);
    m.cubicTo(w / 2, y + h * 1.3, -w / 2, y + h * 1.3, -w / 2, y);
    m.closeSubpath();
    return m;
}

// A wide open laughing mouth with a tongue at its bottom.
void grin(QPainter& p, double w, double y, double h, bool teeth = false)
{
    const QPainterPath m = grinPath(w, y, h);
    fill(p, m, kMouth, 0);
    p.save();
    // Clipping to the mouth keeps the tongue and teeth inside its shape.
    p.setClipPath(m);
    fill(p, ellipse({0, y + h * 1.05}, w * 0.32, h * 0.42), kTongue, 0);
    if (teeth)
        fill(p, roundRect(-w / 2, y - 2, w, h * 0.28 + 2, 1), kWhite, 0);
    p.restore();
    // The outline is stroked last with a transparent fill so it lies over the tongue and teeth
    // edges.
    fill(p, m, Qt::transparent);
}

void roundMouth(QPainter& p, double x, double y, double rx, double ry)
{
    fill(p, ellipse({x, y}, rx, ry), kMouth);
}

void cheeks(QPainter& p, double rx = 5.5, double ry = 3.2, const QColor& c = kBlush)
{
    fill(p, ellipse({-17, 6}, rx, ry), c, 0);
    fill(p, ellipse({17, 6}, rx, ry), c, 0);
}

// --- small shapes ---------------------------------------------------------------------

QPainterPath dropPath(QPointF c, double w, double h)
{
    QPainterPath d;
    d.moveTo(c.x(), c.y() - h / 2);
    // The drop runs clockwise from its point at the top, through the right shoulder and round the
    // bottom to the left shoulder, then back to the point.
    d.cubicTo(c.x() + w * 0.15, c.y() - h * 0.2, c.x() + w / 2, c.y() + h * 0.05, c.x() + w / 2,
              c.y() + h * 0.22);
    d.cubicTo(c.x() + w / 2, c.y() + h * 0.55, c.x() - w / 2, c.y() + h * 0.55, c.x() - w / 2,
              c.y() + h * 0.22);
    d.cubicTo(c.x() - w / 2, c.y() + h * 0.05, c.x() - w * 0.15, c.y() - h * 0.2, c.x(), c.y() - h / 2);
    d.closeSubpath();
    return d;
}

void drop(QPainter& p, QPointF c, double w, double h, double outline = 2.0)
{
    fill(p, dropPath(c, w, h), kTear, outline);
    // A small white highlight sits left of centre in the drop's lower half.
    fill(p, ellipse(c + QPointF(-w * 0.15, h * 0.12), w * 0.12, h * 0.1), kWhite, 0);
}

QPainterPath heartPath(QPointF c, double s)
{
    QPainterPath h;
    // The path starts at the bottom tip and closes two mirrored cubics at the dip between the
    // lobes.
    h.moveTo(c.x(), c.y() + s * 0.42);
    h.cubicTo(c.x() - s * 0.75, c.y() - s * 0.05, c.x() - s * 0.4, c.y() - s * 0.62, c.x(), c.y() - s * 0.22);
    h.cubicTo(c.x() + s * 0.4, c.y() - s * 0.62, c.x() + s * 0.75, c.y() - s * 0.05, c.x(), c.y() + s * 0.42);
    h.closeSubpath();
    return h;
}

void heart(QPainter& p, QPointF c, double s, double outline = 2.0)
{
    fill(p, heartPath(c, s), kHeart, outline);
}

QPainterPath starPath(QPointF c, double r, double turn = 0)
{
    QPainterPath s;
    // Ten points alternate between the outer radius and an inner one of 0.45·r, 36° apart,
    // starting straight up and turned by `turn` degrees.
    for (int i = 0; i < 10; ++i) {
        const double a = qDegreesToRadians(turn - 90 + i * 36.0);
        const double rr = i % 2 ? r * 0.45 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    return s;
}

void star(QPainter& p, QPointF c, double r, double turn = 0, const QColor& col = kStar)
{
    fill(p, starPath(c, r, turn), col, 1.8);
}

// A four-pointed glint.
void sparkle(QPainter& p, QPointF c, double r)
{
    QPainterPath s;
    s.moveTo(c.x(), c.y() - r);
    // Each quadratic uses the centre as its control point, so the four sides curve inward into
    // thin points.
    s.quadTo(c.x(), c.y(), c.x() + r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() + r);
    s.quadTo(c.x(), c.y(), c.x() - r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() - r);
    fill(p, s, kWhite, 1.4);
}

QPainterPath glyphPath(const QString& text, QPointF baseLeft, double px)
{
    QFont f(QStringLiteral("WenQuanYi Zen Hei"));
    f.setPixelSize(int(px));
    f.setBold(true);
    QPainterPath t;
    // The text is placed with its baseline's left end at `baseLeft`, so glyphs rise above that
    // point.
    t.addText(baseLeft, f, text);
    return t;
}

// A letter Z drawn as an outlined stroke.
void zed(QPainter& p, QPointF at, double s)
{
    QPainterPath z;
    z.moveTo(at);
    z.lineTo(at + QPointF(s, 0));
    z.lineTo(at + QPointF(0, s));
    z.lineTo(at + QPointF(s, s));
    // The stroke never gets thinner than 2: at s=5 the width 1.4 is raised to 2.
    const double w = std::max(2.0, s * 0.28);
    // A wider dark stroke under the coloured one leaves a 1.2 border on each side.
    stroke(p, z, w + 2.4);
    stroke(p, z, w, kZ);
}

// --- hands (coordinates around the hand's own centre) -----------------------------------

enum class Hand { Open, Thumb, Victory, Flat };

void hand(QPainter& p, QPointF at, double angle, Hand kind, double scale = 1.0)
{
    // Save and restore leave the caller's transform untouched; the hand shape is built around its
    // own origin, then turned and scaled about `at`.
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.scale(scale, scale);
    QPainterPath h;
    switch (kind) {
    case Hand::Open:
        h = roundRect(-8, -4, 16, 15, 6);
        for (int i = 0; i < 4; ++i)
            h = h.united(roundRect(-8 + i * 4.1, -14 + (i == 0 || i == 3 ? 2 : 0), 4.2, 14, 2.1));
        {
            // The thumb leans out from the palm's lower left.
            QTransform t;
            t.translate(-7, 5);
            t.rotate(-50);
            h = h.united(t.map(roundRect(-2.5, -12, 5, 12, 2.5)));
        }
        break;
    case Hand::Flat:
        h = roundRect(-7, -10, 14, 21, 6);
        // A short bar to the right of the flat palm stands for the thumb.
        h = h.united(roundRect(4, -2, 8, 5, 2.5));
        break;
    case Hand::Thumb:
        h = roundRect(-9, -4, 17, 15, 5);
        // The tall bar over the palm's left side is the raised thumb.
        h = h.united(roundRect(-8, -17, 7, 16, 3.5));
        break;
    case Hand::Victory:
        h = roundRect(-8, -2, 16, 13, 5);
        {
            QPainterPath f1 = roundRect(-2.5, -20, 5, 20, 2.5);
            QTransform t1;
            // The same finger shape is mirrored at ±14° about points 3 either side of centre,
            // making the V.
            t1.translate(-3, 0);
            t1.rotate(-14);
            QTransform t2;
            t2.translate(3, 0);
            t2.rotate(14);
            h = h.united(t1.map(f1)).united(t2.map(f1));
        }
        break;
    }
    // Pen widths are divided by `scale` so the outline stays the same thickness after the
    // painter's scaling.
    fill(p, h, kSkin, kOutline / scale);
    p.setPen(linePen(1.4 / scale));
    if (kind == Hand::Thumb)
        for (int i = 0; i < 2; ++i)
            p.drawLine(QPointF(-1, 2 + i * 4), QPointF(6, 2 + i * 4));
    if (kind == Hand::Victory)
        p.drawLine(QPointF(-5, 4), QPointF(4, 4));
    p.restore();
}

// --- the eighteen animations ------------------------------------------------------------

double wave(int frame, int frames, double phase = 0)
{
    // The sine runs one full cycle over `frames` frames, so the frame after the last would equal
    // frame 0 and the loop joins without a jump; `phase` shifts it by a fraction of the cycle.
    return std::sin(2 * M_PI * (double(frame) / frames + phase));
}

void smile(QPainter& p, int f, int)
{
    // Indexed by frame number, so this needs exactly as many entries as smile's frame count in the
    // table.
    static const double bob[4] = {0, -1.5, 0, 1.5};
    face(p, {0, bob[f]});
    if (f == 3) {
        shutEye(p, -10, -7, 9);
        shutEye(p, 10, -7, 9);
    } else {
        dotEye(p, -10, -7);
        dotEye(p, 10, -7);
    }
    cheeks(p, 4.5, 2.6);
    curveMouth(p, 24, 7, 5.5);
}

void laugh(QPainter& p, int f, int n)
{
    // The face sways sideways and tilts with the sine while the negated absolute value lifts it
    // twice per cycle: at frame 1 of 6 the sine is about 0.87, giving offset (1.7, -1.7) and a
    // 4.3° tilt.
    face(p, {wave(f, n) * 2, -std::abs(wave(f, n)) * 2}, wave(f, n) * 5);
    happyEye(p, -10, -9);
    happyEye(p, 10, -9);
    grin(p, 32, 2, 12 + (f % 2) * 4, true);
}

void cry(QPainter& p, int f, int n)
{
    face(p);
    brow(p, -16, -13, -5, -17, -1);
    brow(p, 16, -13, 5, -17, -1);
    shutEye(p, -10, -6, 9);
    shutEye(p, 10, -6, 9);
    // Streams down the cheeks, drops falling from their ends.
    for (int side : {-1, 1}) {
        // The streams lengthen by 3 on odd frames.
        fill(p, roundRect(side * 10 - 2.8, -3, 5.6, 14 + (f % 2) * 3, 2.8), kTear, 1.6);
        const double t = double(f) / n;
        drop(p, QPointF(side * 10, 18 + t * 18), 6, 9, 1.6);
        // The second drop runs half a cycle behind the first, so each side always shows one high
        // and one low drop moving 18 units over the loop.
        drop(p, QPointF(side * 10, 18 + std::fmod(t + 0.5, 1.0) * 18), 5, 8, 1.6);
    }
    QPainterPath m;
    m.moveTo(-9, 12);
    m.quadTo(0, 3, 9, 12);
    m.quadTo(0, 9, -9, 12);
    fill(p, m, kMouth);
}

void angry(QPainter& p, int f, int)
{
    // One entry per frame, matching the four frames angry has in the table.
    static const double shake[4] = {-2, 2, -1.5, 1.5};
    face(p, {shake[f], 0}, 0, kAngry);
    brow(p, -17, -15, -4, -9, 1.5);
    brow(p, 17, -15, 4, -9, 1.5);
    dotEye(p, -10, -3, 3, 3.6);
    dotEye(p, 10, -3, 3, 3.6);
    // Clenched teeth.
    const QPainterPath m = roundRect(-11, 9, 22, 9, 3);
    fill(p, m, kWhite);
    p.setPen(linePen(1.4));
    p.drawLine(QPointF(-10, 13.5), QPointF(10, 13.5));
    for (int x : {-5, 0, 5})
        p.drawLine(QPointF(x, 9.5), QPointF(x, 17.5));
    // The throbbing anger mark at the temple.
    p.resetTransform();
    const double s = f % 2 ? 1.25 : 1.0;
    p.translate(68, 16);
    p.scale(s, s);
    QPainterPath v;
    for (int q = 0; q < 4; ++q) {
        QTransform t;
        t.rotate(q * 90);
        QPainterPath arm;
        arm.moveTo(2, -7);
        arm.quadTo(2, -2, 7, -2);
        // Each quarter turn of one curved arm gives the four corners of the mark.
        v.addPath(t.map(arm));
    }
    // Widths are divided by `s` so the dark border and red core keep their thickness while the
    // mark pulses by 1.25.
    stroke(p, v, 5.2 / s);
    stroke(p, v, 2.6 / s, QColor(230, 20, 30));
}

void cool(QPainter& p, int f, int)
{
    face(p);
    dotEye(p, -10, -7);
    dotEye(p, 10, -7);
    // The glasses come down over the eyes, then glint.
    const double drop = std::min(f, 3) / 3.0;
    const double y = -34 + drop * 27;
    QPainterPath g;
    g.addRoundedRect(QRectF(-23, y - 6, 20, 13), 5, 5);
    g.addRoundedRect(QRectF(3, y - 6, 20, 13), 5, 5);
    fill(p, g, kGlass, 2.0);
    p.setPen(linePen(2.6));
    p.drawLine(QPointF(-4, y - 3), QPointF(4, y - 3));
    p.drawLine(QPointF(-23, y - 3), QPointF(-28, y - 5));
    p.drawLine(QPointF(23, y - 3), QPointF(28, y - 5));
    p.setPen(linePen(2.0, QColor(140, 150, 190)));
    p.drawLine(QPointF(-18, y - 1), QPointF(-14, y - 4));
    p.drawLine(QPointF(8, y - 1), QPointF(12, y - 4));
    QPainterPath m;
    m.moveTo(-8, 13);
    m.quadTo(4, 16, 12, 8);
    stroke(p, m);
    // Frames 4 and 5 glint at alternating lenses, the second slightly smaller.
    if (f >= 4)
        sparkle(p, QPointF(f == 4 ? -8 : 18, y - 6), f == 4 ? 7 : 6);
}

void shy(QPainter& p, int f, int n)
{
    face(p, {0, 1}, -6 + wave(f, n) * 3);
    shutEye(p, -10, -4, 9);
    shutEye(p, 10, -4, 9);
    // Blush radius cycles 6.5, 7.3, 8.1 across every three frames.
    const double r = 6.5 + (f % 3) * 0.8;
    cheeks(p, r, r * 0.55);
    // Blush strokes over the cheeks.
    p.setPen(linePen(1.5, QColor(220, 60, 90)));
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k)
            p.drawLine(QPointF(side * 17 - 4 + k * 3.5, 8), QPointF(side * 17 - 2 + k * 3.5, 4));
    // A small wavy mouth.
    QPainterPath m;
    m.moveTo(-6, 14);
    m.quadTo(-3, 11, 0, 14);
    m.quadTo(3, 17, 6, 14);
    stroke(p, m, 2.4);
}

void surprised(QPainter& p, int f, int)
{
    face(p, {0, f == 1 ? -3.0 : 0.0});
    brow(p, -16, -19, -5, -21, 2);
    brow(p, 16, -19, 5, -21, 2);
    for (int side : {-1, 1}) {
        fill(p, ellipse({side * 10.0, -8}, 6.5, 7.5), kWhite, 2.2);
        fill(p, ellipse({side * 10.0, -7}, 2.4, 2.6), kLine, 0);
    }
    // The mouth widens over the first frames, 3.5 then 5.3, and stays at 7.1 from frame 2.
    const double open = 3.5 + std::min(f, 2) * 1.8;
    roundMouth(p, 0, 13, open * 0.8, open);
    // The exclamation mark pops up above the head.
    p.resetTransform();
    if (f >= 1) {
        // The mark appears from frame 1, at 0.8 scale, overshoots to 1.15, then settles at 1.0.
        const double s = f == 1 ? 0.8 : f == 2 ? 1.15 : 1.0;
        p.translate(70, 16);
        p.scale(s, s);
        fill(p, roundRect(-3.5, -13, 7, 17, 3.5), QColor(255, 70, 60), 2.0);
        fill(p, ellipse({0, 9.5}, 3.6, 3.6), QColor(255, 70, 60), 2.0);
    }
}

void sleepy(QPainter& p, int f, int n)
{
    face(p, {0, 2}, 8 + wave(f, n) * 2);
    shutEye(p, -10, -4, 10);
    shutEye(p, 10, -4, 10);
    roundMouth(p, 2, 13, 3.2 + (f % 3) * 0.6, 3.2 + (f % 3) * 0.6);
    // A bubble from the nose that swells and shrinks.
    const double b = 3 + 4 * (0.5 + 0.5 * wave(f, n, -0.25));
    fill(p, ellipse({-12 - b * 0.6, 6}, b, b), QColor(200, 232, 255, 230), 1.6);
    p.resetTransform();
    // Three Zs rising from the right, each moving up one step a frame.
    for (int k = 0; k < 3; ++k) {
        // Each Z is a third of the cycle ahead of the last, so the three are spread evenly along
        // the same rising path, growing as they go.
        const double t = std::fmod(double(f) / n + k / 3.0, 1.0);
        zed(p, QPointF(52 + t * 20, 34 - t * 32), 5 + t * 6);
    }
}

void thumbsUp(QPainter& p, int f, int)
{
    face(p, {-6, 0});
    happyEye(p, -10, -7);
    dotEye(p, 10, -7);
    curveMouth(p, 22, 7, 5);
    p.resetTransform();
    // On odd frames the thumb lifts 4 and tilts; the star and sparkle alternate with it.
    const double lift = f % 2 ? -4 : 0;
    hand(p, QPointF(66, 62 + lift), f % 2 ? -8 : 0, Hand::Thumb, 1.15);
    if (f % 2)
        sparkle(p, QPointF(74, 30), 6);
    else
        star(p, QPointF(74, 34), 5, 20);
}

void applause(QPainter& p, int f, int)
{
    face(p, {0, -5});
    happyEye(p, -10, -7);
    happyEye(p, 10, -7);
    grin(p, 22, 4, 8);
    p.resetTransform();
    const bool together = f % 2 == 1;
    const double gap = together ? 7 : 17;
    hand(p, QPointF(42.5 - gap, 68), together ? 18 : 32, Hand::Flat);
    p.save();
    // Translating by 85 and flipping x mirrors the drawing about x=42.5, so the second hand is the
    // first's reflection across the face's vertical centre line.
    p.translate(85, 0);
    p.scale(-1, 1);
    hand(p, QPointF(42.5 - gap, 68), together ? 18 : 32, Hand::Flat);
    p.restore();
    // Impact lines are shown only on frames where the hands meet.
    if (together) {
        p.setPen(linePen(2.2, QColor(255, 150, 30)));
        for (int side : {-1, 1}) {
            p.drawLine(QPointF(42.5 + side * 14, 54), QPointF(42.5 + side * 20, 49));
            p.drawLine(QPointF(42.5 + side * 16, 62), QPointF(42.5 + side * 23, 61));
        }
    }
}

void love(QPainter& p, int f, int n)
{
    face(p);
    // Heart eyes pulse between 14 and 17 on alternate frames.
    const double s = 14 + (f % 2) * 3;
    heart(p, {-10, -7}, s, 1.8);
    heart(p, {10, -7}, s, 1.8);
    grin(p, 20, 7, 7);
    p.resetTransform();
    // Little hearts float up around the face.
    for (int k = 0; k < 2; ++k) {
        // The two side hearts are half a cycle apart; each rises 30 units, swells by 4 and sways
        // by up to 3.
        const double t = std::fmod(double(f) / n + k * 0.5, 1.0);
        const double x = k ? 72 : 12;
        heart(p, {x + std::sin(t * 2 * M_PI) * 3, 40 - t * 30}, 9 + t * 4, 1.6);
    }
}

void sweat(QPainter& p, int f, int n)
{
    face(p);
    brow(p, -16, -15, -5, -14, -1);
    brow(p, 16, -15, 5, -14, -1);
    // Half-shut eyes.
    for (int side : {-1, 1}) {
        fill(p, ellipse({side * 10.0, -6}, 3.2, 3.4), kLine, 0);
        p.setPen(linePen(2.4));
        p.drawLine(QPointF(side * 10 - 5, -8.5), QPointF(side * 10 + 5, -8.5));
    }
    // An awkward, wobbly smile.
    QPainterPath m;
    m.moveTo(-10, 11);
    m.quadTo(-5, 8, 0, 11);
    m.quadTo(5, 14, 10, 10);
    stroke(p, m);
    // The big drop slides down the forehead.
    const double t = double(f) / (n - 1);
    drop(p, QPointF(21, -22 + t * 14), 10, 16, 2.0);
    // A second, smaller drop appears in the second half, falling 4 per frame: with n=6 it shows
    // from frame 3 at y=-16.
    if (f >= n / 2)
        drop(p, QPointF(-24, -16 + (f - n / 2) * 4), 5, 8, 1.6);
}

QPainterPath spiral(double turns, double r)
{
    QPainterPath s;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        // The radius grows linearly with t, so the spiral starts at the centre and ends at radius
        // r after `turns` turns.
        const double t = double(i) / steps;
        const double a = t * turns * 2 * M_PI;
        const QPointF pt(t * r * std::cos(a), t * r * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    return s;
}

void dizzy(QPainter& p, int f, int n)
{
    face(p, {wave(f, n) * 2.5, 2}, wave(f, n) * 8);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(side * 10, -5);
        // The two spirals turn in opposite directions, each through a full turn over the loop.
        p.rotate(side * f * 360.0 / n);
        stroke(p, spiral(2.2, 7.5), 2.2);
        p.restore();
    }
    QPainterPath m;
    m.moveTo(-9, 13);
    for (int k = 0; k < 4; ++k)
        m.quadTo(-9 + k * 4.5 + 2.25, k % 2 ? 16 : 10, -9 + (k + 1) * 4.5, 13);
    stroke(p, m, 2.4);
    p.resetTransform();
    // Three stars orbit above the head.
    for (int k = 0; k < 3; ++k) {
        const double a = 2 * M_PI * (double(f) / n + k / 3.0);
        // The stars ride an ellipse 24 wide and 6 tall, a third of a cycle apart; the sine also
        // grows them by up to 1 as they reach its lower side.
        const QPointF c(42.5 + 24 * std::cos(a), 14 + 6 * std::sin(a));
        star(p, c, 5.5 + std::sin(a) * 1.0, f * 15.0);
    }
}

void cheer(QPainter& p, int f, int n)
{
    // Confetti first so the face stays in front.
    static const std::array<QColor, 4> colours = {QColor(255, 80, 80), QColor(80, 180, 255),
                                                   QColor(120, 220, 90), QColor(255, 160, 40)};
    for (int k = 0; k < 7; ++k) {
        // The 0.37 step spreads the seven pieces' falls unevenly through the loop.
        const double t = std::fmod(double(f) / n + k * 0.37, 1.0);
        const double x = 6 + k * 12.0;
        p.save();
        p.translate(x, 4 + t * 42);
        p.rotate(k * 50 + f * 40);
        fill(p, roundRect(-3, -1.6, 6, 3.2, 1), colours[k % 4], 1.0);
        p.restore();
    }
    face(p, {-5, f % 2 ? -1.5 : 0.5}, -5);
    happyEye(p, -10, -8);
    happyEye(p, 10, -8);
    grin(p, 28, 3, 11, true);
    p.resetTransform();
    hand(p, QPointF(70, 38 + (f % 2 ? -3 : 0)), 12, Hand::Victory, 1.0);
}

void bye(QPainter& p, int f, int n)
{
    face(p, {-6, 0});
    dotEye(p, -10, -7);
    happyEye(p, 10, -7);
    curveMouth(p, 20, 8, 4.5);
    p.resetTransform();
    const double a = wave(f, n) * 22;
    // The wave pivots at the wrist; motion marks trail beside the fingers.
    const double side = wave(f, n, 0.25) > 0 ? -1 : 1;
    p.translate(68, 56);
    p.rotate(a);
    // The hand sits 14 above the pivot, so rotating the painter swings it about the wrist.
    hand(p, QPointF(0, -14), 0, Hand::Open, 1.05);
    p.setPen(linePen(2.2, QColor(255, 150, 30)));
    for (int k = 0; k < 2; ++k)
        p.drawLine(QPointF(side * (11 + k * 3.5), -31 + k * 2), QPointF(side * (12 + k * 3.5), -24 + k * 2));
}

void tongue(QPainter& p, int f, int)
{
    face(p, {0, 0}, f % 2 ? 4 : -4);
    happyEye(p, -10, -7);
    dotEye(p, 10, -7);
    curveMouth(p, 22, 7, 3.5);
    // The tongue wags from side to side.
    p.save();
    p.translate(3, 10);
    // Translating first puts the tongue's pivot at the mouth, so it wags about its root.
    p.rotate(f % 2 ? 12 : -12);
    QPainterPath t = roundRect(-6, -3, 12, 17, 6);
    fill(p, t, kTongue, 2.2);
    p.setPen(linePen(1.4, QColor(200, 60, 80)));
    p.drawLine(QPointF(0, 1), QPointF(0, 8));
    p.restore();
}

void thinking(QPainter& p, int f, int)
{
    face(p, {-6, 4}, -4);
    brow(p, -17, -16, -6, -17, 1);
    brow(p, 5, -21, 16, -18, 3);
    dotEye(p, -10, -7, 3, 4.2, {-0.6, -1.2});
    dotEye(p, 10, -8, 3, 4.2, {-0.6, -1.2});
    QPainterPath m;
    m.moveTo(-4, 12);
    m.lineTo(8, 9);
    stroke(p, m);
    p.resetTransform();
    hand(p, QPointF(48, 76), -20, Hand::Thumb, 0.9);
    // Thought bubbles, then the question mark.
    if (f >= 1)
        fill(p, ellipse({62, 26}, 3, 3), kThink, 1.6);
    if (f >= 2)
        fill(p, ellipse({69, 18}, 4.5, 4.5), kThink, 1.6);
    if (f >= 3) {
        // The mark starts at 0.85 size and is nudged 1 right on frame 5.
        const double s = f == 3 ? 0.85 : 1.0;
        const QPainterPath q = glyphPath(QStringLiteral("?"), QPointF(66, 18), 26 * s);
        fill(p, q.translated(f == 5 ? 1 : 0, 0), QColor(255, 120, 40), 1.8);
    }
}

void joy(QPainter& p, int f, int n)
{
    face(p, {wave(f, n) * 1.5, 0}, wave(f, n) * 6);
    happyEye(p, -10, -8);
    happyEye(p, 10, -8);
    grin(p, 30, 3, 11 + (f % 2) * 3, true);
    // Tears spring out of the eyes' corners in arcs.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 2; ++k) {
            const double t = std::fmod(double(f) / n + k * 0.5, 1.0);
            // Each tear flies outward 16 units in an arc rising up to 9 and ending 16 lower,
            // turning as it goes; the two per side are half a cycle apart.
            const QPointF at(side * (19 + t * 16), -8 - std::sin(t * M_PI) * 9 + t * 16);
            p.save();
            p.translate(at);
            p.rotate(side * (-40 + t * 110));
            drop(p, {0, 0}, 6, 9, 1.6);
            p.restore();
        }
    }
}

using DrawFrame = void (*)(QPainter&, int frame, int frames);

// One table entry: the frame count fixes the `frames` value passed to `draw`, and `delayMs`
// applies to every frame.
struct Emoticon {
    const char* name;
    int frames;
    int delayMs;
    DrawFrame draw;
};

// The position in this array is the index used by the public functions.
const Emoticon kEmoticons[kEmoticonCount] = {
    {"smile", 4, 150, smile},        {"laugh", 6, 100, laugh},
    {"cry", 6, 120, cry},            {"angry", 4, 100, angry},
    {"cool", 6, 150, cool},          {"shy", 6, 150, shy},
    {"surprised", 5, 120, surprised}, {"sleepy", 6, 150, sleepy},
    {"thumbs up", 4, 130, thumbsUp}, {"applause", 4, 100, applause},
    {"love", 6, 120, love},          {"sweat", 6, 130, sweat},
    {"dizzy", 8, 100, dizzy},        {"victory", 4, 130, cheer},
    {"bye", 6, 120, bye},            {"tongue out", 4, 150, tongue},
    {"thinking", 6, 150, thinking},  {"tears of joy", 6, 110, joy},
};

} // namespace

const char* emoticonName(int index)
{
    // Indexes outside the table yield an empty string.
    return index >= 0 && index < kEmoticonCount ? kEmoticons[index].name : "";
}

EmoticonFrames drawEmoticon(int index)
{
    EmoticonFrames out;
    // An index outside the table yields an empty set of frames.
    if (index < 0 || index >= kEmoticonCount)
        return out;
    const Emoticon& e = kEmoticons[index];
    for (int f = 0; f < e.frames; ++f) {
        QImage img(kEmoticonSize, kEmoticonSize, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The painter lives in an inner scope so it finishes painting before the image is
            // converted.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            e.draw(p, f, e.frames);
        }
        // Painting happens in premultiplied form; each frame is converted to plain ARGB32.
        out.frames.push_back(img.convertToFormat(QImage::Format_ARGB32));
        out.delaysMs.push_back(e.delayMs);
    }
    return out;
}

QImage emoticonIndexed(const QImage& frame)
{
    const QImage src = frame.convertToFormat(QImage::Format_ARGB32);
    // Pixels of alpha below one half are ground; the rest keep their colour, opaque.
    std::map<QRgb, int> counts;
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(s[x]) >= 128)
                ++counts[s[x] | 0xFF000000u];
    }
    // Keep the 255 commonest colours (the flat fills come first, edge blends last); any
    // other colour takes the nearest kept one.
    std::vector<std::pair<int, QRgb>> order;
    order.reserve(counts.size());
    for (const auto& [c, n] : counts)
        order.emplace_back(n, c);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    if (order.size() > 255)
        order.resize(255);
    // Entry 0 is white and is only given to ground pixels; kept colours start at 1, so the table
    // has at most 256 entries.
    QVector<QRgb> table{qRgb(255, 255, 255)};
    std::map<QRgb, int> index;
    for (const auto& [n, c] : order) {
        index[c] = int(table.size());
        table.push_back(c);
    }
    auto nearest = [&](QRgb c) {
        // The search starts at 1 so a colour is never mapped to the ground entry.
        int best = 1;
        long bestD = -1;
        for (int i = 1; i < table.size(); ++i) {
            const long dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                       db = qBlue(c) - qBlue(table[i]);
            // Green weighs most and blue least in the distance; the first of equal distances wins.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return best;
    };
    QImage out(src.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(s[x]) < 128) {
                d[x] = 0;
                continue;
            }
            const QRgb c = s[x] | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end())
                it = index.emplace(c, nearest(c)).first;
            d[x] = uchar(it->second);
        }
    }
    return out;
}

QByteArray emoticonGif(int index)
{
    const EmoticonFrames e = drawEmoticon(index);
    // An index outside the table gives an empty byte array.
    if (e.frames.empty())
        return {};
    std::vector<QImage> indexed;
    for (const QImage& f : e.frames)
        indexed.push_back(emoticonIndexed(f));
    return encodeAnimatedGif(indexed, e.delaysMs, 0, 0, 2);
}

} // namespace cpq::picgen
