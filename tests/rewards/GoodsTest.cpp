// The goods catalogue read from small catalogue files written into a temporary goods folder.
#include "rewards/Goods.h"

#include "platform/Error.h"
#include "platform/Gbk.h"
#include "support/ProcessorTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cpq;

namespace {

// Each test gets its own temporary directory and an empty GoodsState. base() is the goods folder
// inside it that LoadGoodsCatalogue is pointed at, and the directory is deleted along with the
// fixture.
struct GoodsFixture : ::testing::Test {
    QTemporaryDir dir;
    GoodsState g;
    QString base() const { return dir.path() + "/goods"; }

    // Only the goods folder is made here; each test creates the site folders and the res picture
    // folder it needs.
    void SetUp() override { QDir().mkpath(base()); }

    // Writes the bytes as site<N>/iteminfo.xml under the goods folder and creates the folder
    // first. A failed open ends only this helper, because a gtest ASSERT returns from the function
    // it is written in.
    void write(int site, const QByteArray& bytes)
    {
        const QString folder = QStringLiteral("%1/site%2").arg(base()).arg(site);
        QDir().mkpath(folder);
        QFile f(folder + "/iteminfo.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // This overload writes UTF-8, which suits catalogues that declare utf-8 or declare nothing and
    // hold only ASCII; the GBK and Latin-1 tests call the byte overload instead.
    void write(int site, const QString& xml) { write(site, xml.toUtf8()); }

    // Every load goes into the fixture's single GoodsState, so each assertion also checks that a
    // later load replaces what an earlier one left.
    GoodsLoad load(int site) { return LoadGoodsCatalogue(g, base(), static_cast<std::int16_t>(site)); }
};

// A catalogue with the given items under <item n="...">.
QString catalogue(const QString& items, int n, const QString& res = " http://pics.example/goods/ ")
{
    // The default picture address has spaces around it, so every catalogue built here also checks
    // that the address is trimmed.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root>"
                          "<download res=\"%1\"/><item n=\"%2\">%3</item></root>")
        .arg(res).arg(n).arg(items);
}

// Chained arg calls fill %1 with k, then both %2 with id, then %3 and %4 together. extra comes
// last, so a test that passes its own qlt must first remove qlt="1" to avoid a repeated attribute.
QString item(int k, int id, const QString& extra = "price2=\"50\"", const QString& sid = "")
{
    return QStringLiteral("<i%1 id=\"%2\" na=\"goods%2\" des=\"d%2\" un=\"pcs\" sid1=\"%3\" qlt=\"1\" "
                          "exchange=\"0\" %4/>")
        .arg(k).arg(id).arg(sid.isNull() ? QStringLiteral("p%1").arg(id) : sid, extra);
}

} // namespace

// The declared n=3 limits the read to i1..i3. Slot 0 of each list is a blank entry, the price
// comes from price2 because the site is 2, and cig's picture is found on disk while the others are
// queued.
TEST_F(GoodsFixture, ACompleteCatalogueLoadsQueuesMissingPicturesAndAnswersLookups)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><catalogue>"
        "<download res=\"  http://pics.example/goods/ \"/>"
        "<quality n=\"3\"><q1 id=\"7\" color=\"255\" des=\"common\"/><q3 id=\"9\" color=\"16\" des=\"rare\"/></quality>"
        "<item n=\"3\">"
        "<i1 id=\"3\" na=\"cigarettes\" des=\"a pack\" un=\"packs\" sid1=\"cig\" qlt=\"2\" exchange=\"1\" price1=\"9\" price2=\"120\"/>"
        "<i2 id=\"5\" na=\"tea\" des=\"\" un=\"cups\" sid1=\"tea\" qlt=\" 3 \" exchange=\"0\" price2=\"40000\"/>"
        "<i3 id=\"3\" na=\"again\" des=\"\" un=\"x\" sid1=\"\" qlt=\"0\" exchange=\"0\" price2=\"7\"/>"
        "<i4 id=\"8\"/>"
        "</item></catalogue>");
    // The root element here is named catalogue rather than root, and the load still succeeds.
    write(2, xml);
    QDir().mkpath(base() + "/res");
    // The file holds PNG data under a .gif name, so the picture loads only if it is decoded by its
    // content and not by its extension.
    QImage(4, 4, QImage::Format_RGB32).save(base() + "/res/cig.gif", "PNG"); // decodes by content

    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsXmlPath, base() + "/site2/iteminfo.xml");
    EXPECT_EQ(g.GoodsPicUrlBase, "http://pics.example/goods/");
    ASSERT_EQ(g.GoodsCount, 3);
    // Three goods plus the blank slot 0 make four entries.
    ASSERT_EQ(g.GoodsList.size(), 4u);
    EXPECT_EQ(g.GoodsList[0].id, 0);

    const GoodsItem& cig = g.GoodsList[1];
    EXPECT_EQ(cig.na, "cigarettes");
    EXPECT_EQ(cig.un, "packs");
    EXPECT_EQ(cig.icon, "cig");
    EXPECT_EQ(cig.ext, ".gif");
    // price1="9" is ignored because the site number picks the priceN attribute.
    EXPECT_EQ(cig.price, 120) << "the price of site 2";
    EXPECT_EQ(cig.qlt, 2);
    EXPECT_EQ(cig.exchange, 1);
    EXPECT_TRUE(cig.picLoaded);
    EXPECT_EQ(cig.pic.size(), QSize(4, 4));

    // q2 is missing and skipped.
    ASSERT_EQ(g.QualityList.size(), 4u);
    // Quality slots are numbered by their q<k> element, so q3's data lands in slot 3 and slot 2
    // stays blank with id 0.
    EXPECT_EQ(g.QualityList[1].color, 255);
    EXPECT_EQ(g.QualityList[2].id, 0);
    EXPECT_EQ(g.QualityList[3].des, "rare");

    // Missing pictures are queued in catalogue order, the empty sid1 too.
    ASSERT_EQ(g.PicPendingCount, 2);
    // Three entries but two pending: the queue also starts with an unused slot 0. Its entries are
    // tea (id 5) and the id-3 duplicate with no sid1; cig is not queued because its picture
    // loaded.
    ASSERT_EQ(g.PicQueue.size(), 3u);
    EXPECT_EQ(g.PicQueue[1].goodsId, 5);
    // The URL is the trimmed address followed by the icon name and ".gif".
    EXPECT_EQ(g.PicQueue[1].url, "http://pics.example/goods/tea.gif");
    EXPECT_FALSE(g.PicQueue[1].done);
    EXPECT_EQ(g.PicQueue[2].icon, "");
    EXPECT_FALSE(g.GoodsList[2].picLoaded);

    // Two items carry id 3, and the lookup answers 120 from i1, not 7 from i3. 40000 does not fit
    // in 16 bits and comes back as 32767.
    EXPECT_EQ(GetGoodsPrice(g, 3), 120) << "the first record wins";
    EXPECT_EQ(GetGoodsPrice(g, 5), 32767) << "a price beyond 16 bits is clamped";
    EXPECT_EQ(GetGoodsPrice(g, 99), 0);
    EXPECT_EQ(FindGoodsIndex(g, 5), 2);
    // Id 0 finds the blank slot 0 itself.
    EXPECT_EQ(FindGoodsIndex(g, 0), 0);
    EXPECT_EQ(FindGoodsIndex(g, 8), -1) << "i4 lies beyond n";
    // Ids and counts are read from index 1 up to the count of 2. Id 3 with 10 gives name, count,
    // unit and a trailing space; id 99 is not in the catalogue and adds nothing.
    EXPECT_EQ(GoodsListText(g, 2, {0, 3, 99}, {0, 10, 5}), "cigarettes10packs ");
    // With a count of 2, both lists need an element at index 2, and these have only indexes 0 and
    // 1.
    EXPECT_THROW(GoodsListText(g, 2, {0, 3}, {0, 10}), InternalError);

    // The inventory is also 1-based. Id 5 appears twice with 2 and 9, and the answer 2 shows the
    // first entry is used rather than the sum 11.
    g.GoodsInventory = {GoodsStack{}, GoodsStack{5, 2, 2}, GoodsStack{5, 9, 2}};
    EXPECT_EQ(GetGoodsCount(g, 5), 2);
    EXPECT_EQ(GetGoodsCount(g, 0), 0) << "element 0 is not an entry";
}

// Unusable covers a catalogue that cannot be read or has no picture address. In every case the
// goods list is reset to just its blank slot.
TEST_F(GoodsFixture, UnusableCataloguesLeaveItEmpty)
{
    struct Case { const char* name; const char* xml; };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not well-formed", "<root><download res=\"http://x/\"><item n=\"0\"></root>"},
        {"blank picture address", "<root><download res=\"   \"/><item n=\"0\"/></root>"},
        {"no download element", "<root><item n=\"0\"/></root>"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        // The goods folder is rebuilt for each case so that an earlier case's site1 file cannot
        // stand in for the "missing file" case.
        QDir(base()).removeRecursively();
        QDir().mkpath(base());
        if (c.xml)
            write(1, QString::fromUtf8(c.xml));
        // The count is set to 5 first, so a load that never touched it would fail the next check.
        g.GoodsCount = 5;
        EXPECT_EQ(load(1), GoodsLoad::Unusable) << c.name;
        EXPECT_EQ(g.GoodsCount, 0) << c.name;
        EXPECT_EQ(g.GoodsList.size(), 1u) << c.name;
    }
}

// The limits are a 2 MiB file and 16 levels of nesting. Files over either limit must be refused
// quickly, before any document is built.
TEST_F(GoodsFixture, CataloguesBeyondTheSizeAndDepthOfAnyCatalogueAreRefusedUnread)
{
    // A usable catalogue padded by a comment to exactly n bytes.
    const QByteArray usable = catalogue(item(1, 7), 1).toUtf8();
    // The comment adds 7 bytes of markers, so the filler is n minus the catalogue size minus 7,
    // which makes the file exactly n bytes long.
    const auto padded = [&usable](qint64 n) {
        const QByteArray open = "<!--", close = "-->";
        return usable + open + QByteArray(n - usable.size() - open.size() - close.size(), 'x') + close;
    };
    // A usable catalogue whose ignored element `x` nests `levels` elements below the root.
    const auto nested = [](int levels) {
        // The root plus levels-1 nested x elements gives a depth of levels counting the root;
        // nested(16) holds 15 x elements.
        return ("<root><download res=\"http://x/\"/><item n=\"0\"/>" + QByteArray("<x>").repeated(levels - 1) +
                QByteArray("</x>").repeated(levels - 1) + "</root>");
    };
    // As many goods as 2 MiB holds, each as short as a goods can be written.
    QByteArray many;
    // most ends as the largest number of minimal items whose whole catalogue still fits in 2 MiB.
    int most = 0;
    for (QByteArray next;; many += next) {
        next = QStringLiteral("<i%1 id=\"%1\" na=\"\" des=\"\" un=\"\" sid1=\"\" qlt=\"1\" exchange=\"0\" price2=\"1\"/>")
                   .arg(most + 1)
                   .toUtf8();
        // The header is measured with n=most+1, which has at least as many digits as n=most. The
        // catalogue finally built with most items is therefore no larger than the one measured
        // here.
        if (catalogue("", most + 1).toUtf8().size() + many.size() + next.size() > 2 * 1024 * 1024)
            break;
        ++most;
    }
    struct Case {
        const char* name;
        QByteArray xml;
        GoodsLoad result;
        int goods;
    };
    const Case cases[] = {
        {"the most goods 2 MiB holds", catalogue(QString::fromUtf8(many), most).toUtf8(), GoodsLoad::Loaded, most},
        {"2 MiB", padded(2 * 1024 * 1024), GoodsLoad::Loaded, 1},
        {"one byte more", padded(2 * 1024 * 1024 + 1), GoodsLoad::Unusable, 0},
        {"16 levels", nested(16), GoodsLoad::Loaded, 0},
        {"17 levels", nested(17), GoodsLoad::Unusable, 0},
        // 200,000 nested elements in 1.2 MB: minutes of one core for the document alone.
        {"200,000 levels", nested(200000), GoodsLoad::Unusable, 0},
    };
    for (const Case& c : cases) {
        write(2, c.xml);
        g.GoodsCount = 5;
        // Processor time of this thread measures the parser's work and is not affected by how busy
        // the machine is; the limit is 10000 ms.
        const double before = test::threadCpuMs();
        EXPECT_EQ(load(2), c.result) << c.name;
        // Well under a second of processor time for any of them; the deep one, built into
        // a document, takes minutes.
        EXPECT_LT(test::threadCpuMs() - before, 10000) << c.name << ": ms of processor time";
        // Refused files end with a count of 0, so the preset 5 does not survive them.
        EXPECT_EQ(g.GoodsCount, c.goods) << c.name;
    }
}

TEST_F(GoodsFixture, BrokenCataloguesTakeTheErrorPathAndLeaveItEmpty)
{
    struct Case { const char* name; QString xml; };
    // Unlike the missing q2, a missing item below n makes the load Broken. A qlt of "abc" is
    // Broken too, even though a price of "abc" reads as 0. A price given only for another site
    // also counts as missing.
    const Case cases[] = {
        {"download without res", "<root><download/></root>"},
        {"goods element missing", catalogue(item(1, 1) + item(3, 3), 3)},
        {"qlt not a number", catalogue(item(1, 1, "price2=\"1\" qlt=\"abc\"").replace("qlt=\"1\" ", ""), 1)},
        {"qlt empty", catalogue(item(1, 1, "price2=\"1\" qlt=\"\"").replace("qlt=\"1\" ", ""), 1)},
        {"negative item count", catalogue("", -1)},
        {"negative quality count", "<root><download res=\"http://x/\"/><quality n=\"-2\"/></root>"},
        {"price of another site only", catalogue(item(1, 1, "price3=\"1\""), 1)},
        {"id beyond 32 bits", catalogue(item(1, 1).replace("id=\"1\"", "id=\"3000000000\""), 1)},
        {"name missing", catalogue(item(1, 1).replace("na=\"goods1\"", ""), 1)},
        {"quality colour missing", "<root><download res=\"http://x/\"/><quality n=\"1\"><q1 id=\"1\" des=\"\"/></quality></root>"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same site2 file and loads into the same state as the previous
        // failed case.
        write(2, c.xml);
        EXPECT_EQ(load(2), GoodsLoad::Broken) << c.name;
        EXPECT_EQ(g.GoodsCount, 0) << c.name;
        EXPECT_EQ(g.GoodsList.size(), 1u) << c.name;
        // A broken load leaves no pictures pending and no prices that can be looked up.
        EXPECT_EQ(g.PicPendingCount, 0) << c.name;
        EXPECT_EQ(GetGoodsPrice(g, 1), 0) << c.name;
    }

    // The picture folder cannot be made when the base folder is not there.
    EXPECT_EQ(LoadGoodsCatalogue(g, dir.path() + "/nowhere", 2), GoodsLoad::Broken);
}

// With no item element, the catalogue loads with no goods, yet the res picture folder is still
// created.
TEST_F(GoodsFixture, WithoutItemsTheCatalogueLoadsEmpty)
{
    write(1, QStringLiteral("<root><download res=\"http://x/\"/></root>"));
    EXPECT_EQ(load(1), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsCount, 0);
    // Id 0 is the blank slot, and it answers a price of 0 like an unknown id does.
    EXPECT_EQ(GetGoodsPrice(g, 0), 0);
    EXPECT_EQ(GetGoodsPrice(g, 1), 0);
    EXPECT_TRUE(QFileInfo(base() + "/res").isDir()) << "the picture folder is created";
}

TEST_F(GoodsFixture, TheSiteNumberChoosesFolderAndPrice)
{
    write(2, catalogue(item(1, 10, "price2=\"22\" price3=\"23\""), 1));
    // Site 3 reads price3, and the result 33 shows that price13 is not mistaken for it.
    write(3, catalogue(item(1, 11, "price2=\"32\" price3=\"33\" price13=\"99\""), 1));
    ASSERT_EQ(load(3), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].id, 11);
    EXPECT_EQ(g.GoodsList[1].price, 33);
    // Without a site4 folder there is no file to read, which is the Unusable case.
    EXPECT_EQ(load(4), GoodsLoad::Unusable) << "no site4 folder";
}

// Each number is read as its longest numeric prefix, exponent included, after leading spaces and
// then rounded half to even. 2.5 gives 2, 3.5 gives 4, -7.5 gives -8 and 1e3 gives 1000.
TEST_F(GoodsFixture, NumbersAreReadFromTheirLeadingDigits)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {{" 12abc", 12}, {"abc", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"-7.5", -8},
                          {"1e3", 1000}, {"+4", 4}, {"1 2", 1}};
    QString items;
    // Item k+1 has id k+1 and the case's text as its site 2 price, so GoodsList[k+1] holds case k.
    for (int k = 0; k < int(std::size(cases)); ++k)
        items += item(k + 1, k + 1, QStringLiteral("price2=\"%1\"").arg(cases[k].text));
    write(2, catalogue(items, int(std::size(cases))));
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    for (int k = 0; k < int(std::size(cases)); ++k)
        EXPECT_EQ(g.GoodsList[k + 1].price, cases[k].value) << cases[k].text;

    // qlt="4.5" rounds half to even, to 4.
    write(2, catalogue(item(1, 1, "price2=\"0\"").replace("qlt=\"1\"", "qlt=\"4.5\""), 1));
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].qlt, 4);
}

TEST_F(GoodsFixture, AGbkCatalogueHasItsNamesDecoded)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><root><download res=\"http://x/\"/>"
        "<item n=\"1\"><i1 id=\"1\" na=\"红塔山香烟\" des=\"一包二十支\" un=\"包\" sid1=\"hts\" "
        "qlt=\"1\" exchange=\"1\" price2=\"10\"/></item></root>");
    const QByteArray bytes = gbk::encode(xml);
    // The names contain non-ASCII characters, so the GBK bytes must differ from UTF-8. This check
    // makes sure the test really exercises decoding.
    ASSERT_NE(bytes, xml.toUtf8());
    write(2, bytes);
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].na, QStringLiteral("红塔山香烟"));
    EXPECT_EQ(g.GoodsList[1].des, QStringLiteral("一包二十支"));
    // The list text has the same layout as for ASCII: name, count, unit, space.
    EXPECT_EQ(GoodsListText(g, 1, {0, 1}, {0, 3}), QStringLiteral("红塔山香烟3包 "));

    // Without a declaration the lobby's GBK is assumed too; UTF-8 only when declared.
    write(2, gbk::encode(QString(xml).remove(" encoding=\"gb2312\"")));
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].un, QStringLiteral("包"));
    // The same text declared and written as UTF-8 decodes to the same unit.
    write(2, QString(xml).replace("gb2312", "UTF-8").toUtf8());
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].un, QStringLiteral("包"));
}

TEST_F(GoodsFixture, TheDeclaredEncodingIsHonoured)
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"ENC\"?><root><download res=\"http://x/\"/>"
        "<item n=\"1\"><i1 id=\"1\" na=\"Caf\u00e9\" des=\"d\" un=\"u\" sid1=\"s\" "
        "qlt=\"1\" exchange=\"1\" price2=\"10\"/></item></root>");
    // Latin-1 bytes are not GBK: read as GBK, the name would come out wrong.
    write(2, QString(xml).replace("ENC", "ISO-8859-1").toLatin1());
    // The é comes out right only if the declared Latin-1 is used to decode the file.
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_EQ(g.GoodsList[1].na, QStringLiteral("Caf\u00e9"));
    // An encoding that cannot be read makes the catalogue unusable, not misread.
    write(2, QString(xml).replace("ENC", "no-such-encoding").toLatin1());
    // An unknown encoding name is Unusable rather than Broken.
    EXPECT_EQ(load(2), GoodsLoad::Unusable);
}

TEST_F(GoodsFixture, AnEmptyBaseFolderIsTheFailurePathNeverTheRoot)
{
    // Both a null string and a blank one are tried as the base folder.
    for (const QString empty : {QString(), QStringLiteral("  ")}) {
        EXPECT_EQ(LoadGoodsCatalogue(g, empty, 1), GoodsLoad::Broken);
        // The picture folder must not end up as "/res" at the root of the file system.
        EXPECT_FALSE(g.GoodsPicFolder.startsWith("/res")) << g.GoodsPicFolder.toStdString();
        EXPECT_EQ(g.GoodsCount, 0);
    }
}

TEST_F(GoodsFixture, APictureThatDoesNotDecodeIsQueuedAgain)
{
    write(2, catalogue(item(1, 4, "price2=\"1\"", "bad"), 1));
    QDir().mkpath(base() + "/res");
    QFile f(base() + "/res/bad.gif");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes begin like a GIF header but cannot be decoded.
    f.write("GIF89a, but not really");
    f.close();
    // A picture file that fails to decode counts as missing: the goods is not marked loaded and
    // goes into the queue.
    ASSERT_EQ(load(2), GoodsLoad::Loaded);
    EXPECT_FALSE(g.GoodsList[1].picLoaded);
    ASSERT_EQ(g.PicPendingCount, 1);
    EXPECT_EQ(g.PicQueue[1].goodsId, 4);
}
