#pragma once
// Files beside the program that are no regular files, and folders that take no writes,
// for the tests of what the client reads and writes there.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cpq::test {

// A FIFO at a path. Opening one blocks until the other end is opened too; a reader or a
// writer that is still waiting after `patienceMs` is let go from here (the other end opened,
// what comes drained), so a test that should not wait fails instead of hanging.
class Fifo {
public:
    explicit Fifo(const QString& path, int patienceMs = 5000);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return made_; }
    // Whether something was still waiting on the FIFO when the patience ran out. Stops the
    // watch first: ask it once the code under test has returned.
    bool hadToLetGo();

private:
    void watch();

    QString path_;
    int patienceMs_;
    bool made_ = false;
    std::atomic<bool> lettingGo_{false};
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::thread watcher_;
};

// A folder that takes no writes, not even from the superuser: the file system's immutable
// attribute where it has one, else a regular file in the folder's place while the folder
// waits beside it. Undone when this ends, or by `undo()`.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path);
    ~UnwritableFolder() { undo(); }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return how_ != How::None; }
    void undo();

private:
    enum class How { None, Immutable, Replaced };
    QString path_;
    How how_ = How::None;
};

} // namespace cpq::test
