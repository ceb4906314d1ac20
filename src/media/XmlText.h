#pragma once
// Reading the program's XML data files: their text and their numbers.
#include <QByteArray>
#include <QString>

namespace cpq {

// UTF-8 when the document says so (or starts with its byte-order mark), GBK otherwise.
QString decodeXmlText(const QByteArray& bytes);

// The leading number of a text: leading blanks skipped, then an optional sign, digits
// with an optional fraction and exponent; 0 when the text does not start with a number.
double leadingNumber(const QString& text);

} // namespace cpq
