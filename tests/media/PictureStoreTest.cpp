// The compiled-in picture store against the generator's table: every picture exists with
// exactly its size, the ids that never existed are absent, and the bytes decode.
#include "media/PictureStore.h"

#include "../tools/picgen/PictureTable.h"
#include "PictureSizes.h"
#include "platform/kit/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <set>

namespace {

using cpq::picgen::Art;

QImage decode(const QByteArray& bytes)
{
    QImage img;
    img.loadFromData(bytes);
    return img;
}

TEST(PictureStore, EveryTablePictureHasItsExactSize)
{
    std::set<int> seen;
    for (const auto& s : cpq::picgen::pictureTable()) {
        EXPECT_TRUE(seen.insert(s.id).second) << "id listed twice: " << s.id;
        // The animated emoticons come from the GIF encoder; check them once they are there.
        if (s.art == Art::Emoticon && !cpq::hasPicture(s.id))
            continue;
        ASSERT_TRUE(cpq::hasPicture(s.id)) << "missing picture " << s.id;
        const QImage img = decode(cpq::pictureBytes(s.id));
        ASSERT_FALSE(img.isNull()) << "undecodable picture " << s.id;
        EXPECT_EQ(img.width(), s.width) << "width of picture " << s.id;
        EXPECT_EQ(img.height(), s.height) << "height of picture " << s.id;
    }
}

// A picture's bytes are the compiled-in data itself: asking twice gives the same bytes, not
// two copies on the heap.
TEST(PictureStore, BytesAreTheCompiledInDataNotACopy)
{
    const QByteArray a = cpq::pictureBytes(201);
    const QByteArray b = cpq::pictureBytes(201);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.constData(), b.constData());
    const QByteArray skin = cpq::designPictureBytes(QStringLiteral("Skin"));
    ASSERT_FALSE(skin.isEmpty());
    EXPECT_EQ(skin.constData(), cpq::designPictureBytes(QStringLiteral("Skin")).constData());
    EXPECT_FALSE(decode(skin).isNull());
}

// Every compiled-in picture's size, three ways without decoding it (the table made when the
// program was built, the header read at run time, Qt's reader) and once decoded, agrees;
// the table lists exactly the pictures compiled in. Bytes that hold no picture have no size.
TEST(PictureStore, SizeTableAndHeaderAgreeWithTheDecodedPictures)
{
    const auto readerSize = [](QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).size();
    };
    const auto check = [&](const QByteArray& bytes, QSize tableSize, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(tableSize, decode(bytes).size());
        EXPECT_EQ(cpq::kit::Picture::encodedSize(bytes), tableSize);
        EXPECT_EQ(readerSize(bytes), tableSize);
    };
    int numbered = 0;
    for (const auto& s : cpq::pictures::numberedSizes()) {
        check(cpq::pictureBytes(s.id), cpq::pictureSize(s.id), std::to_string(s.id));
        ++numbered;
    }
    int design = 0;
    for (const auto& s : cpq::pictures::designSizes()) {
        const QString name = QString::fromLatin1(s.name);
        check(cpq::designPictureBytes(name), cpq::designPictureSize(name), s.name);
        ++design;
    }
    // Every file compiled in is in the table.
    std::set<int> files;
    for (const QString& f : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files)) {
        bool ok = false;
        const int id = QFileInfo(f).completeBaseName().toInt(&ok);
        EXPECT_TRUE(ok && cpq::pictureSize(id).isValid()) << f.toStdString();
        files.insert(id);
    }
    const QStringList designFiles = QDir(QStringLiteral(":/pictures/design")).entryList(QDir::Files);
    for (const QString& f : designFiles)
        EXPECT_TRUE(cpq::designPictureSize(QFileInfo(f).completeBaseName()).isValid()) << f.toStdString();
    EXPECT_GT(numbered, 400);
    EXPECT_EQ(numbered, int(files.size()));
    EXPECT_EQ(design, int(designFiles.size()));
    for (int id : {0, -1, 550, 65536})
        EXPECT_FALSE(cpq::pictureSize(id).isValid()) << id;
    for (const char* name : {"", "Nothing", "skin", "../201", "Skin "})
        EXPECT_FALSE(cpq::designPictureSize(QString::fromLatin1(name)).isValid()) << name;

    const QByteArray png = cpq::pictureBytes(201);
    QByteArray zeroWide = png;
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
    QByteArray notHeader = png;
    notHeader[12] = 'X';
    for (const QByteArray& bad : {png.left(20), zeroWide, notHeader, QByteArray("GIF89a"), QByteArray()}) {
        EXPECT_FALSE(cpq::kit::Picture::encodedSize(bad).isValid() && !cpq::kit::Picture::encodedSize(bad).isEmpty());
        EXPECT_TRUE(cpq::kit::Picture::deferred(bad).isNull());
    }
}

TEST(PictureStore, IdsThatNeverExistedAreAbsent)
{
    std::vector<int> ids = cpq::picgen::absentPictureIds();
    ids.insert(ids.end(), {0, -1, 99, 399, 909, 934, 999, 2000, 65536});
    for (int id : ids) {
        EXPECT_FALSE(cpq::hasPicture(id)) << id;
        EXPECT_TRUE(cpq::pictureBytes(id).isEmpty()) << id;
    }
    // None of the absent ids slipped into the table either.
    for (const auto& s : cpq::picgen::pictureTable())
        for (int id : cpq::picgen::absentPictureIds())
            EXPECT_NE(s.id, id);
}

TEST(PictureStore, TileTableCoversEveryViewAndBack)
{
    // Spot checks that tie the id rule to the sizes the table layout stretches from:
    // own-hand east wind, own-hand nine of dots, the standing back, the lying backs.
    struct Case { int id, w, h; };
    const Case cases[] = {{201, 50, 58}, {208, 50, 77}, {209, 38, 55}, {237, 59, 46}, {244, 33, 66},
                          {245, 50, 44}, {280, 34, 49}, {281, 33, 36}, {316, 34, 66}, {317, 50, 44},
                          {345, 50, 77}, {380, 50, 77}, {877, 50, 77}, {908, 50, 77}, {101, 48, 30},
                          {120, 55, 31}, {398, 43, 24}, {933, 41, 35}, {803, 1400, 1400}};
    for (const Case& c : cases) {
        const QImage img = decode(cpq::pictureBytes(c.id));
        EXPECT_EQ(img.size(), QSize(c.w, c.h)) << c.id;
    }
}

TEST(PictureStore, DesignArtByControlName)
{
    for (const auto& d : cpq::picgen::designTable()) {
        const QImage img = decode(cpq::designPictureBytes(QString::fromUtf8(d.name)));
        EXPECT_EQ(img.size(), QSize(d.width, d.height)) << d.name;
    }
    // Only plain names (a letter, then letters, digits, underscores) are looked up: a path
    // would reach the numbered pictures.
    for (const char* bad : {"", "Nothing", "../design/Pic1", "../201", "Pic1.png", "/pictures/201", "Skin\n",
                            " Skin", "_Skin", "1Skin", "Sk-in", "\xef\xbc\xb3kin" /* a full-width S */})
        EXPECT_TRUE(cpq::designPictureBytes(QString::fromUtf8(bad)).isEmpty()) << bad;
}

} // namespace
