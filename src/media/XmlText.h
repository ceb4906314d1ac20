#pragma once
// Reading the program's XML data files: their text and their numbers.
#include <QByteArray>
#include <QString>

namespace cpq {

// The text in the encoding the declaration names (GBK when none; UTF-8 after a byte-order
// mark); empty for an encoding that cannot be read.
QString decodeXmlText(const QByteArray& bytes);

// The leading number of a text: leading blanks skipped, then an optional sign, digits
// with an optional fraction and exponent; 0 when the text does not start with a number.
double leadingNumber(const QString& text);

} // namespace cpq
