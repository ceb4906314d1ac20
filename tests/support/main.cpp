// Test entry: a headless QApplication around GoogleTest.
#include "support/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace cpq::test {
QString sourceDir()
{
    const char* d = std::getenv("CPQ_SOURCE_DIR");
    return d ? QString::fromLocal8Bit(d) : QString(".");
}
} // namespace cpq::test

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As the program where its browser panes run: a pane made by a test needs the GL
    // contexts shared.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
