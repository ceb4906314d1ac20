#pragma once
// SIGINT and SIGTERM end the client as closing its window does: the signal only wakes the
// event loop, which then runs the given procedure on the user-interface thread.
#include <functional>

namespace cpq {

// Installs handlers for SIGINT and SIGTERM that hand the signal to the event loop, where
// `onQuit` runs. Call once, after the application object exists. False when the handlers
// could not be installed.
bool RouteQuitSignals(std::function<void()> onQuit);

} // namespace cpq
