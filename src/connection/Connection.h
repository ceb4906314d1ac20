#pragma once
// The connection's owner: the lobby's command line, the rings and blocks of the link, the
// pump and keep-alive, the SOCKS5 handshake and the reconnect window, with the seams they
// use and the host that takes what goes up. Every procedure of the connection takes it.
#include "connection/CommandLine.h"
#include "connection/ConnectionHost.h"
#include "connection/PumpState.h"
#include "connection/Reconnect.h"
#include "connection/Socks5.h"
#include "connection/TransportState.h"
#include "platform/Platform.h"

namespace cpq {

struct Connection {
    Connection(Platform& p, ConnectionHost& h) : platform(p), host(h) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Platform& platform;
    ConnectionHost& host;
    CommandLine commandLine;
    TransportState transport;
    PumpState pump;
    ProxyHandshake proxy;
    ReconnectWindow reconnect;
};

} // namespace cpq
