#include "media/PictureLoad.h"

#include "media/PictureStore.h"

#include <QImage>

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

} // namespace

kit::Picture LoadResGifPicture(int id, const QString& type)
{
    if (type.compare(PictureResourceType, Qt::CaseInsensitive) != 0)
        return {};
    // Decoded when first drawn: most pictures of the layout wait hidden for their moment.
    return kit::Picture::deferred(pictureBytes(id), id);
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
    return kit::Picture::deferred(designPictureBytes(name));
}

} // namespace cpq
