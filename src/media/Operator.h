#pragma once
// The operator's addresses, in one place: its web site (named in the welcome line after
// the login) and the host of its update pages (the advertisement pane beside the table).
#include <QString>
#include <QtGlobal>

namespace cpq {

struct OperatorSettings {
    QString SiteAddress = QStringLiteral("www.cuipingque.example");
    QString UpdateHost = QStringLiteral("update.cuipingque.example");
    // The operator's web site for the exchange and recharge pages: scheme and host, no "/"
    // at the end. It has no value of its own; it comes from the environment variable
    // CPQ_OPERATOR_SITE. Empty: those pages open nothing.
    QString OperatorSite = qEnvironmentVariable("CPQ_OPERATOR_SITE");
    // The salt the signed VIP link is signed with: the operator's 8 ASCII characters. None is
    // built in; it comes from the environment variable CPQ_VIP_SIGN_SALT and is never logged
    // or shown. Without a valid one the VIP link opens nothing.
    QString VipSignSalt = qEnvironmentVariable("CPQ_VIP_SIGN_SALT");
};

// The settings for reading; the one place that may change them (a test) uses the other.
inline OperatorSettings& OperatorForChange()
{
    static OperatorSettings settings;
    return settings;
}
inline const OperatorSettings& Operator() { return OperatorForChange(); }

} // namespace cpq
