#pragma once
// The real implementations of the basic seams.
#include "platform/Seams.h"

#include <QElapsedTimer>

#include <functional>

namespace cpq {

class SystemClock : public IClock {
public:
    SystemClock();
    qint64 monotonicMs() override;
    double secondsSinceMidnight() override;
    qint64 epochSeconds() override;

private:
    QElapsedTimer elapsed_;
};

class SystemWaits : public IWaits {
public:
    void processEvents() override;
    void sleepMs(int ms) override;
};

class SystemRandom : public IRandom {
public:
    double next() override;
};

class SystemScreen : public IScreen {
public:
    QSize sizePixels() override;
};

class SystemMessageBox : public IMessageBox {
public:
    int show(const QString& text, const QString& title, int style) override;
};

class SystemProcess : public IProcess {
public:
    [[noreturn]] void end(int code) override;
    // Runs just before every end: what the process holds outside itself (the
    // single-instance lock) is given back, since the end runs no destructors.
    std::function<void()> beforeEnd;
};

class SystemProgramFolder : public IProgramFolder {
public:
    QString path() override;
};

} // namespace cpq
