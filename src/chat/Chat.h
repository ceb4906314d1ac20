#pragma once
// The chat's owner: its state, its windows and its controls on the main window.
#include "chat/ChatState.h"
#include "chat/ChatView.h"
#include "chat/ChatWindows.h"

namespace cpq {

struct Chat {
    explicit Chat(ChatView& v) : view(v) {}
    ChatView& view;
    ChatState state;
    ChatWindows windows;
};

} // namespace cpq
