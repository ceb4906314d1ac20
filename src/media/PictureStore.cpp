#include "media/PictureStore.h"

#include <QFile>
#include <QResource>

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

QByteArray designPictureBytes(const QString& name)
{
    // Names are plain control names; anything else (a path, a dot) is not a design picture.
    if (!isPlainName(name))
        return {};
    return readResource(QStringLiteral(":/pictures/design/%1.png").arg(name));
}

} // namespace cpq
