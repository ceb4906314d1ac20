// Test entry: a QApplication around GoogleTest, headless (offscreen) unless the tests run on
// a real X display: suites named `OnScreen…` get a private Xvfb of their own and the xcb
// platform, so the player's input can reach their windows through the X server.
#include "support/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cpq::test {
QString sourceDir()
{
    const char* d = std::getenv("CPQ_SOURCE_DIR");
    return d ? QString::fromLocal8Bit(d) : QStringLiteral(CPQ_TEST_SOURCE_DIR);
}
} // namespace cpq::test

namespace {

// Whether this run wants a display of its own: asked for outright, or every test selected
// is an on-screen one.
bool wantsDisplay(int argc, char** argv)
{
    if (const char* v = std::getenv("CPQ_TEST_XVFB"))
        return std::strcmp(v, "1") == 0;
    bool onScreen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return false;
        if (std::strncmp(argv[i], "--gtest_filter=OnScreen", 23) == 0)
            onScreen = true;
    }
    return onScreen;
}

// A private X server, started before the application connects and ended after it has gone.
class PrivateXvfb {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1280x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~PrivateXvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

} // namespace

int main(int argc, char** argv)
{
    PrivateXvfb xvfb;
    if (wantsDisplay(argc, argv)) {
        if (!xvfb.start()) {
            std::fprintf(stderr, "tests: Xvfb did not come up\n");
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As the program where its browser panes run: a pane made by a test needs the GL
    // contexts shared.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
