#pragma once
// Reading the program's XML data files: their text and their numbers.
#include <QByteArray>
#include <QString>

namespace cpq {

// The text in the encoding the declaration names (GBK when none; UTF-8 after a byte-order
// mark); empty for an encoding that cannot be read.
QString decodeXmlText(const QByteArray& bytes);

// True when no element of the text lies deeper than `maxDepth` (the document element is
// at depth 1). A streaming pass that stops at the first element too deep: a tree built
// from a deeply nested text costs time and memory far beyond its size. A text that is not
// well-formed is left for its reader to refuse.
bool xmlDepthWithin(const QString& text, int maxDepth);

// The leading number of a text: leading blanks skipped, then an optional sign, digits
// with an optional fraction and exponent; 0 when the text does not start with a number.
double leadingNumber(const QString& text);

} // namespace cpq
