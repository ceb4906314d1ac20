/*
 * Builds a QFont from a description's FontSpec: known Windows face names, or none, become the CJK
 * family, and point sizes become whole pixel sizes.
 */
#include "platform/kit/Fonts.h"

#include <algorithm>
#include <cmath>

namespace cpq::kit {

QString substituteFamily(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QStringLiteral("宋体") || n == QStringLiteral("新宋体") || n == QStringLiteral("华文新魏") ||
        n.compare(QStringLiteral("SimSun"), Qt::CaseInsensitive) == 0 ||
        n.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return CjkFamily;
    return n;
}

int pointsToPixels(double points)
{
    // 9 points gives 9 × 96 / 72 = 12 pixels; sizes rounding below one, zero and negative ones
    // too, give 1.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

QFont makeFont(const FontSpec& spec)
{
    QFont f(substituteFamily(spec.name));
    f.setPixelSize(pointsToPixels(spec.size));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace cpq::kit
