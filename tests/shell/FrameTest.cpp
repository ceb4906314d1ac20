// The skinned frame and title bar on screens larger than the table, and the rules window.
#include "shell/Frame.h"
#include "shell/FrmRule.h"
#include "shell/Layout.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace cpq;

namespace {

struct Framed {
    MainForm form;
    ShellState shell;

    // As start-up does it: the frame once, at the final size, when the window is larger
    // than the table in some direction.
    explicit Framed(QSize screen)
    {
        bool wanted = false;
        applyScreenScaling(form, shell, screen, [&wanted] { wanted = true; });
        if (wanted)
            DrawSkinFrame(form);
    }
};

} // namespace

// The title bar of a window larger than the table: its buttons, drag strip, caption and
// icon. (Where and when start-up paints the frame is shown on the started client.)
TEST(Frame, TheTitleBarIsPlacedForTheWindowsSize)
{
    Framed t({1280, 1024});
    MainForm& f = t.form;
    EXPECT_DOUBLE_EQ(f.ImgClose(0).left(), 15290);
    EXPECT_DOUBLE_EQ(f.ImgClose(0).top(), 25);
    EXPECT_DOUBLE_EQ(f.ImgMin(0).left(), 15020);
    EXPECT_DOUBLE_EQ(f.ImgMin(0).top(), 25);
    EXPECT_DOUBLE_EQ(f.LbMove->left(), 290);
    EXPECT_DOUBLE_EQ(f.LbMove->top(), 0);
    EXPECT_DOUBLE_EQ(f.LbMove->width(), 14730);
    EXPECT_DOUBLE_EQ(f.LbMove->height(), 290);
    EXPECT_EQ(f.lcaption->caption(), QStringLiteral("翠屏雀"));
    EXPECT_EQ(f.lcaption->foreColor(), QColor(255, 255, 255));
    EXPECT_DOUBLE_EQ(f.lcaption->left(), 300);
    EXPECT_DOUBLE_EQ(f.ImgIcon->width(), 240);
    EXPECT_DOUBLE_EQ(f.ImgIcon->left(), 50);
    // Both buttons show their normal picture (element 1's).
    EXPECT_EQ(f.ImgClose(0).picture().image(), f.ImgClose(1).picture().image());
    EXPECT_EQ(f.ImgMin(0).picture().image(), f.ImgMin(1).picture().image());
    // The frame's bands lie outside the table picture.
    EXPECT_DOUBLE_EQ(f.Pic1->left(), 120);
    EXPECT_DOUBLE_EQ(f.Pic1->top(), 300);
    const QImage shot = f.surface()->grab().toImage();
    EXPECT_NE(shot.pixelColor(4, 4), QColor(0, 0, 0)) << "the top-left corner is painted";
    EXPECT_NE(shot.pixelColor(shot.width() - 4, shot.height() - 4), QColor(0, 0, 0));
}

TEST(RulesText, BytesDecodeAsSingleBytesAndGbkPairs)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {QByteArray("\xB9\xE6\xD4\xF2\r\nA", 7), QStringLiteral("规则\r\nA")}, // ends in a single byte
        {QByteArray("ab\xB9", 3), QStringLiteral("ab")},                      // a lead byte alone is dropped
        {QByteArray(), QString()},
        {QByteArray("\xFF\xFF" "c", 3), QStringLiteral("?c")},                 // a pair GBK lacks
    };
    for (const Case& k : cases)
        EXPECT_EQ(DecodeRules(k.bytes), k.text) << k.bytes.toHex().toStdString();
}

TEST(RulesWindow, ReadsTheFileOnceAndItsClickHandlerHidesIt)
{
    test::FakePlatform fp;
    QFile rules(fp.folder.file(QStringLiteral("/rule.ini")));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write(QByteArray("\xB9\xE6\xD4\xF2 1", 6));
    rules.close();

    FrmRule w(fp.folder);
    EXPECT_EQ(w.LblInfo->caption(), QStringLiteral("规则 1"));
    EXPECT_DOUBLE_EQ(w.LblInfo->left(), 16);
    EXPECT_EQ(w.ImgClose->tag, "0");
    QFile::remove(fp.folder.file(QStringLiteral("/rule.ini")));
    w.show();
    ASSERT_TRUE(w.LblInfo->mouse.click);
    w.LblInfo->mouse.click();
    EXPECT_FALSE(w.isVisible());
    w.show();
    EXPECT_EQ(w.LblInfo->caption(), QStringLiteral("规则 1")) << "not read again";

    w.ImgClose_MouseMove();
    EXPECT_EQ(w.ImgClose->tag, "1");
    w.Form_MouseMove();
    EXPECT_EQ(w.ImgClose->tag, "0");

    test::FakePlatform empty;
    FrmRule none(empty.folder);
    EXPECT_TRUE(none.LblInfo->caption().isEmpty());
}

// A rules file of many megabytes: the window reads and shows its first 32,767 bytes, the
// size it is laid out for, and a pair cut at that end is dropped.
TEST(RulesWindow, ShowsAtMostTheFirst32767BytesOfAHugeFile)
{
    test::FakePlatform fp;
    const QByteArray line = QByteArray("\xB9\xE6\xD4\xF2 12\r\n", 9); // 规则 12
    QByteArray bytes(6, 'a');
    while (bytes.size() < 4 * 1024 * 1024)
        bytes += line;
    QFile rules(fp.folder.file(QStringLiteral("/rule.ini")));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write(bytes);
    rules.close();

    FrmRule w(fp.folder);
    // Byte 32,766 is the lead byte of a pair whose trail lies beyond the bound.
    ASSERT_GE(static_cast<unsigned char>(bytes[32766]), 0x80);
    ASSERT_LT(static_cast<unsigned char>(bytes[32765]), 0x80);
    EXPECT_EQ(w.LblInfo->caption(), DecodeRules(bytes.left(32766)));
    EXPECT_EQ(w.LblInfo->caption().size(), DecodeRules(bytes.left(32767)).size());
}

TEST(RulesWindow, ShowsTheDemosRules)
{
    test::FakePlatform fp;
    ASSERT_TRUE(QFile::copy(test::sourceDir() + "/tools/demo/rule.ini", fp.folder.file(QStringLiteral("/rule.ini"))));
    FrmRule w(fp.folder);
    EXPECT_TRUE(w.LblInfo->caption().startsWith(QStringLiteral("翠屏雀 玩法规则")));
    EXPECT_TRUE(w.LblInfo->caption().contains(QStringLiteral("亮倒")));
    if (const QByteArray dir = qgetenv("CPQ_SCREENSHOTS"); !dir.isEmpty()) {
        w.show();
        w.surface()->grab().save(QString::fromLocal8Bit(dir) + "/rules.png");
    }
}
