#include "media/PictureStore.h"

#include "PictureSizes.h"

#include <QFile>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace cpq {

namespace {

// The compiled-in data lies in the program for as long as it runs: stored as it is, it is
// handed out where it lies instead of being copied (a picture waiting to be decoded costs
// nothing); only data the resource compiler compressed is unpacked.
QByteArray readResource(const QString& path)
{
    const QResource r(path);
    if (!r.isValid() || !r.data()) // none, or a folder
        return {};
    if (r.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), static_cast<qsizetype>(r.size()));
    return r.uncompressedData();
}

// A plain control name: a letter, then letters, digits and underscores (ASCII only).
bool isPlainName(const QString& name)
{
    const auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    if (name.isEmpty() || !letter(name.front().unicode()))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!letter(u) && !(u >= u'0' && u <= u'9') && u != u'_')
            return false;
    }
    return true;
}

} // namespace

QByteArray pictureBytes(int id)
{
    if (id <= 0)
        return {};
    const QString base = QStringLiteral(":/pictures/%1").arg(id);
    QByteArray bytes = readResource(base + QStringLiteral(".png"));
    if (bytes.isEmpty())
        bytes = readResource(base + QStringLiteral(".gif"));
    return bytes;
}

bool hasPicture(int id)
{
    if (id <= 0)
        return false;
    const QString base = QStringLiteral(":/pictures/%1").arg(id);
    return QFile::exists(base + QStringLiteral(".png")) || QFile::exists(base + QStringLiteral(".gif"));
}

QSize pictureSize(int id)
{
    const auto table = pictures::numberedSizes();
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const pictures::NumberedSize& s, int key) { return s.id < key; });
    if (it == table.end() || it->id != id)
        return {};
    return QSize(it->width, it->height);
}

QByteArray designPictureBytes(const QString& name)
{
    // Names are plain control names; anything else (a path, a dot) is not a design picture.
    if (!isPlainName(name))
        return {};
    return readResource(QStringLiteral(":/pictures/design/%1.png").arg(name));
}

QSize designPictureSize(const QString& name)
{
    if (!isPlainName(name))
        return {};
    const QByteArray key = name.toLatin1();
    const auto table = pictures::designSizes();
    const auto it = std::lower_bound(table.begin(), table.end(), key.constData(),
                                     [](const pictures::DesignSize& s, const char* k) { return std::strcmp(s.name, k) < 0; });
    if (it == table.end() || std::strcmp(it->name, key.constData()) != 0)
        return {};
    return QSize(it->width, it->height);
}

} // namespace cpq
