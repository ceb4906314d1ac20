/*
 * Shows the prizes jade can be exchanged for, eight to a page in two rows of four, with a paging
 * strip and buttons for the exchange page, VIP and closing. The constructor only creates, wires
 * and hides the controls. The first showOver runs LayoutExchangeForm, which places the cells,
 * builds prizeList from Prizes and shows page 1. Each button's tag records the picture it shows
 * ("0" normal, "1" lit, and the strip also "2"), so a picture reloads only when it changes. A move
 * over the window background restores them all.
 */
#include "rewards/ExchangeWindow.h"

#include "media/PictureLoad.h"
#include "platform/Http.h"

namespace cpq {

namespace {

// Loads picture resource `id` into the item; every picture of this window is loaded through it.
void gif(int id, kit::ImageItem& target) { LoadResGif(id, PictureResourceType, target); }

// Name, price in jade and the third line of the prizes, in their order.
struct PrizeRow {
    const char16_t* name;
    const char16_t* price;
    const char16_t* third;
};
// A row's position fixes its picture: BuildPrizeList gives row n the picture 1880 + n, so
// inserting or reordering rows shifts the picture of every later prize. Twenty rows make three
// pages, and the last page holds four.
const PrizeRow Prizes[] = {
    {u"手机话费-10元", u"翡翠20000个", nullptr},
    {u"手机话费-10元", u"翡翠200个", u"1张手机充值卡10元"},
    {u"苏泊尔电压力锅", u"翡翠578000个", nullptr},
    {u"美的微波炉", u"翡翠918000个", nullptr},
    {u"iPad4-16G", u"翡翠7376000个", nullptr},
    {u"42寸创维电视", u"翡翠6000000个", nullptr},
    {u"华为手机", u"翡翠2000000个", nullptr},
    {u"骏网一卡通10元", u"翡翠20000个", nullptr},
    {u"手机话费-20元", u"翡翠40000个", nullptr},
    {u"手机话费-30元", u"翡翠60000个", nullptr},
    {u"手机话费-50元", u"翡翠100000个", nullptr},
    {u"骏网一卡通15元", u"翡翠30000个", nullptr},
    {u"小胡鸭30元", u"翡翠60000个", nullptr},
    {u"小胡鸭138元礼盒", u"翡翠276000个", nullptr},
    {u"小胡鸭238元礼盒", u"翡翠476000个", nullptr},
    {u"哈尔斯不锈钢保温杯", u"翡翠276000个", nullptr},
    {u"九阳1.5L电水壶", u"翡翠178000个", nullptr},
    {u"TCL电话机", u"翡翠94000个", nullptr},
    {u"朗科朗盛系列闪存盘", u"翡翠118000个", nullptr},
    {u"朗科高速优盘", u"翡翠138000个", nullptr},
};

constexpr int PicStrip = 970, PicStripNext = 971, PicStripBack = 972;
constexpr int PicExchange = 830, PicExchangeLit = 831;
constexpr int PicVip = 521, PicVipLit = 522;
constexpr int PicClose = 973, PicCloseLit = 974;

// The cells' lefts (the pictures'), their width, and the share of the row each column has.
constexpr double CellLeft0 = 645, CellPitch = 1740, CellWidth = 1275;
constexpr double NameSize = 10, PriceSize = 9, SmallestSize = 9;

// A caption stays at its place while it ends inside its cell (the column's share of the
// row round the picture). One that runs past the cell moves left just enough to end at the
// cell's right edge; one wider than the cell takes the cell's width, centred, and shrinks to
// fit it, down to the smallest readable size.
void keepInCell(kit::LabelItem& label, double place, double size, int column)
{
    // The cell is a full pitch wide and centred on the picture: in column 0 it runs from 645 -
    // 232.5 = 412.5 to 2152.5, around the picture's 645 to 1920.
    const double cellLeft = CellLeft0 + CellPitch * column - (CellPitch - CellWidth) / 2;
    const double cellRight = cellLeft + CellPitch;
    label.shrinkToFit(kit::Fit::None, 0);
    label.setAutoSize(true);
    label.setFontSize(size);
    label.setLeft(place);
    if (label.left() + label.width() <= cellRight)
        return;
    // For example, in column 0 a caption 1000 wide placed at 1500 ends at 2500, past 2152.5, so it
    // moves to 1152.5. One 1900 wide exceeds the 1740 pitch and takes the whole cell.
    if (label.width() <= CellPitch) {
        label.setLeft(cellRight - label.width());
        return;
    }
    label.setAutoSize(false);
    label.setGeometry(cellLeft, label.top(), CellPitch, label.height());
    label.shrinkToFit(kit::Fit::OneLine, SmallestSize);
}

} // namespace

ExchangeFrm::ExchangeFrm() : kit::Window(QStringLiteral("exchangeFrm"), kit::Unit::Twip)
{
    setBorderless(true);
    setTopMost(true);
    if (QWidget* w = surface())
        w->setWindowFlag(Qt::Tool, true); // not in the taskbar
    setPicture(designPicture(QStringLiteral("exchangeFrm")));
    setGeometry(0, 0, 7800, 7260);

    // Element 0 of each control array is made here; elements 1 to 8, the cells, are loaded in
    // LayoutExchangeForm.
    exchangelist.set(0, create<kit::ImageItem>(QStringLiteral("exchangelist")));
    exchangelist(0).setStretch(true);
    title1.set(0, create<kit::LabelItem>(QStringLiteral("title1")));
    title2.set(0, create<kit::LabelItem>(QStringLiteral("title2")));
    for (auto* l : {&title1(0), &title2(0)}) {
        l->setTransparent(true);
        l->setAutoSize(true);
    }
    scroll = &create<kit::ImageItem>(QStringLiteral("scroll"));
    pageDown = &create<kit::ImageItem>(QStringLiteral("pageDown"));
    pageUp = &create<kit::ImageItem>(QStringLiteral("pageUp"));
    page = &create<kit::LabelItem>(QStringLiteral("page"));
    page->setFont(kit::FontSpec{QStringLiteral("宋体"), 15, true});
    page->setForeColor(Qt::white);
    page->setTransparent(true);
    page->setAutoSize(true);
    exchange = &create<kit::ImageItem>(QStringLiteral("exchange"));
    ImgOpenvip = &create<kit::ImageItem>(QStringLiteral("ImgOpenvip"));
    ImgClose = &create<kit::ImageItem>(QStringLiteral("ImgClose"));

    pageDown->mouse.click = [this] { pageDown_Click(); };
    pageUp->mouse.click = [this] { pageUp_Click(); };
    exchange->mouse.click = [this] { exchange_Click(); };
    ImgOpenvip->mouse.click = [this] {
        if (openVip)
            openVip();
    };
    ImgClose->mouse.click = [this] { ImgClose_Click(); };
    // Hover lights a button only from its normal tag, so moves after the first one over it reload
    // nothing.
    exchange->mouse.move = [this](const kit::MouseEvent&) {
        if (exchange->tag == QStringLiteral("0")) {
            gif(PicExchangeLit, *exchange);
            exchange->tag = QStringLiteral("1");
        }
    };
    ImgOpenvip->mouse.move = [this](const kit::MouseEvent&) {
        if (ImgOpenvip->tag == QStringLiteral("0")) {
            gif(PicVipLit, *ImgOpenvip);
            ImgOpenvip->tag = QStringLiteral("1");
        }
    };
    ImgClose->mouse.move = [this](const kit::MouseEvent&) {
        if (ImgClose->tag != QStringLiteral("1")) {
            gif(PicCloseLit, *ImgClose);
            ImgClose->tag = QStringLiteral("1");
        }
    };
    // The strip's picture follows the pointer: the back picture over pageDown, the next picture
    // over pageUp, and the plain one over the strip's middle or the page label.
    pageDown->mouse.move = [this](const kit::MouseEvent&) { stripTo(QStringLiteral("1"), PicStripBack); };
    pageUp->mouse.move = [this](const kit::MouseEvent&) { stripTo(QStringLiteral("2"), PicStripNext); };
    scroll->mouse.move = [this](const kit::MouseEvent&) { stripTo(QStringLiteral("0"), PicStrip); };
    page->mouse.move = [this](const kit::MouseEvent&) { stripTo(QStringLiteral("0"), PicStrip); };
    mouse.down = [this](const kit::MouseEvent& e) {
        dragging_ = true;
        dragX_ = e.x;
        dragY_ = e.y;
    };
    mouse.move = [this](const kit::MouseEvent& e) { Form_MouseMove(e); };
    mouse.up = [this](const kit::MouseEvent&) { dragging_ = false; };
    hide();
}

void ExchangeFrm::stripTo(const QString& tag, int picture)
{
    if (scroll->tag == tag)
        return;
    gif(picture, *scroll);
    scroll->tag = tag;
}

void ExchangeFrm::showOver(const QRectF& mainWindow)
{
    if (!loaded)
        LayoutExchangeForm(mainWindow);
    show();
}

void ExchangeFrm::toggle(const QRectF& mainWindow)
{
    if (loaded && isVisible())
        hide();
    else
        showOver(mainWindow);
}

void ExchangeFrm::LayoutExchangeForm(const QRectF& mainWindow)
{
    loaded = true;
    centreOver(mainWindow);
    setTopMost(true);

    // With the template captions empty, w0 and h0 are the size of an empty auto-sized label. Every
    // cell's name is centred by w0, and its price line is spaced by h0.
    title1(0).setCaption(QString());
    title2(0).setCaption(QString());
    exchangelist(0).setGeometry(exchangelist(0).left(), exchangelist(0).top(), 1275, 1275);
    const double w0 = title1(0).width();
    const double h0 = title1(0).height();
    for (int i = 0; i <= 7; ++i) {
        // Cell k = i + 1 sits in column i % 4 and row i / 4: i = 5 gives cell 6 at left 645 + 1740
        // = 2385 and top 1155 + 2325 = 3480.
        const int k = i + 1, c = i % 4, r = i / 4;
        const double left = CellLeft0 + CellPitch * c, top = 1155 + 2325 * r;
        kit::ImageItem& cell = exchangelist.load(k);
        cell.setGeometry(left, top, CellWidth, CellWidth);
        cell.show();
        cell.bringToFront();
        kit::LabelItem& name = title1.load(k);
        // The name is centred in a 1500-wide span that starts 120 left of the picture. It sits
        // 1380 below the picture's top, just under its 1275 height.
        name.move(left - 120 + (1500 - w0) / 2, top + 1500 - 120);
        name.setFontSize(NameSize);
        name.setAlignment(kit::Align::Center);
        name.setForeColor(Qt::white);
        name.show();
        name.bringToFront();
        // Overwritten on each pass, so it ends as the name's left in column 3; ShowPrizePage
        // subtracts whole pitches from it to place columns 0 to 2.
        nameLeft_ = name.left();
        kit::LabelItem& price = title2.load(k);
        price.move(name.left(), name.top() + h0 + 30);
        price.setFontSize(PriceSize);
        price.setAlignment(kit::Align::Center);
        price.setForeColor(QColor(0, 255, 0));
        price.show();
        price.bringToFront();
    }
    scroll->setStretch(true);
    // The strip is 2250 wide, centred, with its bottom 1200 above the window's. With the
    // constructor's 7800 by 7260 size this gives left 2775 and top 5385.
    scroll->setGeometry((width() - 2250) / 2, height() - 675 - 1200, 2250, 675);
    scroll->show();
    scroll->sendToBack();
    pageDown->setGeometry(scroll->left(), scroll->top(), 600, scroll->height());
    pageDown->show();
    pageDown->bringToFront();
    pageUp->setGeometry(scroll->left() + scroll->width() - 600, scroll->top(), 600, scroll->height());
    pageUp->show();
    pageUp->bringToFront();
    page->move(pageDown->left() + pageDown->width() + 225, pageDown->top() + 150);
    page->setCaption(QStringLiteral("%1/%2").arg(curPage).arg(pageCount));
    page->show();
    page->bringToFront();
    exchange->setStretch(true);
    exchange->setGeometry(width() - 1500 - 450, height() - 450 - 600, 1500, 450);
    exchange->show();
    exchange->bringToFront();

    gif(PicStrip, *scroll);
    scroll->tag = QStringLiteral("0");
    gif(PicExchange, *exchange);
    exchange->tag = QStringLiteral("0");
    ImgOpenvip->move(600, exchange->top());
    gif(PicVip, *ImgOpenvip);
    ImgOpenvip->tag = QStringLiteral("0");
    ImgClose->setStretch(true);
    ImgClose->setGeometry(7380, 150, 315, 315);
    gif(PicClose, *ImgClose);
    ImgClose->tag = QStringLiteral("0");

    BuildPrizeList();
    ShowPrizePage(1);
}

void ExchangeFrm::BuildPrizeList()
{
    prizeList.clear();
    int index = 0;
    for (const PrizeRow& row : Prizes) {
        ExchangePrize p;
        p.texts << QString::fromUtf16(row.name) << QString::fromUtf16(row.price);
        if (row.third)
            p.texts << QString::fromUtf16(row.third);
        p.picId = static_cast<std::int16_t>(1880 + index++);
        prizeList.push_back(p);
    }
    curPage = 1;
    lastIndex = static_cast<std::int32_t>(prizeList.size()) - 1;
    // 20 prizes give 19 / 8 + 1 = 3 pages; an empty list gives -1 / 8 + 1 = 1 page with nothing on
    // it.
    pageCount = static_cast<std::int16_t>(lastIndex / 8 + 1);
}

void ExchangeFrm::ShowPrizePage(std::int16_t pageNumber)
{
    const int first = (pageNumber - 1) * 8;
    // All eight cells are emptied first, so a short last page keeps none of the previous page's
    // prizes.
    for (int k = 1; k <= 8; ++k) {
        title1(k).setCaption(QString());
        title2(k).setCaption(QString());
        exchangelist(k).clearPicture();
    }
    // On page 3 of 20 prizes, first is 16 and 19 - 16 = 3 < 8, so 4 prizes show; earlier pages
    // show 8.
    const int count = lastIndex - first < 8 ? lastIndex - first + 1 : 8;
    for (int n = 1; n <= count; ++n) {
        const ExchangePrize& e = prizeList.at(static_cast<std::size_t>(first + n - 1));
        gif(e.picId, exchangelist(n));
        title1(n).setCaption(e.texts.value(0));
        QString lines = e.texts.value(1) + QStringLiteral("\r\n");
        if (e.texts.size() > 2)
            lines += e.texts.value(2) + QStringLiteral("\r\n");
        title2(n).setCaption(lines);
        // Each caption from its place in the layout, kept inside its cell.
        const int column = (n - 1) % 4;
        // The offset is column - 3 because nameLeft_ holds the column-3 position: column 0 lies
        // three pitches, 5220, to its left.
        const double place = nameLeft_ + CellPitch * (column - 3);
        keepInCell(title1(n), place, NameSize, column);
        keepInCell(title2(n), place, PriceSize, column);
    }
    page->setCaption(QStringLiteral("%1/%2").arg(curPage).arg(pageCount));
}

void ExchangeFrm::pageDown_Click()
{
    if (curPage == 1)
        return;
    --curPage;
    ShowPrizePage(curPage);
}

void ExchangeFrm::pageUp_Click()
{
    if (curPage == pageCount)
        return;
    ++curPage;
    ShowPrizePage(curPage);
}

void ExchangeFrm::exchange_Click()
{
    // The address is the operator's site followed by /duihuan. Nothing opens when no site is set,
    // when the result fails isHttpUrl, or when openUrl is unset.
    const QString site = operatorSite ? operatorSite() : QString();
    const QString url = site + QStringLiteral("/duihuan");
    if (!site.isEmpty() && isHttpUrl(url) && openUrl)
        openUrl(url);
}

void ExchangeFrm::Form_MouseMove(const kit::MouseEvent& e)
{
    if (dragging_) {
        setLeft(left() + e.x - dragX_);
        setTop(top() + e.y - dragY_);
    }
    // A move over the window itself means the pointer is over no button, so every lit button and
    // the strip go back to their normal pictures.
    if (ImgOpenvip->tag == QStringLiteral("1")) {
        gif(PicVip, *ImgOpenvip);
        ImgOpenvip->tag = QStringLiteral("0");
    }
    stripTo(QStringLiteral("0"), PicStrip);
    if (ImgClose->tag != QStringLiteral("0")) {
        gif(PicClose, *ImgClose);
        ImgClose->tag = QStringLiteral("0");
    }
    if (exchange->tag == QStringLiteral("1")) {
        gif(PicExchange, *exchange);
        exchange->tag = QStringLiteral("0");
    }
}

} // namespace cpq
