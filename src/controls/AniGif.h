#pragma once
// ucAniGIF: plays an animated GIF inside its host window. The bytes come from a byte
// array, a file, an http(s) address or a picture; every frame is decoded once into the
// frame strip and composed by the disposal rules; playback runs on the control's own
// timer, one frame interval at a time, never faster than MinFrameDelay.
//
// The control is a plain QWidget with no background of its own: what its parent paints
// shows through every pixel the animation leaves transparent. Positions and sizes
// reported to the host are in the container's units (`setUnitsPerPixel`: 1 for a pixel
// container, 15 for twips), rounded down.
#include "controls/GifFrames.h"
#include "platform/Timer.h"
#include "platform/kit/Control.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace cpq {

class IHttp;

// A picture made from the bytes of a GIF file, with the bytes it was made from.
struct GifPicture {
    QByteArray gifBytes;
    QImage image;
};
// Decodes bytes with the platform's picture decoder; nothing when it refuses them.
std::optional<GifPicture> pictureFromBytes(const QByteArray& bytes);

// The host's property bag: values by key, in the order they were written.
class AniGifPropertyBag {
public:
    void write(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    QVariant read(const QString& key, const QVariant& fallback) const;
    QStringList keys() const;

private:
    std::vector<std::pair<QString, QVariant>> entries_;
};

class AniGif : public QWidget {
    Q_OBJECT
public:
    explicit AniGif(QWidget* parent = nullptr, IHttp* http = nullptr);
    ~AniGif() override;

    // The host's mode: in design mode only frame 1 is built, the bytes are kept for the
    // property bag, nothing plays and an outline shows the control's extent.
    void setDesignMode(bool on) { designMode_ = on; }
    bool designMode() const { return designMode_; }
    void setUnitsPerPixel(double units) { unitsPerPixel_ = units > 0 ? units : 1.0; }

    // Properties.
    std::optional<GifPicture> animatedGif() const; // the current frame alone
    void setAnimatedGif(const std::optional<GifPicture>& picture);
    int frameCount() const { return currentFrame_ == 0 ? 0 : frameCount_; }
    int actualWidth() const;
    int actualHeight() const;
    int stretch() const { return stretch_; }
    void setStretch(int value);
    int minFrameDelay() const { return minFrameDelay_; }
    void setMinFrameDelay(int value);
    int loops() const { return loops_; }
    void setLoops(int value);
    int loopsRemaining() const;
    int mirrored() const { return mirrored_; }
    void setMirrored(int value);
    int action() const { return playState_; }
    void setAction(int value);
    int delayAnimation() const { return delayAnimation_; }
    void setDelayAnimation(int value);
    QPixmap mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int value);

    // Methods.
    bool loadAnimatedGifFile(const QString& fileName);
    void loadAnimatedGifRemote(const QString& remotePath);
    bool loadAnimatedGifArray(const QByteArray& bytes);
    void refresh() { update(); }

    // Persistence through the host's property bag.
    void writeProperties(AniGifPropertyBag& bag) const;
    void readProperties(const AniGifPropertyBag& bag);

    // What one paint draws (the paint event calls it; tests paint into an image).
    void paintTo(QPainter& painter);

    // Inside state, for the host and the tests.
    int currentFrame() const { return currentFrame_; }
    int loopsDone() const { return loopsDone_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    const QByteArray& gifBytes() const { return gifBytes_; }
    const GifFrameSet& frames() const { return frames_; }
    bool buildPending() const { return buildPending_; }
    // The control's one timer: armed per frame interval, or 20 ms for the deferred build.
    Timer& timer() { return timer_; }
    bool timerArmed() const { return timer_.enabled(); }

signals:
    void clicked();
    void mouseDown(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    void mouseMoved(int button, int shift, float x, float y);
    void loopsEnded();
    void remoteLoadComplete(float gifWidth, float gifHeight, bool* cancel);
    void remoteLoadFailure();
    void reportOver(int curFrame);
    // The designer's notification that a persisted property changed ("Stretch", ...).
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Paused {
        bool running;
        bool pending;
    };

    int loadGifData();
    // loadGifData, then the control fits itself to the animation for Stretch 1, 3 and 4.
    int loadAndFit();
    void clearAnimation();
    bool buildFirstPass();
    void buildSecondPass(bool mayStart);
    void finishBuild(bool mayStart);
    void mirrorFrames(int style, bool firstOnly, bool withCanvas);
    void computeStretch(int& w, int& h);
    void controlResize();
    bool setAnimationTimer(int mode);
    void arm(int intervalMs);
    void onFrameTimer();
    void onDelayedLoadTimer();
    void blank();
    Paused pause();
    void resume(Paused p);
    int frameInterval() const;
    void remoteDone(bool ok, const QByteArray& bytes);
    void mouseEventOut(QMouseEvent* event, int kind);
    float toUnits(double pixels) const;
    void notify(const char* name);

    IHttp* http_;
    bool designMode_ = false;
    double unitsPerPixel_ = 1.0;

    QByteArray gifBytes_;
    GifFrameSet frames_;
    int minFrameDelay_ = 50;
    int loopsDone_ = 0;
    int playState_ = 0;
    int stretch_ = 1;
    int currentFrame_ = 0;
    int delayAnimation_ = 1;
    int mirrored_ = 0;
    bool mirrorPending_ = false;
    bool buildPending_ = false;
    int loops_ = 0;
    float scaleX_ = 0;
    float scaleY_ = 0;
    int frameCount_ = 0;
    bool resizing_ = false;
    std::optional<QSize> ownSize_; // the size the control gave itself, until its event
    bool readingProperties_ = false;
    bool ownEnabled_ = true;
    QPixmap mouseIcon_;
    int mousePointer_ = 0;
    kit::ClickRule clicks_;
    Timer timer_;
};

} // namespace cpq
