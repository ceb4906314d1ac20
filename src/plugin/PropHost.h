#pragma once
// The props plug-in host's entry points that the shell and leaving use.
#include "protocol/Packet.h"

#include <cstdint>

namespace cpq {

struct PluginState;

// When the plug-in runs: tells it the code (1 at program end, 0 when leaving a table), then
// marks it not running. The object itself is kept.
void ExitPropPlugin(PluginState& p, std::int16_t code);

// Starts the plug-in for the table. Without a plug-in object, props are off for the table
// (-1).
void InitPropPlugin(PluginState& p);

// Hands a received block the client does not handle itself to the running plug-in.
void Rec_MSG(PluginState& p, const Packet& raw);

// Releases the plug-in object: none of its methods can be called afterwards.
void ReleasePropObject(PluginState& p);

} // namespace cpq
