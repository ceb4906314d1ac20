#pragma once
// The main window shell's owner: the window with its frame and button bar, the shell's
// state, and the owners it acts on when the window is restored, minimised or closed.
#include "connection/Connection.h"
#include "dispatch/Dispatcher.h"
#include "media/Sound.h"
#include "shell/MainForm.h"
#include "shell/MainWindowState.h"
#include "shell/ShellState.h"

#include <functional>

namespace cpq {

struct ShellHooks {
    // The exit dialog's OK: leaving the table, which the client as a whole carries out.
    std::function<void()> leaveConfirmed;
};

struct Shell {
    Shell(Platform& p, MainForm& f, MainWindowState& w, Connection& c, Dispatcher& g, SoundState& s)
        : platform(p), form(f), window(w), link(c), game(g), sound(s)
    {
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    Platform& platform;
    MainForm& form;
    MainWindowState& window;
    Connection& link;
    Dispatcher& game; // the game's owners: the table, chat, rewards, tournaments, plug-in
    SoundState& sound;
    ShellState state;
    ShellHooks hooks;
};

} // namespace cpq
