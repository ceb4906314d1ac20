#pragma once
// The client object: owns the state of every subsystem, one plain struct each, and the
// seams to the outside world. A test builds a fresh Client over fake seams.
//
// Each subsystem adds its state struct as one member here (header-only plain structs;
// procedures live in the subsystem's folder and take the Client or the structs they need).
#include "media/ResourceIds.h"
#include "platform/Platform.h"

namespace cpq {

struct Client {
    explicit Client(Platform& p) : platform(p) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Platform& platform;
    ResourceIds resourceIds;
};

} // namespace cpq
