#pragma once
// Records what the client asks of its web panes, one line per call: "navigate 1 <url>",
// "show 2", "front 2".
#include "platform/WebPane.h"

#include <QStringList>

namespace cpq::test {

class FakeWebPane : public IWebPane {
public:
    QStringList calls;
    void navigate(int pane, const QString& url) override { calls << QStringLiteral("navigate %1 %2").arg(pane).arg(url); }
    void show(int pane) override { calls << QStringLiteral("show %1").arg(pane); }
    void bringToFront(int pane) override { calls << QStringLiteral("front %1").arg(pane); }
};

} // namespace cpq::test
