#pragma once
// iPic: a shaped control that shows a background picture at its natural size and prints a
// short text in white bold letters in its bottom-right corner. Pure red pixels are
// transparent and do not take the mouse; once a text is printed, the letters belong to the
// control's shape as well.
#include "controls/InodePicCanvas.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Picture.h"

#include <QVariantMap>

namespace cpq {

class IPic : public MaskedCanvas {
public:
    explicit IPic(QWidget* parent = nullptr);

    // 9 to 12 as they are; 8 and below give 8, 13 and above give 12. Redraws.
    qint16 FontSize() const;
    void setFontSize(qint16 points);
    const QString& text() const { return text_; }
    void setText(const QString& text);
    const kit::Picture& BackPic() const { return back_; }
    // Takes the picture's size and draws it; the text waits for the next refresh.
    void setBackPic(const kit::Picture& picture);
    void refresh();

    // The persisted property "inPic" (a kit::Picture) goes to BackPic; a value that
    // cannot be read is skipped.
    void readProperties(const QVariantMap& bag);

    struct Events {
        std::function<void(const kit::MouseEvent&)> mouseMove;
    } events;

    const kit::FontSpec& font() const { return font_; }

protected:
    void onMouseMove(const kit::MouseEvent& e) override;

private:
    kit::Picture back_;
    QString text_;
    kit::FontSpec font_;
};

} // namespace cpq
