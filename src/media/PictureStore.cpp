#include "media/PictureStore.h"

#include <QFile>
#include <QRegularExpression>

namespace cpq {

namespace {

QByteArray readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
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
