#include "shell/FrmRule.h"

#include "media/PictureLoad.h"
#include "platform/Gbk.h"
#include "platform/LocalFile.h"
#include "platform/Seams.h"

namespace cpq {
namespace {

constexpr int PicCloseNormal = 550;
constexpr int PicCloseHover = 551;
const QString RulesFile = QStringLiteral("/rule.ini");
// The window is laid out for this much text: a longer file shows its beginning, so a file
// of many megabytes is neither read nor laid out in full.
constexpr qint64 RulesMaxBytes = 32767;

// The first RulesMaxBytes bytes of the rules file; nothing when it is absent or unreadable.
std::optional<QByteArray> readRules(const QString& path)
{
    QFile f;
    if (!openRegularFile(f, path))
        return std::nullopt;
    QByteArray bytes = f.read(RulesMaxBytes);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QString DecodeRules(const QByteArray& bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 128) {
            out += QChar(b);
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size())
            break; // a lead byte with nothing after it
        const QString pair = gbk::decode(bytes.mid(i, 2));
        out += pair.size() == 1 && pair != QChar(QChar::ReplacementCharacter) ? pair : QStringLiteral("?");
        i += 2;
    }
    return out;
}

FrmRule::FrmRule(IProgramFolder& folder) : kit::Window(QStringLiteral("FrmRule"), kit::Unit::Pixel)
{
    setBorderless(true);
    setPicture(designPicture(QStringLiteral("FrmRule")));
    LblInfo = &create<kit::LabelItem>(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(16, 64, 313, 457);
    LblInfo->setTransparent(true);
    LblInfo->setFont(kit::FontSpec{QStringLiteral("MS Sans Serif"), 9.75, false});
    LblInfo->setAutoSize(false);
    LblInfo->setCaption(QString());
    ImgClose = &create<kit::ImageItem>(QStringLiteral("ImgClose"));
    ImgClose->setGeometry(315, 10, 21, 21);

    setGeometry(0, 0, 5175, 8055);
    ImgClose->move(315, 10);
    LoadResGif(PicCloseNormal, PictureResourceType, *ImgClose);
    ImgClose->tag = QStringLiteral("0");

    if (const std::optional<QByteArray> rules = readRules(folder.file(RulesFile)))
        LblInfo->setCaption(DecodeRules(*rules));

    const auto hideMe = [this] { hide(); };
    mouse.click = hideMe;
    LblInfo->mouse.click = hideMe;
    ImgClose->mouse.click = hideMe;
    ImgClose->mouse.move = [this](const kit::MouseEvent&) { ImgClose_MouseMove(); };
    mouse.move = [this](const kit::MouseEvent&) { Form_MouseMove(); };
}

void FrmRule::ImgClose_MouseMove()
{
    if (ImgClose->tag != QStringLiteral("0"))
        return;
    LoadResGif(PicCloseHover, PictureResourceType, *ImgClose);
    ImgClose->tag = QStringLiteral("1");
}

void FrmRule::Form_MouseMove()
{
    if (ImgClose->tag != QStringLiteral("1"))
        return;
    LoadResGif(PicCloseNormal, PictureResourceType, *ImgClose);
    ImgClose->tag = QStringLiteral("0");
}

} // namespace cpq
