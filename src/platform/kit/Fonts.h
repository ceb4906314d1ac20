#pragma once
// Fonts as the window descriptions name them.
//
// The Windows faces "宋体", "华文新魏" and "MS Sans Serif" map to the installed CJK face; sizes are
// points at 96 DPI, so a font is always the same number of pixels high whatever the
// screen's reported resolution.
#include <QFont>
#include <QString>

namespace cpq::kit {

inline const QString CjkFamily = QStringLiteral("WenQuanYi Zen Hei");

struct FontSpec {
    QString name = QStringLiteral("宋体");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

// The family that stands in for a face name of the descriptions.
QString substituteFamily(const QString& name);

// Pixel height of a point size at 96 DPI (whole pixels, halves away from zero).
int pointsToPixels(double points);

QFont makeFont(const FontSpec& spec);

} // namespace cpq::kit
