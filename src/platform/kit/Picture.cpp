#include "platform/kit/Picture.h"

#include <QBuffer>
#include <QImageReader>

#include <future>
#include <utility>

namespace cpq::kit {

struct Picture::Deferred {
    QByteArray bytes;
    std::function<QByteArray()> source; // fetches the bytes when they are not held yet
    QSize size;
    QImage image;
    bool done = false;
    std::future<QImage> ahead; // a decoding started by decodeAhead()

    // The encoded bytes, fetched if need be; the picture holds them no longer.
    QByteArray takeBytes();
};

QSize Picture::encodedSize(const QByteArray& encoded)
{
    // A PNG's size stands in its first chunk, which must be the header: read it directly,
    // as most pictures are PNG and asking every image format whether it can read the bytes
    // costs more than the rest of placing a control.
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\nIHDR";
    const auto big = [&encoded](int at) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<quint8>(encoded[at + k]);
        return v;
    };
    if (encoded.size() >= 24 && encoded.startsWith(QByteArrayView(Signature, 8))
        && QByteArrayView(encoded).sliced(12, 4) == QByteArrayView(Signature + 8, 4)) {
        const quint32 w = big(16), h = big(20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
            return {};
        return QSize(static_cast<int>(w), static_cast<int>(h));
    }
    QByteArray bytes = encoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

Picture Picture::deferred(QByteArray encoded, int resourceId)
{
    const QSize size = encodedSize(encoded);
    if (!size.isValid() || size.isEmpty())
        return {};
    Deferred d;
    d.bytes = std::move(encoded);
    d.size = size;
    return Picture(std::move(d), resourceId);
}

Picture Picture::deferred(QSize size, std::function<QByteArray()> encoded, int resourceId)
{
    if (!size.isValid() || size.isEmpty() || !encoded)
        return {};
    Deferred d;
    d.source = std::move(encoded);
    d.size = size;
    return Picture(std::move(d), resourceId);
}

Picture::Picture(Deferred&& deferred, int resourceId)
    : resourceId(resourceId), deferred_(std::make_shared<Deferred>(std::move(deferred)))
{
}

QByteArray Picture::Deferred::takeBytes()
{
    if (source)
        bytes = std::exchange(source, nullptr)();
    return std::exchange(bytes, QByteArray());
}

const QImage& Picture::image() const
{
    if (!deferred_)
        return image_;
    Deferred& d = *deferred_;
    if (!d.done) {
        // An animated GIF gives its first frame.
        d.image = d.ahead.valid() ? d.ahead.get() : QImage::fromData(d.takeBytes());
        d.done = true;
    }
    return d.image;
}

void Picture::decodeAhead() const
{
    if (!deferred_ || deferred_->done || deferred_->ahead.valid())
        return;
    // The bytes are fetched here, on the calling thread; the decoding thread owns them.
    deferred_->ahead =
        std::async(std::launch::async, [bytes = deferred_->takeBytes()] { return QImage::fromData(bytes); });
}

QSize Picture::size() const { return deferred_ ? deferred_->size : image_.size(); }

bool Picture::decoded() const { return !deferred_ || deferred_->done; }

} // namespace cpq::kit
