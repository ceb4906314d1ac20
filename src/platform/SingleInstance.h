#pragma once
// The single-instance test: the first client holds a lock file in the user's runtime
// folder for as long as it runs; a second one finds the lock taken. A lock left behind
// by a client that crashed is taken over (the lock file names the process that held it).
#include <QString>

#include <memory>

class QLockFile;

namespace cpq {

class ISingleInstance {
public:
    virtual ~ISingleInstance() = default;
    // Takes the lock; false when another instance holds it. Once taken it is held until
    // this object goes away.
    virtual bool tryLock() = 0;
};

class LockFileInstance : public ISingleInstance {
public:
    // The lock file "cuipingque.lock" in `folder`; an empty folder means the user's
    // runtime folder (QStandardPaths::RuntimeLocation).
    explicit LockFileInstance(QString folder = {});
    ~LockFileInstance() override;
    bool tryLock() override;
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace cpq
