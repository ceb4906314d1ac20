#pragma once
// The players of the tests, named as players are: in Chinese, and one of them with a name
// that fills a 16-byte name field to its last byte (no zero after it).
#include "platform/Gbk.h"
#include "platform/UserName.h"

#include <QString>

namespace cpq::test {

inline const QString QuYou = QStringLiteral("雀友");       // C8B8 D3D1
inline const QString LiSi = QStringLiteral("李四");        // C0EE CBC4
inline const QString WangWu = QStringLiteral("王五");      // CDF5 CEE5
inline const QString Long16 = QStringLiteral("欧阳王五爱打麻将"); // 16 bytes in GBK

// A player's name as the server and the lobby carry it, and its bytes.
inline UserName nameOf(const QString& text) { return UserName::fromText(text); }
inline QByteArray bytesOf(const QString& text) { return gbk::encode(text); }

} // namespace cpq::test
