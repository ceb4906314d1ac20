#pragma once
// The width and height of every compiled-in picture, made from the picture files when the
// program is built and kept apart from the picture data: knowing a picture's size (to place
// the control that shows it) reads none of its bytes.
#include <span>

namespace cpq::pictures {

struct NumberedSize {
    int id;
    int width;
    int height;
};

struct DesignSize {
    const char* name;
    int width;
    int height;
};

// The numbered pictures in ascending id.
std::span<const NumberedSize> numberedSizes();
// The design art in ascending byte order of the control name.
std::span<const DesignSize> designSizes();

} // namespace cpq::pictures
