#include "platform/LocalFile.h"

#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cpq {
namespace {

enum class Kind { Absent, Regular, Other };

Kind kindOf(const QByteArray& name)
{
    struct stat st {};
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return errno == ENOENT || name.isEmpty() ? Kind::Absent : Kind::Other;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool isRegularDescriptor(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the path without waiting (a FIFO with no writer, a device) and keeps the descriptor
// only when it is a regular file: the path may have changed since it was looked at.
int openRegular(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    if (kindOf(name) == Kind::Other)
        return -1;
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    if (!isRegularDescriptor(fd)) {
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file do not block; the flag goes all the same, so the
    // descriptor behaves as any other the program opens.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool isRegularFile(const QString& path) { return kindOf(QFile::encodeName(path)) == Kind::Regular; }

bool openRegularFile(QFile& file, const QString& path)
{
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readRegularFile(const QString& path)
{
    QFile f;
    if (!openRegularFile(f, path))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool appendToRegularFile(const QString& path, const QByteArray& bytes)
{
    const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    return ::close(fd) == 0 && ok;
}

bool replaceRegularFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || kindOf(QFile::encodeName(path)) == Kind::Other)
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        f.commit();
        return false;
    }
    return f.commit();
}

} // namespace cpq
