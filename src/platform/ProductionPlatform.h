#pragma once
// The program's seams: the real clock, waits, screen, message boxes and process end, the
// Qt socket and HTTP, the SDL sound device and the X11 lobby link (the null link when
// there is no X display). It mirrors the tests' FakePlatform.
#include "platform/HttpQt.h"
#include "platform/LobbyLinkX11.h"
#include "platform/Platform.h"
#include "platform/Production.h"
#include "platform/SdlSound.h"
#include "platform/SocketQt.h"

#include <memory>

namespace cpq {

struct ProductionPlatform {
    ProductionPlatform();
    ProductionPlatform(const ProductionPlatform&) = delete;
    ProductionPlatform& operator=(const ProductionPlatform&) = delete;

    SystemClock clock;
    SystemWaits waits;
    SystemRandom random;
    SystemScreen screen;
    SystemMessageBox messageBox;
    SystemProcess process;
    SystemProgramFolder folder;
    QtSocket socket;
    SdlSound sound;
    QtHttp http;
    DesktopUrlOpener urls;
    std::unique_ptr<X11LobbyLink> lobby;
    Platform platform;
};

} // namespace cpq
