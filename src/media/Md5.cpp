#include "media/Md5.h"

#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/LocalFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace cpq {
namespace {

QString hexDigest(QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QByteArray StringToAnsiBytes(const QString& text)
{
    // A lone half of a surrogate pair is one character of its own here, as each UTF-16
    // unit is looked up by itself; both halves become '?'.
    QString units = text;
    for (QChar& c : units)
        if (c.isSurrogate())
            c = QLatin1Char('?');
    return gbk::encode(units);
}

short AnsiByteLength(const QString& text)
{
    return toInt16(StringToAnsiBytes(text).size());
}

QString Md5OfBytes(qint64 count, const QByteArray& bytes)
{
    if (count < 0 || count > bytes.size())
        throwSubscript(count, 0, bytes.size());
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArrayView(bytes.constData(), static_cast<qsizetype>(count)));
    return hexDigest(hash);
}

QString Md5OfString(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = StringToAnsiBytes(text);
    return Md5OfBytes(std::min<qint64>(text.size(), bytes.size()), bytes);
}

QString Md5OfFile(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile f;
    if (openRegularFile(f, path) && !hash.addData(&f))
        hash.reset(); // a read error part-way counts as an unreadable file
    return hexDigest(hash);
}

} // namespace cpq
