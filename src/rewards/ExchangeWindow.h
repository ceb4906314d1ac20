#pragma once
// The jade exchange window: the twenty prizes a player can exchange jade for, eight to a
// page, with the link to the operator's exchange page. The exchange itself happens there.
#include "platform/kit/Kit.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace cpq {

struct ExchangePrize {
    QStringList texts; // the name, the price line and, for one prize, a third line
    std::int16_t picId = 0;
};

class ExchangeFrm : public kit::Window {
public:
    // Builds the window hidden; the first showing lays it out (its load).
    ExchangeFrm();

    // Opens an address in the browser; the operator's site (empty when none is set); the
    // signed VIP link.
    std::function<void(const QString& url)> openUrl;
    std::function<QString()> operatorSite;
    std::function<void()> openVip;

    kit::ControlArray<kit::ImageItem> exchangelist{"exchangelist"};
    kit::ControlArray<kit::LabelItem> title1{"title1"};
    kit::ControlArray<kit::LabelItem> title2{"title2"};
    kit::ImageItem* scroll = nullptr;
    kit::ImageItem* pageDown = nullptr;
    kit::ImageItem* pageUp = nullptr;
    kit::LabelItem* page = nullptr;
    kit::ImageItem* exchange = nullptr;
    kit::ImageItem* ImgOpenvip = nullptr;
    kit::ImageItem* ImgClose = nullptr;

    std::vector<ExchangePrize> prizeList;
    std::int32_t lastIndex = 0;
    std::int16_t pageCount = 0;
    std::int16_t curPage = 0;
    bool loaded = false;

    // Shows the window over the main window (given in screen twips): the first showing
    // centres it and lays it out; later ones keep its page and its place.
    void showOver(const QRectF& mainWindow);
    // The jade exchange button: hides a shown window, shows a hidden one.
    void toggle(const QRectF& mainWindow);

    void LayoutExchangeForm(const QRectF& mainWindow);
    void BuildPrizeList();
    void ShowPrizePage(std::int16_t page);
    void pageDown_Click();
    void pageUp_Click();
    void exchange_Click();
    void ImgClose_Click() { hide(); }
    void Form_MouseMove(const kit::MouseEvent& e);

private:
    void stripTo(const QString& tag, int picture);
    double nameLeft_ = 0; // where the layout put the last column's name and price line
    bool dragging_ = false;
    double dragX_ = 0, dragY_ = 0;
};

} // namespace cpq
