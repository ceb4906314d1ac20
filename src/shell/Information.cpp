#include "shell/Information.h"

#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "shell/Shell.h"

#include <QFontMetricsF>

#include <cmath>

namespace cpq {
namespace {

constexpr int ValueLeft = 110;
constexpr int ValueWidth = 118; // the value column, to 4 pixels inside the card's frame
constexpr double SmallestPoints = 9;
constexpr int RowTops[9] = {32, 65, 97, 129, 163, 196, 229, 263, 296};
const QColor CardText(52, 10, 2);

} // namespace

Information& LoadInformation(Shell& s)
{
    if (!s.information) {
        s.information = std::make_unique<Information>(s.state.ScaleX, s.state.ScaleY);
        s.information->setOwner(s.form.surface());
    }
    return *s.information;
}

Information::Information(double scaleX, double scaleY) : kit::Window(QStringLiteral("Information"), kit::Unit::Pixel)
{
    setBorderless(true);
    setPicture(designPicture(QStringLiteral("Information")));
    for (int i = 0; i <= 8; ++i) {
        auto& l = create<kit::LabelItem>(QStringLiteral("Inf"));
        l.setGeometry(ValueLeft, RowTops[i], ValueWidth, 15);
        l.setFont(kit::FontSpec{QStringLiteral("宋体"), 12, true});
        l.setForeColor(CardText);
        Inf.set(i, l);
    }
    setWidth(3570 * scaleX);
    setHeight(5115 * scaleY);
    // The values keep to their column: each label is as tall as a line of its font and as wide
    // as the column, and a value its 12 points do not show whole there is drawn smaller (the
    // 16-byte name at 10.5 points, sixteen digits at 9).
    for (int i = 0; i <= 8; ++i) {
        kit::LabelItem& l = Inf(i);
        l.setFontSize(12);
        l.setTransparent(true);
        l.setHeight(std::ceil(QFontMetricsF(kit::makeFont(l.font())).height()));
        l.shrinkToFit(kit::Fit::OneLine, SmallestPoints);
    }
}

QString TierName(double tier)
{
    static const char16_t* const names[7] = {u"非会员", u"初级会员", u"高级会员", u"白银会员",
                                             u"黄金会员", u"铂金会员", u"钻石会员"};
    for (int i = 0; i < 7; ++i)
        if (tier == i)
            return QString::fromUtf16(names[i]);
    return {};
}

void Tou_MouseMove(Shell& s, int index)
{
    if (index < 0 || index > 2)
        return;
    if (s.information && s.information->isVisible())
        return;
    const UserDetail& d = at(s.game.table.state.Detail, index);
    if (d.username.isEmpty())
        return;
    Information& w = LoadInformation(s);
    const kit::PictureBox& P = *s.form.Pic1;
    const double left = P.left() + s.form.left();
    const double top = P.top() + s.form.top();
    if (index == 0) {
        w.setLeft(left);
        w.setTop(top + (s.state.ScaleX < 1 ? 0.3 : 0.42) * P.height());
    } else {
        w.setLeft(index == 1 ? left : left + std::llrint(2 * P.width()) / 3);
        w.setTop(top + 0.11 * P.height());
    }
    w.Inf(0).setCaption(d.username.text());
    w.Inf(1).setCaption(d.sex == 0 ? QStringLiteral("女") : QStringLiteral("男"));
    w.Inf(2).setCaption(d.area);
    w.Inf(3).setCaption(decimalText(d.points));
    // A tier the table does not name empties the line (it would show the last card's).
    w.Inf(4).setCaption(TierName(d.viptier));
    w.Inf(5).setCaption(QString::number(d.logins));
    w.Inf(6).setCaption(QString::number(d.drops));
    w.Inf(7).setCaption(QString::number(d.wins));
    w.Inf(8).setCaption(QString::number(d.losses));
    w.show();
}

void imgDinglan_MouseMove(Shell& s)
{
    if (s.information && s.information->isVisible())
        s.information->hide();
}

void imgBeishu_MouseMove(Shell& s)
{
    if (s.game.state.DiceDoubleFlag == 0)
        return;
    TableView& v = s.game.table.view;
    const QString tip = QStringLiteral("骰子加倍 ×") + v.lblDifen->caption();
    v.imgBeishu->setToolTip(tip);
    v.lblDifen->setToolTip(tip);
}

void Imgwealth_MouseMove(Shell& s)
{
    if (s.game.state.isWealthMutiple == 0)
        return;
    TableView& v = s.game.table.view;
    const QString tip = QStringLiteral("财富加倍 ×") + v.lbwealth->caption();
    v.Imgwealth->setToolTip(tip);
    v.lbwealth->setToolTip(tip);
}

void WirePlayerCard(Shell& s)
{
    TableView& v = s.game.table.view;
    // The seat's avatar and its name, coin and level labels (the labels forward to the avatar's).
    const auto seat = [&s](int i, const kit::MouseEvent&) { Tou_MouseMove(s, i); };
    v.Tou.events().move = seat;
    for (kit::ControlArray<kit::LabelItem>* a : {&v.Nid, &v.Cash, &v.Level})
        a->events().move = seat;
    s.form.imgDinglan->mouse.move = [&s](const kit::MouseEvent&) { imgDinglan_MouseMove(s); };
    v.imgBeishu->mouse.move = [&s](const kit::MouseEvent&) { imgBeishu_MouseMove(s); };
    v.lblDifen->mouse.move = [&s](const kit::MouseEvent&) { imgBeishu_MouseMove(s); };
    v.Imgwealth->mouse.move = [&s](const kit::MouseEvent&) { Imgwealth_MouseMove(s); };
    v.lbwealth->mouse.move = [&s](const kit::MouseEvent&) { Imgwealth_MouseMove(s); };
}

} // namespace cpq
