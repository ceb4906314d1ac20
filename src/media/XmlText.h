#pragma once
// Reading the program's XML data files (the goods catalogue, the match configuration, the
// jade task file): their bounds, their text, their children and their numbers.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>

#include <optional>

namespace cpq {

// The text in the encoding the declaration names (GBK when none; UTF-8 after a byte-order
// mark); empty for an encoding that cannot be read.
QString decodeXmlText(const QByteArray& bytes);

// True when no element of the text lies deeper than `maxDepth` (the document element is
// at depth 1). A streaming pass that stops at the first element too deep: a tree built
// from a deeply nested text costs time and memory far beyond its size. A text that is not
// well-formed is left for its reader to refuse.
bool xmlDepthWithin(const QString& text, int maxDepth);

// The nesting bound of every XML data file. The data files (a goods catalogue, a match
// configuration, the jade task file) are lists of entries three elements deep (root, list,
// entry). A deeper file is refused before its document is built: a tree a few hundred
// thousand levels deep holds the window thread for minutes, takes gigabytes, and
// overflows the stack when it is freed.
inline constexpr int XmlDataMaxDepth = 16;

// The document of a data file's bytes; nothing when they are more than `maxBytes` or
// nested deeper than XmlDataMaxDepth, in an encoding that cannot be read, not well-formed,
// or without a document element. Each file has a size bound of its own, well above the
// most its sound content takes; the bound also bounds the time its document takes to
// build, about a second a megabyte on a busy machine.
std::optional<QDomDocument> xmlDataDocument(const QByteArray& bytes, qint64 maxBytes);

// The same for the regular file at `path`, of which no more is read than the bound lets
// through; nothing as well when it is absent or no regular file.
std::optional<QDomDocument> readXmlDataFile(const QString& path, qint64 maxBytes);

// The first child element of each name, found in one pass over the children. The data
// files' numbered entries ("m1", "m2" ...) are looked up one after another, and scanning
// the children for each would take time growing with the square of their number: minutes
// for a file of 30,000 entries.
class FirstChildren {
public:
    explicit FirstChildren(const QDomElement& parent);
    // A null element when the parent has no child of that name.
    QDomElement find(const QString& name) const { return byName_.value(name); }

private:
    QHash<QString, QDomElement> byName_;
};

// The leading number of a text: leading blanks skipped, then an optional sign, digits
// with an optional fraction and exponent; 0 when the text does not start with a number.
double leadingNumber(const QString& text);

} // namespace cpq
