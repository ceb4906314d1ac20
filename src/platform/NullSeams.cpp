/*
 * Hands out one function-local static per null seam, built on first call and shared by every
 * caller. Only NullSocket keeps state: its host and port.
 */
#include "platform/NullSeams.h"

namespace cpq {

NullLobbyLink& nullLobbyLink()
{
    static NullLobbyLink l;
    return l;
}

NullSocket& nullSocket()
{
    static NullSocket s;
    return s;
}

NullUrlOpener& nullUrlOpener()
{
    static NullUrlOpener o;
    return o;
}

NullHttp& nullHttp()
{
    static NullHttp h;
    return h;
}

NullSound& nullSound()
{
    static NullSound s;
    return s;
}

NullWebPane& nullWebPane()
{
    static NullWebPane p;
    return p;
}

} // namespace cpq
