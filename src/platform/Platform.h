#pragma once
// Every seam of the program, handed to the client object at construction. The
// interfaces are owned elsewhere: by ProductionPlatform in the program, by the test's
// fakes in the tests. The seams the program can run without start as their null objects,
// so none of them is ever a null pointer.
#include "platform/NullSeams.h"
#include "platform/Seams.h"

namespace cpq {

class IPluginLoader;

struct Platform {
    IClock* clock = nullptr;
    IWaits* waits = nullptr;
    IRandom* random = nullptr;
    IScreen* screen = nullptr;
    IMessageBox* messageBox = nullptr;
    IProcess* process = nullptr;
    IProgramFolder* folder = nullptr;
    ILobbyLink* lobby = &nullLobbyLink();
    ISocket* socket = &nullSocket();
    IHttp* http = &nullHttp();
    IUrlOpener* urls = &nullUrlOpener();
    ISound* sound = &nullSound();
    IWebPane* webPane = &nullWebPane();
    IPluginLoader* plugins = nullptr;
};

// Shows the box of an error end: from here on the process ends with ExitOnError, also when
// something else ends it while the box waits (a signal, the lobby's quit).
inline int ShowErrorEndBox(Platform& p, const QString& text, const QString& title, int style)
{
    p.process->beginErrorEnd();
    return p.messageBox->show(text, title, style);
}

} // namespace cpq
