#pragma once
// The main window shell's owner: the window with its frame and button bar, the shell's
// state, and the owners it acts on when the window is restored, minimised or closed.
#include "connection/Connection.h"
#include "dispatch/Dispatcher.h"
#include "media/Sound.h"
#include "shell/MainForm.h"
#include "shell/MainWindowState.h"
#include "shell/FrmRule.h"
#include "shell/Information.h"
#include "shell/ShellState.h"
#include "shell/VosSet.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace cpq {

struct ShellHooks {
    // The exit dialog's OK: leaving the table, which the client as a whole carries out.
    std::function<void()> leaveConfirmed;
    // Hides the chat's quick-reply window.
    std::function<void()> hideQuickReplies;

    // What the button bar and the keys run of the subsystems around the shell; each may
    // stay empty in a test.
    std::function<void()> disconnectAndReset;         // leaving the table (button 2 in leave mode)
    std::function<void(std::int16_t hand)> loadHandHistory; // fills Score with that hand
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
    // The shell's side windows, each created on first use.
    std::unique_ptr<VosSet> vosSet;
    std::unique_ptr<FrmRule> frmRule;
    std::unique_ptr<Information> information; // the player card
    // What the sound settings window reads of the seats; set when the client is put together.
    VosSetHooks vosSetHooks;
};

// The rules window, loaded (and its file read) on first use, shown without blocking.
FrmRule& ShowFrmRule(Shell& s);
FrmRule& LoadFrmRule(Shell& s);
// The sound settings window, loaded hidden on first use.
VosSet& LoadVosSet(Shell& s);

} // namespace cpq
