/*
 * Turns text into a name and a name into text through the GBK helpers, and reads a name from a
 * block up to its first zero byte.
 */
#include "platform/UserName.h"

#include "platform/Gbk.h"

namespace cpq {

UserName UserName::fromText(const QString& text) { return UserName(gbk::encode(text)); }

UserName UserName::fromBlock(const unsigned char* data, int maxLen)
{
    int n = 0;
    // A block with no zero in its first maxLen bytes gives all maxLen bytes, and a maxLen of 0 or
    // less gives an empty name.
    while (n < maxLen && data[n] != 0)
        ++n;
    return UserName(QByteArray(reinterpret_cast<const char*>(data), n));
}

UserName UserName::fittedToField() const { return UserName(gbk::cutWhole(bytes_, FieldBytes)); }

QString UserName::text() const { return gbk::decode(bytes_); }

} // namespace cpq
