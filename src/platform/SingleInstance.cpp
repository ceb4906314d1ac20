#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace cpq {
namespace {

// The lock names a process of this machine that no longer runs.
bool holderIsGone(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0 || host != QSysInfo::machineHostName())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

LockFileInstance::LockFileInstance(QString folder)
{
    QString name = QStringLiteral("cuipingque.lock");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // The shared temporary folder: one lock per user, so that another user's client
        // does not count as this user's second instance.
        folder = QDir::tempPath();
        name = QStringLiteral("cuipingque-%1.lock").arg(::getuid());
    }
    path_ = QDir(folder).filePath(name);
}

LockFileInstance::~LockFileInstance() = default;

InstanceLock LockFileInstance::tryLock()
{
    if (lock_ && lock_->isLocked())
        return InstanceLock::Taken;
    lock_ = std::make_unique<QLockFile>(path_);
    // Never goes stale by age: only a lock whose process is gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return InstanceLock::Taken;
    if (lock_->error() != QLockFile::LockFailedError)
        return InstanceLock::CannotWrite; // the file could not be created or written
    // A lock left by a client that is gone could not be taken over: the folder does not
    // let its file be replaced.
    return holderIsGone(*lock_) ? InstanceLock::CannotWrite : InstanceLock::HeldByAnother;
}

QString LockFileInstance::folder() const
{
    return QFileInfo(path_).absolutePath();
}

void LockFileInstance::release()
{
    if (lock_)
        lock_->unlock();
}

} // namespace cpq
