#pragma once
// The goods bag as the rest of the client reaches it: its window, loaded hidden at start-up
// and read by the item messages; the bag button; the jade exchange window's toggle.
#include "rewards/Rewards.h"

#include <QRectF>

#include <cstdint>

namespace cpq {

struct PluginState;

// The bag window, loaded hidden (with its picture pump started) when it is not yet.
FrmGoods& frmGoods(Rewards& r);
// The page the bag window holds.
std::int16_t goodsWindowPage(Rewards& r);
void ShowGoodsPage(Rewards& r, std::int16_t& page);
// The bag button shown, enabled and in front, when it is hidden or disabled.
void showBankButton(Rewards& r);
// The bag button: the bag shown on its page or hidden; the plug-in told while it runs.
void Bank_Click(Rewards& r, PluginState& plugin);
// The bag unloaded with the main window; its transfer never answers.
void unloadFrmGoods(Rewards& r);

// The jade exchange button: the window shown over the main window (screen twips) or hidden.
void toggleExchangeFrm(Rewards& r, const QRectF& mainWindow);
// Hidden when it exists (a resize of the main window, leaving the table).
void hideExchangeFrm(Rewards& r);

} // namespace cpq
