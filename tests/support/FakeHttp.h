#pragma once
// HTTP whose answers the test gives: requests are recorded and completed by hand.
#include "platform/Http.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace cpq::test {

class FakeHttp : public IHttp {
public:
    struct Request {
        QString url;
        Done done;
        bool answered = false;
        QString host; // the only host a redirect may lead to; empty when any
        qint64 maxBytes = HttpAnswerMax;
    };
    std::vector<Request> requests;
    bool refuseAll = false; // every get() fails to start

    bool get(const QString& url, Done done) override
    {
        if (refuseAll || !isHttpUrl(url))
            return false;
        requests.push_back({url, std::move(done), false, {}});
        return true;
    }
    bool getFromHost(const QString& url, const QString& host, qint64 maxBytes, Done done) override
    {
        if (!get(url, std::move(done)))
            return false;
        requests.back().host = host;
        requests.back().maxBytes = maxBytes;
        return true;
    }

    // Completes request i (the last one by default).
    void answer(bool ok, const QByteArray& bytes, int i = -1)
    {
        if (i < 0)
            i = int(requests.size()) - 1;
        Request& r = requests.at(std::size_t(i));
        r.answered = true;
        if (r.done)
            r.done(ok, ok ? bytes : QByteArray());
    }
};

} // namespace cpq::test
