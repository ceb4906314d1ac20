// Fuzz target of the goods picture reading: the bytes a picture host answers, walked and,
// when they fit the goods picture bounds, decoded, as the picture pump and the start read
// them. A picture that is read must be of a goods picture's size at most; a sanitizer
// report or a crash is a finding.
//
// CPQ_FUZZ_SEEDS=<folder> writes the seeds and ends: the pictures real hosts serve in each
// format and shape, and the ones that once went wrong: a PNG whose image data goes on past
// its rows (plain and interlaced), GIFs with a frame larger than their screen and with a
// screen of 0 x 0, a top-down BMP, GIFs of tiny frames and of tiny extension blocks past
// their bounds, BMPs whose data stops short of their rows (uncompressed and run-length).
#include "rewards/Goods.h"
#include "support/RealPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace cpq;
using namespace cpq::test;

void writeSeeds(const QString& dir)
{
    QDir().mkpath(dir);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    for (const RealPicture& r : realGoodsPictures())
        write(QString::fromLatin1(r.name), r.bytes);
    const QImage small = samplePicture(24, 24, true);
    write(QStringLiteral("png-rows-then-zeros"), rgbaPng(small, false, 1 << 20));
    write(QStringLiteral("png-passes-then-zeros"), rgbaPng(small, true, 1 << 20));
    write(QStringLiteral("gif-tiny-frames"), gifOfTinyFrames(20 + 12 * qint64(GoodsPicMaxFrames + 8)));
    write(QStringLiteral("gif-tiny-extensions"), gifOfTinyExtensions(0, GoodsGifMaxExtensions + 1));
    const QByteArray bmp = bmpOf(small, 24), rle = bmpOf(small, 8, true);
    write(QStringLiteral("bmp-cut-short"), bmp.left(bmp.size() - bmp.size() / 3));
    write(QStringLiteral("bmp-rle8-cut-short"), rle.left(rle.size() - rle.size() / 3));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    if (const char* seeds = std::getenv("CPQ_FUZZ_SEEDS")) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QImage pic;
    GoodsPicTally tally;
    const GoodsPicFit fit =
        readGoodsPicture(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), pic, &tally);
    if (fit == GoodsPicFit::Fits && (pic.isNull() || pic.width() > GoodsPicMaxSide || pic.height() > GoodsPicMaxSide))
        std::abort();
    if (fit != GoodsPicFit::Fits && !pic.isNull())
        std::abort();
    return 0;
}
