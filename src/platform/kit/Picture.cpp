#include "platform/kit/Picture.h"

#include <QBuffer>
#include <QImageReader>

namespace cpq::kit {

struct Picture::Deferred {
    QByteArray bytes;
    QSize size;
    QImage image;
    bool done = false;
};

Picture Picture::deferred(QByteArray encoded, int resourceId)
{
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    Picture p;
    p.resourceId = resourceId;
    p.deferred_ = std::make_shared<Deferred>();
    p.deferred_->bytes = std::move(encoded);
    p.deferred_->size = size;
    return p;
}

const QImage& Picture::image() const
{
    if (!deferred_)
        return image_;
    Deferred& d = *deferred_;
    if (!d.done) {
        // An animated GIF gives its first frame.
        d.image = QImage::fromData(d.bytes);
        d.bytes = QByteArray();
        d.done = true;
    }
    return d.image;
}

QSize Picture::size() const { return deferred_ ? deferred_->size : image_.size(); }

bool Picture::decoded() const { return !deferred_ || deferred_->done; }

} // namespace cpq::kit
