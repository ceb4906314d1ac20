// Our reader, decoder and composition against Qt's own GIF decoder and ImageMagick's
// coalesced frames, on multi-frame GIFs that ImageMagick makes at test time. Qt's decoder
// keeps a frame that disposes to the background, and clears the canvas after a first
// frame that disposes to the previous one, so the files that use those are compared with
// ImageMagick alone.
#include "controls/GifFrames.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString convertTool()
{
    // The Debian package's binary first: a wrapper earlier in PATH may alter pictures.
    QString c = QStandardPaths::findExecutable("convert", {"/usr/bin"});
    // An empty result here and along PATH makes the test skip.
    if (c.isEmpty())
        c = QStandardPaths::findExecutable("convert");
    return c;
}

QByteArray make(const QString& tool, const QTemporaryDir& dir, const QString& name, QStringList args)
{
    // The output path goes last, because convert takes its destination as the final argument.
    const QString out = dir.filePath(name);
    args << out;
    QProcess p;
    // One thread: ImageMagick's worker threads spin against each other on a busy machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MAGICK_THREAD_LIMIT", "1");
    p.setProcessEnvironment(env);
    p.start(tool, args);
    // A run longer than five minutes or a non-zero exit gives an empty array, which the test
    // reports as a failure for that case.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(GifQtAgreement, FramesMatchQtsDecoder)
{
    const QString tool = convertTool();
    if (tool.isEmpty())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    QTemporaryDir dir;
    // The five files cover a three-frame animation with a loop count, an interlaced one, an
    // optimised one with partial frames, and frames that dispose to background or to previous over
    // a smaller canvas; qtToo is false for the last two.
    struct Case {
        const char* name;
        bool qtToo;
        QStringList args;
    } cases[] = {
        {"full.gif", true, {"-delay", "10", "-size", "97x61", "plasma:fractal", "gradient:red-blue", "xc:green", "-loop", "3"}},
        {"inter.gif", true, {"-delay", "7", "-size", "97x61", "plasma:fractal", "gradient:red-blue", "-interlace", "GIF"}},
        {"opt.gif", true, {"-size", "80x60", "xc:white", "(", "+clone", "-fill", "red", "-draw", "circle 40,30 40,10", ")",
                     "(", "+clone", "-fill", "blue", "-draw", "rectangle 5,5 30,20", ")",
                     "(", "+clone", "-fill", "yellow", "-draw", "rectangle 50,40 70,55", ")", "-layers", "Optimize"}},
        {"bg.gif", false, {"-dispose", "Background", "-size", "50x40", "xc:none", "(", "-size", "20x20", "xc:red",
                    "-repage", "+5+5", ")", "(", "-size", "20x20", "xc:blue", "-repage", "+20+15", ")", "-loop", "0"}},
        {"prev.gif", false, {"-dispose", "Previous", "-size", "50x40", "xc:yellow", "(", "-size", "20x20", "xc:red",
                      "-repage", "+5+5", ")", "(", "-size", "20x20", "plasma:", "-repage", "+20+15", ")"}},
    };
    for (const Case& c : cases) {
        const QByteArray gif = make(tool, dir, c.name, c.args);
        ASSERT_FALSE(gif.isEmpty()) << c.name;
        cpq::GifFrameSet set;
        const int n = set.parse(gif);
        ASSERT_TRUE(set.buildFirst(gif, false)) << c.name;
        set.buildRest(gif);

        QBuffer buf;
        buf.setData(gif);
        buf.open(QIODevice::ReadOnly);
        QImageReader qt(&buf, "gif");
        ASSERT_EQ(qt.imageCount(), n) << c.name;
        // Qt reports endless looping as −1 where the set keeps 0, so the value is mapped before
        // comparing.
        EXPECT_EQ(qt.loopCount(), set.loops() == 0 ? -1 : set.loops()) << c.name;
        // ImageMagick's coalesced frames as raw RGBA.
        QProcess im;
        // -coalesce turns every frame into the full composed picture, and rgba:- writes them to
        // standard output as raw 8-bit RGBA, one after another.
        im.start(tool, {dir.filePath(c.name), "-coalesce", "-depth", "8", "rgba:-"});
        ASSERT_TRUE(im.waitForFinished(60000));
        const QByteArray raw = im.readAllStandardOutput();
        const qsizetype frameBytes = qsizetype(set.width()) * set.height() * 4;
        // The output must be exactly n frames of width × height × 4 bytes; a 97 × 61 file with 3
        // frames gives 97 · 61 · 4 · 3 = 71004.
        ASSERT_EQ(raw.size(), frameBytes * n) << c.name;

        for (int k = 1; k <= n; ++k) {
            // Qt's reader moves on one frame per read, so its frames are taken in step with k.
            const QImage fromQt = qt.read().convertToFormat(QImage::Format_ARGB32);
            QImage fromIm(set.width(), set.height(), QImage::Format_ARGB32);
            const auto* px = reinterpret_cast<const uchar*>(raw.constData()) + frameBytes * (k - 1);
            for (int y = 0; y < fromIm.height(); ++y)
                for (int x = 0; x < fromIm.width(); ++x, px += 4)
                    fromIm.setPixel(x, y, qRgba(px[0], px[1], px[2], px[3]));
            // Only frame k is painted onto a transparent image, with no replay of frames 1 to k −
            // 1 first.
            QImage ours(fromIm.size(), QImage::Format_ARGB32);
            ours.fill(Qt::transparent);
            {
                QPainter p(&ours);
                set.paint(k, p, 1.0, 1.0);
            }
            auto differences = [&](const QImage& theirs) {
                // A size mismatch returns −1, which fails the comparison with 0 apart from any
                // pixel count.
                if (theirs.size() != ours.size())
                    return -1;
                int wrong = 0;
                for (int y = 0; y < ours.height(); ++y)
                    for (int x = 0; x < ours.width(); ++x) {
                        const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                        // Two fully transparent pixels match whatever their colour channels; any
                        // other pair must match exactly, alpha included.
                        wrong += !((qAlpha(a) == 0 && qAlpha(b) == 0) || a == b);
                    }
                return wrong;
            };
            EXPECT_EQ(differences(fromIm), 0) << c.name << " frame " << k << " (ImageMagick)";
            if (c.qtToo)
                EXPECT_EQ(differences(fromQt), 0) << c.name << " frame " << k << " (Qt)";
        }
    }
}
