#pragma once
// Putting numbered pictures on controls.
//
// The picture's bytes come from the compiled-in store and are decoded in memory; nothing
// is written to disk. A failure of any kind (an unknown resource type, an id that is not a
// number or that the store lacks, bytes that do not decode, no target) returns 0 and
// leaves the target's picture as it was. No caller needs the result; it is there for tests.
#include "platform/kit/Picture.h"

#include <QString>

namespace cpq {

// The only resource type the program's pictures have.
inline const QString PictureResourceType = QStringLiteral("GIF");

// The picture of resource `id`, or a null picture when it cannot be had.
kit::Picture LoadResGifPicture(int id, const QString& type);
kit::Picture LoadResGifPicture(const QString& id, const QString& type);

// Sets the target's picture to resource `id`: 1 when set, 0 on failure.
short LoadResGif(int id, const QString& type, kit::PictureHolder* target);
short LoadResGif(const QString& id, const QString& type, kit::PictureHolder* target);
inline short LoadResGif(int id, const QString& type, kit::PictureHolder& target)
{
    return LoadResGif(id, type, &target);
}
inline short LoadResGif(const QString& id, const QString& type, kit::PictureHolder& target)
{
    return LoadResGif(id, type, &target);
}

// The same operation under its second name.
template <typename Id, typename Target>
short LoadResGif2(const Id& id, const QString& type, Target&& target)
{
    return LoadResGif(id, type, target);
}

// The unnumbered artwork of a window's design, by control name (id 0), or a null picture.
kit::Picture designPicture(const QString& name);

} // namespace cpq
