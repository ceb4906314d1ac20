/*
 * Backs the basic seams with Qt and the C library. The message box maps the program's style flags
 * onto a QMessageBox and maps its answer back. SystemProcess::end runs beforeEnd, flushes the C
 * streams and leaves through _Exit.
 */
#include "platform/Production.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace cpq {

// Times from the clock's construction, so monotonicMs counts from there and not from process
// start.
SystemClock::SystemClock() { elapsed_.start(); }

qint64 SystemClock::monotonicMs() { return elapsed_.elapsed(); }

double SystemClock::secondsSinceMidnight()
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

qint64 SystemClock::epochSeconds() { return QDateTime::currentSecsSinceEpoch(); }

void SystemWaits::processEvents() { QCoreApplication::processEvents(); }

void SystemWaits::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

double SystemRandom::next() { return QRandomGenerator::global()->generateDouble(); }

QSize SystemScreen::sizePixels()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    // Without a primary screen, 1024x768 is reported.
    return {1024, 768};
}

int SystemMessageBox::show(const QString& text, const QString& title, int style)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    // Bits 0x70 pick the icon and bits 0x0F pick the buttons. An unknown icon value leaves no
    // icon, and an unknown button value gives Ok alone.
    switch (style & 0x70) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (style & 0x0F) {
    case mb::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case mb::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Any answer other than Cancel, Yes or No comes back as Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return mb::Cancel;
    case QMessageBox::Yes: return mb::Yes;
    case QMessageBox::No: return mb::No;
    default: return mb::Ok;
    }
}

void SystemProcess::end(int code)
{
    if (beforeEnd)
        beforeEnd();
    std::fflush(nullptr);
    // _Exit skips destructors and atexit handlers, which is why beforeEnd runs first and the
    // streams are flushed by hand. The exit status is what statusOf makes of the code.
    std::_Exit(statusOf(code));
}

QString SystemProgramFolder::path() { return QCoreApplication::applicationDirPath(); }

} // namespace cpq
