#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace cpq {

LockFileInstance::LockFileInstance(QString folder)
{
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    path_ = QDir(folder).filePath(QStringLiteral("cuipingque.lock"));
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
