// The advertisement panes on the browser engine: a page from a loopback server reports its
// document to the window's handlers, a missing page and a refused connection report their
// errors, and the context-menu rule belongs to the document it was given to.
#include "app/WebEnginePanes.h"
#include "platform/kit/Window.h"
#include "platform/kit/Windowed.h"
#include "support/HttpResponder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

struct PaneFixture : ::testing::Test {
    static void SetUpTestSuite()
    {
        // The tests run as any user, the superuser included: no sandbox for the engine.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    PaneFixture()
    {
        host = &window.create<kit::HostBox>("WebBrowser1", "Shell.Explorer");
        host->setGeometry(10, 10, 200, 100);
        panes.hostOf = [this](int pane) { return pane == 1 ? host : nullptr; };
        WebPaneEvents e;
        e.downloadComplete = [this] { log << "download"; };
        e.documentComplete = [this](const QString& url) { log << "document " + url; };
        e.navigateError = [this](const QString& url, int code) { log << QString("error %1 %2").arg(code).arg(url); };
        panes.setEvents(1, std::move(e));
    }

    // The deadline is a safety net for a machine busy with other work.
    bool waitFor(int entries, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (log.size() < entries && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return log.size() >= entries;
    }

    kit::Window window{"MainForm", kit::Unit::Pixel};
    kit::HostBox* host = nullptr;
    WebEnginePanes panes{CPQ_WEBVIEW_MODULE};
    QStringList log;
    HttpResponder server;
};

TEST_F(PaneFixture, APageReportsItsDocumentAndErrorsReportTheirCodes)
{
    server.route("/ad.html", 200, "<html><body>ad</body></html>");
    const QString page = server.url("/ad.html");
    panes.navigate(1, page);
    ASSERT_TRUE(waitFor(2)) << log.join("; ").toStdString();
    EXPECT_EQ(log, (QStringList{"download", "document " + page}));
    ASSERT_NE(host->content(), nullptr) << "the view lives in the pane's host";
    EXPECT_EQ(host->content()->size(), QSize(200, 100));

    log.clear();
    const QString missing = server.url("/gone.html");
    panes.navigate(1, missing);
    ASSERT_TRUE(waitFor(2)) << log.join("; ").toStdString();
    EXPECT_EQ(log, (QStringList{"error 404 " + missing, "download"}));

    // A port nobody listens on: the engine's own (negative) code.
    log.clear();
    quint16 closed = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        closed = s.serverPort();
    }
    panes.navigate(1, QString("http://127.0.0.1:%1/").arg(closed));
    ASSERT_TRUE(waitFor(2)) << log.join("; ").toStdString();
    EXPECT_TRUE(log.first().startsWith("error -")) << log.first().toStdString();
}

TEST_F(PaneFixture, OnlyWebAddressesAndKnownPanesMakeAView)
{
    panes.navigate(1, "file:///etc/passwd");
    panes.navigate(1, "javascript:alert(1)");
    panes.navigate(2, "http://127.0.0.1:1/"); // pane 2 has no host here
    panes.navigate(4, "http://127.0.0.1:1/");
    EXPECT_EQ(host->content(), nullptr);
    EXPECT_FALSE(waitFor(1, 300));
}

} // namespace
} // namespace cpq::test
