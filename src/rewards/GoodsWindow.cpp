/*
 * Builds and drives the goods bag window. The constructor lays out thirteen picture cells with
 * count labels (cell 0 is the detail view, 1 to 12 are a page's cells), a description box, page
 * and close buttons and an exchange button, and wires their events. ShowGoodsPage fills the cells
 * from GoodsBag, storing each cell's catalogue index in its tag, and then selects the first cell.
 * A click on a cell reads that tag back to fill the detail view from GoodsList. Hover handlers
 * swap buttons to their lit pictures, using each button's tag ("0" or "1") as its lit state, and
 * Form_MouseMove swaps them back.
 */
#include "rewards/GoodsWindow.h"

#include "media/PictureLoad.h"
#include "media/XmlText.h"
#include "platform/Error.h"
#include "platform/Http.h"

#include <QTextCursor>
#include <QTextEdit>

#include <cmath>

namespace cpq {

namespace {

// A page holds cells 1 to 12; cell 0 is the detail view and never counts toward a page.
constexpr int CellsPerPage = 12;
constexpr int PicPlaceholder = 786;
constexpr int PicExchange = 975, PicExchangeLit = 976;
constexpr int PicPageBack = 1640; // next page 1642; the lit pictures one above
constexpr int PicClose = 1550, PicCloseLit = 1551;
// Cells run left to right, four to a row over three rows: cell k sits in column (k - 1) % 4 and
// row (k - 1) / 4.
const double CellLeft[4] = {32, 94, 156, 217};
const double CellTop[3] = {51, 123, 194};

// The bag's texts (counts, name, page and description) lie on the cream of its art: a dark
// brown that reads there (the classic light grey and white did not).
const QColor BagText(0x5A, 0x32, 0x10);

void gif(int id, kit::ImageItem& target) { LoadResGif(id, PictureResourceType, target); }

// Returns the goods' own picture once its download has been stored, otherwise the shared
// placeholder resource.
kit::Picture goodsPicture(const GoodsItem& g)
{
    if (g.picLoaded)
        return kit::Picture{g.pic, 0};
    return LoadResGifPicture(PicPlaceholder, PictureResourceType);
}

// Rounds the text's leading number to a whole number. Anything outside 16 bits reads 0, and the
// negated range test also sends NaN to 0.
std::int16_t number16(const QString& text)
{
    const double v = std::nearbyint(leadingNumber(text));
    if (!(v >= -32768.0 && v <= 32767.0))
        return 0;
    return static_cast<std::int16_t>(v);
}

} // namespace

FrmGoods::FrmGoods(GoodsState& g) : kit::Window(QStringLiteral("FrmGoods"), kit::Unit::Pixel), goods(g)
{
    setBorderless(true);
    setPicture(designPicture(QStringLiteral("FrmGoods")));
    setGeometry(0, 0, 6525, 4650);

    const kit::FontSpec countFont{QStringLiteral("MS Sans Serif"), 8.25, false};
    // Thirteen cells are made, and k = 0 is the detail picture with its bold name label above it.
    // For k = 7, column 6 % 4 = 2 and row 6 / 4 = 1 put the cell at (156, 123) and its count label
    // at top 171.
    for (int k = 0; k <= CellsPerPage; ++k) {
        kit::ImageItem& cell = create<kit::ImageItem>(QStringLiteral("iPic1"));
        iPic1.set(k, cell);
        kit::LabelItem& count = create<kit::LabelItem>(QStringLiteral("LblNum"));
        LblNum.set(k, count);
        count.setFont(countFont);
        count.setAlignment(kit::Align::Center);
        count.setTransparent(true);
        count.setAutoSize(false);
        count.setForeColor(BagText);
        if (k == 0) {
            cell.move(334, 63);
            count.setGeometry(293, 42, 130, 24);
            count.setFontBold(true);
        } else {
            const double left = CellLeft[(k - 1) % 4], top = CellTop[(k - 1) / 4];
            cell.move(left, top);
            count.setGeometry(left, top + 48, 49, 14);
        }
    }
    // A click on a count label selects its cell just as a click on the picture does; iPic1_Click
    // ignores index 0.
    iPic1.events().click = [this](int k) { iPic1_Click(k); };
    LblNum.events().click = [this](int k) { iPic1_Click(k); };

    RTBGoodsDes = &create<kit::HostBox>(QStringLiteral("RTBGoodsDes"), QStringLiteral("RichTextBox"));
    // The box is editable and transparent so the description lies on the window's art;
    // description() relies on this widget being the box's content.
    auto* text = new QTextEdit;
    text->setReadOnly(false);
    text->setFrameStyle(0);
    text->setAttribute(Qt::WA_TranslucentBackground);
    text->viewport()->setAutoFillBackground(false);
    text->setStyleSheet(QStringLiteral("background: transparent;"));
    text->setFont(QFont(QStringLiteral("宋体"), 9));
    RTBGoodsDes->setContent(text);
    RTBGoodsDes->setGeometry(296, 112, 121, 133);

    ImgSelected = &create<kit::ImageItem>(QStringLiteral("ImgSelected"));
    ImgSelected->setPicture(designPicture(QStringLiteral("FrmGoods_selected")));
    ImgSelected->hide();

    LblExchange = &create<kit::ImageItem>(QStringLiteral("LblExchange"));
    LblExchange->move(368, 244);
    gif(PicExchange, *LblExchange);
    // Each button's tag holds its lit state, "0" for normal and "1" for lit, so the hover handlers
    // reload a picture only when the state changes.
    LblExchange->tag = QStringLiteral("0");
    LblExchange->hide();
    LblExchange->mouse.click = [this] { LblExchange_Click(); };
    LblExchange->mouse.move = [this](const kit::MouseEvent&) { LblExchange_MouseMove(); };

    for (int i = 0; i <= 1; ++i) {
        kit::ImageItem& b = create<kit::ImageItem>(QStringLiteral("ImgPage"));
        ImgPage.set(i, b);
        b.move(i == 0 ? 72 : 176, 274);
        // The previous button takes PicPageBack and the next button PicPageBack + 2; each one's
        // lit picture is its id + 1.
        gif(PicPageBack + 2 * i, b);
        b.tag = QStringLiteral("0");
        b.hide();
    }
    ImgPage.events().click = [this](int i) { ImgPage_Click(i); };
    ImgPage.events().move = [this](int i, const kit::MouseEvent&) { ImgPage_MouseMove(i); };

    LblshowPage = &create<kit::LabelItem>(QStringLiteral("LblshowPage"));
    LblshowPage->setFont(kit::FontSpec{QStringLiteral("MS Sans Serif"), 9.75, false});
    LblshowPage->setForeColor(BagText);
    LblshowPage->setTransparent(true);
    LblshowPage->setAlignment(kit::Align::Center);
    LblshowPage->setAutoSize(true);
    LblshowPage->move(135, 274);
    LblshowPage->setCaption(QString());

    ImgClose = &create<kit::ImageItem>(QStringLiteral("ImgClose"));
    ImgClose->move(410, 9);
    gif(PicClose, *ImgClose);
    ImgClose->tag = QStringLiteral("0");
    ImgClose->mouse.click = [this] { ImgClose_Click(); };
    ImgClose->mouse.move = [this](const kit::MouseEvent&) { ImgClose_MouseMove(); };

    mouse.move = [this](const kit::MouseEvent&) { Form_MouseMove(); };
    mouse.down = [this](const kit::MouseEvent& e) { Form_MouseDown(e); };
    // The timer is enabled while the window stays hidden, so the picture pump runs before the bag
    // is first shown.
    Timer1.setTick([this] { Timer1_Timer(); });
    Timer1.setEnabled(true);
    hide();
}

QTextEdit& FrmGoods::description() const { return *static_cast<QTextEdit*>(RTBGoodsDes->content()); }

std::int16_t FrmGoods::page() const { return number16(Tag); }

void FrmGoods::ShowGoodsPage(std::int16_t& page)
{
    // Element 0 of GoodsBag is empty, so the bag holds size - 1 slots.
    const int total = static_cast<int>(goods.GoodsBag.size()) - 1;
    for (int k = 0; k <= CellsPerPage; ++k) {
        kit::ImageItem& cell = iPic1(k);
        cell.clearPicture();
        cell.setToolTip(QString());
        cell.tag.clear();
        cell.hide();
        LblNum(k).setCaption(QString());
    }
    LblshowPage->setCaption(QString());
    ImgPage(0).hide();
    ImgPage(1).hide();
    ImgSelected->hide();
    LblExchange->hide();
    description().clear();
    // Clearing the cached detail index forces the next selection to refill the detail view, even
    // for the same goods.
    LblNum(0).tag.clear();

    // For example, with 30 slots and page 5 asked for: first is 49 > 30, page 4 gives 37 > 30, and
    // page 3 gives 25, so slots 25 to 30 fill cells 1 to 6. With an empty bag the loop stops at
    // page 1, leaving everything hidden and the Tag unchanged.
    if (page < 1)
        page = 1;
    int first = (page - 1) * CellsPerPage + 1;
    while (first > total) {
        if (page < 2)
            return;
        --page;
        first = (page - 1) * CellsPerPage + 1;
    }
    Tag = QString::number(page);
    // Each cell's tag gets the catalogue index of its stack, which iPic1_Click reads back. The
    // loop stops after the bag's last slot.
    for (int k = 1; k <= CellsPerPage; ++k) {
        const int slot = first + k - 1;
        const GoodsStack& s = at(goods.GoodsBag, slot);
        const GoodsItem& g = at(goods.GoodsList, s.catIndex);
        iPic1(k).setPicture(goodsPicture(g));
        LblNum(k).setCaption(QString::number(s.count));
        iPic1(k).setToolTip(g.na);
        iPic1(k).tag = QString::number(s.catIndex);
        if (slot == total)
            break;
    }
    // The page count is rounded up: 30 slots give 30 / 12 + 1 = 3 pages, shown as "3/3".
    // ImgPage_Click parses this caption.
    const int pages = total / CellsPerPage + (total % CellsPerPage != 0 ? 1 : 0);
    LblshowPage->setCaption(QStringLiteral("%1/%2").arg(page).arg(pages));
    ImgPage(0).show();
    ImgPage(1).show();
    LblshowPage->show();
    // Only the cells that were given a count become visible.
    for (int k = 1; k <= CellsPerPage; ++k) {
        if (!LblNum(k).caption().isEmpty()) {
            LblNum(k).show();
            iPic1(k).show();
        }
    }
    selectOneGoods(1);
}

void FrmGoods::selectOneGoods(std::int16_t index) { iPic1_Click(index); }

void FrmGoods::iPic1_Click(int index)
{
    // Cell 0, and any cell that ShowGoodsPage left empty, is ignored.
    if (index < 1 || index > CellsPerPage || iPic1(index).tag.isEmpty())
        return;
    kit::ImageItem& cell = iPic1(index);
    const std::int16_t c = number16(cell.tag);
    // The tag must name a catalogue entry from 1 to size - 1; a tag that reads 0 or lies past the
    // list is ignored.
    if (c < 1 || c >= static_cast<int>(goods.GoodsList.size()))
        return;
    const GoodsItem& g = goods.GoodsList[static_cast<std::size_t>(c)];
    // The detail view is rewritten only when the goods changes; LblNum(0).tag caches the index on
    // show.
    if (LblNum(0).tag != QString::number(c)) {
        LblNum(0).tag = QString::number(c);
        LblNum(0).setCaption(g.na);
        QTextEdit& d = description();
        d.setPlainText(g.des);
        // All the text is coloured BagText. The caret then goes to the start with a brighter brown
        // as the typing format, so text typed into the editable box stands apart from the
        // description.
        QTextCursor all(d.document());
        all.select(QTextCursor::Document);
        QTextCharFormat shown;
        shown.setForeground(BagText);
        all.mergeCharFormat(shown);
        QTextCursor start(d.document());
        start.movePosition(QTextCursor::Start);
        QTextCharFormat typed;
        typed.setForeground(QColor(0x80, 0x40, 0x00));
        d.setTextCursor(start);
        d.setCurrentCharFormat(typed);
        // Whenever the exchange button is shown for a new goods, it is reset to its normal
        // picture.
        if (g.exchange != 0) {
            gif(PicExchange, *LblExchange);
            LblExchange->tag = QStringLiteral("0");
            LblExchange->show();
        } else {
            LblExchange->hide();
        }
        // A goods without its picture yet shows the placeholder, as its cell does.
        iPic1(0).setPicture(goodsPicture(g));
        iPic1(0).show();
    }
    // The selection frame sits 5 pixels up and left of the cell. It moves on every click, even
    // when the detail is unchanged.
    ImgSelected->move(cell.left() - 5, cell.top() - 5);
    ImgSelected->show();
}

void FrmGoods::ImgPage_Click(int index)
{
    // The current page and total are read back from the "cur/total" caption that ShowGoodsPage
    // wrote; any other caption does nothing.
    const QStringList parts = LblshowPage->caption().split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    const std::int16_t cur = number16(parts[0]);
    const std::int16_t total = number16(parts[1]);
    std::int16_t page = 0;
    // Previous works on any page other than 1, and next only below the total; ShowGoodsPage
    // corrects the page into range.
    if (index == 0 && cur != 1)
        page = static_cast<std::int16_t>(cur - 1);
    else if (index == 1 && cur < total)
        page = static_cast<std::int16_t>(cur + 1);
    else
        return;
    ShowGoodsPage(page);
}

void FrmGoods::ImgClose_Click() { hide(); }

void FrmGoods::LblExchange_Click()
{
    // The exchange page opens only when a site is set, the joined address passes isHttpUrl and an
    // opener is attached.
    const QString site = operatorSite ? operatorSite() : QString();
    const QString url = site + QStringLiteral("/duihuan");
    if (!site.isEmpty() && isHttpUrl(url) && openUrl)
        openUrl(url);
}

// A move over the window itself means the pointer has left every button, so each lit button gets
// its normal picture back and tag "0". The tags keep this from reloading pictures on every move.
void FrmGoods::Form_MouseMove()
{
    for (int i = 0; i <= 1; ++i) {
        if (ImgPage(i).tag != QStringLiteral("0")) {
            ImgPage(i).tag = QStringLiteral("0");
            gif(PicPageBack + 2 * i, ImgPage(i));
        }
    }
    if (ImgClose->tag != QStringLiteral("0")) {
        ImgClose->tag = QStringLiteral("0");
        gif(PicClose, *ImgClose);
    }
    // The exchange button is restored only while it is visible.
    if (LblExchange->isVisible() && LblExchange->tag == QStringLiteral("1")) {
        gif(PicExchange, *LblExchange);
        LblExchange->tag = QStringLiteral("0");
    }
}

void FrmGoods::ImgClose_MouseMove()
{
    // A button that is already lit is not reloaded.
    if (ImgClose->tag == QStringLiteral("1"))
        return;
    ImgClose->tag = QStringLiteral("1");
    gif(PicCloseLit, *ImgClose);
}

void FrmGoods::ImgPage_MouseMove(int index)
{
    kit::ImageItem& b = ImgPage(index);
    if (b.tag == QStringLiteral("1"))
        return;
    b.tag = QStringLiteral("1");
    gif(PicPageBack + 1 + 2 * index, b);
}

void FrmGoods::LblExchange_MouseMove()
{
    if (LblExchange->tag != QStringLiteral("0"))
        return;
    gif(PicExchangeLit, *LblExchange);
    LblExchange->tag = QStringLiteral("1");
}

void FrmGoods::Form_MouseDown(const kit::MouseEvent& e)
{
    // Only the left button starts a drag.
    if (e.button != kit::LeftButton)
        return;
    dragByPress();
}

} // namespace cpq
