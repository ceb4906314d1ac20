#pragma once
// Real input on the X display a test runs on, as the player gives it: the pointer moved,
// buttons pressed and keys struck through the XTest extension, so the events travel the
// whole way through the X server and the toolkit to the shown window. Also what the
// screen shows of a window, read back from the server.
//
// Tests of suites named `OnScreen…` run in a process of their own on the xcb platform under
// a private Xvfb (tests/support/main.cpp starts it), so their windows are real X windows;
// those of suites named `OnDesktop…` the same with a window manager (openbox) on it.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace cpq::test {

class XInput {
public:
    // Opens the display of the running application (DISPLAY).
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // False when there is no X display (the offscreen platform) or no XTest extension.
    bool ok() const { return display_ != nullptr; }

    // The pointer to a point of the screen, or to `local` of `w` (its own coordinates).
    void moveTo(QPoint global);
    void moveTo(const QWidget* w, QPoint local);
    // The pointer moved from `from` to `to` of `w` in `steps` moves, as a hand drags.
    void glide(const QWidget* w, QPoint from, QPoint to, int steps = 8);

    void press(int button = 1);
    void release(int button = 1);
    // Moves onto `local` of `w`, presses and releases `button`.
    void click(const QWidget* w, QPoint local, int button = 1);
    // Moves onto `local` of `w` and clicks once, quicker than anything takes the press: the
    // press and the release go to the server in one request batch.
    void quickClick(const QWidget* w, QPoint local, int button = 1);
    // Presses `button` where the pointer is and moves it to `global`, the two in one request
    // batch: the press reaches the program only after the pointer has gone on.
    void pressAndMoveTo(QPoint global, int button = 1);
    // Moves onto `local` of `w`, presses `button`, moves `by` (past the drag distance) and
    // releases, the three in one request batch: a flick quicker than anything takes the press.
    void flick(const QWidget* w, QPoint local, QPoint by, int button = 1);
    // Moves onto `local` of `w` and clicks twice as a hand double-clicks: the four button
    // events go to the server in one request batch, so however busy the machine is, the
    // server stamps them within the double-click time.
    void doubleClick(const QWidget* w, QPoint local, int button = 1);

    // A key by its X name ("a", "Shift_L", "Left", "F5", "Return"): pressed, released, or both.
    void keyDown(const char* keysym);
    void keyUp(const char* keysym);
    void tap(const char* keysym);

    // Gives the keyboard focus to the top-level window of `w`, as a click on its frame would.
    void focus(const QWidget* w);

    // Waits until the X server has handled every request sent so far and the application
    // has taken the events they caused: a marker sent after them through the server has
    // reached the application, which the server hands its events in order.
    void settle();
    // Settles, then waits until the work that handling the events posted for later has run,
    // and the work that work posted in its turn: a marker posted behind every other event
    // goes round the application's event loop until a round delivers nothing else. Before a
    // check that something did not happen.
    void settleWithPostedWork();

    // What the screen shows of `w` (its window's area, read from the X server).
    QImage shown(const QWidget* w);

    // The mouse pointer's picture as the server shows it now (XFixes): its size and the
    // point of it that points.
    struct Pointer {
        int width = 0;
        int height = 0;
        int hotX = 0;
        int hotY = 0;
    };
    Pointer pointer();
    // Where the server shows the top-level window of `w`: its inside's top-left corner on the
    // screen, wherever a window manager's frame put it.
    QPoint placeOf(const QWidget* w);
    // Whether the server stacks the top-level window of `upper` above that of `lower` (their
    // frames, under a window manager).
    bool isAbove(const QWidget* upper, const QWidget* lower);

    // The window that the top-level window of `w` is kept above by (its WM_TRANSIENT_FOR, set
    // for an owned window), 0 for none.
    unsigned long transientFor(const QWidget* w);
    // Whether the server shows the top-level window of `w` (mapped, with its frame).
    bool isMapped(const QWidget* w);
    // Whether the top-level window of `w` lies in a window manager's frame (not a child of
    // the root window itself).
    bool isFramed(const QWidget* w);
    // The states the window manager keeps for the top-level window of `w` (the names of the
    // atoms of its _NET_WM_STATE, "_NET_WM_STATE_ABOVE" and the like).
    QStringList netWmState(const QWidget* w);

    // What a taskbar or a key binding asks of the window manager for the top-level window of
    // `w`: to minimise it (WM_CHANGE_STATE to the iconic state, as `xdotool windowminimize`
    // sends it), and to bring it back and activate it (_NET_ACTIVE_WINDOW from a pager).
    void minimiseByWindowManager(const QWidget* w);
    void activateByWindowManager(const QWidget* w);
    // The state the window manager gives the top-level window of `w` (its WM_STATE): 1 normal,
    // 3 minimised, 0 withdrawn or none.
    enum : int { WmWithdrawn = 0, WmNormal = 1, WmIconic = 3 };
    int wmState(const QWidget* w);
    // Whether the frame of X window `upper` is stacked above that of `lower`.
    bool isAbove(unsigned long upper, unsigned long lower);
    // The X window of the top-level window of `w`.
    static unsigned long windowId(const QWidget* w);
    // Who holds the pointer now, for a failure's message: "free", "grabbed" (by another
    // client: a window manager's move, say) or "frozen" (a grab holds its events back).
    QString pointerHolder();
    // Who holds the keyboard now, as pointerHolder() tells it of the pointer.
    QString keyboardHolder();

    // The window manager's move requests the program sends for the top-level window of `w`
    // (_NET_WM_MOVERESIZE to the root window, which the tests watch from the start) naming
    // `button`: moves asked for, and cancels.
    int moveRequests(const QWidget* w, int button = 1);
    int moveCancels(const QWidget* w, int button = 1);
    // The points of the screen each move asked for so far names as the one pressed, in order.
    std::vector<QPoint> movesAskedFrom(const QWidget* w, int button = 1);
    // The window manager of the test's desktop held still, as on a machine too busy to run
    // it, and let go again; it then takes what was asked of it meanwhile in order. False
    // where it could not be held: no window manager is known, or it did not stop.
    static bool holdWindowManager();
    static void resumeWindowManager();
    // Waits until the window manager has handled every request made of it so far: it answers
    // one more asked after them.
    bool windowManagerCaughtUp();

    // The top-level windows the window manager manages, bottom first, as it stacks them
    // (_NET_CLIENT_LIST_STACKING).
    std::vector<unsigned long> stackingOrder();
    // Lets go of every mouse button the server has down: what a failed case left pressed
    // holds no later case up.
    void releaseButtons();

    // What the screen shows in `area` (root window pixels).
    QImage screen(const QRect& area);

    // Runs the application's events until `done` holds; whether it held. The deadline is only
    // a safety net, long enough for a machine busy with other work.
    static constexpr int SafetyNetMs = 60000;
    static bool waitUntil(const std::function<bool()>& done, int ms = SafetyNetMs);
    // Waits until `w` is shown and its window mapped and exposed, so that input reaches it.
    static bool waitExposed(const QWidget* w);

private:
    void key(const char* keysym, bool down);
    // `count` clicks of `button` on `local` of `w`, their button events in one request batch.
    void clicks(const QWidget* w, QPoint local, int button, int count);

    // Takes the events the test's own connection got: the program's move requests noted.
    void takeEvents();
    int requestsOf(const QWidget* w, int button, long action);

    void* display_ = nullptr; // Display*: Xlib's macros stay out of the tests' headers
    struct Marker;
    std::unique_ptr<Marker> marker_;
    struct MoveRequest {
        unsigned long window;
        long action;
        long button;
        QPoint at;
    };
    std::vector<MoveRequest> moveRequests_;
};

// Another program's window on the same desktop: a plain X window of a client of its own, in
// one colour, that the player brings in front of everything (mapped, raised and activated
// through the window manager, as a click on it or on its taskbar entry does).
class OtherProgram {
public:
    OtherProgram(QRect place, unsigned long rgb = 0x3060c0);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    unsigned long id() const { return window_; }
    // The middle of its window on the screen, where the window manager put it.
    QPoint centre() const;
    // Asks for another place and size (the window manager places it there).
    void moveTo(QRect place);
    // Maps it the first time, asks the window manager to activate and raise it, and waits
    // until the window manager has done so: it is mapped and stacked above `over`.
    bool bringToFront(XInput& input, const QWidget* over);

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// Holds the window manager still for a scope; it runs again at the scope's end, however the
// scope ends.
class WindowManagerHeld {
public:
    WindowManagerHeld() : held_(XInput::holdWindowManager()) {}
    ~WindowManagerHeld() { XInput::resumeWindowManager(); }
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

// The window manager of an on-desktop case's desktop killed outright (SIGKILL), as one that
// dies leaves the desktop: its properties stay on the root window. False where the program
// has started none. It can be started again, and then manages the windows there are.
bool killWindowManager();
bool startWindowManager();

} // namespace cpq::test

// In an on-screen test: skips when the test program runs headless (CPQ_TEST_XVFB=0); the
// program otherwise gives these cases a display of their own.
#define CPQ_NEEDS_SCREEN(input)                                                                   \
    if (!(input).ok())                                                                           \
    GTEST_SKIP() << "runs on a display of its own, which CPQ_TEST_XVFB=0 turns off"
