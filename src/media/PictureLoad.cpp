#include "media/PictureLoad.h"

#include "media/PictureStore.h"

#include <QImage>

#include <deque>

namespace cpq {

namespace {

// A resource id as the id tables give it: a decimal number, possibly as text.
bool parseId(const QString& text, int& id)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    id = v;
    return true;
}

// The small pictures asked for again and again (the badges' animation frames, marks and
// icons) are kept, so that each is read and decoded once; the least recently used goes
// first. Large pictures are not kept: each is shown by one control that holds it anyway.
class SmallPictures {
public:
    static constexpr qint64 MaxPictureBytes = 64 * 64 * 4;
    static constexpr qint64 MaxBytes = 512 * 1024;

    kit::Picture take(int id)
    {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->resourceId != id)
                continue;
            kit::Picture p = *it;
            kept_.erase(it);
            kept_.push_front(p);
            return p;
        }
        // The size from the store's table: placing the control reads none of the picture.
        kit::Picture p = kit::Picture::deferred(pictureSize(id), [id] { return pictureBytes(id); }, id);
        const qint64 bytes = qint64(p.size().width()) * p.size().height() * 4;
        if (p.isNull() || bytes > MaxPictureBytes)
            return p;
        kept_.push_front(p);
        bytes_ += bytes;
        while (bytes_ > MaxBytes && !kept_.empty()) {
            const QSize s = kept_.back().size();
            bytes_ -= qint64(s.width()) * s.height() * 4;
            kept_.pop_back();
        }
        return p;
    }

private:
    std::deque<kit::Picture> kept_;
    qint64 bytes_ = 0;
};

} // namespace

kit::Picture LoadResGifPicture(int id, const QString& type)
{
    if (type.compare(PictureResourceType, Qt::CaseInsensitive) != 0)
        return {};
    // Decoded when first drawn: most pictures of the layout wait hidden for their moment.
    static SmallPictures small;
    return small.take(id);
}

kit::Picture LoadResGifPicture(const QString& id, const QString& type)
{
    int n = 0;
    if (!parseId(id, n))
        return {};
    return LoadResGifPicture(n, type);
}

short LoadResGif(int id, const QString& type, kit::PictureHolder* target)
{
    if (!target)
        return 0;
    kit::Picture picture = LoadResGifPicture(id, type);
    if (picture.isNull())
        return 0;
    target->setPicture(picture);
    return 1;
}

short LoadResGif(const QString& id, const QString& type, kit::PictureHolder* target)
{
    int n = 0;
    if (!parseId(id, n))
        return 0;
    return LoadResGif(n, type, target);
}

kit::Picture designPicture(const QString& name)
{
    return kit::Picture::deferred(designPictureSize(name), [name] { return designPictureBytes(name); });
}

} // namespace cpq
