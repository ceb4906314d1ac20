#pragma once
// A top-level window: a container whose own geometry is in screen twips and whose unit is
// the twip unless set otherwise.
#include "platform/kit/Container.h"

#include <QIcon>
#include <QPointer>
#include <QRegion>

namespace cpq::kit {

class DragWatch;

class Window : public Container {
public:
    explicit Window(const QString& name, Unit unit = Unit::Twip);

    const QString& name() const { return name_; }
    QString caption() const;
    void setCaption(const QString& text);
    void setIcon(const QIcon& icon);
    void setBorderless(bool on);

    // Screen twips. The place is the window's real one: where the window manager (or a drag
    // the window system runs) moved the shown window, there it is, whatever was last set.
    // What the program last set is kept apart (placedGeometry()).
    double left() const { return rect_.x(); }
    double top() const { return rect_.y(); }
    double width() const { return rect_.width(); }
    double height() const { return rect_.height(); }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void setGeometry(double left, double top, double width, double height);
    QRectF geometry() const { return rect_; }
    // The place and size the program last set, wherever the window manager put the window
    // since (it keeps windows on the screen, for one).
    QRectF placedGeometry() const { return asked_; }
    // Moves the window, keeping its size, so that its centre lies on the centre of `area`
    // (screen twips): how a window opens over the main window.
    void centreOver(const QRectF& area);
    // From now on an owned window of `owner`: kept above it, with no taskbar entry of its
    // own. Its place and size stay. True when the owner changed (the window's first showing
    // over it, for one that is placed then).
    bool setOwner(QWidget* owner);
    // Shows the window in front, owned by `owner`: its first showing over that owner opens it
    // centred over the owner, later ones where the player left it.
    void showOwnedBy(QWidget* owner);
    // Shows the window where it was placed, in front and owned by `owner` (none: unowned).
    void showInFrontOf(QWidget* owner);

    // Whether the program shows the window. A shown window whose opacity is 0 is kept off the
    // screen until it is given an opacity above 0: without a compositor the window system
    // would draw it whole, and an invisible window should take no presses either.
    bool isVisible() const;
    // Shows the window: one the window manager minimised with its owner and the program hid
    // meanwhile comes back shown, not minimised; one still shown stays as the window manager
    // keeps it (with a minimised owner, minimised).
    void show();
    void hide();

    // A press on the window (on its own surface or on any of its controls) that drags the
    // window with the button pressed: called from the press's handler. The window manager is
    // asked to move the window only once the pointer has gone past the desktop's drag
    // distance with that button still held, so a click, however quick, leaves the window
    // where it is. The release of that button ends the move wherever it happens: one the
    // window manager has not taken yet (it was busy, the pointer went over another
    // program's window) is cancelled. Where the window system offers no move, the window
    // follows the pointer itself until the release. The moves of a drag belong to it: no
    // handler sees them.
    void dragByPress();
    // Whether the window follows the pointer itself (no window manager's move).
    bool isFollowingPointer() const;

    // The window's shape: only the region's pixels belong to the window (the window's own
    // pixels, from its top-left corner); an empty region gives the whole rectangle back.
    void setMaskRegion(const QRegion& region);
    QRegion maskRegion() const { return mask_; }
    // Shapes the window to its picture: the picture's pixels that are at least half opaque
    // belong to the window, the rest shows what lies beneath (rounded corners, for one). No
    // picture gives the whole rectangle back.
    void shapeToPicture();
    // Whole-window opacity, 0 transparent to 255 opaque.
    void setOpacity(int alpha);
    int opacity() const { return alpha_; }
    // The top-most band. Changing it neither moves nor hides a shown window: the window
    // manager is asked (EWMH _NET_WM_STATE_ABOVE); without X11 the state is only kept. Asked
    // of a window that is not on the screen yet, the request waits until the window is
    // mapped, and it is made again at every showing (the window manager forgets the state
    // of a window that was hidden).
    void setTopMost(bool on);
    bool isTopMost() const { return topMost_; }

    MouseHandlers mouse;
    MouseHandlers& ownMouse() override { return mouse; }
    void surfaceMoved() override;
    void surfaceShown() override;

private:
    void apply();
    void requestState();
    // The drag watch of the window's native window, made at its showing (and again for a new
    // native window); none before the window has one.
    DragWatch* dragWatch();
    friend class DragWatch;

    QString name_;
    QRectF rect_;
    QRectF asked_;
    QRegion mask_;
    int alpha_ = 255;
    bool topMost_ = false;
    // Shown by the program but kept unmapped while its opacity is 0.
    bool heldOff_ = false;
    // The window's state is to be asked for once its native window is exposed.
    bool statePending_ = false;
    QPointer<QObject> mapWatch_;
    QPointer<QObject> dragWatch_;
};

} // namespace cpq::kit
