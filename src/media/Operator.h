#pragma once
// The operator's addresses, in one place: its web site (named in the welcome line after
// the login) and the host of its update pages (the advertisement pane beside the table).
#include <QString>

namespace cpq {

struct OperatorSettings {
    QString SiteAddress = QStringLiteral("www.cuipingque.example");
    QString UpdateHost = QStringLiteral("update.cuipingque.example");
};

inline const OperatorSettings& Operator()
{
    static const OperatorSettings settings;
    return settings;
}

} // namespace cpq
