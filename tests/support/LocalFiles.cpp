#include "support/LocalFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cpq::test {

Fifo::Fifo(const QString& path, int patienceMs) : path_(path), patienceMs_(patienceMs)
{
    made_ = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (made_)
        watcher_ = std::thread([this] { watch(); });
}

Fifo::~Fifo()
{
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

bool Fifo::hadToLetGo()
{
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    return lettingGo_;
}

void Fifo::watch()
{
    const QByteArray name = QFile::encodeName(path_);
    std::unique_lock lock(m_);
    if (cv_.wait_for(lock, std::chrono::milliseconds(patienceMs_), [this] { return stop_; }))
        return;
    // The patience ran out, which on a busy machine says nothing by itself: what counts is
    // whether something is waiting. A write end opens without blocking only while a reader
    // has the FIFO open.
    const int waitingReader = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (waitingReader >= 0) {
        lettingGo_ = true;
        ::close(waitingReader);
    }
    // A writer waits for a reader: this end stays open and drained until the test is done,
    // so the writer never writes into a pipe with no reader.
    const int readEnd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    char buffer[4096];
    while (!stop_) {
        // A reader waits for a writer: one that comes and goes gives it the end of the file.
        const int writeEnd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (writeEnd >= 0)
            ::close(writeEnd);
        // With no writer the read end reads the end of the file; a writer's bytes, or none
        // yet (EAGAIN), say one has it open.
        for (ssize_t n = 0; readEnd >= 0 && (n = ::read(readEnd, buffer, sizeof buffer)) != 0;) {
            if (n > 0 || errno == EAGAIN)
                lettingGo_ = true;
            if (n < 0)
                break;
        }
        cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
    }
    if (readEnd >= 0)
        ::close(readEnd);
}

UnwritableFolder::UnwritableFolder(const QString& path) : path_(path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                how_ = How::Immutable;
        }
        ::close(fd);
    }
    if (how_ != How::None)
        return;
    if (!QDir().rename(path, path + ".aside"))
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        how_ = How::Replaced;
    else
        QDir().rename(path + ".aside", path);
}

void UnwritableFolder::undo()
{
    if (how_ == How::Immutable) {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    } else if (how_ == How::Replaced) {
        QFile::remove(path_);
        QDir().rename(path_ + ".aside", path_);
    }
    how_ = How::None;
}

} // namespace cpq::test
