#pragma once
// Test implementations of the basic seams, gathered in one fixture object.
#include "platform/Platform.h"
#include "platform/Seams.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <deque>
#include <vector>

namespace cpq::test {

class FakeClock : public IClock {
public:
    qint64 ms = 0;
    double midnightSeconds = 36000.0;
    qint64 epoch = 1'700'000'000;
    qint64 monotonicMs() override { return ms; }
    double secondsSinceMidnight() override { return midnightSeconds; }
    qint64 epochSeconds() override { return epoch; }
    // Moves every clock forward together.
    void advance(qint64 deltaMs)
    {
        ms += deltaMs;
        midnightSeconds += deltaMs / 1000.0;
        epoch += deltaMs / 1000;
    }
};

// Records the waits; a sleep advances the fake clock instead of blocking.
class FakeWaits : public IWaits {
public:
    explicit FakeWaits(FakeClock* clock = nullptr) : clock_(clock) {}
    int processCalls = 0;
    std::vector<int> sleeps;
    std::function<void()> onProcessEvents; // what "pending events" do in a test
    void processEvents() override
    {
        ++processCalls;
        if (clock_)
            clock_->advance(1);
        if (onProcessEvents)
            onProcessEvents();
    }
    void sleepMs(int ms) override
    {
        sleeps.push_back(ms);
        if (clock_)
            clock_->advance(ms);
    }

private:
    FakeClock* clock_;
};

class FakeRandom : public IRandom {
public:
    std::deque<double> values; // served in order; 0 when empty
    double next() override
    {
        if (values.empty())
            return 0.0;
        double v = values.front();
        values.pop_front();
        return v;
    }
};

class FakeScreen : public IScreen {
public:
    QSize size{1024, 768};
    QSize sizePixels() override { return size; }
};

class FakeMessageBox : public IMessageBox {
public:
    struct Shown {
        QString text;
        QString title;
        int style;
    };
    std::vector<Shown> shown;
    std::deque<int> answers; // served in order; Ok (or Yes for yes/no) when empty
    int show(const QString& text, const QString& title, int style) override
    {
        shown.push_back({text, title, style});
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (style & 0x0F) == mb::YesNo ? mb::Yes : mb::Ok;
    }
};

class FakeProcess : public IProcess {
public:
    int endCalls = 0;
    int lastCode = -1;
    [[noreturn]] void end(int code) override
    {
        ++endCalls;
        lastCode = statusOf(code);
        throw ProcessEnded{lastCode};
    }
};

// Records the addresses the client asks the browser to open.
class FakeUrlOpener : public IUrlOpener {
public:
    std::vector<QString> opened;
    void open(const QString& url) override { opened.push_back(url); }
};

// A fresh temporary program folder per test, made when first asked for.
class FakeProgramFolder : public IProgramFolder {
public:
    QString path() override
    {
        if (!dir_)
            dir_ = std::make_unique<QTemporaryDir>();
        return dir_->path();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The basic seams together; `platform` points at them. Tests that need the lobby link,
// the socket or other later seams set those pointers themselves.
struct FakePlatform {
    FakeClock clock;
    FakeWaits waits{&clock};
    FakeRandom random;
    FakeScreen screen;
    FakeMessageBox messageBox;
    FakeProcess process;
    FakeProgramFolder folder;
    FakeUrlOpener urls;
    Platform platform;

    FakePlatform()
    {
        platform.clock = &clock;
        platform.waits = &waits;
        platform.random = &random;
        platform.screen = &screen;
        platform.messageBox = &messageBox;
        platform.process = &process;
        platform.folder = &folder;
        platform.urls = &urls;
    }
};

// The folder of the source tree (for fixtures), from the test environment.
QString sourceDir();

} // namespace cpq::test
