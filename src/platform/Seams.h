#pragma once
// The outside world, as small interfaces that tests replace.
//
// The production implementations live in Production.cpp; the test ones in
// tests/support/FakePlatform.h. Interfaces whose subsystems come later (the lobby link,
// the socket, HTTP, sound, the web pane, the plug-in) are declared in their own headers
// beside this one.
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace cpq {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds from an arbitrary fixed point; never goes back.
    virtual qint64 monotonicMs() = 0;
    // Seconds since local midnight, with fractions (the classic Timer function).
    virtual double secondsSinceMidnight() = 0;
    // Seconds since 1970-01-01 UTC.
    virtual qint64 epochSeconds() = 0;
};

class IWaits {
public:
    virtual ~IWaits() = default;
    // Runs the events that are pending and returns (the classic DoEvents).
    virtual void processEvents() = 0;
    // Blocks the thread for the given time; no events run meanwhile.
    virtual void sleepMs(int ms) = 0;
};

class IRandom {
public:
    virtual ~IRandom() = default;
    // A number in [0, 1).
    virtual double next() = 0;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    // The screen's size in pixels.
    virtual QSize sizePixels() = 0;
};

// Message box styles and answers keep the classic numbering.
namespace mb {
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    YesNo = 4,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};
enum Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
} // namespace mb

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows a modal message box; returns the answer (mb::Answer).
    virtual int show(const QString& text, const QString& title, int style) = 0;
};

// Thrown by the test implementation of IProcess::end so that the code after an end
// never runs. Deliberately not an InternalError: no handler of the program catches it.
struct ProcessEnded {
    int code;
};

// The exit status of every end on an error path (a normal end is 0).
inline constexpr int ExitOnError = 1;

class IProcess {
public:
    virtual ~IProcess() = default;
    // Ends the process at once. Never returns.
    [[noreturn]] virtual void end(int code) = 0;

    // An error end has begun: its box is about to be shown, and the end follows when the
    // player has read it. Whatever ends the process from now on (the box's OK, or a signal
    // or the lobby's quit while the box waits) ends it with ExitOnError.
    void beginErrorEnd() { isErrorEnding_ = true; }

protected:
    // The status an end gives: an end asked for as a normal one during an error end is
    // still an error end.
    int statusOf(int code) const { return isErrorEnding_ && code == 0 ? ExitOnError : code; }

private:
    bool isErrorEnding_ = false;
};

class IProgramFolder {
public:
    virtual ~IProgramFolder() = default;
    // The folder of the executable, without a trailing "/".
    virtual QString path() = 0;
    // The folder of the executable joined with a relative path written with "/".
    QString file(const QString& relative)
    {
        QString p = path();
        if (relative.startsWith('/'))
            return p + relative;
        return p + '/' + relative;
    }
};

} // namespace cpq
