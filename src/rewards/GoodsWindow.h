#pragma once
// The goods bag: the player's goods twelve to a page, each cell with the goods' picture and
// the count of its stack, the selected goods described on the right with an exchange link
// for goods that can be exchanged.
#include "platform/Timer.h"
#include "platform/kit/Kit.h"
#include "rewards/GoodsState.h"

#include <cstdint>
#include <functional>

class QTextEdit;

namespace cpq {

class IHttp;

// The next picture to fetch made CurPicDownload; false when none is left (the pending count
// then drops to 0).
bool NextGoodsPicDownload(GoodsState& g);

class FrmGoods : public kit::Window {
public:
    // Lays the window out hidden on page 1 (its load).
    explicit FrmGoods(GoodsState& goods);
    // Its unload: a transfer still running never answers.
    ~FrmGoods() override;

    GoodsState& goods;
    // Opens an address in the browser (the exchange page); empty in a test that does not
    // look.
    std::function<void(const QString& url)> openUrl;
    // The operator's site; empty when none is set.
    std::function<QString()> operatorSite;

    kit::ControlArray<kit::ImageItem> iPic1{"iPic1"};    // 0 the detail picture, 1..12 the cells
    kit::ControlArray<kit::LabelItem> LblNum{"LblNum"};  // 0 the detail name, 1..12 the counts
    kit::HostBox* RTBGoodsDes = nullptr;                 // the description
    kit::ImageItem* ImgSelected = nullptr;
    kit::ImageItem* LblExchange = nullptr;
    kit::ControlArray<kit::ImageItem> ImgPage{"ImgPage"}; // 0 previous, 1 next
    kit::LabelItem* LblshowPage = nullptr;
    kit::ImageItem* ImgClose = nullptr;
    // The page last shown, in decimal.
    QString Tag = QStringLiteral("1");

    QTextEdit& description() const;
    // The page the window's Tag holds.
    std::int16_t page() const;

    // Shows a page of the bag, correcting `page` into range; an empty bag shows nothing and
    // keeps the Tag. The page's first cell is selected.
    void ShowGoodsPage(std::int16_t& page);
    // Selects a cell as a click on it does.
    void selectOneGoods(std::int16_t index);

    void iPic1_Click(int index);
    void ImgPage_Click(int index);
    void ImgClose_Click();
    void LblExchange_Click();
    void Form_MouseMove();
    void ImgClose_MouseMove();
    void ImgPage_MouseMove(int index);
    void LblExchange_MouseMove();
    // The drag by the caption: the system moves the window, or it follows the pointer where
    // the system will not.
    void Form_MouseDown(const kit::MouseEvent& e);

    // The picture pump (50 ms), started by the load; the HTTP seam it fetches with and the
    // mark of a player who left the table (the pump then stops for the run).
    Timer Timer1{50};
    IHttp* http = nullptr;
    std::function<bool()> isLeaving;
    void Timer1_Timer();

private:
    void arrived(bool ok, const QByteArray& body);
    void dropCurrent();
    int request_ = 0;
};

} // namespace cpq
