// Putting numbered pictures on controls: decoded in memory, failures keep the old picture.
#include "media/PictureLoad.h"
#include "media/PictureStore.h"
#include "platform/kit/Kit.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cpq;

namespace {

// A 3×3 magenta picture with id 777777, so a test can tell whether a failed load replaced it.
kit::Picture marker()
{
    QImage img(3, 3, QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    return kit::Picture{img, 777777};
}

// Hidden files are listed too, so any file a load writes shows up.
QStringList filesIn(const QString& path)
{
    return QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

TEST(PictureLoad, FailuresReturnZeroKeepThePictureAndWriteNoFile)
{
    test::FakePlatform fp;
    const QString cwd = QDir::currentPath();
    // Snapshot of the working folder, compared after the loads to catch stray files.
    const QStringList before = filesIn(cwd);
    // A temporary folder of this test's own: other programs on the machine write to the
    // shared one while the test runs.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Point the temporary folder at tmp; the next line checks that Qt picked it up.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    ASSERT_EQ(QDir::tempPath(), tmp.path());

    kit::Window form("form", kit::Unit::Pixel);
    auto& img = form.create<kit::ImageItem>("img");
    img.setPicture(marker());
    // The failure cases below rely on 550 being absent.
    ASSERT_TRUE(pictureBytes(550).isEmpty()) << "550 is one of the ids the store never had";

    // Absent or malformed ids (empty, non-numeric, negative), and a stored id asked for with a
    // type other than GIF; every pair must fail.
    struct Case {
        QString id;
        QString type;
    } cases[] = {{"550", "GIF"}, {"100", "GIF"}, {"777", "GIF"}, {"", "GIF"}, {"abc", "GIF"},
                 {"-5", "GIF"},  {"101", "PNG"}, {"101", ""}};
    for (const auto& c : cases) {
        // LoadResGif reports failure by returning 0, and LoadResGifPicture by returning a null
        // picture.
        EXPECT_EQ(LoadResGif(c.id, c.type, img), 0) << c.id.toStdString() << " " << c.type.toStdString();
        EXPECT_TRUE(LoadResGifPicture(c.id, c.type).isNull());
    }
    // The integer-id overloads fail the same way.
    EXPECT_EQ(LoadResGif(550, "GIF", img), 0);
    EXPECT_EQ(LoadResGif2(550, "GIF", img), 0);
    // A null holder fails even for an id the store has.
    EXPECT_EQ(LoadResGif(101, "GIF", nullptr), 0);
    // The marker is still in place, with its id and pixels unchanged.
    EXPECT_EQ(img.pictureId(), 777777);
    EXPECT_EQ(img.picture().image().pixelColor(1, 1), QColor(Qt::magenta));

    // No file appeared in the program folder, the working folder or the temporary folder.
    EXPECT_EQ(filesIn(fp.folder.path()), QStringList());
    EXPECT_EQ(filesIn(cwd), before);
    EXPECT_EQ(filesIn(tmp.path()), QStringList());
    // Restore TMPDIR, unsetting it when it had no value before.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST(PictureLoad, StoredPictureLandsOnEveryKindOfHolderWithItsId)
{
    // Skipped until the generated store holds the pictures used here.
    if (!hasPicture(103) || !hasPicture(144))
        GTEST_SKIP() << "the picture store is not generated yet";
    test::FakePlatform fp;
    kit::Window form("form", kit::Unit::Twip);
    // A pixel-unit box inside a twip-unit window, so the auto-sized width comes out converted.
    auto& pic = form.create<kit::PictureBox>("pic", kit::Unit::Pixel);
    pic.setAutoSize(true);
    auto& img = pic.create<kit::ImageItem>("img");

    EXPECT_EQ(LoadResGif(103, "GIF", img), 1);
    EXPECT_EQ(img.pictureId(), 103);
    EXPECT_EQ(img.picture().size(), QSize(55, 31));
    EXPECT_EQ(LoadResGif2(QStringLiteral(" 144 "), "gif", pic), 1) << "a decimal text id, any case of the type";
    EXPECT_EQ(pic.pictureId(), 144);
    // A picture 50 pixels wide, at 15 twips per pixel, gives 750.
    EXPECT_EQ(pic.width(), 50 * 15) << "the picture box sized itself in its container's twips";
    EXPECT_EQ(LoadResGif(103, "GIF", form), 1);
    EXPECT_EQ(form.pictureId(), 103);

    // The returned picture carries the id it was loaded from.
    const kit::Picture p = LoadResGifPicture(QStringLiteral("103"), "GIF");
    EXPECT_EQ(p.resourceId, 103);
    EXPECT_EQ(p.size(), QSize(55, 31));
    EXPECT_EQ(QDir(fp.folder.path()).entryList(QDir::Files), QStringList());
}

TEST(PictureLoad, SmallPicturesAreDecodedOnceLargeOnesEachTime)
{
    if (!hasPicture(103) || !hasPicture(803))
        GTEST_SKIP() << "the picture store is not generated yet";
    const kit::Picture small = LoadResGifPicture(103, "GIF");
    // The cache key identifies the decoded image, so an equal key on the second request means it
    // reused the same decoding.
    const qint64 key = small.image().cacheKey();
    const kit::Picture again = LoadResGifPicture(103, "GIF");
    EXPECT_TRUE(again.decoded()) << "the badge frames and marks asked for again share one decoding";
    EXPECT_EQ(again.image().cacheKey(), key);

    const kit::Picture large = LoadResGifPicture(803, "GIF");
    EXPECT_EQ(large.size(), QSize(1400, 1400));
    (void)large.image();
    // A fresh request comes back undecoded, so the loader keeps no decoded copy of a large
    // picture.
    EXPECT_FALSE(LoadResGifPicture(803, "GIF").decoded()) << "a large picture is held by its control only";
}
