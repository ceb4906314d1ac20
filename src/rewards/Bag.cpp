/*
 * Creates the goods bag and jade exchange windows in r.windows on first use, wires them and
 * toggles them. Every bag function goes through frmGoods, so the bag is always built with the
 * platform HTTP client and callbacks that read r.hooks each time they run. The callbacks capture r
 * by reference, so Rewards must outlive both windows. Each hook is checked before it is called,
 * and an unset hook gives false, an empty string, no action or a null owner.
 */
#include "rewards/Bag.h"

#include "rewards/VipLink.h"

#include "plugin/PluginState.h"

namespace cpq {

FrmGoods& frmGoods(Rewards& r)
{
    auto& w = r.windows.frmGoods;
    if (!w) {
        w = std::make_unique<FrmGoods>(r.goods);
        w->http = r.link.platform.http;
        // An unset isLeaving hook counts as not leaving.
        w->isLeaving = [&r] { return r.hooks.isLeaving && r.hooks.isLeaving(); };
        w->openUrl = [&r](const QString& url) {
            if (r.hooks.openUrl)
                r.hooks.openUrl(url);
        };
        w->operatorSite = [&r] { return r.hooks.operatorSite ? r.hooks.operatorSite() : QString(); };
    }
    return *w;
}

std::int16_t goodsWindowPage(Rewards& r) { return frmGoods(r).page(); }

void ShowGoodsPage(Rewards& r, std::int16_t& page) { frmGoods(r).ShowGoodsPage(page); }

void showBankButton(Rewards& r)
{
    kit::ImageItem* bank = r.Bank;
    // A null button is ignored, and a button that is already visible and enabled is not raised
    // again.
    if (!bank || (bank->isVisible() && bank->isEnabled()))
        return;
    bank->setEnabled(true);
    bank->show();
    bank->bringToFront();
}

void Bank_Click(Rewards& r, PluginState& plugin)
{
    FrmGoods& w = frmGoods(r);
    if (w.isVisible()) {
        w.hide();
    } else {
        // The bag opens again on the page it already holds; ShowGoodsPage takes the page by
        // reference.
        std::int16_t page = w.page();
        w.ShowGoodsPage(page);
        // Owned by the main window, so that it stays above the table; its first showing
        // opens it over the table's middle, later ones where the player left it.
        w.showOwnedBy(r.hooks.mainWindowOwner ? r.hooks.mainWindowOwner() : nullptr);
    }
    // The plug-in is told after both showing and hiding, but only while PropState is positive and
    // the callback is set.
    if (plugin.PropState > 0 && plugin.setbankstate)
        plugin.setbankstate(0);
}

void unloadFrmGoods(Rewards& r) { r.windows.frmGoods.reset(); }

void toggleExchangeFrm(Rewards& r, const QRectF& mainWindow)
{
    auto& w = r.windows.exchangeFrm;
    if (!w) {
        w = std::make_unique<ExchangeFrm>();
        w->openUrl = [&r](const QString& url) {
            if (r.hooks.openUrl)
                r.hooks.openUrl(url);
        };
        w->operatorSite = [&r] { return r.hooks.operatorSite ? r.hooks.operatorSite() : QString(); };
        w->openVip = [&r] { openVipLink(r); };
        // The owner is read once, when the window is created.
        w->setOwner(r.hooks.mainWindowOwner ? r.hooks.mainWindowOwner() : nullptr);
    }
    w->toggle(mainWindow);
}

void hideExchangeFrm(Rewards& r)
{
    // Does nothing when the exchange window was never created.
    if (r.windows.exchangeFrm)
        r.windows.exchangeFrm->hide();
}

} // namespace cpq
