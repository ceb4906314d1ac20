#pragma once
// An INI file read and written by our own code: GBK bytes on disk, section and key names
// compared without regard to case, every call going to the file so that two instances on
// the same file see each other's writes at once.
//
// The layout is the classic one: "[section]" lines, "key=value" lines, anything else kept
// as it stands. Reading accepts files from other writers (CRLF or LF line ends, blanks
// around the "=" and the names); writing keeps every line it does not change and ends the
// lines it writes with CRLF.
#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace cpq {

class classIniFile {
public:
    // Writes the key with its value, creating the file, the section and the key as needed.
    // Line breaks inside the texts are written as blanks, so a value stays one line.
    void WriteIniKey(const QString& section, const QString& key, const QString& value);

    // Writes the keys of one section in order, leaving the file as the same WriteIniKey
    // calls one after the other would, but reading and writing it once.
    void WriteIniKeys(const QString& section, const std::vector<std::pair<QString, QString>>& keys);

    // The key's value without surrounding blanks, cut to 1023 bytes; "" when the file, the
    // section or the key is missing.
    QString GetIniKey(const QString& section, const QString& key) const;

    void setINIFileName(const QString& path) { fileName_ = path; }
    QString INIFileName() const { return fileName_; }

    // Deletes the key (every line of it in the section).
    void DelIniKey(const QString& section, const QString& key);

    // Deletes the section header and every line under it.
    void DelIniSec(const QString& section);

    // The longest value GetIniKey returns, in bytes.
    static constexpr int MaxValueBytes = 1023;

private:
    QString fileName_; // empty: reads give "", writes and deletions do nothing
};

} // namespace cpq
