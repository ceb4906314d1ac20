/*
 * Creates each result window on its first call and returns the same one afterwards. owner and
 * shown are copied in at creation, so later changes to them do not reach a window already made.
 */
#include "results/ResultWindows.h"

namespace cpq {

ScoreWindow& ResultWindows::Score()
{
    if (!score_) {
        score_ = std::make_unique<ScoreWindow>();
        score_->owner = owner;
        score_->shown = shown;
        // A missing layout factor counts as 1, which leaves the design size.
        score_->Form_Load(scaleX ? scaleX() : 1.0f, scaleY ? scaleY() : 1.0f);
    }
    return *score_;
}

HeroWindow& ResultWindows::Hero()
{
    if (!hero_) {
        hero_ = std::make_unique<HeroWindow>();
        hero_->owner = owner;
        hero_->shown = shown;
        // heroCreated runs before Form_Load.
        if (heroCreated)
            heroCreated(*hero_);
        hero_->Form_Load(scaleX ? scaleX() : 1.0f, scaleY ? scaleY() : 1.0f);
    }
    return *hero_;
}

void ResultWindows::clearForLeave()
{
    if (ScoreWindow* s = score_.get()) {
        s->hide();
        for (int i = 0; i <= 2; ++i) {
            s->Tou(i).clearPicture();
            s->ID(i).setCaption(QString());
            s->State(i).clear();
            s->State(i + 4).clear();
        }
    }
    if (HeroWindow* h = hero_.get()) {
        h->hide();
        h->clearAll();
    }
}

} // namespace cpq
