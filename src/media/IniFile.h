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
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace cpq {

// The keys of one section as the file held them when it was read: a reader that wants many
// keys of one section reads the file once.
class IniSection {
public:
    // The key's value as GetIniKey gives it; "" when the section had no such key.
    QString key(const QString& key) const;
    // The same value as the file's own bytes (GBK), for a value that is compared as bytes.
    QByteArray keyBytes(const QString& key) const;

private:
    friend class classIniFile;
    QHash<QString, QByteArray> values_; // by the key's case-folded name; a key's first line counts
};

class classIniFile {
public:
    // Writes the key with its value, creating the file, the section and the key as needed.
    // Line breaks inside the texts are written as blanks, so a value stays one line.
    // Returns whether the file took the write; most callers need not look.
    bool WriteIniKey(const QString& section, const QString& key, const QString& value);

    // Writes the keys of one section in order, leaving the file as the same WriteIniKey
    // calls one after the other would, but reading and writing it once. False when the
    // file did not take the write (no regular file at the path, a full disk, a folder that
    // takes no writes).
    bool WriteIniKeys(const QString& section, const std::vector<std::pair<QString, QString>>& keys);
    // The same with values given as the file's own bytes (GBK), written as they stand but
    // for line breaks, which become blanks.
    bool WriteIniKeyBytes(const QString& section, const std::vector<std::pair<QString, QByteArray>>& keys);

    // The key's value without surrounding blanks, cut to 1023 bytes; "" when the file, the
    // section or the key is missing. Only a regular file is read.
    QString GetIniKey(const QString& section, const QString& key) const;

    // Every key of the section, read in one pass over the file.
    IniSection GetIniSection(const QString& section) const;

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
