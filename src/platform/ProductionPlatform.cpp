#include "platform/ProductionPlatform.h"

namespace cpq {

ProductionPlatform::ProductionPlatform() : lobby(std::make_unique<X11LobbyLink>())
{
    platform.clock = &clock;
    platform.waits = &waits;
    platform.random = &random;
    platform.screen = &screen;
    platform.messageBox = &messageBox;
    platform.process = &process;
    platform.folder = &folder;
    platform.socket = &socket;
    platform.sound = &sound;
    platform.http = &http;
    platform.urls = &urls;
    if (lobby->ok())
        platform.lobby = lobby.get(); // else no X display: no lobby to talk to
}

} // namespace cpq
