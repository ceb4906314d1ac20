#include "media/IniFile.h"

#include "platform/Gbk.h"
#include "platform/LocalFile.h"

#include <QFile>
#include <QHash>

#include <cstring>
#include <optional>
#include <vector>

namespace cpq {
namespace {

// One line of the file as it stands on disk, with its line end ("" for a last line
// without one). Lines read from the file point into its bytes; lines written are their own.
struct Line {
    QByteArray text;
    QByteArray end;
};

// The file's lines. They share the bytes read in one piece, so reading a long file costs two
// allocations rather than two for every line.
struct Lines {
    QByteArray all;
    std::vector<Line> lines;
};

Lines readLines(const QString& path)
{
    Lines out;
    std::optional<QByteArray> bytes = readRegularFile(path);
    if (!bytes)
        return out;
    out.all = std::move(*bytes);
    const QByteArray& all = out.all;
    const qsizetype lineCount = all.count('\n') + 1;
    out.lines.reserve(static_cast<std::size_t>(lineCount));
    auto view = [&all](qsizetype from, qsizetype n) { return QByteArray::fromRawData(all.constData() + from, n); };
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype nl = all.indexOf('\n', pos);
        if (nl < 0) {
            out.lines.push_back({view(pos, all.size() - pos), {}});
            break;
        }
        qsizetype textEnd = nl;
        if (textEnd > pos && all[textEnd - 1] == '\r')
            --textEnd;
        out.lines.push_back({view(pos, textEnd - pos), view(textEnd, nl + 1 - textEnd)});
        pos = nl + 1;
    }
    return out;
}

bool writeLines(const QString& path, const std::vector<Line>& lines)
{
    qsizetype size = 0;
    for (const Line& l : lines)
        size += l.text.size() + l.end.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const Line& l : lines) {
        bytes += l.text;
        bytes += l.end;
    }
    return replaceRegularFile(path, bytes);
}

bool sameName(const QByteArray& onDisk, const QString& wanted)
{
    return gbk::decode(onDisk).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, trimmed; nothing when the line is no section header.
std::optional<QByteArray> sectionName(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a line inside a section: the trimmed text before the first "=", or the whole
// trimmed line when it has none.
QByteArray keyName(const QByteArray& text)
{
    const qsizetype eq = text.indexOf('=');
    return (eq < 0 ? text : text.left(eq)).trimmed();
}

// The trimmed text after the first "="; one pair of matching quotes around it goes, as
// the classic profile reader drops them.
QByteArray keyValue(const QByteArray& text)
{
    const qsizetype eq = text.indexOf('=');
    QByteArray v = eq < 0 ? QByteArray() : text.mid(eq + 1).trimmed();
    if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// The lines [first, last) of each section with the given name, in file order; a section
// that appears twice is read as one.
struct Range {
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

std::vector<Range> sectionRanges(const std::vector<Line>& lines, const QString& section)
{
    std::vector<Range> ranges;
    std::optional<std::size_t> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i].text)) {
            if (open)
                ranges.push_back({*open, *open + 1, i});
            open.reset();
            if (sameName(*name, section))
                open = i;
        }
    }
    if (open)
        ranges.push_back({*open, *open + 1, lines.size()});
    return ranges;
}

bool isKeyLine(const QByteArray& text, const QString& key)
{
    const QByteArray name = keyName(text);
    return !name.isEmpty() && sameName(name, key);
}

// Bytes written into the file: one line.
QByteArray oneLine(QByteArray bytes)
{
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// Text written into the file: one line, in GBK.
QByteArray oneLine(const QString& text) { return oneLine(gbk::encode(text)); }

// Cuts GBK bytes to at most `max` bytes without splitting a double-byte character.
QByteArray cutBytes(const QByteArray& bytes, qsizetype max)
{
    if (bytes.size() <= max)
        return bytes;
    qsizetype i = 0;
    while (i < max) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const qsizetype step = (b >= 0x81 && b <= 0xFE) ? 2 : 1;
        if (i + step > max)
            break;
        i += step;
    }
    return bytes.left(i);
}

} // namespace

namespace {

// QByteArray::trimmed's blanks.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Calls `line` with the text of every line inside the sections named `section`, in file
// order, looking at the rest of the file only for section headers: a history file of a
// long stay holds some hundred thousand lines, of which a reader wants a hundred.
template <typename F>
void forEachSectionLine(const QByteArray& all, const QString& section, F&& line)
{
    const char* p = all.constData();
    const char* const end = p + all.size();
    bool inside = false;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* textEnd = nl ? nl : end;
        if (nl && textEnd > p && textEnd[-1] == '\r')
            --textEnd;
        const QByteArray text = QByteArray::fromRawData(p, textEnd - p);
        const char* first = p;
        while (first < textEnd && isBlank(*first))
            ++first;
        std::optional<QByteArray> name;
        if (first < textEnd && *first == '[')
            name = sectionName(text);
        if (name)
            inside = sameName(*name, section);
        else if (inside)
            line(text);
        p = nl ? nl + 1 : end;
    }
}

// A key line's value as a reader gets it, in the file's bytes.
QByteArray readValue(const QByteArray& text)
{
    QByteArray value = cutBytes(keyValue(text), classIniFile::MaxValueBytes).trimmed();
    value.replace('\0', QByteArray());
    return value;
}

} // namespace

QString IniSection::key(const QString& key) const { return gbk::decode(keyBytes(key)); }

QByteArray IniSection::keyBytes(const QString& key) const { return values_.value(key.toCaseFolded()); }

IniSection classIniFile::GetIniSection(const QString& section) const
{
    IniSection s;
    if (fileName_.isEmpty())
        return s;
    const std::optional<QByteArray> all = readRegularFile(fileName_);
    if (!all)
        return s;
    forEachSectionLine(*all, section, [&s](const QByteArray& text) {
        const QByteArray name = keyName(text);
        if (name.isEmpty())
            return;
        // The first line of a key is the one that counts.
        const QString folded = gbk::decode(name).toCaseFolded();
        if (!s.values_.contains(folded))
            s.values_.insert(folded, readValue(text));
    });
    return s;
}

QString classIniFile::GetIniKey(const QString& section, const QString& key) const
{
    return GetIniSection(section).key(key);
}

namespace {

// Writes the key into the lines.
void setKey(std::vector<Line>& lines, const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray crlf("\r\n");
    const std::vector<Range> ranges = sectionRanges(lines, section);

    for (const Range& r : ranges) {
        for (std::size_t i = r.first; i < r.last; ++i) {
            if (isKeyLine(lines[i].text, key)) {
                // The key keeps its spelling in the file; only the value changes.
                lines[i].text = keyName(lines[i].text) + '=' + value;
                return;
            }
        }
    }

    const Line keyLine{oneLine(key) + '=' + value, crlf};
    if (!ranges.empty()) {
        // After the section's last non-blank line, so blank separators stay where they are.
        const Range& r = ranges.front();
        std::size_t at = r.first;
        for (std::size_t i = r.first; i < r.last; ++i)
            if (!lines[i].text.trimmed().isEmpty())
                at = i + 1;
        if (at > 0 && lines[at - 1].end.isEmpty())
            lines[at - 1].end = crlf;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), keyLine);
    } else {
        if (!lines.empty() && lines.back().end.isEmpty())
            lines.back().end = crlf;
        lines.push_back({'[' + oneLine(section) + ']', crlf});
        lines.push_back(keyLine);
    }
}

} // namespace

bool classIniFile::WriteIniKey(const QString& section, const QString& key, const QString& value)
{
    return WriteIniKeys(section, {{key, value}});
}

namespace {

// Whether the file has a "[section]" line, read a line at a time; `endsOpen` tells whether
// its last line lacks a line end. A missing file has no section.
bool hasSection(const QString& path, const QString& section, bool& endsOpen)
{
    endsOpen = false;
    QFile f;
    if (!openRegularFile(f, path))
        return false;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        endsOpen = !line.endsWith('\n');
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (auto name = sectionName(line); name && sameName(*name, section))
            return true;
    }
    return false;
}

} // namespace

bool classIniFile::WriteIniKeys(const QString& section, const std::vector<std::pair<QString, QString>>& keys)
{
    std::vector<std::pair<QString, QByteArray>> encoded;
    encoded.reserve(keys.size());
    for (const auto& [key, value] : keys)
        encoded.emplace_back(key, gbk::encode(value));
    return WriteIniKeyBytes(section, encoded);
}

bool classIniFile::WriteIniKeyBytes(const QString& section, const std::vector<std::pair<QString, QByteArray>>& keys)
{
    if (fileName_.isEmpty())
        return false;
    bool endsOpen = false;
    if (!hasSection(fileName_, section, endsOpen)) {
        // A new section goes at the end: the lines it adds are appended, so the file, which
        // may hold a whole stay of hands, is neither held in memory nor written again.
        std::vector<Line> added;
        for (const auto& [key, value] : keys)
            setKey(added, section, key, oneLine(value));
        QByteArray tail = endsOpen ? QByteArray("\r\n") : QByteArray();
        for (const Line& l : added)
            tail += l.text + l.end;
        return appendToRegularFile(fileName_, tail);
    }
    Lines file = readLines(fileName_);
    for (const auto& [key, value] : keys)
        setKey(file.lines, section, key, oneLine(value));
    return writeLines(fileName_, file.lines);
}

void classIniFile::DelIniKey(const QString& section, const QString& key)
{
    if (fileName_.isEmpty())
        return;
    Lines file = readLines(fileName_);
    std::vector<Line>& lines = file.lines;
    const std::vector<Range> ranges = sectionRanges(lines, section);
    bool changed = false;
    // Last section first, so the earlier ranges stay valid while lines go.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        for (std::size_t i = r->last; i-- > r->first;) {
            if (isKeyLine(lines[i].text, key)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (changed)
        writeLines(fileName_, lines);
}

void classIniFile::DelIniSec(const QString& section)
{
    if (fileName_.isEmpty())
        return;
    Lines file = readLines(fileName_);
    std::vector<Line>& lines = file.lines;
    const std::vector<Range> ranges = sectionRanges(lines, section);
    if (ranges.empty())
        return;
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(r->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(r->last));
    writeLines(fileName_, lines);
}

} // namespace cpq
