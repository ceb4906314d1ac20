#pragma once
// Every seam of the program, handed to the client object at construction. The
// interfaces are owned elsewhere: by ProductionPlatform in the program, by the test's
// fakes in the tests.
#include "platform/Seams.h"

namespace cpq {

class ILobbyLink;
class ISocket;
class IHttp;
class ISound;
class IWebPane;
class IPluginLoader;

struct Platform {
    IClock* clock = nullptr;
    IWaits* waits = nullptr;
    IRandom* random = nullptr;
    IScreen* screen = nullptr;
    IMessageBox* messageBox = nullptr;
    IProcess* process = nullptr;
    IProgramFolder* folder = nullptr;
    ILobbyLink* lobby = nullptr;
    ISocket* socket = nullptr;
    IHttp* http = nullptr;
    ISound* sound = nullptr;
    IWebPane* webPane = nullptr;
    IPluginLoader* plugins = nullptr;
};

} // namespace cpq
