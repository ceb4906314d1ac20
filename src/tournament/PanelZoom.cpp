/*
 * Runs the panel-opening zoom: start records the geometry, shrinks the panel to a tenth at its
 * start point and enables the timer, and each tick calls step, which grows and moves it a tenth
 * further. The tenth step lands on the final place and size and calls finish, which stops the
 * timer, lets go of the panel and runs the completion.
 */
#include "tournament/PanelZoom.h"

namespace cpq {

PanelZoom::PanelZoom() : timer_(StepMs, [this] { step(); }) {}

void PanelZoom::start(kit::PictureBox& pic, double width, double height, double finalLeft, double finalTop,
                      double startLeft, double startTop, std::function<void()> done)
{
    if (running())
        stop();
    pic_ = &pic;
    width_ = width;
    height_ = height;
    finalLeft_ = finalLeft;
    finalTop_ = finalTop;
    startLeft_ = startLeft;
    startTop_ = startTop;
    next_ = 0;
    done_ = std::move(done);
    pic.hide();
    pic.bringToFront();
    // Hidden here and shown by the first step, so it first appears at that step's size.
    pic.setGeometry(startLeft, startTop, 0.1 * width, 0.1 * height);
    timer_.setEnabled(true);
}

void PanelZoom::step()
{
    if (!pic_)
        return;
    // Checked before each step, so leaving the table hides the panel mid-zoom.
    if (leaving && leaving()) {
        stop(true);
        return;
    }
    const int i = next_++;
    const double scale = (i + 1) / 10.0;
    pic_->clearPainting();
    double left = finalLeft_;
    double top = finalTop_;
    // Steps 0 to 8 interpolate the place; step 9 uses the final place exactly. Step 4 sits half
    // way at scale 0.5.
    if (i < 9) {
        left = startLeft_ + (i + 1) * (finalLeft_ - startLeft_) / 10.0;
        top = startTop_ + (i + 1) * (finalTop_ - startTop_) / 10.0;
    }
    pic_->setGeometry(left, top, scale * width_, scale * height_);
    pic_->show();
    if (i >= 9)
        finish();
}

void PanelZoom::stop(bool hide)
{
    if (!pic_)
        return;
    if (hide)
        pic_->hide();
    finish();
}

void PanelZoom::finish()
{
    timer_.setEnabled(false);
    pic_ = nullptr;
    // The completion is moved out and cleared before it runs, so it runs once, and a done that
    // starts a new zoom keeps that zoom's completion.
    auto done = std::move(done_);
    done_ = {};
    if (done)
        done();
}

} // namespace cpq
