/*
 * Paints the game's pictures into new images with QPainter: tiles and their backs, dice, buttons
 * and marks, badges, sprite sheets of stacked cells, table felt, window frames and window
 * backgrounds. drawPicture and drawDesign each switch on the spec's Art kind and call one painter
 * function with the width, the height, the spec's integers and its UTF-8 text; drawDesign hands
 * any kind it does not list to drawPicture. Most painters start from a transparent canvas and
 * build on shared helpers: roundPlate for gradient plates, fitText and fitGlyph for shrinking text
 * into a box, and plateScheme for button colours by hue and state. Apart from the constant palette
 * and font family, nothing is shared between calls.
 */
#include "Art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace cpq::picgen {

namespace {

// Every font() call asks for this one family, so all captions and tile engravings are set in it.
const QString kFontFamily = QStringLiteral("WenQuanYi Zen Hei");

// Palette shared by all pictures.
const QColor kIvory(248, 243, 226);
// The darker ivory used for tile rims and for the ivory thickness that shows on face-down and
// standing backs.
const QColor kIvoryEdge(214, 205, 178);
// Used only for the border of the tile inside the window icon.
const QColor kTileLine(120, 110, 86);
// The green of tile backs; the darker green is drawn first as the full tile body, so it shows as
// each tile's outer edge.
const QColor kBackGreen(28, 122, 78);
const QColor kBackGreenDark(16, 84, 52);
const QColor kInk(24, 34, 74);
const QColor kRed(200, 30, 36);
const QColor kGreen(18, 128, 64);
const QColor kBlue(28, 70, 160);
const QColor kGold(236, 196, 84);
const QColor kGoldDark(150, 104, 30);
// The felt's radial gradient runs from a lighter centre, through kFelt at 60 %, to kFeltDark at
// the rim.
const QColor kFelt(22, 104, 64);
const QColor kFeltDark(12, 70, 42);
// The wood of window frames and of the table rim.
const QColor kWood(92, 52, 26);
const QColor kWoodDark(58, 30, 14);

// A new QImage holds uninitialised pixels, so the fill is needed for untouched areas to come out
// transparent.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The size is rounded and kept at least 1, so the half-pixel sizes tried by the fitting loops
// become whole pixel sizes and very small sizes never reach 0. For example, 12.5 rounds to 13.
QFont font(double px, bool bold = true)
{
    QFont f(kFontFamily);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Draws `text` centred in `r` at the largest size up to `maxPx` that fits.
void fitText(QPainter& p, const QRectF& r, const QString& text, const QColor& c, double maxPx,
             bool bold = true, const QColor& outline = QColor())
{
    // Empty text returns before the painter's font or pen is changed.
    if (text.isEmpty())
        return;
    // The font is built once before the loop for the case where maxPx is 5 or less: the loop then
    // never runs and the text is drawn at maxPx.
    double px = maxPx;
    QFont f = font(px, bold);
    // The size shrinks in half-pixel steps until the advance fits the width and 92 % of the line
    // height fits the height. From 20 it tries 20, 19.5, 19 and so on. If nothing fits, the loop
    // stops after trying 5.5, which rounds to 6 px, and draws at that size even though the text
    // overflows.
    for (; px > 5; px -= 0.5) {
        f = font(px, bold);
        QFontMetricsF fm(f);
        if (fm.horizontalAdvance(text) <= r.width() && fm.height() * 0.92 <= r.height())
            break;
    }
    p.setFont(f);
    // The default QColor() is invalid, so callers that pass no outline get none. With an outline,
    // the text is drawn at the eight one-pixel offsets around its place before the fill goes on
    // top, leaving a one-pixel halo.
    if (outline.isValid()) {
        p.setPen(outline);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    p.drawText(r.translated(dx, dy), Qt::AlignCenter, text);
    }
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Tile engravings: a CJK glyph fills its em square, so size it by the box's height rather
// than by the line height, which keeps the characters as large as the face allows.
void fitGlyph(QPainter& p, const QRectF& r, const QString& text, const QColor& c)
{
    // Only the width is tested while shrinking, starting from 98 % of the box height. The line
    // height is ignored, because a CJK glyph fills its em square.
    double px = r.height() * 0.98;
    QFont f = font(px);
    for (; px > 5; px -= 0.5) {
        f = font(px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= r.width())
            break;
    }
    p.setFont(f);
    p.setPen(c);
    // The layout box is the face box grown by its own height above and below. It has the same
    // centre as r, so the glyph stays centred on r while the taller line has room around it.
    p.drawText(r.adjusted(0, -r.height(), 0, r.height()), Qt::AlignCenter, text);
}

// A vertical gradient plate. The rectangle is inset by half the border width so the stroke stays
// inside r: a 2 px border is drawn on a rectangle inset 1 px on every side. An invalid border
// colour gives no outline, but the inset still applies.
void roundPlate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
                const QColor& border, double borderWidth = 1.0)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(border.isValid() ? QPen(border, borderWidth) : Qt::NoPen);
    p.drawRoundedRect(r.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2),
                      radius, radius);
}

// The colours of a plate: gradient top and bottom, border stroke, text fill and text outline.
struct Scheme { QColor top, bottom, border, text, outline; };

// Colour schemes of the generic plates by hue and state (0 normal, 1 hover, 2 disabled, 3 pressed).
Scheme plateScheme(int hue, int state)
{
    // Eight hues indexed by the hue argument; each bottom colour also gives the border (darker by
    // 160) and the text outline (darker by 220) in the normal state.
    static const QColor tops[8] = {QColor(250, 214, 96), QColor(96, 176, 232), QColor(232, 150, 60),
                                   QColor(244, 200, 80), QColor(120, 206, 140), QColor(224, 72, 56),
                                   QColor(90, 150, 220), QColor(70, 170, 110)};
    static const QColor bottoms[8] = {QColor(200, 120, 20), QColor(24, 90, 170), QColor(160, 70, 14),
                                      QColor(190, 60, 30), QColor(20, 110, 60), QColor(130, 20, 18),
                                      QColor(20, 60, 130), QColor(14, 90, 56)};
    // Any hue outside 0..7 is clamped, so 9 draws as hue 7 and -1 as hue 0.
    hue = std::clamp(hue, 0, 7);
    Scheme s{tops[hue], bottoms[hue], bottoms[hue].darker(160), Qt::white, bottoms[hue].darker(220)};
    // Hover uses one fixed orange-red whatever the hue, and disabled uses one fixed grey with
    // light text. Pressed only swaps the gradient, so the plate looks sunk. Any other state value
    // keeps the normal colours.
    if (state == 1) {
        s.top = QColor(255, 236, 150);
        s.bottom = QColor(226, 64, 40);
        s.border = QColor(140, 20, 10);
        s.outline = QColor(120, 16, 8);
    } else if (state == 2) {
        s.top = QColor(196, 196, 196);
        s.bottom = QColor(128, 128, 128);
        s.border = QColor(90, 90, 90);
        s.text = QColor(236, 236, 236);
        s.outline = QColor(96, 96, 96);
    } else if (state == 3) {
        std::swap(s.top, s.bottom);
    }
    return s;
}

// The corner radius is 28 % of the shorter side and the border is h / 20 but at least 1; a 30 px
// tall plate gets a 1.5 px border. The text box is inset by 15 % of the height on each side and
// its text starts at 62 % of the height before shrinking.
void wordPlate(QPainter& p, int w, int h, const QString& text, int hue, int state)
{
    const Scheme s = plateScheme(hue, state);
    const QRectF r(0, 0, w, h);
    roundPlate(p, r, std::min(w, h) * 0.28, s.top, s.bottom, s.border, std::max(1.0, h / 20.0));
    // A light line across the upper half gives the plate its gloss.
    p.setPen(Qt::NoPen);
    // The gloss is translucent white over the top 42 % of the plate, inset 2 px, so the border
    // stays visible around it.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(2, 2, w - 4, h * 0.42), std::min(w, h) * 0.2, std::min(w, h) * 0.2);
    fitText(p, r.adjusted(h * 0.15, 1, -h * 0.15, -1), text, s.text, h * 0.62, true, s.outline);
}

// ---------------------------------------------------------------- tiles

const char* const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
// drawFace indexes these by rank - 1, colours ranks 5 and 6 red and green, and draws rank 7 as a
// frame instead of its glyph.
const char* const kHonours[7] = {"东", "南", "西", "北", "中", "发", "白"};

// One bamboo stick, vertical, centred in r.
void bambooStick(QPainter& p, const QRectF& r, const QColor& c)
{
    const double w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // A corner radius of 45 % of the width rounds the ends of the stick almost to a capsule.
    p.drawRoundedRect(r, w * 0.45, w * 0.45);
    // The joints: a light band in the middle and dark caps at both ends.
    p.setBrush(c.lighter(150));
    // A lighter band 12 % of the height, centred vertically.
    p.drawRect(QRectF(r.left(), r.center().y() - r.height() * 0.06, w, r.height() * 0.12));
    p.setBrush(c.darker(150));
    // A darker strip 40 % as wide runs down 92 % of the stick. It is drawn after the band, so the
    // band shows only on either side of the strip.
    p.drawRect(QRectF(r.left() + w * 0.3, r.top() + r.height() * 0.04, w * 0.4, r.height() * 0.92));
}

void drawBamboo(QPainter& p, const QRectF& f, int rank)
{
    // The one of bamboo is a single stick 20 % of the face wide and 84 % tall, with two red
    // leaves. It returns before the grid layouts.
    if (rank == 1) {
        // The one of bamboo: one tall stick flanked by leaves, the suit's sign.
        const double sw = f.width() * 0.2;
        bambooStick(p, QRectF(f.center().x() - sw / 2, f.top() + f.height() * 0.08, sw, f.height() * 0.84),
                    kGreen);
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        // side takes -1 and then +1, mirroring one leaf shape on the left and right edges of the
        // stick at mid-height.
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath leaf;
            const QPointF base(f.center().x() + side * sw * 0.5, f.center().y());
            leaf.moveTo(base);
            leaf.quadTo(base + QPointF(side * f.width() * 0.35, -f.height() * 0.1),
                        base + QPointF(side * f.width() * 0.38, -f.height() * 0.32));
            leaf.quadTo(base + QPointF(side * f.width() * 0.1, -f.height() * 0.2), base);
            p.drawPath(leaf);
        }
        return;
    }
    // Sticks on a grid of columns x rows; some layouts mark a stick red.
    struct Stick { double cx, cy; bool red; };
    std::vector<Stick> s;
    // The positions are fractions of the face: column centres at (c + 0.5) / cols, and rows spread
    // evenly between y0 and y1. reds lists row-major indices to colour red; in a 3 × 3 grid the
    // index 4 is the centre.
    auto grid = [&](int cols, int rows, double y0, double y1, std::initializer_list<int> reds) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int k = r * cols + c;
                const bool red = std::find(reds.begin(), reds.end(), k) != reds.end();
                s.push_back({(c + 0.5) / cols, y0 + (y1 - y0) * (r + 0.5) / rows, red});
            }
    };
    // rows sets the stick height: one row's share of the face height. Layouts that stack three
    // rows of sticks set it to 3.
    int rows = 2;
    switch (rank) {
    case 2: grid(1, 2, 0, 1, {}); break;
    // Rank 3 puts one stick at the top centre and two across the lower half. rows stays 2, because
    // each of its two levels is half the face.
    case 3: s.push_back({0.5, 0.25, false}); grid(2, 1, 0.5, 1, {}); break;
    case 4: grid(2, 2, 0, 1, {}); break;
    case 5: grid(2, 2, 0, 1, {}); s.push_back({0.5, 0.5, true}); break;
    case 6: grid(3, 2, 0, 1, {}); break;
    // Rank 7 puts one red stick in the top third and six below it in the remaining two thirds,
    // making three levels.
    case 7: s.push_back({0.5, 1.0 / 6, true}); grid(3, 2, 1.0 / 3, 1, {}); rows = 3; break;
    case 8: grid(4, 2, 0, 1, {}); break;
    // Rank 9, and any rank not listed above, gives a 3 × 3 grid whose middle column (indices 1, 4
    // and 7) is red.
    default: grid(3, 3, 0, 1, {1, 4, 7}); rows = 3; break;
    }
    // A worked case: a 30 × 40 face with 3 rows gives cellH 13.33 and stickH 11.47; stickW is
    // max(2, min(4.8, 4.13)), which is 4.13. So tall layouts are limited by height, not width.
    const double cellH = f.height() / rows;
    const double stickH = cellH * 0.86;
    const double stickW = std::max(2.0, std::min(f.width() * 0.16, stickH * 0.36));
    for (const Stick& k : s) {
        const QPointF c(f.left() + k.cx * f.width(), f.top() + k.cy * f.height());
        bambooStick(p, QRectF(c.x() - stickW / 2, c.y() - stickH / 2, stickW, stickH),
                    k.red ? kRed : kGreen);
    }
}

void dotCircle(QPainter& p, const QPointF& c, double r, const QColor& ring, const QColor& core)
{
    // The three discs are drawn from the largest down: the ring colour, then ivory at 68 %, then
    // the core at 42 %. Each covers the middle of the one before, so the first two show as bands.
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(c, r, r);
    p.setBrush(kIvory);
    p.drawEllipse(c, r * 0.68, r * 0.68);
    p.setBrush(core);
    p.drawEllipse(c, r * 0.42, r * 0.42);
}

void drawDots(QPainter& p, const QRectF& f, int rank)
{
    // A dot's colour indexes the rings and cores tables below: 0 blue, 1 green, 2 red rings.
    struct Dot { double x, y; int colour; };
    std::vector<Dot> d;
    auto grid = [&](int cols, int rows, double y0, double y1, int colour) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                d.push_back({(c + 0.5) / cols, y0 + (y1 - y0) * (r + 0.5) / rows, colour});
    };
    double radius = 0.0;
    const double unit = std::min(f.width(), f.height());
    switch (rank) {
    // The one of dots is a single ornamented circle, 46 % of the shorter side, with a thin blue
    // ring at 82 %. It returns before the shared drawing loop.
    case 1: {
        // The one of dots: one large ornamented circle.
        const QPointF c = f.center();
        const double r = unit * 0.46;
        dotCircle(p, c, r, kGreen, kRed);
        p.setPen(QPen(kBlue, std::max(1.0, r * 0.08)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.82, r * 0.82);
        return;
    }
    // Two dots stacked: the top one is recoloured blue and the lower one stays green. Their radius
    // comes from the height alone, since the column is narrow.
    case 2: grid(1, 2, 0, 1, 1); d[0].colour = 0; radius = f.height() * 0.22; break;
    case 3:
        // Rank 3 runs diagonally from upper left to lower right: green, red, blue.
        d = {{0.2, 0.18, 1}, {0.5, 0.5, 2}, {0.8, 0.82, 0}};
        radius = unit * 0.2;
        break;
    case 4: grid(2, 2, 0, 1, 1); d[1].colour = d[2].colour = 0; radius = unit * 0.22; break;
    case 5:
        grid(2, 2, 0, 1, 1);
        d[1].colour = d[2].colour = 0;
        // The 2 × 2 grid is spread outward by 10 % about the centre, so 0.25 becomes 0.225 and
        // 0.75 becomes 0.775. This leaves room for the added red centre dot.
        for (Dot& k : d) { k.x = k.x * 1.1 - 0.05; k.y = k.y * 1.1 - 0.05; }
        d.push_back({0.5, 0.5, 2});
        radius = unit * 0.18;
        break;
    // Two green dots in the top 30 % and four red below, from 0.36 down; the radius is limited by
    // whichever side is tighter.
    case 6: grid(2, 1, 0, 0.3, 1); grid(2, 2, 0.36, 1, 2); radius = std::min(f.width() * 0.22, f.height() * 0.15); break;
    case 7:
        d = {{0.18, 0.1, 1}, {0.5, 0.2, 1}, {0.82, 0.3, 1}};
        grid(2, 2, 0.44, 1, 2);
        radius = std::min(f.width() * 0.19, f.height() * 0.12);
        break;
    case 8: grid(2, 4, 0, 1, 0); radius = std::min(f.width() * 0.2, f.height() * 0.115); break;
    default:
        // Rank 9 and any unlisted rank: three rows coloured green, red and blue from top to
        // bottom.
        grid(3, 3, 0, 1, 1);
        for (int i = 3; i < 6; ++i) d[i].colour = 2;
        for (int i = 6; i < 9; ++i) d[i].colour = 0;
        radius = std::min(f.width(), f.height()) * 0.15;
        break;
    }
    static const QColor rings[3] = {kBlue, kGreen, kRed};
    static const QColor cores[3] = {QColor(60, 120, 210), QColor(200, 40, 40), QColor(28, 70, 160)};
    for (const Dot& k : d)
        dotCircle(p, QPointF(f.left() + k.x * f.width(), f.top() + k.y * f.height()), radius,
                  rings[k.colour], cores[k.colour]);
}

// Draws the face of suit index s (0 honours, 1 bamboo, 2 characters, 3 dots) and rank in f.
void drawFace(QPainter& p, const QRectF& f, int suit, int rank)
{
    // The suit comes from tileFace as a 0..3 index and the rank as 1..9.
    switch (suit) {
    case 0: {
        if (rank == 7) {
            // 白: the white dragon, an empty blue frame.
            const double m = std::min(f.width(), f.height()) * 0.12;
            const QRectF fr = f.adjusted(m, m * 0.6, -m, -m * 0.6);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kBlue, std::max(1.5, m * 0.6)));
            p.drawRect(fr);
            p.setPen(QPen(kBlue, std::max(1.0, m * 0.25)));
            p.drawRect(fr.adjusted(m * 0.7, m * 0.7, -m * 0.7, -m * 0.7));
            return;
        }
        const QColor c = rank == 5 ? kRed : rank == 6 ? kGreen : kInk;
        // The glyph box is trimmed by 8 % at top and bottom.
        fitGlyph(p, f.adjusted(0, f.height() * 0.08, 0, -f.height() * 0.08), QString::fromUtf8(kHonours[rank - 1]), c);
        return;
    }
    // The bamboo face is narrowed by 4 % on each side before the sticks are laid out.
    case 1: drawBamboo(p, f.adjusted(f.width() * 0.04, 0, -f.width() * 0.04, 0), rank); return;
    case 2: {
        // The numeral on top, as large as the red 万 below it allows.
        const QRectF top(f.left(), f.top() - f.height() * 0.02, f.width(), f.height() * 0.5);
        const QRectF bottom(f.left(), f.top() + f.height() * 0.47, f.width(), f.height() * 0.53);
        fitGlyph(p, top.adjusted(0, top.height() * 0.06, 0, -top.height() * 0.04), QString::fromUtf8(kNumerals[rank - 1]), kInk);
        fitGlyph(p, bottom.adjusted(0, bottom.height() * 0.04, 0, -bottom.height() * 0.04), QStringLiteral("万"), kRed);
        return;
    }
    // Suit 3, and any other suit value, draws dots.
    default: drawDots(p, f, rank); return;
    }
}

// A tile body: an ivory face on a green back, seen as the view shows it.
// `faceRect` receives the area where the engraving goes (before any rotation).
void tileBody(QPainter& p, int w, int h, int view, bool highlight, QRectF& faceRect)
{
    const double r = std::max(2.0, std::min(w, h) * 0.12);
    const QColor face = highlight ? QColor(255, 236, 150) : kIvory;
    const QColor faceEdge = highlight ? QColor(230, 180, 60) : kIvoryEdge;
    p.setPen(Qt::NoPen);
    switch (view) {
    case 4: {
        // Standing own tile: the green back shows as a band at the top.
        const double band = std::round(h * 0.11);
        p.setBrush(kBackGreenDark);
        p.drawRoundedRect(QRectF(0, 0, w, h), r, r);
        p.setBrush(kBackGreen);
        p.drawRoundedRect(QRectF(1, 1, w - 2, band + r), r, r);
        p.setBrush(faceEdge);
        p.drawRoundedRect(QRectF(1, band, w - 2, h - band - 1), r, r);
        p.setBrush(face);
        p.drawRoundedRect(QRectF(2, band + 1, w - 4, h - band - 4), r * 0.8, r * 0.8);
        faceRect = QRectF(4, band + 4, w - 8, h - band - 10);
        break;
    }
    case 1:
    case 3: {
        // Lying sideways: face on top, thickness along the bottom edge, green underside.
        const double thick = std::round(h * 0.17);
        p.setBrush(kBackGreenDark);
        p.drawRoundedRect(QRectF(0, 0, w, h), r, r);
        p.setBrush(kBackGreen);
        p.drawRoundedRect(QRectF(1, h - thick - r, w - 2, thick + r - 1), r, r);
        p.setBrush(faceEdge);
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - thick - 1), r, r);
        p.setBrush(face);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - thick - 4), r * 0.8, r * 0.8);
        faceRect = QRectF(4, 4, w - 8, h - thick - 8);
        break;
    }
    default: {
        // Lying upright (views 0 and 2): face on top, thickness below.
        const double thick = std::round(h * 0.14);
        p.setBrush(kBackGreenDark);
        p.drawRoundedRect(QRectF(0, 0, w, h), r, r);
        p.setBrush(kBackGreen);
        p.drawRoundedRect(QRectF(1, h - thick - r, w - 2, thick + r - 1), r, r);
        p.setBrush(faceEdge);
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - thick - 1), r, r);
        p.setBrush(face);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - thick - 4), r * 0.8, r * 0.8);
        // View 2 leaves a 3 px margin round the engraving; view 0, and any other view reaching
        // this branch, leaves 4 px.
        const double m = view == 2 ? 3 : 4;
        faceRect = QRectF(m, m, w - 2 * m, h - thick - 2 * m);
        break;
    }
    }
}

QImage tileFace(int w, int h, int picture, bool highlight)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // picture packs view × 36 + suit × 9 + rank - 1. For example, picture 50 gives view 1, suit 14
    // / 9 = 1 (bamboo) and rank 50 % 9 + 1 = 6.
    const int view = picture / 36;
    const int suit = (picture % 36) / 9;
    const int rank = picture % 9 + 1;
    QRectF f;
    tileBody(p, w, h, view, highlight, f);
    // For side views the painter moves to the face centre and turns ±90°. The face box is then
    // passed with its width and height swapped, so the turned engraving fills the same area.
    if (view == 1 || view == 3) {
        // The engraving turns with the tile: its top points to the seat's right (view 1, the
        // left seat) or to its left (view 3, the right seat).
        p.save();
        p.translate(f.center());
        p.rotate(view == 1 ? 90 : -90);
        drawFace(p, QRectF(-f.height() / 2, -f.width() / 2, f.height(), f.width()), suit, rank);
        p.restore();
    } else {
        drawFace(p, f, suit, rank);
    }
    return img;
}

QImage tileBack(int w, int h, int picture)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = std::max(2.0, std::min(w, h) * 0.12);
    // slot is the place within the view's 36 pictures, and slot 8 selects a tile lying face down.
    // Every other slot draws the back as the view shows a standing tile.
    const int slot = picture % 36;
    const int view = picture / 36;
    p.setPen(Qt::NoPen);
    auto greenFace = [&](const QRectF& a) {
        p.setBrush(kBackGreen);
        p.drawRoundedRect(a, r, r);
        p.setBrush(kBackGreen.lighter(118));
        p.drawRoundedRect(a.adjusted(a.width() * 0.14, a.height() * 0.1, -a.width() * 0.14, -a.height() * 0.1),
                          r * 0.6, r * 0.6);
    };
    p.setBrush(kBackGreenDark);
    p.drawRoundedRect(QRectF(0, 0, w, h), r, r);
    if (slot == 8) {
        // Lying face down: the green back on top, the ivory face showing as the edge.
        if (view == 1 || view == 3) {
            // Both face-down branches draw the ivory edge along the bottom and the green back
            // above it; side views use 17 % of the height for the edge, others 16 %.
            const double thick = std::round(h * 0.17);
            p.setBrush(kIvoryEdge);
            p.drawRoundedRect(QRectF(1, h - thick - r, w - 2, thick + r - 1), r, r);
            greenFace(QRectF(1, 1, w - 2, h - thick - 1));
        } else {
            const double thick = std::round(h * 0.16);
            p.setBrush(kIvoryEdge);
            p.drawRoundedRect(QRectF(1, h - thick - r, w - 2, thick + r - 1), r, r);
            greenFace(QRectF(1, 1, w - 2, h - thick - 1));
        }
    } else if (view == 1 || view == 3) {
        // Standing, seen from the side: ivory face on one side, green back on the other.
        const double face = std::round(w * 0.36);
        const bool backRight = view == 1;
        p.setBrush(kIvory);
        // The ivory piece is r wider than the strip, so the green face drawn next covers its
        // rounded inner corners.
        p.drawRoundedRect(backRight ? QRectF(1, 1, face + r, h - 2) : QRectF(w - face - r - 1, 1, face + r, h - 2),
                          r, r);
        greenFace(backRight ? QRectF(face, 1, w - face - 1, h - 2) : QRectF(1, 1, w - face - 1, h - 2));
    } else if (view == 2) {
        // Standing on the far side: the back faces us, ivory thickness at the foot.
        const double foot = std::round(h * 0.14);
        p.setBrush(kIvoryEdge);
        p.drawRoundedRect(QRectF(1, h - foot - r, w - 2, foot + r - 1), r, r);
        greenFace(QRectF(1, 1, w - 2, h - foot - 1));
    } else {
        // The own standing tile turned face down (also the unused slots of the own view).
        const double band = std::round(h * 0.11);
        p.setBrush(kIvoryEdge);
        p.drawRoundedRect(QRectF(1, 1, w - 2, band + r), r, r);
        greenFace(QRectF(1, band, w - 2, h - band - 1));
    }
    return img;
}

// ---------------------------------------------------------------- other pictures

void pips(QPainter& p, const QRectF& f, int n, bool tiny)
{
    // The slots are fractions of the face: the centre, the four corners, then the two middle-side
    // points. Six pips use the corners and the side points, in two columns.
    static const double pos[7][2] = {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.75}, {0.75, 0.25},
                                     {0.25, 0.75}, {0.25, 0.5}, {0.75, 0.5}};
    std::vector<int> which;
    switch (n) {
    case 1: which = {0}; break;
    case 2: which = {1, 2}; break;
    case 3: which = {1, 0, 2}; break;
    case 4: which = {1, 2, 3, 4}; break;
    case 5: which = {0, 1, 2, 3, 4}; break;
    // Six, and any count not listed above, draws six pips.
    default: which = {1, 2, 3, 4, 5, 6}; break;
    }
    const double unit = std::min(f.width(), f.height());
    // A lone pip is 16 % of the shorter side. Others are 11 % on the small faces and 10 % on the
    // large ones.
    const double r = n == 1 ? unit * 0.16 : unit * (tiny ? 0.11 : 0.1);
    p.setPen(Qt::NoPen);
    // The faces with one and four pips are red and all others near-black.
    p.setBrush(n == 1 || n == 4 ? kRed : QColor(20, 20, 30));
    for (int k : which)
        p.drawEllipse(QPointF(f.left() + pos[k][0] * f.width(), f.top() + pos[k][1] * f.height()), r, r);
}

QImage diceFace(int w, int h, int n, bool small)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The cube is the largest centred square.
    const double side = std::min(w, h);
    QRectF cube((w - side) / 2, (h - side) / 2, side, side);
    // A large face taller than wide puts the cube at the bottom, with a shaded band above it for
    // the top of the die. For w = 40 and h = 48 the cube starts at y 8, and the band runs from 0
    // to 16, under the cube's upper edge.
    if (!small && h > w) {
        // The large faces show the die from slightly above: a shaded top edge.
        cube = QRectF(0, h - w, w, w);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 196, 186));
        p.drawRoundedRect(QRectF(2, 0, w - 4, h - w + 8), 6, 6);
    }
    roundPlate(p, cube.adjusted(0.5, 0.5, -0.5, -0.5), side * 0.2, Qt::white, QColor(226, 222, 212),
               QColor(130, 126, 118), 1);
    // The pips are laid out 8 % inside the cube on each side.
    pips(p, cube.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08), n, small);
    return img;
}

QImage diceRoll(int w, int h, int frame)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A die tumbling: turned by a different angle in each frame, with a motion shadow.
    const double side = std::min(w, h) * 0.68;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(QPointF(w / 2.0, h - side * 0.18), side * 0.5, side * 0.14);
    p.translate(w / 2.0, h / 2.0 - side * 0.06);
    // The turn grows by 37° per frame and the face shows frame % 6 + 1 pips. Frame 0 shows one pip
    // unturned; frame 1 shows two pips turned 37°.
    p.rotate(frame * 37.0);
    const QRectF cube(-side / 2, -side / 2, side, side);
    roundPlate(p, cube, side * 0.2, Qt::white, QColor(220, 216, 206), QColor(120, 116, 108), 1);
    pips(p, cube.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08), frame % 6 + 1, false);
    return img;
}

QImage avatar(int w, int h, int index)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Indexes 10 and above draw women with long hair and a pink dot. index % 10 picks the
    // background and shirt, and k % 5 picks the hair colour.
    const bool woman = index >= 10;
    const int k = index % 10;
    static const QColor backs[10] = {QColor(70, 130, 180), QColor(200, 120, 60), QColor(90, 150, 90),
                                     QColor(150, 90, 160), QColor(190, 70, 80), QColor(60, 150, 150),
                                     QColor(170, 150, 60), QColor(100, 100, 170), QColor(160, 110, 90),
                                     QColor(80, 120, 80)};
    static const QColor shirts[10] = {QColor(30, 60, 120), QColor(160, 40, 40), QColor(40, 100, 60),
                                      QColor(90, 40, 120), QColor(230, 180, 60), QColor(30, 90, 110),
                                      QColor(120, 60, 30), QColor(50, 50, 60), QColor(200, 90, 140),
                                      QColor(60, 130, 200)};
    static const QColor hairs[5] = {QColor(30, 24, 20), QColor(70, 44, 24), QColor(20, 20, 28),
                                    QColor(110, 70, 30), QColor(50, 34, 26)};
    roundPlate(p, QRectF(0, 0, w, h), 8, backs[k].lighter(130), backs[k], backs[k].darker(160), 2);
    // The skin darkens by 0, 6 or 12 % as k % 3 is 0, 1 or 2.
    const QColor skin = QColor(246, 210, 176).darker(100 + (k % 3) * 6);
    const QColor hair = hairs[k % 5];
    const double cx = w / 2.0;
    // Shoulders.
    p.setPen(Qt::NoPen);
    p.setBrush(shirts[k]);
    // The features sit at fixed pixel offsets (face centre at y 40, shoulders from h - 26), so
    // only the horizontal centre follows the width.
    p.drawRoundedRect(QRectF(cx - 32, h - 26, 64, 40), 18, 18);
    p.setBrush(skin);
    p.drawRect(QRectF(cx - 6, h - 34, 12, 10));
    if (woman) {
        // Long hair behind the face.
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(cx - 23, 16, 46, 52), 20, 20);
    }
    p.setBrush(skin);
    p.drawEllipse(QPointF(cx, 40), 18, 21);
    p.setBrush(hair);
    QPainterPath top;
    top.moveTo(cx - 20, 38);
    top.cubicTo(cx - 22, 10, cx + 22, 10, cx + 20, 38);
    // The lower edge of the fringe curves back to the left temple, and its depth varies with k %
    // 3.
    top.cubicTo(cx + 14, 26 + (k % 3) * 2, cx - 6, 24, cx - 20, 38);
    p.drawPath(top);
    // Eyes and mouth.
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(cx - 7, 42), 2.2, 2.6);
    p.drawEllipse(QPointF(cx + 7, 42), 2.2, 2.6);
    p.setPen(QPen(woman ? QColor(200, 60, 70) : QColor(150, 70, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // 200° through 340° is the lower edge of the ellipse: a smile.
    p.drawArc(QRectF(cx - 6, 46, 12, 8), 200 * 16, 140 * 16);
    if (woman) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 120, 140));
        p.drawEllipse(QPointF(cx + 15, 22), 4, 4);
    }
    return img;
}

// A speech bubble with its tail (0 below the middle, 1 down-left, 2 down-right) and a word.
// style: 0 show-hand, 1 give-up, 2 claim effect, 3 piao.
QImage bubble(int w, int h, int tail, int style, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The tail takes the bottom 20 % of the height; the body is the rest, inset 2 px.
    const double tailH = h * 0.2;
    const QRectF body(2, 2, w - 4, h - tailH - 4);
    QPainterPath path;
    path.addRoundedRect(body, body.height() * 0.4, body.height() * 0.4);
    QPainterPath t;
    // Tail 0 has its base and tip at the middle. Tail 1 has its base at a quarter of the width and
    // its tip at 10 %; tail 2 mirrors it at 75 % and 90 %.
    const double bx = tail == 0 ? w / 2.0 : tail == 1 ? w * 0.25 : w * 0.75;
    const double tipX = tail == 0 ? w / 2.0 : tail == 1 ? w * 0.1 : w * 0.9;
    t.moveTo(bx - w * 0.07, body.bottom() - 4);
    t.lineTo(tipX, h - 2);
    t.lineTo(bx + w * 0.07, body.bottom() - 4);
    t.closeSubpath();
    // Tail and body are united into one path, so the outline runs round the whole shape without a
    // line where they meet.
    path = path.united(t);
    static const QColor fills[4] = {QColor(255, 248, 220), QColor(236, 236, 236), QColor(255, 244, 200),
                                    QColor(255, 246, 224)};
    static const QColor inks[4] = {QColor(200, 30, 36), QColor(70, 70, 80), QColor(210, 40, 20),
                                   QColor(190, 90, 10)};
    // The outline is the ink colour darkened by 30 %.
    p.setPen(QPen(inks[style].darker(130), 2));
    p.setBrush(fills[style]);
    p.drawPath(path);
    fitText(p, body.adjusted(8, 4, -8, -4), text, inks[style], body.height() * 0.7, true,
            QColor(255, 255, 255));
    return img;
}

// The chat's speech bubble: a rounded cream body with a tail (0 down, 1 to the left, 2 to the
// right) on a flat key colour. The window takes its shape from every pixel that differs from
// the corner's colour, so the outline is drawn without smoothing: no pixel outside the
// bubble differs from the key, and none inside equals it.
QImage speakBubble(int w, int h, int tail)
{
    // Magenta marks the outside. The image is RGB32 with no alpha, so the key colour is the only
    // way to show where the bubble is not.
    const QColor key(255, 0, 255);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(key);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QRectF body;
    QPolygonF t;
    // Each tail takes a margin of the image: 22 px at the bottom for tail 0, 24 px on the left for
    // tail 1, and 24 px on the right for any other value. The tip reaches within 1 or 2 px of that
    // edge.
    if (tail == 0) {
        body = QRectF(1, 1, w - 3, h - 22);
        t << QPointF(w * 0.22, body.bottom() - 6) << QPointF(w * 0.12, h - 2) << QPointF(w * 0.38, body.bottom() - 6);
    } else if (tail == 1) {
        body = QRectF(24, 1, w - 27, h - 3);
        t << QPointF(body.left() + 6, h * 0.45) << QPointF(1, h * 0.62) << QPointF(body.left() + 6, h * 0.7);
    } else {
        body = QRectF(1, 1, w - 27, h - 3);
        t << QPointF(body.right() - 6, h * 0.45) << QPointF(w - 2, h * 0.62) << QPointF(body.right() - 6, h * 0.7);
    }
    QPainterPath path;
    path.addRoundedRect(body, 18, 18);
    QPainterPath tp;
    tp.addPolygon(t);
    tp.closeSubpath();
    path = path.united(tp);
    p.setPen(QPen(QColor(150, 110, 40), 2));
    p.setBrush(QColor(255, 250, 226));
    p.drawPath(path);
    // The painter is ended before the image is returned.
    p.end();
    return img;
}

QImage vipCard(int w, int h, int level)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor tints[6] = {QColor(120, 170, 120), QColor(90, 150, 200), QColor(150, 110, 200),
                                    QColor(210, 150, 60), QColor(210, 90, 70), QColor(220, 180, 40)};
    // The tint uses the level clamped to 1..6, but the caption prints the level as given and the
    // star loop counts it as given.
    const QColor tint = tints[std::clamp(level, 1, 6) - 1];
    roundPlate(p, QRectF(0, 0, w, h), 14, tint.darker(170), tint.darker(260), kGold, 3);
    roundPlate(p, QRectF(12, 40, w - 24, 150), 10, tint.lighter(140), tint, kGoldDark, 2);
    fitText(p, QRectF(0, 6, w, 32), QStringLiteral("VIP会员"), kGold, 24, true, QColor(60, 30, 0));
    fitText(p, QRectF(20, 50, w - 40, 80), QStringLiteral("VIP%1").arg(level), Qt::white, 64, true,
            tint.darker(250));
    // Stars for the level, outlined so they show on every tint.
    p.setPen(QPen(QColor(110, 60, 0), 1.5));
    p.setBrush(QColor(255, 236, 120));
    // Stars are 30 px apart and centred on the card: level 3 puts them at w / 2 - 30, w / 2 and w
    // / 2 + 30.
    for (int i = 0; i < level; ++i) {
        const QPointF c(w / 2.0 + (i - (level - 1) / 2.0) * 30, 158);
        QPainterPath star;
        // Each star has ten points alternating between radius 12 and radius 5, 36° apart, starting
        // straight up at -π/2.
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double r = k % 2 ? 5 : 12;
            const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            // The first point starts the path and the rest extend it.
            k ? star.lineTo(q) : star.moveTo(q);
        }
        star.closeSubpath();
        p.drawPath(star);
    }
    fitText(p, QRectF(16, 196, w - 32, 24), QStringLiteral("尊贵身份 专属标识"), Qt::white, 18);
    fitText(p, QRectF(16, 222, w - 32, 20), QStringLiteral("每日赠送 优先客服"), QColor(240, 230, 200), 15, false);
    return img;
}

QImage vipBadge(int w, int h, int level, int frame)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor tints[6] = {QColor(90, 170, 90), QColor(60, 130, 210), QColor(140, 90, 210),
                                    QColor(230, 140, 40), QColor(220, 60, 50), QColor(230, 180, 20)};
    // The level is clamped to 1..6 only for the tint; the digit drawn on the badge is the level as
    // given.
    const QColor tint = tints[std::clamp(level, 1, 6) - 1];
    // A crowned shield; the glow walks around it from frame to frame.
    QPainterPath shield;
    // The shield runs from 9 px below the top down to a point at the bottom centre; the crown
    // above it reaches from y 1 to y 10.
    shield.moveTo(4, 9);
    shield.lineTo(w - 4, 9);
    shield.lineTo(w - 6, h * 0.62);
    shield.quadTo(w / 2.0, h - 1, w / 2.0, h - 1);
    shield.quadTo(6, h * 0.62, 6, h * 0.62);
    shield.closeSubpath();
    p.setPen(QPen(kGoldDark, 1.5));
    p.setBrush(tint);
    p.drawPath(shield);
    QPainterPath crown;
    crown.moveTo(w * 0.3, 10);
    crown.lineTo(w * 0.3, 2);
    crown.lineTo(w * 0.4, 6);
    crown.lineTo(w * 0.5, 1);
    crown.lineTo(w * 0.6, 6);
    crown.lineTo(w * 0.7, 2);
    crown.lineTo(w * 0.7, 10);
    crown.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(crown);
    fitText(p, QRectF(4, 10, w - 8, 14), QStringLiteral("VIP"), Qt::white, 12, true, tint.darker(200));
    fitText(p, QRectF(4, 21, w - 8, 11), QString::number(level), kGold, 11, true, tint.darker(220));
    static const QPointF glints[4] = {{0.2, 0.3}, {0.8, 0.3}, {0.75, 0.7}, {0.25, 0.7}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230, 220));
    // The glint moves through four points as frame % 4 runs 0..3: upper left, upper right, lower
    // right, lower left. A bright dot and a faint cross mark it.
    const QPointF g(glints[frame % 4].x() * w, glints[frame % 4].y() * h);
    p.drawEllipse(g, 3, 3);
    p.setBrush(QColor(255, 255, 230, 120));
    p.drawEllipse(g, 5, 1.2);
    p.drawEllipse(g, 1.2, 5);
    return img;
}

QImage claimButton(int w, int h, int state, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A tall lacquer tablet: plain (ready, muted), offered (lit, with a glow) or spent (grey).
    QColor top(210, 120, 60), bottom(140, 50, 20), border(90, 30, 10), ink(255, 240, 210);
    // State 1 is the lit plate with a pale 3 px border and state 2 is grey. Any other state keeps
    // the muted lacquer colours.
    if (state == 1) {
        top = QColor(255, 214, 90);
        bottom = QColor(220, 60, 30);
        border = QColor(255, 250, 200);
        ink = Qt::white;
    } else if (state == 2) {
        top = QColor(180, 176, 170);
        bottom = QColor(120, 116, 110);
        border = QColor(80, 80, 80);
        ink = QColor(230, 230, 230);
    }
    roundPlate(p, QRectF(0, 0, w, h), 12, top, bottom, border, state == 1 ? 3 : 2);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 9, 9);
    // A single character is drawn at up to 40 px over the whole tablet. Longer text puts its first
    // character in the top half and all the rest in the bottom half, each at up to 28 px.
    if (text.size() == 1) {
        fitText(p, QRectF(2, 2, w - 4, h - 4), text, ink, 40, true, bottom.darker(180));
    } else {
        // Two characters stand one above the other.
        fitText(p, QRectF(2, 4, w - 4, h / 2.0 - 4), text.left(1), ink, 28, true, bottom.darker(180));
        fitText(p, QRectF(2, h / 2.0, w - 4, h / 2.0 - 4), text.mid(1), ink, 28, true, bottom.darker(180));
    }
    return img;
}

void arrowShape(QPainter& p, const QRectF& r, int dir, const QColor& c)
{
    QPainterPath a;
    const double cx = r.center().x(), cy = r.center().y();
    // The triangle spans ±32 % of the box from its centre in each direction.
    const double hw = r.width() * 0.32, hh = r.height() * 0.32;
    // dir 0 points up, 1 down, 2 left, and any other value right.
    switch (dir) {
    case 0: a.moveTo(cx, cy - hh); a.lineTo(cx + hw, cy + hh); a.lineTo(cx - hw, cy + hh); break;
    case 1: a.moveTo(cx, cy + hh); a.lineTo(cx + hw, cy - hh); a.lineTo(cx - hw, cy - hh); break;
    case 2: a.moveTo(cx - hw, cy); a.lineTo(cx + hw, cy - hh); a.lineTo(cx + hw, cy + hh); break;
    default: a.moveTo(cx + hw, cy); a.lineTo(cx - hw, cy - hh); a.lineTo(cx - hw, cy + hh); break;
    }
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(a);
}

QImage arrowButton(int w, int h, int dir, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Arrow buttons always use hue 6 and the shared state colours.
    const Scheme s = plateScheme(6, state);
    roundPlate(p, QRectF(0, 0, w, h), std::min(w, h) * 0.3, s.top, s.bottom, s.border, 1);
    const QRectF inner(0, 0, w, h);
    // Directions 0..3 are plain arrows. Direction 4 is a left arrow moved 2 px right with a bar at
    // w/2 - 0.22w; any value above 4 is the mirrored right arrow and bar.
    if (dir <= 3) {
        arrowShape(p, inner, dir, s.text);
    } else {
        // First and last page: an arrow against a bar.
        const bool first = dir == 4;
        arrowShape(p, inner.translated(first ? 2 : -2, 0), first ? 2 : 3, s.text);
        p.setBrush(s.text);
        const double x = first ? w / 2.0 - w * 0.22 : w / 2.0 + w * 0.16;
        p.drawRect(QRectF(x, h * 0.2, std::max(2.0, w * 0.06), h * 0.6));
    }
    return img;
}

QImage markButton(int w, int h, bool close, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top(120, 90, 60), bottom(70, 44, 24);
    // State 1 is hover red. State 3 is a darker red whose gradient runs lighter toward the bottom,
    // which looks pressed. Other states keep the brown.
    if (state == 1) { top = QColor(250, 120, 90); bottom = QColor(200, 40, 30); }
    if (state == 3) { top = QColor(160, 30, 20); bottom = QColor(220, 70, 50); }
    roundPlate(p, QRectF(0, 0, w, h), std::min(w, h) * 0.25, top, bottom, QColor(40, 20, 10), 1);
    // The stroke is w / 9 but at least 1.5, with round caps, inside a 30 % margin.
    p.setPen(QPen(Qt::white, std::max(1.5, w / 9.0), Qt::SolidLine, Qt::RoundCap));
    const double m = w * 0.3;
    if (close) {
        p.drawLine(QPointF(m, m), QPointF(w - m, h - m));
        p.drawLine(QPointF(w - m, m), QPointF(m, h - m));
    } else {
        // Without the close mark, a single line low on the plate, at 62 % of the height, is drawn.
        p.drawLine(QPointF(m, h * 0.62), QPointF(w - m, h * 0.62));
    }
    return img;
}

QImage plusMinus(int w, int h, bool minus, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Plus and minus always use hue 4; the gradient's focus sits up and to the left for a rounded
    // look.
    const Scheme s = plateScheme(4, state);
    p.setPen(QPen(s.border, 1));
    QRadialGradient g(QPointF(w * 0.4, h * 0.35), w * 0.7);
    g.setColorAt(0, s.top);
    g.setColorAt(1, s.bottom);
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, w - 1, h - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bar is 56 % of the width long and 14 % thick, at least 2 px. Plus adds the same bar
    // turned upright.
    const double t = std::max(2.0, w * 0.14), l = w * 0.56;
    p.drawRect(QRectF((w - l) / 2, (h - t) / 2, l, t));
    if (!minus)
        p.drawRect(QRectF((w - t) / 2, (h - l) / 2, t, l));
    return img;
}

QImage smiley(int w, int h, bool phrase, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The smiley uses hue 0 and the phrase mark hue 6, both with the shared state colours.
    const Scheme s = plateScheme(phrase ? 6 : 0, state);
    roundPlate(p, QRectF(0, 0, w, h), 6, s.top, s.bottom, s.border, 1);
    if (!phrase) {
        p.setPen(QPen(QColor(120, 70, 0), 1));
        p.setBrush(QColor(255, 220, 60));
        const QPointF c(w / 2.0, h / 2.0);
        // Face and balloon use fixed pixel sizes, such as a face radius of 9.5; only their centre
        // follows the image size.
        p.drawEllipse(c, 9.5, 9.5);
        p.setBrush(QColor(60, 30, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(-3.5, -2.5), 1.6, 2.2);
        p.drawEllipse(c + QPointF(3.5, -2.5), 1.6, 2.2);
        p.setPen(QPen(QColor(60, 30, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 5.5, c.y() - 3, 11, 9), 200 * 16, 140 * 16);
    } else {
        // A small speech balloon with lines of text.
        QPainterPath b;
        b.addRoundedRect(QRectF(4, 4, w - 8, h - 12), 5, 5);
        QPainterPath t;
        t.moveTo(9, h - 9);
        t.lineTo(7, h - 3);
        t.lineTo(14, h - 9);
        t.closeSubpath();
        p.setPen(QPen(QColor(30, 50, 90), 1));
        p.setBrush(Qt::white);
        p.drawPath(b.united(t));
        p.setPen(QPen(QColor(40, 90, 170), 1.6));
        p.drawLine(QPointF(8, 9.5), QPointF(w - 8, 9.5));
        p.drawLine(QPointF(8, 13.5), QPointF(w - 11, 13.5));
    }
    return img;
}

QImage cigaretteHelp(int w, int h, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The help mark uses hue 2 and the shared state colours.
    const Scheme s = plateScheme(2, state);
    roundPlate(p, QRectF(0, 0, w, h), 5, s.top, s.bottom, s.border, 1);
    // A cigarette across the lower half and a question mark above it.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The cigarette's white body, its filter at the right end and its glowing tip at the left all
    // sit 10 px above the bottom.
    p.drawRect(QRectF(4, h - 10, w - 12, 4));
    p.setBrush(QColor(220, 140, 60));
    p.drawRect(QRectF(w - 10, h - 10, 5, 4));
    p.setBrush(QColor(255, 80, 30));
    p.drawRect(QRectF(3, h - 10, 2, 4));
    fitText(p, QRectF(0, 1, w, h - 11), QStringLiteral("?"), Qt::white, 18, true, s.outline);
    return img;
}

QImage cardButton(int w, int h, int which, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // which 0 is red; any other value is blue.
    QColor top = which == 0 ? QColor(230, 90, 70) : QColor(60, 150, 230);
    QColor bottom = which == 0 ? QColor(160, 30, 30) : QColor(20, 80, 170);
    // State 1 lightens both colours by 25 % and gets a 3 px gold border. State 2 is grey. Other
    // states keep the base colours with a thinner, darker border.
    if (state == 1) { top = top.lighter(125); bottom = bottom.lighter(125); }
    if (state == 2) { top = QColor(170, 170, 170); bottom = QColor(110, 110, 110); }
    roundPlate(p, QRectF(0, 0, w, h), 8, top, bottom, state == 1 ? kGold : bottom.darker(150), state == 1 ? 3 : 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRect(QRectF(0, 12, w, 8));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(10, 24, 16, 12), 2, 2);
    fitText(p, QRectF(30, 22, w - 34, 20), which == 0 ? QStringLiteral("银行卡") : QStringLiteral("支付宝"),
            Qt::white, 17);
    fitText(p, QRectF(6, 44, w - 12, 15), QStringLiteral("充值"), QColor(255, 240, 200), 13);
    return img;
}

QImage goodsPlaceholder(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 6, QColor(236, 226, 200), QColor(200, 184, 150), QColor(140, 120, 90), 1);
    // A wrapped gift box.
    p.setPen(QPen(QColor(130, 30, 30), 1));
    p.setBrush(QColor(210, 60, 50));
    p.drawRect(QRectF(12, 20, w - 24, h - 30));
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(w / 2.0 - 3, 20, 6, h - 30));
    p.drawEllipse(QPointF(w / 2.0 - 6, 16), 6, 4);
    p.drawEllipse(QPointF(w / 2.0 + 6, 16), 6, 4);
    return img;
}

QImage pageStrip(int w, int h, int lit)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(110, 70, 40), QColor(60, 34, 16), kGoldDark, 2);
    // Previous arrow on the left, next on the right, the page number goes in between.
    const QRectF left(6, 6, h - 12, h - 12), right(w - h + 6, 6, h - 12, h - 12);
    p.setPen(Qt::NoPen);
    // lit 2 lights the left (previous) circle and lit 1 the right (next); any other value leaves
    // both dim. The circles are h - 12 px across, inset 6 px.
    p.setBrush(lit == 2 ? QColor(255, 120, 60) : QColor(150, 110, 70));
    p.drawEllipse(left);
    p.setBrush(lit == 1 ? QColor(255, 120, 60) : QColor(150, 110, 70));
    p.drawEllipse(right);
    arrowShape(p, left, 2, lit == 2 ? Qt::white : QColor(240, 220, 180));
    arrowShape(p, right, 3, lit == 1 ? Qt::white : QColor(240, 220, 180));
    return img;
}

QImage matchRow(int w, int h, int state)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Any non-zero state draws the gold row; zero draws the blue one.
    const QColor top = state ? QColor(255, 226, 140) : QColor(60, 110, 150);
    const QColor bottom = state ? QColor(210, 140, 40) : QColor(24, 56, 90);
    roundPlate(p, QRectF(0, 0, w, h), 8, top, bottom, state ? QColor(140, 80, 10) : QColor(10, 30, 60), 1.5);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(10, h / 2.0 + 3), QPointF(w - 10, h / 2.0 + 3));
    // A small cup at the left end.
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    QPainterPath cup;
    cup.moveTo(w - 28, 12);
    cup.lineTo(w - 12, 12);
    cup.quadTo(w - 12, 28, w - 20, 30);
    cup.quadTo(w - 28, 28, w - 28, 12);
    p.drawPath(cup);
    p.drawRect(QRectF(w - 22, 30, 4, 6));
    p.drawRect(QRectF(w - 26, 36, 12, 3));
    return img;
}

QImage badge(int w, int h, int style, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor inks[4] = {QColor(200, 30, 30), QColor(20, 130, 60), QColor(110, 110, 110),
                                   QColor(210, 80, 20)};
    // The ink index is clamped to 0..3, but only exactly 3 selects the banner.
    const QColor ink = inks[std::clamp(style, 0, 3)];
    if (style == 3) {
        // The piao mark: a small banner.
        roundPlate(p, QRectF(0, 0, w, h), 6, QColor(255, 210, 90), QColor(220, 100, 20), QColor(120, 40, 0), 1.5);
        fitText(p, QRectF(0, 0, w, h), text, Qt::white, h * 0.8, true, QColor(130, 40, 0));
        return img;
    }
    // A round seal, slightly turned.
    p.translate(w / 2.0, h / 2.0);
    p.rotate(-12);
    const double r = std::min(w, h) / 2.0 - 2;
    p.setPen(QPen(ink, 2.2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(0, 0), r + 3, r);
    p.setPen(QPen(ink, 1));
    p.drawEllipse(QPointF(0, 0), r, r - 3);
    fitText(p, QRectF(-r, -r / 2, 2 * r, r), text, ink, r * 0.8);
    return img;
}

QImage tab(int w, int h, int state, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath t;
    // The tab is a trapezoid 6 px narrower on each side at the top; any non-zero state draws it
    // gold.
    t.moveTo(0, h);
    t.lineTo(6, 1);
    t.lineTo(w - 6, 1);
    t.lineTo(w, h);
    t.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, state ? QColor(255, 220, 120) : QColor(150, 200, 170));
    g.setColorAt(1, state ? QColor(220, 120, 30) : QColor(40, 110, 80));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 60, 40), 1));
    p.drawPath(t);
    fitText(p, QRectF(6, 2, w - 12, h - 3), text, Qt::white, h * 0.7, true,
            state ? QColor(140, 50, 0) : QColor(10, 60, 30));
    return img;
}

QImage prize(int w, int h, int index)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The labels hold 20 entries, so index is used from 0 to 19; it picks both the label and the
    // art.
    static const char* labels[20] = {"话费10元", "话费10元", "电压力锅", "微波炉", "iPad", "液晶电视",
                                     "华为手机", "一卡通10元", "话费20元", "话费30元", "话费50元",
                                     "一卡通15元", "小胡鸭", "小胡鸭礼盒", "小胡鸭礼盒", "保温杯",
                                     "电水壶", "电话机", "闪存盘", "高速优盘"};
    roundPlate(p, QRectF(0, 0, w, h), 10, QColor(255, 250, 236), QColor(230, 214, 180), QColor(170, 140, 90), 2);
    const QRectF art(14, 8, w - 28, 62);
    p.setPen(QPen(QColor(60, 60, 70), 1.5));
    // Indexes 0, 1 and 8-10 are kind 0 (a phone with a currency mark), 7 and 11 kind 1 (a card),
    // 12-14 kind 2 (a gift box), and all others kind 3.
    const int kind = (index == 0 || index == 1 || (index >= 8 && index <= 10)) ? 0
                     : (index == 7 || index == 11)                          ? 1
                     : (index >= 12 && index <= 14)                         ? 2
                                                                            : 3;
    // Index 6 is kind 3 but also draws the phone, without the mark.
    if (kind == 0 || index == 6) {
        // A mobile phone.
        p.setBrush(QColor(50, 60, 80));
        p.drawRoundedRect(QRectF(art.center().x() - 16, art.top(), 32, art.height()), 6, 6);
        p.setBrush(QColor(120, 200, 240));
        p.drawRect(QRectF(art.center().x() - 12, art.top() + 7, 24, art.height() - 18));
        if (kind == 0)
            fitText(p, QRectF(art.center().x() - 12, art.top() + 14, 24, 24), QStringLiteral("¥"), kRed, 20);
    } else if (kind == 1) {
        // A prepaid card.
        p.setBrush(QColor(240, 160, 40));
        p.drawRoundedRect(QRectF(art.left() + 4, art.top() + 10, art.width() - 8, 44), 6, 6);
        fitText(p, QRectF(art.left() + 4, art.top() + 14, art.width() - 8, 36), QStringLiteral("一卡通"), Qt::white, 18,
                true, QColor(150, 80, 0));
    } else if (kind == 2) {
        // A gift box.
        p.setBrush(QColor(220, 60, 50));
        p.drawRect(QRectF(art.left() + 10, art.top() + 16, art.width() - 20, 44));
        p.setBrush(kGold);
        p.drawRect(QRectF(art.center().x() - 4, art.top() + 16, 8, 44));
        p.drawEllipse(QPointF(art.center().x() - 9, art.top() + 10), 9, 6);
        p.drawEllipse(QPointF(art.center().x() + 9, art.top() + 10), 9, 6);
    } else if (index == 4 || index == 5) {
        // A screen.
        const double sw = index == 5 ? art.width() : art.width() * 0.7;
        p.setBrush(QColor(40, 40, 50));
        p.drawRoundedRect(QRectF(art.center().x() - sw / 2, art.top() + 6, sw, 44), 4, 4);
        p.setBrush(QColor(90, 170, 230));
        p.drawRect(QRectF(art.center().x() - sw / 2 + 4, art.top() + 10, sw - 8, 36));
        if (index == 5)
            p.drawRect(QRectF(art.center().x() - 10, art.top() + 52, 20, 4));
    } else {
        // Household goods: a rounded appliance body.
        static const QColor bodies[8] = {QColor(200, 200, 210), QColor(240, 240, 240), QColor(180, 200, 220),
                                         QColor(210, 80, 60), QColor(120, 170, 220), QColor(60, 60, 70),
                                         QColor(90, 160, 90), QColor(200, 160, 60)};
        // Appliance bodies take their colour from index % 8.
        p.setBrush(bodies[index % 8]);
        if (index == 3) {
            p.drawRoundedRect(QRectF(art.left(), art.top() + 12, art.width(), 42), 5, 5);
            p.setBrush(QColor(40, 50, 60));
            p.drawRect(QRectF(art.left() + 6, art.top() + 18, art.width() * 0.62, 30));
        } else if (index == 17) {
            p.drawRoundedRect(QRectF(art.left() + 8, art.top() + 22, art.width() - 16, 34), 6, 6);
            p.drawRoundedRect(QRectF(art.left() + 2, art.top() + 10, art.width() - 4, 12), 6, 6);
        } else if (index >= 18) {
            p.drawRoundedRect(QRectF(art.center().x() - 12, art.top() + 8, 24, 46), 4, 4);
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(art.center().x() - 8, art.top() + 2, 16, 8));
        } else {
            // The remaining indexes, 2, 15 and 16, get a rounded body with a lid coloured from
            // (index + 3) % 8.
            p.drawRoundedRect(QRectF(art.center().x() - 22, art.top() + 10, 44, 48), 14, 14);
            p.setBrush(bodies[(index + 3) % 8]);
            p.drawRect(QRectF(art.center().x() - 16, art.top() + 4, 32, 8));
        }
    }
    fitText(p, QRectF(4, 74, w - 8, 22), QString::fromUtf8(labels[index]), QColor(90, 40, 10), 16);
    return img;
}

QImage adPlaceholder(int w, int h, int variant)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 8, QColor(250, 240, 200), QColor(230, 190, 110), kGoldDark, 2);
    // Images 200 px or wider get a two-line banner and return. Narrower ones get the bird emblem,
    // whose green is darkened 10 % per variant step.
    if (w >= 200) {
        fitText(p, QRectF(10, 6, w - 20, h * 0.55), QStringLiteral("翠屏雀 欢乐麻将"), kRed, h * 0.45, true, Qt::white);
        fitText(p, QRectF(10, h * 0.58, w - 20, h * 0.34), QStringLiteral("三人对局 亮倒漂分 精彩不停"),
                QColor(90, 50, 10), h * 0.26, false);
        return img;
    }
    // A jade bird, the game's emblem, over a short line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 110).darker(100 + variant * 10));
    p.drawEllipse(QRectF(w * 0.22, h * 0.2, w * 0.5, h * 0.4));
    p.drawEllipse(QRectF(w * 0.56, h * 0.12, w * 0.22, h * 0.22));
    QPainterPath tail;
    tail.moveTo(w * 0.26, h * 0.42);
    tail.lineTo(w * 0.06, h * 0.62);
    tail.lineTo(w * 0.34, h * 0.52);
    p.drawPath(tail);
    p.setBrush(kGold);
    QPainterPath beak;
    beak.moveTo(w * 0.77, h * 0.2);
    beak.lineTo(w * 0.9, h * 0.24);
    beak.lineTo(w * 0.77, h * 0.27);
    p.drawPath(beak);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(w * 0.68, h * 0.21), 2, 2);
    fitText(p, QRectF(4, h * 0.66, w - 8, h * 0.3), QStringLiteral("翠屏雀"), kRed, h * 0.24);
    return img;
}

// ---------------------------------------------------------------- sprite sheets

QImage digitSheet(int w, int h, int cells, bool jade)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Cells are stacked vertically, each h / cells tall, showing the digits 0 to cells - 1 at up
    // to one cell height. With h = 200 and 10 cells, each cell is 20 px.
    const double ch = double(h) / cells;
    for (int d = 0; d < cells; ++d) {
        const QRectF cell(0, d * ch, w, ch);
        fitText(p, cell, QString::number(d), jade ? QColor(120, 240, 160) : QColor(255, 220, 80),
                ch * 1.0, true, jade ? QColor(0, 70, 30) : QColor(140, 40, 0));
    }
    return img;
}

QImage prizeFrameSheet(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Three cells stacked vertically. Going down, the glow pen narrows from 10 to 8 to 6 px, its
    // alpha rises from 90 to 140 to 190, and its green falls from 200 to 160 to 120.
    const double ch = h / 3.0;
    for (int c = 0; c < 3; ++c) {
        const QRectF cell(0, c * ch, w, ch);
        const QRectF frame = cell.adjusted(6, 8, -6, -8);
        const QColor glow = QColor(255, 200 - c * 40, 60, 90 + c * 50);
        p.setPen(QPen(glow, 10 - c * 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(-2, -2, 2, 2), 24, 24);
        roundPlate(p, frame, 20, QColor(120, 20, 20, 230), QColor(60, 6, 6, 230), kGold, 3);
        // 奖金 at the left end, digits go 40 px apart from 140 px on.
        fitText(p, QRectF(frame.left() + 12, frame.top() + 10, 110, frame.height() - 20), QStringLiteral("奖金"),
                kGold, 50, true, QColor(80, 20, 0));
        p.setPen(QPen(QColor(255, 230, 120, 140 + c * 40), 2));
        for (int k = 0; k < 3; ++k) {
            // Three sparkles along the top edge, each at 20 + (k × 200 + c × 70) mod (frame width
            // - 40) from the left, so they move from cell to cell.
            const double x = frame.left() + 20 + ((k * 200 + c * 70) % int(frame.width() - 40));
            p.drawLine(QPointF(x - 6, frame.top() + 6), QPointF(x + 6, frame.top() + 6));
            p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.top() + 12));
        }
    }
    return img;
}

void jadeStone(QPainter& p, const QPointF& c, double r, int glow)
{
    // Flat rings of light around the stone keep the sheet small.
    p.setPen(Qt::NoPen);
    // The outer ring (ring 2) is drawn first so the inner one lies over it. With glow 0 the rings
    // are 1.32 r and 1.16 r wide, and each glow step adds 0.02 r per ring.
    for (int ring = 2; ring >= 1; --ring) {
        const double gr = r * (1.0 + ring * (0.16 + glow * 0.02));
        p.setBrush(QColor(150, 255, 190, 60));
        p.drawEllipse(c, gr, gr * 0.86);
    }
    p.setPen(QPen(QColor(10, 80, 40), 2));
    p.setBrush(QColor(40, 160, 90));
    p.drawEllipse(c, r, r * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 200, 130));
    p.drawEllipse(c - QPointF(r * 0.12, r * 0.1), r * 0.7, r * 0.52);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(c - QPointF(r * 0.35, r * 0.3), r * 0.2, r * 0.12);
}

QImage jadeSheet(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A 4 × 4 grid, each cell a quarter of the width and height.
    const double cw = w / 4.0, ch = h / 4.0;
    for (int k = 0; k < 16; ++k) {
        const QRectF cell((k % 4) * cw, (k / 4) * ch, cw, ch);
        // Glow rises 0 to 7 over the first eight cells and falls 7 to 0 over the last eight (k = 8
        // gives 7), so a looped animation has no jump.
        const int glow = k < 8 ? k : 15 - k;
        p.save();
        // The clip keeps the 160 px rays inside their own cell; save and restore remove the clip
        // and the translation before the next cell.
        p.setClipRect(cell);
        // Rays turning behind the stone.
        p.translate(cell.center() + QPointF(0, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 150, 70));
        for (int ray = 0; ray < 12; ++ray) {
            p.save();
            // Twelve rays 30° apart, the whole fan turning another 5° per cell. Each ray is drawn
            // inside its own save and restore, so the turns do not add up.
            p.rotate(ray * 30 + k * 5);
            QPainterPath r;
            r.moveTo(0, 0);
            r.lineTo(-14, -160);
            r.lineTo(14, -160);
            r.closeSubpath();
            p.drawPath(r);
            p.restore();
        }
        // The translation is undone so that the stone and caption are placed in image coordinates.
        // The stone grows by 2 px per glow step from a radius of 80.
        p.translate(-(cell.center() + QPointF(0, 30)));
        jadeStone(p, cell.center() + QPointF(0, 40), 80 + glow * 2, glow);
        fitText(p, QRectF(cell.left() + 10, cell.top() + 14, cell.width() - 20, 70), QStringLiteral("恭喜获得翡翠"),
                kGold, 44, true, QColor(120, 30, 0));
        p.restore();
    }
    return img;
}

QImage jadeBanner(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(40, 150, 100), QColor(10, 80, 50), kGold, 3);
    // The caption, the gap where the digits stand (centred on x 200, where the client puts
    // them), the unit, then the stone.
    fitText(p, QRectF(16, 8, 112, h - 16), QStringLiteral("获得翡翠"), kGold, 30, true, QColor(10, 50, 30));
    p.setPen(QPen(QColor(200, 240, 210, 160), 1.5));
    p.setBrush(QColor(0, 40, 20, 160));
    p.drawRoundedRect(QRectF(132, 16, 140, h - 32), 8, 8);
    fitText(p, QRectF(278, 8, 40, h - 16), QStringLiteral("个"), kGold, 30, true, QColor(10, 50, 30));
    jadeStone(p, QPointF(364, h / 2.0), 26, 0);
    return img;
}

// ---------------------------------------------------------------- design art

QImage felt(int w, int h)
{
    // The image is opaque and filled with dark wood first, so the rounded corners of the rim show
    // wood, not transparency.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kWoodDark);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // All measurements are scaled by w / 1024. At w = 512 the felt is inset 8 px and the wind ring
    // has a radius of 75 px.
    const double s = w / 1024.0;
    // Wooden rim, then a gold inlay, then the felt.
    roundPlate(p, QRectF(0, 0, w, h), 18 * s, kWood, kWoodDark, QColor(30, 14, 6), 2);
    const QRectF feltRect(16 * s, 16 * s, w - 32 * s, h - 32 * s);
    p.setPen(QPen(kGoldDark, 3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(feltRect.adjusted(-4 * s, -4 * s, 4 * s, 4 * s), 20 * s, 20 * s);
    QRadialGradient g(feltRect.center(), feltRect.width() * 0.62);
    g.setColorAt(0, QColor(34, 132, 82));
    g.setColorAt(0.6, kFelt);
    g.setColorAt(1, kFeltDark);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(feltRect, 16 * s, 16 * s);
    // A faint compass of the winds and the game's name in the centre.
    const QPointF c(w / 2.0, h * 0.47);
    p.setPen(QPen(QColor(255, 255, 255, 22), 2 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 150 * s, 150 * s);
    p.drawEllipse(c, 118 * s, 118 * s);
    // Seen from above the winds run counter-clockwise: east nearest the player, south to
    // the right, west across the table, north to the left.
    static const char* winds[4] = {"东", "南", "西", "北"};
    for (int i = 0; i < 4; ++i) {
        // Qt's y axis points down, so i = 0 (angle π/2) puts east below the centre, toward the
        // player. Then come south right, west above and north left, each on a radius of 134
        // between the two rings.
        const double a = M_PI / 2 - i * M_PI / 2;
        const QPointF q(c.x() + std::cos(a) * 134 * s, c.y() + std::sin(a) * 134 * s);
        fitText(p, QRectF(q.x() - 14 * s, q.y() - 14 * s, 28 * s, 28 * s), QString::fromUtf8(winds[i]),
                QColor(255, 255, 255, 40), 24 * s);
    }
    fitText(p, QRectF(c.x() - 110 * s, c.y() - 40 * s, 220 * s, 80 * s), QStringLiteral("翠屏雀"),
            QColor(255, 255, 255, 34), 64 * s);
    return img;
}

QImage topBar(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A dark lacquered band with a gold rim below; the middle carries the name plate.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(40, 24, 14, 235));
    g.setColorAt(1, QColor(20, 10, 4, 200));
    QPainterPath band;
    band.moveTo(0, 0);
    band.lineTo(w, 0);
    // The band fills the top 72 % and dips in the middle third. The quadratic's control point at
    // 1.02h pulls its lowest point to 0.25 × 0.72 + 0.5 × 1.02 + 0.25 × 0.72 = 0.87 of the height.
    band.lineTo(w, h * 0.72);
    band.lineTo(w * 0.66, h * 0.72);
    band.quadTo(w * 0.5, h * 1.02, w * 0.34, h * 0.72);
    band.lineTo(0, h * 0.72);
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The fill goes first and the gold stroke over it, so the rim is not half covered.
    p.drawPath(band);
    p.setPen(QPen(kGold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(band);
    fitText(p, QRectF(w * 0.4, h * 0.1, w * 0.2, h * 0.58), QStringLiteral("翠屏雀"), kGold, h * 0.5, true,
            QColor(60, 20, 0));
    return img;
}

QImage frameSkin(int w, int h)
{
    // The frame painter cuts this bitmap into bands: a 20-pixel title band on top (corners at
    // columns 0-8 and 38-46, the stretched middle tile at 8-16), 8-pixel side bands stretched
    // down from rows 20-212, and an 8-pixel bottom band. Each stretched piece is uniform along
    // its stretch so it stays clean at any window size.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kWood);
    QPainter p(&img);
    // The bands are filled without antialiasing, so their edges fall on whole pixels and each
    // stretched piece stays uniform. Antialiasing is turned on only for the corner studs.
    const int top = 20, side = 8, bottom = 8;
    // Title band: dark lacquer with a gold rule along its foot.
    QLinearGradient tg(0, 0, 0, top);
    tg.setColorAt(0, QColor(74, 42, 20));
    tg.setColorAt(1, QColor(40, 20, 8));
    p.fillRect(QRect(0, 0, w, top), tg);
    p.fillRect(QRect(0, top - 2, w, 1), kGold);
    p.fillRect(QRect(0, 0, w, 1), QColor(120, 80, 40));
    // Side bands: wood lit from the outside edge, gold rule on the inner edge.
    QLinearGradient lg(0, 0, side, 0);
    lg.setColorAt(0, QColor(40, 20, 8));
    lg.setColorAt(1, kWood.lighter(120));
    p.fillRect(QRect(0, top, side, h - top - bottom), lg);
    p.fillRect(QRect(side - 1, top - 2, 1, h - top - bottom + 2), kGoldDark);
    QLinearGradient rg(w - side, 0, w, 0);
    rg.setColorAt(0, kWood.lighter(120));
    rg.setColorAt(1, QColor(40, 20, 8));
    p.fillRect(QRect(w - side, top, side, h - top - bottom), rg);
    p.fillRect(QRect(w - side, top - 2, 1, h - top - bottom + 2), kGoldDark);
    // Bottom band.
    QLinearGradient bg(0, h - bottom, 0, h);
    bg.setColorAt(0, kWood.lighter(120));
    bg.setColorAt(1, QColor(40, 20, 8));
    p.fillRect(QRect(0, h - bottom, w, bottom), bg);
    // The gold rule along the bottom runs between the inner edges of the side bands, meeting their
    // gold rules.
    p.fillRect(QRect(side - 1, h - bottom, w - 2 * side + 2, 1), kGoldDark);
    // Corner studs.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(4, 4), 2, 2);
    p.drawEllipse(QPointF(w - 4, 4), 2, 2);
    p.drawEllipse(QPointF(4, h - 4), 1.5, 1.5);
    p.drawEllipse(QPointF(w - 4, h - 4), 1.5, 1.5);
    return img;
}

QImage windowIcon(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 6, QColor(60, 170, 110), QColor(16, 90, 50), QColor(8, 50, 26), 1);
    // A small ivory tile carrying one red character on the green plate.
    roundPlate(p, QRectF(7, 4, 18, 24), 3, kIvory, kIvoryEdge, kTileLine, 1);
    fitText(p, QRectF(7, 5, 18, 22), QStringLiteral("雀"), kRed, 18);
    return img;
}

// A pointing hand for a mouse pointer: a white glove with a black outline on a transparent
// square, the tip of the raised index finger at (12, 4), where the pointer points.
QImage handPointer(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    // Each part is united into one path, so the outline traces only the glove's outer edge and no
    // seams inside it.
    const auto add = [&hand](const QPainterPath& part) { hand = hand.united(part); };
    const auto rounded = [](QRectF r, double radius) {
        QPainterPath q;
        q.addRoundedRect(r, radius, radius);
        return q;
    };
    // The half-pixel coordinates put the 1 px black pen on whole pixels.
    add(rounded(QRectF(9.5, 3.5, 5, 16), 2.5));      // the index finger
    add(rounded(QRectF(14.5, 11.5, 4, 9), 2));       // the three bent fingers
    add(rounded(QRectF(18.5, 12.5, 4, 9), 2));
    add(rounded(QRectF(22.5, 13.5, 3.5, 9), 1.75));
    QPainterPath thumb;
    thumb.moveTo(10, 18);
    thumb.lineTo(6.5, 14.5);
    thumb.quadTo(4, 13.5, 4, 16.5);
    thumb.lineTo(9, 24);
    thumb.closeSubpath();
    add(thumb);
    add(rounded(QRectF(9.5, 16.5, 16.5, 10), 3));   // the palm
    add(rounded(QRectF(11.5, 24.5, 12, 5), 0.5));   // the wrist
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // The folds between the bent fingers.
    p.drawLine(QPointF(18.5, 14), QPointF(18.5, 18));
    p.drawLine(QPointF(22.5, 15), QPointF(22.5, 19));
    return img;
}

QImage panel(int w, int h, int style, const QString& title)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Style 3 is only a thin translucent strip. Style 6 is the result card. Every other style gets
    // the framed panel with a green field below a 36 px title area.
    if (style == 3) {
        // A thin strip for a line of labels.
        roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(60, 40, 24, 220), QColor(30, 18, 8, 220), kGoldDark, 1.5);
        return img;
    }
    if (style == 6) {
        // The result card laid over a match row: the top repeats the row (its name, start
        // and time-left labels come from the client), and four headed lines follow, whose
        // values the client writes from x 96 at tops 60, 87, 114 and 141.
        roundPlate(p, QRectF(0, 0, w, h), 10, QColor(88, 56, 30), QColor(54, 32, 16), kGold, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 70, 52));
        p.drawRoundedRect(QRectF(8, 8, w - 16, 42), 6, 6);
        p.setPen(QPen(QColor(250, 214, 96, 120), 1));
        p.drawLine(QPointF(12, 53.5), QPointF(w - 12, 53.5));
        static const char* heads[4] = {"名次：", "奖励：", "冠军：", "冠军奖励："};
        for (int i = 0; i < 4; ++i) {
            // The four rows sit 27 px apart, at tops 60, 87, 114 and 141. Their bands alternate in
            // brightness and their headings are right-aligned to end at x 92.
            const double top = 60 + 27 * i;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, i % 2 ? 10 : 22));
            p.drawRoundedRect(QRectF(10, top - 3, w - 20, 25), 4, 4);
            p.setFont(font(14, true));
            p.setPen(QColor(236, 222, 186));
            p.drawText(QRectF(10, top - 2, 82, 22), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(heads[i]));
        }
        return img;
    }
    roundPlate(p, QRectF(0, 0, w, h), 12, QColor(88, 56, 30), QColor(54, 32, 16), kGold, 3);
    const QRectF inner(10, 36, w - 20, h - 46);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(QColor(30, 70, 52));
    p.drawRoundedRect(inner, 8, 8);
    // The title across the top, clear of what the client draws there: on the match panel
    // its tab at the left, the server clock from x 128 (to about 306) and the match name
    // from x 377; on the ranking panel the clock from x 344.
    const QRectF titleBox = style == 2   ? QRectF(310, 6, 66, 26)
                            : style == 5 ? QRectF(20, 4, 310, 30)
                                         : QRectF(10, 4, w - 20, 30);
    fitText(p, titleBox, title, kGold, 22, true, QColor(50, 20, 0));
    if (style == 2) {
        // Match panel: the list on the left, the detail on the right.
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.drawLine(QPointF(352, 44), QPointF(352, h - 16));
    } else if (style == 1) {
        // The draw rules as the stake, the room and the prize pool apply them.
        struct Rule {
            const char* head;
            const char* text;
        };
        static const Rule rules[5] = {
            {"押注", "每局默认押注1支香烟；押注数量可用＋、－调整，改动从下一局开始生效。"},
            {"上限", "每局最多可押注的香烟数由房间决定，各房间不同，未另行设定的房间最多99支。"},
            {"抽奖", "押注后赢得本局，每押注1支香烟即可抽奖一次。"},
            {"奖品", "奖品有金币、翡翠，还有机会赢得奖池大奖！"},
            {"香烟", "香烟是道具商城中的赠品，每支按商城标价折合金币，可在押注栏点“购买”补充。"},
        };
        p.setFont(font(17, false));
        // The metrics are taken once from the 17 px font, and that font is set again in each row,
        // because fitText changes the painter's font for the badge.
        const QFontMetricsF fm(p.font());
        double y = 52;
        for (int i = 0; i < 5; ++i) {
            const QRectF badge(26, y + 4, 54, 26);
            roundPlate(p, badge, 13, QColor(250, 214, 96), QColor(200, 120, 20), QColor(120, 70, 10), 1.2);
            fitText(p, badge, QString::fromUtf8(rules[i].head), QColor(90, 36, 0), 16);
            p.setFont(font(17, false));
            p.setPen(QColor(236, 244, 226));
            const QRectF textBox(92, y, w - 92 - 28, 200);
            const QRectF used = fm.boundingRect(textBox, Qt::TextWordWrap | Qt::AlignLeft, QString::fromUtf8(rules[i].text));
            p.drawText(textBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(rules[i].text));
            // Each rule's height is its wrapped text height, but at least 34 px so the badge fits,
            // plus a 16 px gap. The separator is drawn 8 px above the next row, in the middle of
            // the gap.
            y += std::max(34.0, used.height()) + 16;
            if (i < 4) {
                p.setPen(QPen(QColor(255, 255, 255, 36), 1));
                p.drawLine(QPointF(26, y - 8), QPointF(w - 26, y - 8));
            }
        }
        fitText(p, QRectF(20, h - 40, w - 40, 24), QStringLiteral("把鼠标移到奖池数字上，随时可以查看本规则"),
                QColor(236, 200, 110), 14, false);
    } else if (style == 4) {
        // The winners list: the column heads over the rows the client draws. The client
        // centres each column's texts on 60, 180, 310, 415, 555 and 675 and puts the first
        // row's text top at 99, twenty pixels a row.
        static const char* heads[6] = {"时间", "昵称", "奖项", "金币", "物品", "香烟"};
        static const double centres[6] = {60, 180, 310, 415, 555, 675};
        fitText(p, QRectF(20, 42, w - 40, 22), QStringLiteral("奖池抽奖的最新中奖记录，大奖保留在最下方"),
                QColor(190, 220, 196), 14, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 52, 38));
        p.drawRect(QRectF(11, 70, w - 22, 24));
        // Each heading is fitted into an 80 px box centred on its column.
        for (int c = 0; c < 6; ++c)
            fitText(p, QRectF(centres[c] - 40, 70, 80, 24), QString::fromUtf8(heads[c]), QColor(250, 214, 96), 15, true);
        p.setPen(QPen(QColor(250, 214, 96, 120), 1));
        p.drawLine(QPointF(14, 95.5), QPointF(w - 14, 95.5));
        p.setPen(QPen(QColor(255, 255, 255, 22), 1));
        // Eight faint row lines, 20 px apart, start at 116.5; the half-pixel offset keeps each 1
        // px line sharp.
        for (int r = 1; r < 9; ++r)
            p.drawLine(QPointF(20, 96.5 + 20 * r), QPointF(w - 20, 96.5 + 20 * r));
    } else if (style == 0) {
        fitText(p, QRectF(16, h - 36, w - 32, 22), QStringLiteral("提示：每次可购买1至1000支，以可用金额为限"),
                QColor(230, 220, 160), 14, false);
    }
    return img;
}

QImage jadePanel(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 10, QColor(30, 110, 70), QColor(8, 60, 36), QColor(170, 220, 180), 2);
    p.setPen(QPen(QColor(140, 220, 170, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 7, 7);
    for (int i = 0; i < 2; ++i)
        jadeStone(p, QPointF(i ? w - 14 : 14, 14), 6, 0);
    return img;
}

// The frame laid over a concealed triplet in the own hand: three tiles wide, a light
// shade over the tiles, a gold frame with a notch between the tiles and a "暗" seal.
QImage plain(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1.5, 1.5, w - 3, h - 3);
    p.setPen(Qt::NoPen);
    // A translucent blue shade, then a 3 px dark stroke with a 1.6 px gold stroke over it on the
    // same rounded rectangle, making a dark-edged gold frame.
    p.setBrush(QColor(20, 40, 90, 70));
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(QColor(90, 50, 0), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(kGold, 1.6));
    p.drawRoundedRect(r, 6, 6);
    // Short notches at one and two thirds of the width, at the top and bottom edges, mark where
    // the tiles meet.
    for (int i = 1; i < 3; ++i) {
        const double x = w * i / 3.0;
        p.drawLine(QPointF(x, 2), QPointF(x, 9));
        p.drawLine(QPointF(x, h - 9), QPointF(x, h - 2));
    }
    const QRectF seal(w - 22, 3, 18, 18);
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(QColor(200, 30, 36, 230));
    p.drawEllipse(seal);
    fitText(p, seal.adjusted(2, 2, -2, -2), QStringLiteral("暗"), QColor(255, 236, 190), 12);
    return img;
}

QImage readyMark(int w, int h, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A raised hand-shaped green seal reading 准备.
    p.setPen(QPen(QColor(10, 80, 30), 2));
    p.setBrush(QColor(60, 190, 90));
    p.drawEllipse(QRectF(2, 4, w - 4, h - 8));
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6, 8, w - 12, h - 16));
    fitText(p, QRectF(6, 10, w - 12, h - 20), text, Qt::white, 18, true, QColor(10, 80, 30));
    return img;
}

QImage tingBar(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius of half the height gives a capsule.
    roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(255, 200, 80), QColor(220, 80, 20), QColor(140, 40, 0), 1);
    return img;
}

QImage tingMark(int w, int h, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 200, 80, 200), 4));
    p.setBrush(QColor(200, 40, 30, 60));
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 16, 16);
    fitText(p, QRectF(10, h * 0.3, w - 20, h * 0.4), text, QColor(255, 230, 120), 52, true, QColor(130, 20, 0));
    return img;
}

QImage clock(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // An alarm-clock plate; the countdown digits are a label laid over its right part.
    roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(60, 60, 70), QColor(20, 20, 26), kGold, 2);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(250, 250, 240));
    // The dial is centred h / 2 from the left, so it sits in the left end and leaves the right
    // part free for the digits. Its hands point up and to the right.
    const QPointF c(h / 2.0, h / 2.0);
    p.drawEllipse(c, h * 0.36, h * 0.36);
    p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -h * 0.24));
    p.drawLine(c, c + QPointF(h * 0.18, 0));
    return img;
}

QImage flipDigit(int w, int h, int digit)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The digit is fitted at up to the full image height.
    fitText(p, QRectF(0, 0, w, h), QString::number(digit), QColor(255, 210, 60), h * 1.0, true,
            QColor(150, 30, 0));
    return img;
}

QImage dealerPanel(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 10, QColor(70, 44, 24, 230), QColor(40, 22, 10, 230), kGoldDark, 2);
    p.setPen(QPen(kGold, 2));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(24, 24), 17, 17);
    fitText(p, QRectF(8, 8, 32, 32), QStringLiteral("庄"), Qt::white, 24);
    fitText(p, QRectF(46, 10, w - 54, 26), QStringLiteral("本局庄家"), kGold, 18);
    return img;
}

QImage locationBar(int w, int h, const QString&)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), h / 2.0, QColor(96, 60, 30), QColor(60, 34, 14), kGoldDark, 2);
    // The emoticon and quick-phrase buttons cover the left end (up to 66); the title sits
    // between them and the dark field, where the location text starts at 128.
    fitText(p, QRectF(68, 4, 52, h - 8), QStringLiteral("当前位置"), kGold, 15, true, QColor(40, 16, 0));
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(QColor(16, 20, 16));
    // The dark field starts at x 126, just before the location text at 128.
    p.drawRoundedRect(QRectF(126, 6, w - 136, h - 12), 6, 6);
    return img;
}

QImage shuffle(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A red ribbon with folded ends; the running caption appears just below it.
    const double fold = h * 0.45;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? w - fold - 2 : 2;
        QPolygonF tail;
        if (side)
            tail << QPointF(x0, h * 0.25) << QPointF(w - 1, h * 0.25) << QPointF(w - fold * 0.5, h * 0.6)
                 << QPointF(w - 1, h - 2) << QPointF(x0, h - 2);
        else
            tail << QPointF(x0 + fold, h * 0.25) << QPointF(1, h * 0.25) << QPointF(fold * 0.5, h * 0.6)
                 << QPointF(1, h - 2) << QPointF(x0 + fold, h - 2);
        p.setPen(QPen(QColor(90, 8, 8), 1));
        p.setBrush(QColor(150, 18, 22));
        p.drawPolygon(tail);
    }
    // The body overlaps each folded end by 0.8 of its length.
    const QRectF body(fold * 0.8, 1, w - fold * 1.6, h - 6);
    roundPlate(p, body, 4, QColor(232, 60, 48), QColor(170, 20, 24), kGold, 1.5);
    // Two arrows chasing each other: seats trading places.
    auto swapMark = [&](QPointF c) {
        p.setPen(QPen(kGold, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const double r = h * 0.22;
        // Each mark is two arcs, 20°-160° and 200°-340°, with a small triangle head at the left
        // and right ends.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 20 * 16, 140 * 16);
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawPolygon(QPolygonF() << QPointF(c.x() - r - 3, c.y() - 2) << QPointF(c.x() - r + 3, c.y() - 2)
                                  << QPointF(c.x() - r, c.y() + 3));
        p.drawPolygon(QPolygonF() << QPointF(c.x() + r - 3, c.y() + 2) << QPointF(c.x() + r + 3, c.y() + 2)
                                  << QPointF(c.x() + r, c.y() - 3));
    };
    swapMark(QPointF(body.left() + h * 0.45, body.center().y()));
    swapMark(QPointF(body.right() - h * 0.45, body.center().y()));
    fitText(p, body.adjusted(h * 0.8, 1, -h * 0.8, -1), QStringLiteral("随机换座"), QColor(255, 240, 200), h * 0.62,
            true, QColor(110, 10, 10));
    return img;
}

// A multiplier badge ("骰子加倍 ×"): the words in two rows of two characters, then a large
// ×, all left of x 50; the client writes the figure from x 52 on, right after the ×.
QImage multiplierPlate(int w, int h, const QString& text)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 6, QColor(50, 40, 30, 220), QColor(20, 14, 8, 220), kGoldDark, 1);
    // The text is split at its first space: the words before it and the mark after it.
    const QString words = text.section(QLatin1Char(' '), 0, 0);
    const QString mark = text.section(QLatin1Char(' '), 1);
    // The first row takes half the words rounded up; five characters go three above and two below.
    const int half = static_cast<int>(words.size() + 1) / 2;
    // Each row is half of the height minus 4 px, in a 27 px wide column.
    const double row = (h - 4) / 2.0;
    fitText(p, QRectF(3, 2, 27, row), words.left(half), kGold, row);
    fitText(p, QRectF(3, 2 + row, 27, row), words.mid(half), kGold, row);
    fitText(p, QRectF(30, 1, 19, h - 2), mark, kGold, h * 0.8);
    return img;
}

QImage tipCard(int w, int h)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 12, QColor(255, 248, 226), QColor(236, 220, 180), kGoldDark, 2);
    fitText(p, QRectF(10, 8, w - 20, 32), QStringLiteral("亮倒提示"), kRed, 24);
    p.setFont(font(15, false));
    p.setPen(QColor(70, 40, 10));
    p.drawText(QRectF(16, 46, w - 32, h - 54), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("您扣下的刻子无法听牌，系统已为您全部亮出，请出牌。"));
    return img;
}

QImage frameMark(int w, int h, int style)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Style 0 draws a red frame with a pink inner line; any other style draws gold with a dark
    // gold inner line.
    p.setPen(QPen(style ? kGold : kRed, 3));
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 5, 5);
    p.setPen(QPen(style ? kGoldDark : QColor(255, 160, 140), 1));
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 3, 3);
    return img;
}

// The frames of the result windows, drawn around their controls (window pixels: the
// controls' design places in twips divided by 15).
// A recessed frame around a list: a dark rim with a gold edge.
void listFrame(QPainter& p, const QRectF& list)
{
    // The rim extends 4 px outside the list on every side.
    roundPlate(p, list.adjusted(-4, -4, 4, 4), 4, QColor(70, 40, 18), QColor(90, 54, 26), kGoldDark, 1.5);
}

// An avatar's square with a gold rim.
void avatarFrame(QPainter& p, const QRectF& r)
{
    roundPlate(p, r.adjusted(-4, -4, 4, 4), 6, QColor(120, 72, 34), QColor(76, 42, 18), kGold, 2);
}

// The Score window: title bar, a wooden band with the three avatars and names, the three
// columns of fan and score lines and, under them, the final lines of each seat.
QImage scoreBack(int w, int h, const QString& title)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kWoodDark);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 10, kWood, kWoodDark, QColor(30, 14, 6), 2);
    fitText(p, QRectF(40, 2, w - 120, 26), title, kGold, 20, true, QColor(40, 16, 0));
    // Seat columns: list left/width, avatar left, name left/width.
    struct Col { double left, width, tou, id, idWidth; };
    // Fixed window coordinates for each seat: the list's left edge and width, the avatar's left
    // edge, and the name plate's left edge and width.
    const Col cols[3] = {{14, 152, 68, 14, 150}, {178, 150, 230, 184, 142}, {338, 151, 386, 336, 150}};
    for (const Col& c : cols) {
        // Each seat band runs from y 32 down to 8 px above the bottom.
        const QRectF band(c.left - 4, 32, c.width + 8, h - 40);
        roundPlate(p, band, 8, QColor(110, 66, 32), QColor(84, 48, 22), kGoldDark, 1.5);
        avatarFrame(p, QRectF(c.tou, 40, 53, 57));
        roundPlate(p, QRectF(c.id - 2, 102, c.idWidth + 4, 18), 5, QColor(150, 104, 58), QColor(126, 84, 44),
                   QColor(120, 80, 30), 1);
        listFrame(p, QRectF(c.left, 136, c.width, 328));
        // The final lines: a gold rule, then their own frame.
        p.setPen(QPen(kGold, 1.5));
        p.drawLine(QPointF(c.left + 6, 471), QPointF(c.left + c.width - 6, 471));
        listFrame(p, QRectF(c.left, 478, c.width, 50));
    }
    return img;
}

// The History window: the title with the hint to the rows, the hand-number column headed
// 局数, the three seat columns with avatar, name and hands, and the row of totals 总分.
QImage heroBack(int w, int h, const QStringList& parts)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kWoodDark);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 10, kWood, kWoodDark, QColor(30, 14, 6), 2);
    // parts.value returns an empty string for a missing part, and fitText draws nothing for empty
    // text, so a short list just leaves captions off.
    fitText(p, QRectF(150, 2, w - 300, 26), parts.value(0), kGold, 20, true, QColor(40, 16, 0));
    const QColor ink(110, 60, 20);
    // The hand numbers: the header over the list, the list, and the totals' caption.
    roundPlate(p, QRectF(6, 36, 112, h - 42), 8, QColor(110, 66, 32), QColor(84, 48, 22), kGoldDark, 1.5);
    fitText(p, QRectF(12, 58, 100, 36), parts.value(1), kGold, 20, true, QColor(40, 16, 0));
    listFrame(p, QRectF(12, 103, 100, 280));
    // Seat columns: list left, avatar left, name left, total left.
    struct Col { double grade, tou, id, sum; };
    // Fixed positions for each seat: list left, avatar left, name left, total left.
    const Col cols[3] = {{125, 174, 122, 128}, {275, 320, 272, 280}, {425, 472, 424, 432}};
    for (const Col& c : cols) {
        roundPlate(p, QRectF(c.grade - 6, 28, 148, h - 34), 8, QColor(110, 66, 32), QColor(84, 48, 22),
                   kGoldDark, 1.5);
        avatarFrame(p, QRectF(c.tou, 35, 41, 41));
        roundPlate(p, QRectF(c.id - 1, 77, 142, 16), 5, QColor(150, 104, 58), QColor(126, 84, 44), QColor(120, 80, 30), 1);
        listFrame(p, QRectF(c.grade, 103, 136, 280));
    }
    // The totals row across the window, light so the dark red totals read.
    roundPlate(p, QRectF(10, 402, w - 20, 37), 8, QColor(246, 234, 206), QColor(226, 206, 166), kGold, 1.5);
    fitText(p, QRectF(12, 404, 100, 33), parts.value(2), ink, 20);
    p.setPen(QPen(QColor(190, 160, 110), 1));
    // Dividers between the totals are drawn 6 px left of each seat's list.
    for (const Col& c : cols)
        p.drawLine(QPointF(c.grade - 6, 406), QPointF(c.grade - 6, 435));
    return img;
}

// A side window's background: a wooden frame, a title bar and a light body.
// layout: 0 plain, 1 row titles down the left, 2 caption plates down the left,
// 3 the Score window, 4 two lines of instructions, 5 the History window, 6 goods grid,
// 9 the exchange window's dark prize grid.
QImage windowBack(int w, int h, int layout, const QString& text)
{
    // Part 0 is always the title; the other parts are read only by the layouts that use them.
    const QStringList parts = text.split(QLatin1Char('|'));
    // The Score and History layouts draw complete backgrounds of their own and return before the
    // shared frame.
    if (layout == 3)
        return scoreBack(w, h, parts.value(0));
    if (layout == 5)
        return heroBack(w, h, parts);
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(kWoodDark);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    roundPlate(p, QRectF(0, 0, w, h), 10, kWood, kWoodDark, QColor(30, 14, 6), 2);
    if (layout == 8) {
        // A plain brown panel in the wooden frame, dark enough for light text.
        p.setPen(QPen(kGoldDark, 1.5));
        p.setBrush(QColor(92, 50, 22));
        p.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 6, 6);
        return img;
    }
    // The rules window has a taller title bar with its close mark at the right end.
    const double bar = layout == 7 ? 40 : 28;
    fitText(p, QRectF(40, 2, w - 80, bar - 2), parts.value(0), kGold, layout == 7 ? 24 : 20, true, QColor(40, 16, 0));
    if (layout == 7)
        p.drawImage(QRectF(315, 10, 21, 21), markButton(21, 21, true, 0));
    const QRectF body(6, bar, w - 12, h - bar - 6);
    p.setPen(QPen(kGoldDark, 1.5));
    // The exchange window writes its prize names white and its prices green: its body is dark.
    p.setBrush(layout == 9 ? QColor(92, 50, 22) : QColor(246, 234, 206));
    p.drawRoundedRect(body, 6, 6);
    const QColor ink(110, 60, 20);
    if (layout == 1) {
        static const int tops[9] = {32, 65, 97, 129, 163, 196, 229, 263, 296};
        // Up to nine labels are drawn, fewer if fewer parts follow the title. Each gets a rule 22
        // px below its top and a right-aligned caption ending in a full-width colon.
        for (int i = 0; i < 9 && i + 1 < parts.size(); ++i) {
            p.setPen(QPen(QColor(200, 180, 140), 1));
            p.drawLine(QPointF(14, tops[i] + 22), QPointF(w - 14, tops[i] + 22));
            p.setFont(font(14));
            p.setPen(ink);
            p.drawText(QRectF(14, tops[i] - 2, 92, 20), Qt::AlignRight | Qt::AlignVCenter, parts[i + 1] + QStringLiteral("："));
        }
    } else if (layout == 2) {
        static const int tops[4] = {40, 96, 152, 208};
        // Up to four caption plates, 56 px apart, taken from the parts after the title.
        for (int i = 0; i < 4 && i + 1 < parts.size(); ++i) {
            roundPlate(p, QRectF(16, tops[i], 91, 35), 8, QColor(130, 80, 40), QColor(80, 44, 18), kGoldDark, 1.5);
            fitText(p, QRectF(20, tops[i], 83, 35), parts[i + 1], QColor(255, 236, 190), 17);
        }
    } else if (layout == 4) {
        fitText(p, QRectF(16, 36, w - 32, 20), parts.value(1), ink, 16);
        fitText(p, QRectF(16, 56, w - 32, 18), parts.value(2), QColor(150, 90, 40), 13, false);
    } else if (layout == 6) {
        // Twelve cells on the left, the detail on the right.
        static const int xs[4] = {32, 94, 156, 217}, ys[3] = {51, 123, 194};
        p.setPen(QPen(QColor(190, 160, 110), 1));
        p.setBrush(QColor(236, 220, 186));
        for (int x : xs)
            for (int y : ys)
                p.drawRoundedRect(QRectF(x - 3, y - 3, 54, 68), 4, 4);
        p.drawRoundedRect(QRectF(286, 36, 138, 222), 6, 6);
    } else if (layout == 9) {
        // Eight prize cells (four by two): a dark well with a gold edge round each picture;
        // the name and the price lines under it stand on the dark body.
        static const int xs[4] = {43, 159, 275, 391}, ys[2] = {77, 232};
        for (int x : xs)
            for (int y : ys) {
                roundPlate(p, QRectF(x - 6, y - 6, 97, 97), 6, QColor(66, 34, 14), QColor(52, 26, 10), kGoldDark, 1.5);
                p.setPen(QPen(kGold, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(x - 1.5, y - 1.5, 88, 88));
            }
    }
    return img;
}

} // namespace

QImage drawPicture(const PictureSpec& s)
{
    // The spec's text is decoded from UTF-8 once and passed to whichever painter needs it.
    const QString text = QString::fromUtf8(s.text);
    switch (s.art) {
    case Art::TileFace: return tileFace(s.width, s.height, s.a, s.b != 0);
    case Art::TileBack: return tileBack(s.width, s.height, s.a);
    case Art::BarButton: {
        QImage img = blank(s.width, s.height);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Bar buttons always use hue 7, with the state taken from a.
        wordPlate(p, s.width, s.height, text, 7, s.a);
        return img;
    }
    case Art::DialogButton: {
        QImage img = blank(s.width, s.height);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Dialog buttons use hue 5; any non-zero a draws the pressed state (3), zero the normal
        // one.
        wordPlate(p, s.width, s.height, text, 5, s.a ? 3 : 0);
        return img;
    }
    case Art::Button: {
        QImage img = blank(s.width, s.height);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        wordPlate(p, s.width, s.height, text, s.b, s.a);
        return img;
    }
    case Art::JadeButton: {
        // On an ordinary table the prize strip lies over the right part of this picture:
        // the plate keeps to the left 96 pixels and the rest stays transparent.
        QImage plate = blank(96, s.height);
        {
            QPainter q(&plate);
            q.setRenderHint(QPainter::Antialiasing);
            wordPlate(q, plate.width(), plate.height(), text, s.b, s.a);
        }
        QImage img = blank(s.width, s.height);
        QPainter p(&img);
        p.drawImage(0, 0, plate);
        return img;
    }
    case Art::ClaimButton: return claimButton(s.width, s.height, s.a, text);
    case Art::DiceFace: return diceFace(s.width, s.height, s.a, s.b != 0);
    case Art::DiceRoll: return diceRoll(s.width, s.height, s.a);
    case Art::Avatar: return avatar(s.width, s.height, s.a);
    case Art::Bubble: return bubble(s.width, s.height, s.a, s.b, text);
    case Art::VipCard: return vipCard(s.width, s.height, s.a);
    case Art::VipBadge: return vipBadge(s.width, s.height, s.a, s.b);
    case Art::Arrow: return arrowButton(s.width, s.height, s.a, s.b);
    case Art::CloseMark: return markButton(s.width, s.height, true, s.b);
    case Art::MinimiseMark: return markButton(s.width, s.height, false, s.b);
    case Art::PlusMinus: return plusMinus(s.width, s.height, s.a == 1, s.b);
    case Art::Smiley: return smiley(s.width, s.height, false, s.b);
    case Art::PhraseMark: return smiley(s.width, s.height, true, s.b);
    case Art::CigaretteHelp: return cigaretteHelp(s.width, s.height, s.b);
    case Art::CardButton: return cardButton(s.width, s.height, s.a, s.b);
    case Art::GoodsPlaceholder: return goodsPlaceholder(s.width, s.height);
    case Art::PageStrip: return pageStrip(s.width, s.height, s.a);
    case Art::MatchRow: return matchRow(s.width, s.height, s.a);
    case Art::Badge: return badge(s.width, s.height, s.a, text);
    case Art::Tab: return tab(s.width, s.height, s.a, text);
    case Art::Prize: return prize(s.width, s.height, s.a);
    case Art::AdPlaceholder: return adPlaceholder(s.width, s.height, s.b);
    case Art::Sheet:
        // Sheet pictures are chosen by the code in a: 801 and 804 are the two digit sheets, 802
        // the prize frames and 803 the jade sheet. Any other code draws the jade banner.
        switch (s.a) {
        case 801: return digitSheet(s.width, s.height, 10, false);
        case 802: return prizeFrameSheet(s.width, s.height);
        case 803: return jadeSheet(s.width, s.height);
        case 804: return digitSheet(s.width, s.height, 10, true);
        default: return jadeBanner(s.width, s.height);
        }
    // An art kind this switch does not handle returns a null image.
    default: return {};
    }
}

QImage drawDesign(const DesignSpec& d)
{
    const QString text = QString::fromUtf8(d.text);
    // The text is decoded from UTF-8 once, as in drawPicture.
    switch (d.art) {
    case Art::Felt: return felt(d.width, d.height);
    case Art::TopBar: return topBar(d.width, d.height);
    case Art::FrameSkin: return frameSkin(d.width, d.height);
    case Art::WindowIcon: return windowIcon(d.width, d.height);
    case Art::HandPointer: return handPointer(d.width, d.height);
    case Art::Panel: return panel(d.width, d.height, d.a, text);
    case Art::JadePanel: return jadePanel(d.width, d.height);
    case Art::Plain: return plain(d.width, d.height);
    case Art::ReadyMark: return readyMark(d.width, d.height, text);
    case Art::TingBar: return tingBar(d.width, d.height);
    case Art::TingMark: return tingMark(d.width, d.height, text);
    case Art::Clock: return clock(d.width, d.height);
    case Art::FlipDigit: return flipDigit(d.width, d.height, d.a);
    case Art::DealerPanel: return dealerPanel(d.width, d.height);
    case Art::LocationBar: return locationBar(d.width, d.height, text);
    case Art::Shuffle: return shuffle(d.width, d.height);
    case Art::MultiplierPlate: return multiplierPlate(d.width, d.height, text);
    case Art::TipCard: return tipCard(d.width, d.height);
    case Art::WindowBack: return windowBack(d.width, d.height, d.a, text);
    case Art::SpeakBubble: return speakBubble(d.width, d.height, d.a);
    case Art::FrameMark: return frameMark(d.width, d.height, d.a);
    // Picture 4 is view 0, suit 0 and rank 5, so the design tile is an upright honour face with a
    // red glyph.
    case Art::TileFace:
        // The design's tile image: a dragon face at the design size.
        return tileFace(d.width, d.height, 4, false);
    default: {
        // Any other kind is repacked as a picture spec with the design's size, integers and text,
        // so a design can use any picture art.
        const PictureSpec s{0, d.width, d.height, d.art, d.a, d.b, d.text, d.what};
        return drawPicture(s);
    }
    }
}

} // namespace cpq::picgen
