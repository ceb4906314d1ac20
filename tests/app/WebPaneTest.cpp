// The advertisement panes' events: finished pages move onto their placeholders and show,
// failures hide their panes, context menus are refused once a page is in, and only web
// pages are ever navigated.
#include "ShellFixture.h"

#include "shell/ButtonBar.h"
#include "shell/WebPanes.h"

namespace cpq::test {
namespace {

// Pane 1 is placed 2 px right of and below Bird. Pane 2 is placed exactly on imgAd2. Repeated
// loads put the pane at the same spot.
TEST(WebPanes, AFinishedPageSitsOnItsPlaceholder)
{
    ShellTable t;
    MainForm& f = t.c.form;
    f.WebBrowser1->hide();
    f.WebBrowser2->hide();
    t.panes.pageLoaded(1);
    t.panes.pageLoaded(1); // every frame: the same place
    t.panes.pageLoaded(2);
    EXPECT_TRUE(f.WebBrowser1->isVisible());
    EXPECT_DOUBLE_EQ(f.WebBrowser1->left(), f.Bird->left() + 2);
    EXPECT_DOUBLE_EQ(f.WebBrowser1->top(), f.Bird->top() + 2);
    EXPECT_TRUE(f.WebBrowser2->isVisible());
    EXPECT_DOUBLE_EQ(f.WebBrowser2->left(), f.imgAd2->left());
    EXPECT_DOUBLE_EQ(f.WebBrowser2->top(), f.imgAd2->top());
}

// After navigateError, a later pageLoaded neither shows the pane nor moves it. Pane 2 stays at (3,
// 4), off its placeholder.
TEST(WebPanes, AFailedPaneStaysHiddenForTheRestOfTheRun)
{
    ShellTable t;
    MainForm& f = t.c.form;
    f.WebBrowser1->show();
    t.panes.navigateError(1);
    t.panes.pageLoaded(1); // the error page completes after the error
    EXPECT_FALSE(f.WebBrowser1->isVisible());

    f.WebBrowser2->hide();
    const QRectF before = f.WebBrowser2->geometry();
    f.WebBrowser2->move(3, 4);
    t.panes.navigateError(2);
    t.panes.pageLoaded(2, "http://ad.example/ok");
    EXPECT_FALSE(f.WebBrowser2->isVisible());
    EXPECT_EQ(f.WebBrowser2->left(), 3) << "a later success is not moved onto the placeholder";
    (void)before;
}

// Each StartShuffleDisplay with a GameAdUrl shows pane 3 again, so an error hides it only until
// the next shuffle.
TEST(WebPanes, AFailedShufflePageIsHiddenForThatShuffleOnly)
{
    ShellTable t;
    t.c.dispatcher.state.GameAdUrl = "http://ads.example/p.gamead";
    StartShuffleDisplay(t.s());
    EXPECT_TRUE(t.c.form.WebBrowser3->isVisible());
    t.panes.navigateError(3);
    EXPECT_FALSE(t.c.form.WebBrowser3->isVisible());
    StartShuffleDisplay(t.s());
    EXPECT_TRUE(t.c.form.WebBrowser3->isVisible());
}

// rightClick returning true keeps the menu. It turns false after downloadComplete for each of the
// three panes.
TEST(WebPanes, ContextMenusAreRefusedOnceAPageIsIn)
{
    ShellTable t;
    for (int pane = 1; pane <= 3; ++pane) {
        EXPECT_TRUE(t.panes.rightClick(pane)) << "a page not yet hooked keeps its menu";
        t.panes.downloadComplete(pane);
        EXPECT_FALSE(t.panes.rightClick(pane)) << pane;
    }
}

TEST(WebPanes, OnlyWebPagesAreNavigated)
{
    ShellTable t;
    t.panes.calls.clear();
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://h/x", "", "http://",
                            "https://ads.example/a", "HTTP://ads.example/b"})
        NavigateWebPane(t.s(), 1, url);
    NavigateWebPane(t.s(), 4, "http://ads.example/c"); // no such pane
    EXPECT_EQ(t.panes.calls, (QStringList{"navigate 1 https://ads.example/a", "navigate 1 HTTP://ads.example/b"}));

    t.c.dispatcher.state.GameAdUrl = "javascript:alert(1)";
    StartShuffleDisplay(t.s());
    EXPECT_EQ(t.panes.calls.size(), 2);
}

} // namespace
} // namespace cpq::test
