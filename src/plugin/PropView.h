#pragma once
// The props plug-in's controls on the main window: the bank button, the item images and
// their label, and the plug-in's timer.
//
// The main window creates them from its window description (in its stacking order) and
// gives this view to the subsystem that owns them.
#include "platform/kit/Kit.h"
#include "platform/Timer.h"

namespace cpq {

struct PropView {
    using ImageItem = kit::ImageItem;
    using LabelItem = kit::LabelItem;
    using PictureBox = kit::PictureBox;
    using TextBox = kit::TextBox;
    using ListBox = kit::ListBox;
    using HostBox = kit::HostBox;
    template <typename T>
    using ControlArray = kit::ControlArray<T>;

    ImageItem* Bank = nullptr;
    ControlArray<ImageItem> ImgProp{"ImgProp"};
    LabelItem* LbProp = nullptr;
    Timer TimerProp{50};
};

} // namespace cpq
