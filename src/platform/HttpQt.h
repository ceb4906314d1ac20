#pragma once
// IHttp over QNetworkAccessManager.
#include "platform/Http.h"

#include <QNetworkAccessManager>

namespace cpq {

class QtHttp : public IHttp {
public:
    bool get(const QString& url, Done done) override;
    bool getFromHost(const QString& url, const QString& host, qint64 maxBytes, Done done) override;

    // A transfer that has not completed after this long fails, however steadily its bytes
    // come (the classic control's design-time setting); tests may shorten it.
    int timeoutMs = 60000;

private:
    // The GET of an answer of at most `maxBytes`; with a host, redirects are followed only
    // to it.
    bool fetch(const QString& url, const QString* host, qint64 maxBytes, Done done);
    QNetworkAccessManager manager_;
};

} // namespace cpq
