#pragma once
// A picture as controls hold it, and what every control with a picture offers.
#include <QImage>

namespace cpq::kit {

struct Picture {
    QImage image;
    // The numbered resource the picture came from; 0 for none or for design artwork.
    int resourceId = 0;

    bool isNull() const { return image.isNull(); }
    QSize size() const { return image.size(); }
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
