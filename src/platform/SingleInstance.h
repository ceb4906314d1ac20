#pragma once
// The single-instance test: the first client holds a lock file in the user's runtime
// folder for as long as it runs; a second one finds the lock taken. A lock left behind
// by a client that crashed is taken over (the lock file names the process that held it).
#include <QString>

#include <memory>

class QLockFile;

namespace cpq {

// The outcome of taking the lock.
enum class InstanceLock {
    Taken,         // this client holds it
    HeldByAnother, // another running client holds it
    CannotWrite,   // the lock file cannot be written in its folder (read-only, full, no access)
};

class ISingleInstance {
public:
    virtual ~ISingleInstance() = default;
    // Takes the lock. Once taken it is held until released or this object goes away.
    virtual InstanceLock tryLock() = 0;
    // The folder the lock file lives in (named to the player when it cannot be written).
    virtual QString folder() const = 0;
};

class LockFileInstance : public ISingleInstance {
public:
    // The lock file "cuipingque.lock" in `folder`; an empty folder means the user's
    // runtime folder (QStandardPaths::RuntimeLocation).
    explicit LockFileInstance(QString folder = {});
    ~LockFileInstance() override;
    InstanceLock tryLock() override;
    QString folder() const override;
    QString lockPath() const { return path_; }
    // Gives the lock back (removes the file) when this object holds it; the process ends
    // without running destructors, so it is released explicitly before every end.
    void release();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace cpq
