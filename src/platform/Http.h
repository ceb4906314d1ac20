#pragma once
// HTTP downloads as the program uses them: an asynchronous GET of a whole resource.
// Only http and https addresses are fetched.
#include <QByteArray>
#include <QString>

#include <functional>

namespace cpq {

class IHttp {
public:
    // ok is false when the transfer failed or the server answered with an error status;
    // bytes are then empty.
    using Done = std::function<void(bool ok, const QByteArray& bytes)>;

    virtual ~IHttp() = default;
    // Starts the GET of `url`. False when the request cannot start (an address that is not
    // http or https, or not an address at all); `done` is then never called. Otherwise
    // `done` runs exactly once, later, on the user-interface thread.
    virtual bool get(const QString& url, Done done) = 0;
};

// The largest answer a transfer takes (a picture or the match configuration is far
// smaller): a longer one fails the transfer.
inline constexpr qint64 HttpAnswerMax = 8 * 1024 * 1024;

// True for an absolute http or https address with a host.
bool isHttpUrl(const QString& url);

} // namespace cpq
