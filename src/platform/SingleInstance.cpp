#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace cpq {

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

bool LockFileInstance::tryLock()
{
    if (lock_ && lock_->isLocked())
        return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Never goes stale by age: only a lock whose process is gone is taken over.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

} // namespace cpq
