#pragma once
// What the operator sets, in one place. None of it is built in: each value comes from an
// environment variable, and a value that is not set leaves what needs it closed.
#include <QString>
#include <QtGlobal>

namespace cpq {

struct OperatorSettings {
    // The operator's web site: scheme and host, no "/" at the end. It comes from the
    // environment variable CPQ_OPERATOR_SITE. The welcome line after the login names it;
    // the exchange, recharge and VIP pages open under it. Empty: the welcome line names no
    // address and those pages open nothing.
    QString OperatorSite = qEnvironmentVariable("CPQ_OPERATOR_SITE");
    // The host (with a port where it needs one) of the operator's update pages, which the
    // second advertisement pane shows over plain HTTP. It comes from the environment
    // variable CPQ_OPERATOR_UPDATE_HOST. Empty or not a host name: the pane stays closed.
    QString UpdateHost = qEnvironmentVariable("CPQ_OPERATOR_UPDATE_HOST");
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

// The site's address as a player reads it, its host (and port) without the scheme: empty
// when no usable site is set.
QString operatorSiteAddress(const OperatorSettings& s);

// The address of a page on the update host; empty when no usable host is set.
QString operatorUpdatePage(const OperatorSettings& s, const QString& page);

} // namespace cpq
