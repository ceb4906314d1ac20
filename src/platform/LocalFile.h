#pragma once
// The files the client reads and writes in its own folder and the folders beside it (the
// INI files, the jade task file, the rules, the match cache, the sounds). Only a regular
// file, or a link to one, is opened: a FIFO would hold the thread in open() until some
// writer came, a device can give or swallow bytes without end, and a folder is no file.
// Anything else at the path reads as absent and takes no writes.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace cpq {

// Whether the path names a regular file (following links).
bool isRegularFile(const QString& path);

// Opens `file` for reading at `path` when that is a regular file; false otherwise (absent,
// not a regular file, not readable). The test and the open see the same file.
bool openRegularFile(QFile& file, const QString& path);

// The whole content of a regular file; nothing when the path is absent, is not a regular
// file or cannot be read to its end.
std::optional<QByteArray> readRegularFile(const QString& path);

// Appends the bytes to a regular file, creating it when absent. False when the path names
// something else, or when any byte could not be written (a full disk, a folder that takes
// no writes).
bool appendToRegularFile(const QString& path, const QByteArray& bytes);

// Replaces the file's content in one piece (a new file renamed over the old one) where the
// path is absent or a regular file. False when anything fails.
bool replaceRegularFile(const QString& path, const QByteArray& bytes);

} // namespace cpq
