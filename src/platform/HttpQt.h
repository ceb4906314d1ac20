#pragma once
// IHttp over QNetworkAccessManager.
#include "platform/Http.h"

#include <QNetworkAccessManager>

namespace cpq {

class QtHttp : public IHttp {
public:
    bool get(const QString& url, Done done) override;

private:
    QNetworkAccessManager manager_;
};

} // namespace cpq
