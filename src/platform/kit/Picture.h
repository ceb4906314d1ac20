#pragma once
// A picture as controls hold it, and what every control with a picture offers.
#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

namespace cpq::kit {

class Picture {
public:
    Picture() = default;
    Picture(QImage image, int resourceId = 0) : resourceId(resourceId), image_(std::move(image)) {}

    // A picture kept as its encoded bytes and decoded when it is first drawn or read: a
    // control that is never shown never pays for its picture. The size comes from the
    // data's header at once, so placing the control needs no decoding. Bytes that hold no
    // readable picture give a null picture.
    static Picture deferred(QByteArray encoded, int resourceId = 0);
    // A picture of a size known beforehand whose encoded bytes are fetched only when it is
    // first drawn or read (the compiled-in pictures: placing the control reads none of their
    // data). An invalid or empty size gives a null picture.
    static Picture deferred(QSize size, std::function<QByteArray()> encoded, int resourceId = 0);

    // The size that encoded picture data declares in its header, without decoding it;
    // invalid when the bytes hold no readable picture.
    static QSize encodedSize(const QByteArray& encoded);

    // The pixels (decoded now when the picture was deferred; copies share one decoding).
    const QImage& image() const;
    // Starts decoding a deferred picture on a thread of its own, so that a large picture
    // drawn soon is ready when it is first drawn; `image()` takes the result (waiting for
    // it if need be). Nothing happens for a picture decoded already or being decoded.
    void decodeAhead() const;
    // The numbered resource the picture came from; 0 for none or for design artwork.
    int resourceId = 0;

    bool isNull() const { return !deferred_ && image_.isNull(); }
    QSize size() const;
    // Whether the pixels exist yet (for tests).
    bool decoded() const;

private:
    struct Deferred;
    Picture(Deferred&& deferred, int resourceId);
    QImage image_;
    std::shared_ptr<Deferred> deferred_;
};

// A window or control that shows a picture (image, picture box, window background).
class PictureHolder {
public:
    virtual ~PictureHolder() = default;
    virtual void setPicture(const Picture& picture) = 0;
    virtual const Picture& picture() const = 0;
    // The resource id of the picture shown (0 when none).
    int pictureId() const { return picture().resourceId; }
    void clearPicture() { setPicture(Picture{}); }
};

} // namespace cpq::kit
