#pragma once
// HTTP downloads as the program uses them: an asynchronous GET of a whole resource.
// Only http and https addresses are fetched.
#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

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
    // Starts the GET as get() does, but follows a redirect only to `host` (letter case
    // aside), a redirect to any other host failing the transfer before that host is asked,
    // and takes an answer of at most `maxBytes`: one that announces or delivers more fails
    // the transfer at once.
    virtual bool getFromHost(const QString& url, const QString& host, qint64 maxBytes, Done done) = 0;

    // Starts the GET as getFromHost() does and numbers the request: 0 when it did not
    // start. A request cancelled by its number never calls `done`.
    int start(const QString& url, const QString& host, qint64 maxBytes, Done done);
    void cancel(int request);

private:
    int lastRequest_ = 0;
    std::map<int, std::shared_ptr<bool>> live_;
};

// The largest answer get() takes (the match configuration is far smaller): a longer one
// fails the transfer.
inline constexpr qint64 HttpAnswerMax = 8 * 1024 * 1024;

// True for an absolute http or https address with a host.
bool isHttpUrl(const QString& url);

// Opens a web address in the user's browser. No shell or command ever runs.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void open(const QString& url) = 0;
};

// Opens `url` when it is an http or https address; anything else opens nothing.
void openWebAddress(IUrlOpener& opener, const QString& url);

// The browser of the desktop.
class DesktopUrlOpener : public IUrlOpener {
public:
    void open(const QString& url) override;
};

} // namespace cpq
