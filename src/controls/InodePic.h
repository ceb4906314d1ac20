#pragma once
// inode_pic: a shaped image button. It shows one of four pictures (normal, mouse-in,
// selected, disabled) stretched over its area with an optional caption centred over it,
// changes picture when the mouse enters it and when it is pressed, and raises mouse and
// click events to its host. White pixels of the picture drawn last are transparent and do
// not take the mouse.
//
// The control does not notice the mouse leaving: the host calls MouseOut from the
// mouse-move handlers of what surrounds it.
#include "controls/InodePicCanvas.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Picture.h"

#include <QVariantMap>

namespace cpq {

class InodePic : public MaskedCanvas {
public:
    enum State : quint8 { Normal = 0, MouseInState = 1, Selected = 2 };

    explicit InodePic(QWidget* parent = nullptr);

    // Properties.
    qint32 Alignment() const { return alignment_; }
    void setAlignment(qint32 v) { alignment_ = v; } // kept, no effect on the drawing
    quint8 iState() const { return state_; }
    void setIState(quint8 state);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool on);
    const QString& iCaption() const { return caption_; }
    void setICaption(const QString& text);
    const QString& iFont() const { return fontName_; }
    void setIFontName(const QString& name);
    qint16 iFontSize() const { return fontSize_; }
    void setIFontSize(qint16 points);
    quint32 iColor() const { return color_; }
    void setIColor(quint32 bgr);
    const kit::Picture& MouseInPic() const { return mouseInPic_; }
    void setMouseInPic(const kit::Picture& p) { mouseInPic_ = p; }
    const kit::Picture& MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const kit::Picture& p) { mouseIcon_ = p; }
    const kit::Picture& MouseOriPic() const { return normalPic_; }
    // Assigned as an object (how the windows assign it): the control also takes the
    // picture's size first, each change of size redrawing it, then draws the picture.
    void setMouseOriPic(const kit::Picture& p);
    // Plain assignment: stores and draws the picture stretched over what is there, with
    // no caption and no change of size.
    void assignMouseOriPic(const kit::Picture& p);
    const kit::Picture& iSelectPic() const { return selectPic_; }
    void setISelectPic(const kit::Picture& p) { selectPic_ = p; }
    const kit::Picture& iNotPic() const { return disabledPic_; }
    void setINotPic(const kit::Picture& p) { disabledPic_ = p; }

    // Methods.
    void init();
    void MouseIn();
    void SelectItem();
    void MouseOut();
    void refresh(bool flg = false);

    // The persisted properties of a window layout: "inPic", "outPic", "Selectpic" (pictures
    // as kit::Picture), "wColor", "wFontSize", "Word". Missing keys take their defaults; a
    // value that cannot be read is skipped.
    void readProperties(const QVariantMap& bag);

    // Events, raised to the host in this order of declaration.
    struct Events {
        std::function<void(const kit::MouseEvent&)> mouseMove;
        std::function<void(const kit::MouseEvent&)> mouseUp;
        std::function<void(const kit::MouseEvent&)> mouseDown;
        std::function<void()> click;
        std::function<void()> dblClick;
        std::function<void()> clear; // never raised
    } events;

    // The picture the current state and enabled state choose (null for none).
    const kit::Picture& chosenPicture() const;

protected:
    void onResize() override { refresh(); }
    void onMouseDown(const kit::MouseEvent& e) override;
    void onMouseUp(const kit::MouseEvent& e) override;
    void onMouseMove(const kit::MouseEvent& e) override;
    void onDoubleClick() override;

private:
    quint8 state_ = Normal;
    QString caption_;
    QString fontName_;
    qint16 fontSize_ = 0;
    quint32 color_ = 0;
    kit::FontSpec font_; // the control's own font and text colour
    quint32 textColor_ = 0;
    kit::Picture normalPic_, mouseInPic_, selectPic_, disabledPic_, mouseIcon_;
    qint32 alignment_ = 0;
};

} // namespace cpq
