#pragma once
// The picture store: every numbered picture of the program, compiled in. Pictures are PNG
// data (still pictures and the sprite sheets) or GIF data (the animated emoticons); a caller
// decodes the bytes from memory. Ids that the store lacks give empty bytes: asking for them
// is normal (a few callers ask for ids that never existed) and leaves the target as it was.
#include <QByteArray>
#include <QSize>
#include <QString>

namespace cpq {

// The encoded bytes of picture `id`, empty when the store has no such picture.
QByteArray pictureBytes(int id);
bool hasPicture(int id);
// The size of picture `id` from the table made from the picture files when the program was
// built; invalid when the store has no such picture. Reads none of the picture's bytes.
QSize pictureSize(int id);

// The art of the main window's design that is not numbered (the table felt, the top bar,
// the frame skin, placeholders), by control name, e.g. "Pic1", "imgDinglan", "Skin".
// Empty when there is no such picture.
QByteArray designPictureBytes(const QString& name);
// The size of that design picture from the same table; invalid when there is none.
QSize designPictureSize(const QString& name);

} // namespace cpq
