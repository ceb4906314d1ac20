// picgen: draws every picture of the table at its exact size and writes them as PNG files
// named by id (design art under design/, named by control).
//
//   picgen [OUTDIR]                         rewrite the pictures (default: the source tree's
//                                           resources/pictures)
//   picgen --sheet FILE FIRST LAST [SCALE]  a contact sheet of ids FIRST..LAST, for review
//   picgen --design-sheet FILE [PREFIX]     a contact sheet of the design art
//   picgen --table-preview FILE             the table as a player sees it, for review
//
// The output depends only on the table and the drawing code, so running it twice gives the
// same files. The animated emoticons are written as GIFs beside them.
#include "Art.h"
#include "Emoticons.h"
#include "PictureTable.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include <cstdio>
#include <cstdlib>

using namespace cpq::picgen;

namespace {

bool savePng(const QImage& img, const QString& path)
{
    QImageWriter w(path, "png");
    w.setQuality(0); // the smallest file: quality 0 selects the strongest compression
    return w.write(img);
}

// Flat art has few colours: store it palette-based when that loses nothing.
QImage compact(const QImage& img)
{
    QSet<QRgb> colours;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() > 256)
                return argb;
        }
    }
    QList<QRgb> list(colours.begin(), colours.end());
    std::sort(list.begin(), list.end());
    QHash<QRgb, int> index;
    for (int i = 0; i < list.size(); ++i)
        index.insert(list[i], i);
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(QVector<QRgb>(list.begin(), list.end()));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = uchar(index.value(line[x]));
    }
    return out;
}

int generate(const QString& outDir)
{
    QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral("design"))) {
        std::fprintf(stderr, "picgen: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    // Remove earlier still pictures so that an id dropped from the table disappears too.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files))
        QFile::remove(f.absoluteFilePath());
    QDir designDir(dir.filePath(QStringLiteral("design")));
    for (const QFileInfo& f : designDir.entryInfoList({QStringLiteral("*.png")}, QDir::Files))
        QFile::remove(f.absoluteFilePath());

    int count = 0;
    for (const PictureSpec& s : pictureTable()) {
        if (s.art == Art::Emoticon) {
            QFile gif(dir.filePath(QStringLiteral("%1.gif").arg(s.id)));
            const QByteArray bytes = emoticonGif(s.a);
            if (bytes.isEmpty() || !gif.open(QIODevice::WriteOnly) || gif.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "picgen: cannot write emoticon %d\n", s.id);
                return 1;
            }
            ++count;
            continue;
        }
        const QImage img = drawPicture(s);
        if (img.width() != s.width || img.height() != s.height) {
            std::fprintf(stderr, "picgen: picture %d drawn at the wrong size\n", s.id);
            return 1;
        }
        if (!savePng(compact(img), dir.filePath(QStringLiteral("%1.png").arg(s.id)))) {
            std::fprintf(stderr, "picgen: cannot write picture %d\n", s.id);
            return 1;
        }
        ++count;
    }
    for (const DesignSpec& d : designTable()) {
        const QImage img = drawDesign(d);
        if (img.width() != d.width || img.height() != d.height) {
            std::fprintf(stderr, "picgen: design picture %s drawn at the wrong size\n", d.name);
            return 1;
        }
        if (!savePng(compact(img), designDir.filePath(QStringLiteral("%1.png").arg(QString::fromUtf8(d.name))))) {
            std::fprintf(stderr, "picgen: cannot write design picture %s\n", d.name);
            return 1;
        }
        ++count;
    }
    std::printf("picgen: %d pictures written to %s\n", count, qPrintable(outDir));
    return 0;
}

QImage sheetOf(const QList<QImage>& images, double scale)
{
    const int cols = 12;
    int cellW = 0, cellH = 0;
    for (const QImage& i : images) {
        cellW = std::max(cellW, int(i.width() * scale) + 8);
        cellH = std::max(cellH, int(i.height() * scale) + 8);
    }
    const int rows = (int(images.size()) + cols - 1) / cols;
    QImage sheet(std::max(1, std::min<int>(cols, images.size()) * cellW), std::max(1, rows * cellH),
                 QImage::Format_ARGB32);
    sheet.fill(QColor(22, 104, 64));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int k = 0; k < images.size(); ++k) {
        const QImage& i = images[k];
        const QRectF target((k % cols) * cellW + 4, (k / cols) * cellH + 4, i.width() * scale, i.height() * scale);
        p.drawImage(target, i);
    }
    return sheet;
}

QImage byId(int id)
{
    for (const PictureSpec& s : pictureTable())
        if (s.id == id)
            return drawPicture(s);
    return {};
}

QImage byName(const char* name)
{
    for (const DesignSpec& d : designTable())
        if (QString::fromUtf8(d.name) == QString::fromUtf8(name))
            return drawDesign(d);
    return {};
}

// A mid-hand table laid out roughly as the client places it, tiles stretched to their
// on-table sizes, to judge the art together.
QImage tablePreview()
{
    QImage table = byName("Pic1").convertToFormat(QImage::Format_ARGB32);
    QPainter p(&table);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 8, byName("imgDinglan"));
    const int hand[14] = {345, 346, 349, 354, 355, 356, 363, 365, 367, 372, 373, 374, 380, 380};
    for (int i = 0; i < 14; ++i)
        p.drawImage(QRectF(150 + i * 48 + (i == 13 ? 14 : 0), 660, 48, 78), byId(hand[i]));
    for (int i = 0; i < 12; ++i)
        p.drawImage(QRectF(392 + (i % 8) * 36, 443 - (i / 8) * 50, 36, 50), byId(201 + (i * 7) % 36));
    for (int i = 0; i < 13; ++i) {
        p.drawImage(QRectF(60, 130 + i * 28, 33, 40), byId(244));
        p.drawImage(QRectF(930, 130 + i * 28, 34, 40), byId(316));
    }
    for (int i = 0; i < 8; ++i) {
        p.drawImage(QRectF(230 + (i / 5) * 48, 250 + (i % 5) * 35, 48, 35), byId(237 + (i * 5) % 36));
        p.drawImage(QRectF(740 - (i / 5) * 48, 250 + (i % 5) * 35, 48, 35), byId(309 + (i * 5) % 36));
    }
    for (int i = 0; i < 11; ++i)
        p.drawImage(QRectF(330 + i * 36, 560, 36, 50), byId(209));
    p.drawImage(QRectF(8, 16, 70, 62), byId(191));
    p.drawImage(QRectF(946, 16, 70, 62), byId(405));
    p.drawImage(QRectF(8, 560, 70, 62), byId(196));
    for (int i = 1; i <= 5; ++i)
        p.drawImage(QPointF(560 + i * 56, 500), byId(141 + 3 * i + (i == 4 || i == 5 ? 1 : 0)));
    for (int i = 0; i < 9; ++i)
        p.drawImage(QPointF(328 + i * 58, 620), byId(i == 0 ? 101 : 103 + 2 * (i - 1) + (i > 1 ? 2 : 0)));
    p.drawImage(QRectF(632, 740, 394, 27), byName("imgLocation"));
    p.drawImage(QPointF(752, 430), byName("Time_Img"));
    p.drawImage(QRectF(197, 180, 135, 81), byId(940));
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && args[0] == QStringLiteral("--sheet")) {
        if (args.size() < 4) {
            std::fprintf(stderr, "usage: picgen --sheet FILE FIRST LAST [SCALE]\n");
            return 2;
        }
        const int first = args[2].toInt(), last = args[3].toInt();
        const double scale = args.size() > 4 ? args[4].toDouble() : 1.0;
        QList<QImage> images;
        for (const PictureSpec& s : pictureTable())
            if (s.id >= first && s.id <= last)
                images.push_back(s.art == Art::Emoticon ? drawEmoticon(s.a).frames.front() : drawPicture(s));
        return sheetOf(images, scale).save(args[1]) ? 0 : 1;
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--design-sheet")) {
        if (args.size() < 2)
            return 2;
        // Optional name filter: only the design pictures whose names start with it.
        const QString prefix = args.size() > 2 ? args[2] : QString();
        QList<QImage> images;
        for (const DesignSpec& d : designTable())
            if (d.width <= 600 && QString::fromUtf8(d.name).startsWith(prefix))
                images.push_back(drawDesign(d));
        return sheetOf(images, 1.0).save(args[1]) ? 0 : 1;
    }
    if (!args.isEmpty() && args[0] == QStringLiteral("--table-preview"))
        return args.size() > 1 && tablePreview().save(args[1]) ? 0 : 2;
    return generate(args.isEmpty() ? QStringLiteral(CPQ_PICTURES_DIR) : args[0]);
}
