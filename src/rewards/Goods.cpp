/*
 * Reads the goods catalogue and answers lookups in it. LoadGoodsCatalogue sets the paths and the
 * picture queue, then GetAllGoods reads the XML: the picture address under download, the
 * qualities, and the goods. A goods' stored picture loads at once, and a missing one joins
 * PicQueue. Lists are 1-based with an empty element 0, so clearing leaves one default element. Any
 * InternalError thrown while reading (a missing element or attribute, or a bad or out-of-range
 * number) is caught in GetAllGoods, which empties the catalogue and queue and returns Broken.
 */
#include "rewards/Goods.h"

#include "media/XmlText.h"
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace cpq {

namespace {

constexpr int ErrInvalidNull = 94; // a required attribute is missing

// A catalogue holds a few hundred goods, each a record of well under 1 KB even with a long
// description and the prices of many sites. A larger file is no catalogue.
constexpr qint64 CatalogueMaxBytes = 2 * 1024 * 1024;

QDomElement child(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name);
}

QDomElement required(const FirstChildren& children, const QString& name)
{
    QDomElement e = children.find(name);
    if (e.isNull())
        throw InternalError(ErrObjectMissing, "catalogue element " + name.toStdString() + " missing");
    return e;
}

// A present but empty attribute passes; only a missing one throws.
QString attr(const QDomElement& e, const QString& name)
{
    if (!e.hasAttribute(name))
        throw InternalError(ErrInvalidNull, "catalogue attribute " + name.toStdString() + " missing on " +
                                                e.tagName().toStdString());
    return e.attribute(name);
}

double roundChecked(double v, double lo, double hi, const QString& what)
{
    // 2.5 gives 2 and 3.5 gives 4. NaN and infinities fail the range test, as does 40000 for a
    // 16-bit field.
    const double r = std::nearbyint(v); // the default rounding: halves to even
    if (std::isnan(r) || r < lo || r > hi)
        throw InternalError(ErrOverflow, "catalogue number out of range: " + what.toStdString());
    return r;
}

std::int32_t lenient32(const QDomElement& e, const QString& name)
{
    return static_cast<std::int32_t>(roundChecked(leadingNumber(attr(e, name)), -2147483648.0,
                                                  2147483647.0, name));
}

std::int16_t lenient16(const QDomElement& e, const QString& name)
{
    return static_cast<std::int16_t>(roundChecked(leadingNumber(attr(e, name)), -32768.0, 32767.0, name));
}

// A whole text that must be a number.
std::int16_t strict16(const QDomElement& e, const QString& name)
{
    // Unlike the lenient readers, the trimmed text must convert whole: " 7.6 " becomes 8, while
    // "7x" throws ErrTypeMismatch.
    bool ok = false;
    const double v = attr(e, name).trimmed().toDouble(&ok);
    if (!ok)
        throw InternalError(ErrTypeMismatch, "catalogue attribute " + name.toStdString() + " is not a number");
    return static_cast<std::int16_t>(roundChecked(v, -32768.0, 32767.0, name));
}

// QualityList is left as it is; GetAllGoods replaces it only when the file has a quality element.
void clearCatalogue(GoodsState& g)
{
    g.GoodsCount = 0;
    g.GoodsList.assign(1, GoodsItem{});
}

void readQualities(GoodsState& g, const QDomElement& quality)
{
    const std::int16_t n = lenient16(quality, QStringLiteral("n"));
    if (n < 0)
        throw InternalError(ErrSubscript, "negative quality count");
    g.QualityList.assign(static_cast<std::size_t>(n) + 1, QualityInfo{});
    const FirstChildren qs(quality);
    // A missing q element is skipped and keeps its default entry, whereas every goods element
    // i1..in is required.
    for (int k = 1; k <= n; ++k) {
        const QDomElement q = qs.find(QStringLiteral("q%1").arg(k));
        if (q.isNull())
            continue;
        QualityInfo& r = at(g.QualityList, k);
        r.id = lenient32(q, QStringLiteral("id"));
        r.color = lenient32(q, QStringLiteral("color"));
        r.des = attr(q, QStringLiteral("des"));
    }
}

void readGoods(GoodsState& g, const QDomElement& item)
{
    const std::int16_t n = lenient16(item, QStringLiteral("n"));
    if (n < 0)
        throw InternalError(ErrSubscript, "negative goods count");
    // The count is set before the goods are read; if one of them throws, GetAllGoods resets it
    // along with the rest.
    g.GoodsCount = n;
    g.GoodsList.assign(static_cast<std::size_t>(n) + 1, GoodsItem{});
    // Each goods' price comes from the attribute for this run's site, such as price3 for site 3; a
    // goods without it makes the catalogue Broken.
    const QString priceName = QStringLiteral("price%1").arg(g.SiteNumber);
    const FirstChildren goods(item);
    for (int k = 1; k <= n; ++k) {
        const QDomElement e = required(goods, QStringLiteral("i%1").arg(k));
        GoodsItem& r = at(g.GoodsList, k);
        r.id = lenient32(e, QStringLiteral("id"));
        r.na = attr(e, QStringLiteral("na"));
        r.des = attr(e, QStringLiteral("des"));
        r.un = attr(e, QStringLiteral("un"));
        r.icon = attr(e, QStringLiteral("sid1"));
        // Every picture name gets .gif, whatever format the file turns out to be.
        r.ext = QStringLiteral(".gif");

        // A picture already stored is shown from the start; a missing one, or one that
        // does not decode, is queued for download.
        if (isSafeGoodsIcon(r.icon) && loadStoredGoodsPicture(g.GoodsPicFolder + r.icon + r.ext, r.pic, &g.PicTally)) {
            r.picLoaded = true;
        } else {
            r.picLoaded = false;
            PicDownloadItem d;
            d.goodsId = r.id;
            d.url = g.GoodsPicUrlBase + r.icon + r.ext;
            d.icon = r.icon;
            d.ext = r.ext;
            g.PicQueue.push_back(d);
            // Element 0 of the queue is a placeholder, so the pending count is size - 1: after two
            // queued goods the size is 3 and the count 2.
            g.PicPendingCount = toInt16(static_cast<long long>(g.PicQueue.size()) - 1);
        }

        // These are read after the picture is queued; a failure here leaves a queued entry that
        // GetAllGoods clears when it catches the error.
        r.qlt = strict16(e, QStringLiteral("qlt"));
        r.exchange = lenient16(e, QStringLiteral("exchange"));
        r.price = lenient32(e, priceName);
    }
}

} // namespace

bool InitGoodsPicPaths(GoodsState& g, const QString& baseFolder, std::int16_t siteNumber)
{
    // An empty base would put the picture folder at the root of the file system.
    if (baseFolder.trimmed().isEmpty()) {
        g.GoodsPicFolder.clear();
        g.GoodsXmlPath.clear();
        return false;
    }
    // For example, base B and site 2 give the picture folder B/res/ and the catalogue
    // B/site2/iteminfo.xml.
    g.GoodsBaseFolder = baseFolder;
    g.SiteNumber = siteNumber;
    g.GoodsPicFolder = baseFolder + QStringLiteral("/res/");
    g.GoodsXmlPath = baseFolder + QStringLiteral("/site%1/iteminfo.xml").arg(siteNumber);
    // Any download in progress or queued is dropped; the queue keeps only its placeholder element.
    g.CurPicDownload = PicDownloadItem{};
    g.PicQueue.assign(1, PicDownloadItem{});
    g.PicPendingCount = 0;
    g.PicPump = PicPumpState::Idle;
    g.PicArrivedId = 0;

    const QString pics = baseFolder + QStringLiteral("/res");
    if (QFileInfo(pics).isDir())
        return true;
    return QDir().mkdir(pics); // one level: the base folder must exist
}

GoodsLoad GetAllGoods(GoodsState& g)
{
    // Emptied first, so every early return below leaves no goods from an earlier read.
    clearCatalogue(g);
    g.GoodsPicUrlBase.clear();

    const std::optional<QDomDocument> doc = readXmlDataFile(g.GoodsXmlPath, CatalogueMaxBytes);
    if (!doc)
        return GoodsLoad::Unusable;
    const QDomElement root = doc->documentElement();

    try {
        const QDomElement download = child(root, QStringLiteral("download"));
        // A missing download element gives Unusable, but one without a res attribute throws and
        // gives Broken.
        if (!download.isNull())
            g.GoodsPicUrlBase = attr(download, QStringLiteral("res")).trimmed();
        if (g.GoodsPicUrlBase.isEmpty())
            return GoodsLoad::Unusable;

        // An absent quality or item element is no error: the result is Loaded with no qualities or
        // goods read.
        const QDomElement quality = child(root, QStringLiteral("quality"));
        if (!quality.isNull())
            readQualities(g, quality);

        const QDomElement item = child(root, QStringLiteral("item"));
        if (!item.isNull())
            readGoods(g, item);
    } catch (const InternalError&) {
        clearCatalogue(g);
        g.PicQueue.assign(1, PicDownloadItem{});
        g.PicPendingCount = 0;
        return GoodsLoad::Broken;
    }
    return GoodsLoad::Loaded;
}

GoodsLoad LoadGoodsCatalogue(GoodsState& g, const QString& baseFolder, std::int16_t siteNumber)
{
    if (!InitGoodsPicPaths(g, baseFolder, siteNumber)) {
        clearCatalogue(g);
        return GoodsLoad::Broken;
    }
    return GetAllGoods(g);
}

std::int16_t GetGoodsPrice(const GoodsState& g, std::int32_t id)
{
    for (int k = 1; k <= g.GoodsCount; ++k) {
        const GoodsItem& r = at(g.GoodsList, k);
        // Clamped, so a price of 40000 is returned as 32767. A price of 0 cannot be told apart
        // from a missing goods.
        if (r.id == id)
            return static_cast<std::int16_t>(std::clamp<std::int32_t>(r.price, -32768, 32767));
    }
    return 0;
}

bool isSafeGoodsIcon(const QString& icon)
{
    // ".." is refused anywhere, even inside a name such as "a..b".
    return !icon.isEmpty() && !icon.contains(QLatin1Char('/')) && !icon.contains(QLatin1Char('\\')) &&
           !icon.contains(QStringLiteral(".."));
}

std::int32_t GetGoodsCount(const GoodsState& g, std::int32_t id)
{
    // Element 0 of the inventory is never checked.
    for (std::size_t k = 1; k < g.GoodsInventory.size(); ++k)
        if (g.GoodsInventory[k].id == id)
            return g.GoodsInventory[k].count;
    return 0;
}

std::int16_t FindGoodsIndex(const GoodsState& g, std::int32_t id)
{
    for (int k = 0; k <= g.GoodsCount; ++k)
        if (at(g.GoodsList, k).id == id)
            return static_cast<std::int16_t>(k);
    return -1;
}

QString GoodsListText(const GoodsState& g, std::uint8_t count, const std::vector<std::int32_t>& ids,
                      const std::vector<std::int32_t>& counts)
{
    QString text;
    for (int k = 0; k <= count; ++k) {
        const std::int16_t i = FindGoodsIndex(g, at(ids, k));
        // Skips both ids not in the catalogue (-1) and those matching the empty element 0.
        if (i <= 0)
            continue;
        const GoodsItem& r = at(g.GoodsList, i);
        text += r.na + QString::number(at(counts, k)) + r.un + QLatin1Char(' ');
    }
    return text;
}

} // namespace cpq
