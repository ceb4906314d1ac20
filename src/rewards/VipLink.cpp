/*
 * Builds and opens the signed VIP page address and drives the VIP window. The address is made from
 * the site, the own user name, the plug-in's code and the salt. It is percent-encoded and signed
 * with an MD5 digest, then cached in Rewards::g_VipUrl for later clicks. frmVip creates the window
 * lazily and wires its link button to openVipLink. img_vip_Click checks the seat's level and then
 * shows the window over the main window.
 */
#include "rewards/VipLink.h"

#include "media/Md5.h"
#include "media/Operator.h"
#include "platform/Gbk.h"
#include "rewards/FrmVip.h"
#include "rewards/Rewards.h"

namespace cpq {

bool isValidVipSignSalt(const QString& salt)
{
    if (salt.size() != 8)
        return false;
    // Each character must lie from 0x21 to 0x7E, so a space or any non-ASCII character rejects the
    // salt.
    for (const QChar c : salt)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

QString vipQueryValue(const QByteArray& gbkBytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char ch : gbkBytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out += QLatin1Char(static_cast<char>(b));
        } else {
            out += QLatin1Char('%');
            // The high nibble, then the low one, in upper-case hex. For example, a space (0x20)
            // becomes "%20" and the byte 0xB0 becomes "%B0".
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0x0F]);
        }
    }
    return out;
}

QString signedVipAddress(const QString& site, const UserName& name, const QString& code, const QString& salt)
{
    if (site.trimmed().isEmpty() || !isValidVipSignSalt(salt))
        return {};
    // The digest covers every byte of the signed text, two for a double-byte character.
    const QByteArray codeBytes = gbk::encode(code);
    // The name goes in as its own bytes, unlike the code and the salt, which are GBK-encoded here.
    const QByteArray signedText = name.bytes() + codeBytes + gbk::encode(salt);
    const QString digest = Md5OfBytes(signedText.size(), signedText);
    return site + QStringLiteral("/chongzhi/member.php?l=") + vipQueryValue(name.bytes()) + QStringLiteral("&z=") +
           vipQueryValue(codeBytes) + QStringLiteral("&m=") + digest;
}

void openVipLink(Rewards& r)
{
    RewardsHooks& h = r.hooks;
    // Only an empty or blank cached address is rebuilt. After a failed build the cache stays
    // empty, so the next click tries again.
    if (r.g_VipUrl.trimmed().isEmpty()) {
        r.g_VipUrl = signedVipAddress(h.operatorSite ? h.operatorSite() : QString(),
                                      h.propUserName ? h.propUserName() : UserName(),
                                      h.propUserCode ? h.propUserCode() : QString(), Operator().VipSignSalt);
        if (r.g_VipUrl.isEmpty())
            return;
    }
    if (h.openUrl)
        h.openUrl(r.g_VipUrl);
}

FrmVip& frmVip(Rewards& r)
{
    auto& w = r.windows.frmVip;
    if (!w) {
        w = std::make_unique<FrmVip>();
        // Captures r by reference, so the window must not outlive r; unloadFrmVip drops it.
        w->openVip = [&r] { openVipLink(r); };
    }
    return *w;
}

void img_vip_Click(Rewards& r, int index)
{
    if (!r.hooks.seatVipLevel || index < 0 || index > 2)
        return;
    const int level = r.hooks.seatVipLevel(index);
    if (level < 1 || level > 6)
        return;
    FrmVip& w = frmVip(r);
    w.initFrm(static_cast<std::int16_t>(level));
    // The owner is refreshed on each click. With no hook the owner is left as it was.
    if (r.hooks.mainWindowOwner)
        w.owner = r.hooks.mainWindowOwner();
    // Without a main-window hook the window is placed against an empty rectangle.
    w.showOver(r.hooks.mainWindowRect ? r.hooks.mainWindowRect() : QRectF());
}

void unloadFrmVip(Rewards& r) { r.windows.frmVip.reset(); }

} // namespace cpq
