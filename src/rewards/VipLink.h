#pragma once
// The signed link to the operator's VIP and recharge page, shared by the VIP window and the
// exchange window: built at the first click from the own user name, the value the props
// plug-in gave and the signing salt, then kept for the run.
#include "platform/UserName.h"

#include <QString>

namespace cpq {

struct Rewards;

// A signing salt the link accepts: exactly 8 printable ASCII characters.
bool isValidVipSignSalt(const QString& salt);

// A query value as the page reads it: GBK bytes, each byte other than an unreserved ASCII
// character (letters, digits, "-", ".", "_", "~") written as %XX.
QString vipQueryValue(const QByteArray& gbkBytes);

// The page's address: the site, "/chongzhi/member.php?l=" name "&z=" code "&m=" and the MD5
// digest of the GBK bytes of name, code and salt together (the name's own bytes). Empty
// without a site or with a salt that is not valid.
QString signedVipAddress(const QString& site, const UserName& name, const QString& code, const QString& salt);

// The link button of either window: builds the address when none is kept yet, then opens
// it. Nothing opens while no address can be built.
void openVipLink(Rewards& r);

class FrmVip;

// The VIP window, made hidden on first use; the main window's unload drops it.
FrmVip& frmVip(Rewards& r);
void unloadFrmVip(Rewards& r);

// The seat pane's VIP badge (seat position 0 to 2): levels 1 to 6 show the VIP window with
// that level's picture; any other level does nothing.
void img_vip_Click(Rewards& r, int index);

} // namespace cpq
