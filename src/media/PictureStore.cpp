#include "media/PictureStore.h"

#include <QFile>
#include <QRegularExpression>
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
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        return {};
    return readResource(QStringLiteral(":/pictures/design/%1.png").arg(name));
}

} // namespace cpq
