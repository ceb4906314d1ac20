#pragma once
// The chat's controls on the main window: the input box and its button, the speech bubbles,
// the quick-reply plates, the ticker and the emoticon players.
//
// The main window creates them from its window description (in its stacking order) and
// gives this view to the subsystem that owns them.
#include "platform/kit/Kit.h"
#include "platform/Timer.h"

namespace cpq {

struct ChatView {
    using ImageItem = kit::ImageItem;
    using LabelItem = kit::LabelItem;
    using PictureBox = kit::PictureBox;
    using TextBox = kit::TextBox;
    using ListBox = kit::ListBox;
    using HostBox = kit::HostBox;
    template <typename T>
    using ControlArray = kit::ControlArray<T>;

    ControlArray<ImageItem> Speak{"Speak"};
    ControlArray<ImageItem> tsSpeak{"tsSpeak"};
    ImageItem* Words = nullptr;
    LabelItem* Lbchat = nullptr;
    ImageItem* imgword1 = nullptr; // the emoticon button
    ImageItem* imgword2 = nullptr; // the quick-reply button
    TextBox* Chat = nullptr;
    HostBox* moveWord1 = nullptr;
    ControlArray<HostBox> ucAni_BBQS{"ucAni_BBQS"};
    Timer TimerChat{800};
};

} // namespace cpq
