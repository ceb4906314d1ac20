#pragma once
// The two result windows, each created on first use and then only hidden and shown: the
// hand result `Score` and the table's history `Hero`.
#include "results/HeroWindow.h"
#include "results/ScoreWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace cpq {

struct ResultWindows {
    // The main window, owner of both; and the layout factors their Load reads.
    QPointer<QWidget> owner;
    std::function<float()> scaleX;
    std::function<float()> scaleY;
    // Runs after either window was shown (what must stay in front of them is raised again).
    std::function<void()> shown;
    // Runs when Hero is created, to connect its double-click.
    std::function<void(HeroWindow&)> heroCreated;

    ScoreWindow& Score();
    HeroWindow& Hero();
    // Leaving the table: both windows hidden and emptied (lists, names, avatars, totals).
    void clearForLeave();
    // The windows when they exist, else null (what leaving a table touches).
    ScoreWindow* scoreIfLoaded() const { return score_.get(); }
    HeroWindow* heroIfLoaded() const { return hero_.get(); }

private:
    std::unique_ptr<ScoreWindow> score_;
    std::unique_ptr<HeroWindow> hero_;
};

} // namespace cpq
