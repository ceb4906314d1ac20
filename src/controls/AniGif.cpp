/*
 * Implements the animated-GIF control. A load hands the bytes to the frame set, which parses them
 * and builds frame 1 at once; the other frames are built at once or 20 ms later, as DelayAnimation
 * says. One timer serves either that deferred build or frame playback. playState_ (0 stopped, 1
 * timer running, 2 paused), currentFrame_ (0 means nothing shown) and buildPending_ are the state
 * that every setter checks. Setters that rebuild frames or size pause first and resume what was
 * running, and reading stored properties silences the designer's notifications.
 */
#include "controls/AniGif.h"

#include "controls/GifEncoder.h"
#include "controls/GifReader.h"
#include "controls/InodePicCanvas.h"
#include "platform/Error.h"
#include "platform/Http.h"
#include "platform/LocalFile.h"

#include <QBuffer>
#include <QCursor>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cpq {

// ---- pictures and the property bag -------------------------------------------------

std::optional<GifPicture> pictureFromBytes(const QByteArray& bytes)
{
    // The reader decodes the first image only. The original bytes travel with it, so
    // setAnimatedGif can load the full animation back.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return GifPicture{bytes, std::move(image)};
}

void AniGifPropertyBag::write(const QString& key, const QVariant& value)
{
    // Keys match without regard to case. A repeated key replaces its value in place and keeps its
    // first spelling and its position in keys().
    for (auto& e : entries_)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    entries_.emplace_back(key, value);
}

bool AniGifPropertyBag::contains(const QString& key) const
{
    for (const auto& e : entries_)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant AniGifPropertyBag::read(const QString& key, const QVariant& fallback) const
{
    for (const auto& e : entries_)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    return fallback;
}

QStringList AniGifPropertyBag::keys() const
{
    QStringList k;
    for (const auto& e : entries_)
        k << e.first;
    return k;
}

// ---- life --------------------------------------------------------------------------

AniGif::AniGif(QWidget* parent, IHttp* http) : QWidget(parent), http_(http)
{
    // With mouse tracking on, mouseMoved also fires while no button is held.
    setMouseTracking(true);
    // A newly placed control measures 1845 × 1350 twips.
    resize(1845 / 15, 1350 / 15);
}

AniGif::~AniGif()
{
    clearAnimation();
    timer_.setTick({});
}

float AniGif::toUnits(double pixels) const
{
    // Converts pixels to container units, rounded down: 10.5 px at 15 units per pixel gives 157.5,
    // reported as 157.
    return float(std::floor(pixels * unitsPerPixel_));
}

int AniGif::actualWidth() const
{
    return int(std::floor(frames_.width() * unitsPerPixel_));
}

int AniGif::actualHeight() const
{
    return int(std::floor(frames_.height() * unitsPerPixel_));
}

// ---- loading -----------------------------------------------------------------------

int AniGif::loadAndFit()
{
    const int n = loadGifData();
    // Stretch 0 and 2 keep the host's size on a load; only 1, 3 and 4 change the extent here.
    if (n > 0 && (stretch_ == 1 || stretch_ == 3 || stretch_ == 4))
        controlResize();
    return n;
}

bool AniGif::loadAnimatedGifArray(const QByteArray& bytes)
{
    // An empty array, like an absent one, leaves the bytes held as they were.
    if (!bytes.isEmpty())
        gifBytes_ = bytes;
    return loadAndFit() > 0;
}

bool AniGif::loadAnimatedGifFile(const QString& fileName)
{
    // An unreadable file keeps the held bytes, and the load runs on them. In run mode they are
    // empty once a build has finished.
    if (std::optional<QByteArray> bytes = readRegularFile(fileName))
        gifBytes_ = std::move(*bytes);
    return loadAndFit() > 0;
}

void AniGif::loadAnimatedGifRemote(const QString& remotePath)
{
    if (remotePath.isEmpty())
        return;
    // The QPointer lets a reply that comes after the control is destroyed be dropped.
    QPointer<AniGif> self(this);
    const bool started =
        http_ && http_->get(remotePath, [self](bool ok, const QByteArray& bytes) {
            if (self)
                self->remoteDone(ok, bytes);
        });
    // With no http service, or a get that does not start, the failure is reported at once.
    if (!started)
        emit remoteLoadFailure();
}

void AniGif::remoteDone(bool ok, const QByteArray& bytes)
{
    // Every failure leaves the animation shown as it is.
    if (!ok || bytes.size() < 15) {
        emit remoteLoadFailure();
        return;
    }
    // The first 10 bytes are held only so the signature check, and the host's handler during
    // remoteLoadComplete, see the header. They are cleared before any load.
    gifBytes_ = bytes.left(10);
    if (!hasGifSignature(gifBytes_)) {
        gifBytes_.clear();
        emit remoteLoadFailure();
        return;
    }
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    bool cancel = false;
    // Bytes 6-9 are the GIF screen width and height, little-endian: 0x40 0x01 is 320 px, reported
    // as 4800 in twips. The handler may set cancel to keep the current animation.
    emit remoteLoadComplete(toUnits(p[6] | (p[7] << 8)), toUnits(p[8] | (p[9] << 8)), &cancel);
    gifBytes_.clear();
    if (cancel)
        return;
    gifBytes_ = bytes;
    loadAndFit();
}

std::optional<GifPicture> AniGif::animatedGif() const
{
    // At frame 0 there is no picture. Otherwise the current frame is encoded as a one-frame GIF,
    // with its transparent index or with -1 when it has none.
    if (currentFrame_ == 0)
        return std::nullopt;
    try {
        const GifFrame& f = frames_.frame(currentFrame_);
        const QByteArray gif = encodeFrameGif(frames_.frameIndices(currentFrame_),
                                              f.transFlag ? int(f.transIndex) : -1);
        return pictureFromBytes(gif);
    } catch (const InternalError&) {
        return std::nullopt;
    }
}

void AniGif::setAnimatedGif(const std::optional<GifPicture>& picture)
{
    if (picture)
        gifBytes_ = picture->gifBytes;
    else
        gifBytes_.clear();
    const int n = loadGifData();
    // In design mode the control takes the animation's own size through a one-off Stretch 4, keeps
    // the stored Stretch and draws unscaled.
    if (n > 0 && designMode_) {
        const int kept = stretch_;
        stretch_ = 4;
        controlResize();
        stretch_ = kept;
        scaleX_ = scaleY_ = 1.0f;
    }
    update();
    notify("AnimatedGIF");
}

int AniGif::loadGifData()
{
    clearAnimation();
    // The scales stay 0 until the first build sets them, and loops_ is replaced by the count the
    // file declares.
    scaleX_ = scaleY_ = 0;
    loops_ = 0;
    int n = 0;
    if (!gifBytes_.isEmpty()) {
        n = frames_.parse(gifBytes_);
        frameCount_ = n;
        loops_ = frames_.loops();
        if (n > 0) {
            bool ok = false;
            try {
                ok = buildFirstPass();
            } catch (const InternalError&) {
                ok = false;
            }
            // A failed first build counts as no frames. A single frame in run mode never arms the
            // timer, so it is repainted here.
            if (!ok)
                n = 0;
            else if (!designMode_ && n == 1)
                update();
        }
    }
    if (n > 0)
        return n;
    // On any failure the bytes are dropped and the state is cleared again, because a build that
    // threw may already have set frame 1 or armed the timer.
    gifBytes_.clear();
    clearAnimation();
    return 0;
}

void AniGif::clearAnimation()
{
    setAnimationTimer(0);
    frames_.clear();
    playState_ = 0;
    currentFrame_ = 0;
    buildPending_ = false;
    // A deferred build that never ran leaves nothing behind for the next load.
    mirrorPending_ = false;
}

bool AniGif::buildFirstPass()
{
    const int n = frames_.count();
    if (!frames_.buildFirst(gifBytes_, designMode_ || n == 1))
        return false;
    // Frame 1 exists from here on, so computeStretch can set the scales. The width and height it
    // adjusts are discarded.
    currentFrame_ = 1;
    int w = width();
    int h = height();
    computeStretch(w, h);
    if (designMode_) {
        finishBuild(true);
    } else if (delayAnimation_ != 0 && n > 1) {
        mirrorFrames(0, true, false);
        mirrorPending_ = true;
        buildPending_ = true;
        setAnimationTimer(2);
    } else if (delayAnimation_ != 0) {
        finishBuild(true);
    } else {
        // DelayAnimation 0 builds every frame now and may start playing at once.
        buildPending_ = true;
        buildSecondPass(true);
    }
    return true;
}

void AniGif::buildSecondPass(bool mayStart)
{
    if (!buildPending_)
        return;
    // The flag is cleared before the build, so a build that fails leaves nothing pending.
    buildPending_ = false;
    try {
        frames_.buildRest(gifBytes_);
    } catch (const InternalError&) {
        // A failed build of the remaining frames discards the whole animation, frame 1 included,
        // and repaints empty.
        gifBytes_.clear();
        clearAnimation();
        update();
        return;
    }
    finishBuild(mayStart);
}

void AniGif::finishBuild(bool mayStart)
{
    // Style 0 applies the stored Mirrored setting to freshly decoded frames.
    mirrorFrames(0, designMode_, false);
    if (!designMode_) {
        // In run mode no bytes are kept once built, so writeProperties stores an empty GIF.
        // Playback starts only for DelayAnimation 0 or 1; with 2 or 3 it waits for the host.
        gifBytes_.clear();
        if (mayStart && (delayAnimation_ == 0 || delayAnimation_ == 1))
            setAnimationTimer(1);
    }
}

void AniGif::mirrorFrames(int style, bool firstOnly, bool withCanvas)
{
    int start = 1;
    if (mirrorPending_) {
        mirrorPending_ = false;
        start = 2;
    }
    // d is the XOR of the wanted and the applied setting, and 0 means nothing to do: applied 1 and
    // wanted 3 give d = 2.
    const int d = (style ^ mirrored_) & 3;
    if (d == 0)
        return;
    frames_.mirror(d, start, firstOnly ? 1 : frames_.count(), withCanvas);
}

// ---- size --------------------------------------------------------------------------

void AniGif::computeStretch(int& w, int& h)
{
    if (currentFrame_ == 0)
        return;
    const int gw = frames_.width();
    const int gh = frames_.height();
    if (gw <= 0 || gh <= 0) {
        // An animation without extent has nothing to scale.
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    // Example for Stretch 1: a control of 300 × 150 and an animation of 100 × 100 give rx 3, ry
    // 1.5 and s = 1.5, so the control becomes 150 × 150, drawn at 1.5.
    const double rx = double(w) / gw;
    const double ry = double(h) / gh;
    switch (stretch_) {
    case 0:
        scaleX_ = scaleY_ = 1.0f;
        // Stretch 0 draws unscaled and keeps the control no larger than the animation.
        w = std::min(w, gw);
        h = std::min(h, gh);
        break;
    case 1:
    case 3: {
        double s = std::min(rx, ry);
        // Stretch 3 shrinks like 1 but never enlarges: a control at least as large in both
        // directions draws at 1.
        if (stretch_ == 3 && rx >= 1.0 && ry >= 1.0)
            s = 1.0;
        scaleX_ = scaleY_ = float(s);
        w = nearestEven(s * gw);
        h = nearestEven(s * gh);
        break;
    }
    case 2:
        // Stretch 2 scales each axis on its own to fill the control and leaves its size alone.
        scaleX_ = float(rx);
        scaleY_ = float(ry);
        break;
    case 4:
        scaleX_ = scaleY_ = 1.0f;
        w = gw;
        h = gh;
        break;
    default:
        break;
    }
}

void AniGif::controlResize()
{
    // resizing_ keeps the resize below from running a second fit through resizeEvent.
    if (currentFrame_ == 0 || resizing_)
        return;
    int w = width();
    int h = height();
    computeStretch(w, h);
    const QSize fitted(std::max(w, 0), std::max(h, 0));
    if (fitted == size())
        return;
    // A hidden widget gets its resize event only when it is shown: remember the size the
    // control gave itself, so that event is known as its own whenever it arrives.
    ownSize_ = fitted;
    resizing_ = true;
    resize(fitted);
    resizing_ = false;
}

void AniGif::resizeEvent(QResizeEvent* event)
{
    // The control's own resize is consumed once. Any other size comes from the host and is
    // refitted by the Stretch rules.
    if (ownSize_ && event->size() == *ownSize_) {
        ownSize_.reset();
        return;
    }
    ownSize_.reset();
    controlResize();
}

// ---- playback ----------------------------------------------------------------------

int AniGif::frameInterval() const
{
    // A frame delay below MinFrameDelay is raised to it: a delay of 0 with the default 50 gives 50
    // ms.
    const int delay = frames_.frame(currentFrame_).delayMs;
    return std::max(delay, minFrameDelay_);
}

void AniGif::arm(int intervalMs)
{
    timer_.setInterval(intervalMs);
    timer_.setEnabled(true);
}

bool AniGif::setAnimationTimer(int mode)
{
    if (mode == 0) {
        // Design mode never arms the timer, so stopping leaves it alone; mode 0 always returns
        // false.
        if (!designMode_)
            timer_.setEnabled(false);
        playState_ = 0;
        return false;
    }
    // Mode 1 plays frames and mode 2 runs the deferred build. A timer already running is not
    // restarted.
    if (playState_ == 1)
        return false;
    playState_ = 0;
    if (currentFrame_ == 0 || designMode_)
        return false;
    if (mode == 1 && frames_.count() < 2)
        return false;
    // Passing false keeps finishBuild from calling back into this method. The frame is checked
    // again because a failed build clears the animation.
    if (mode == 1 && buildPending_)
        buildSecondPass(false); // frames beyond the first are never shown unbuilt
    if (currentFrame_ == 0)
        return false;
    if (mode == 1) {
        timer_.setTick([this] { onFrameTimer(); });
        arm(frameInterval());
    } else {
        timer_.setTick([this] { onDelayedLoadTimer(); });
        arm(20);
    }
    playState_ = 1;
    return true;
}

void AniGif::blank()
{
    // With frame 0 set, setAction, showEvent and playback ignore the control until a new load sets
    // frame 1.
    setAnimationTimer(0);
    loopsDone_ = 0;
    currentFrame_ = 0;
    update();
}

void AniGif::onFrameTimer()
{
    // The timer stops on each tick and is re-armed with the next frame's interval, so each frame
    // keeps its own delay.
    timer_.setEnabled(false);
    if (currentFrame_ == 0)
        return;
    bool wrapped = false;
    if (++currentFrame_ > frames_.count()) {
        currentFrame_ = 1;
        wrapped = true;
    }
    bool ended = false;
    // Loops 0 plays for ever. Otherwise each wrap counts one loop: Loops 2 over 3 frames shows 1 2
    // 3 1 2 3, then the control blanks and loopsEnded fires.
    if (wrapped && loops_ != 0) {
        ++loopsDone_;
        if (loopsDone_ >= loops_) {
            playState_ = 0;
            blank();
            loopsDone_ = 0;
            ended = true;
        }
    }
    update();
    if (ended)
        emit loopsEnded();
    else
        arm(frameInterval());
}

void AniGif::onDelayedLoadTimer()
{
    // Stopping first matters: with playState_ still 1, finishBuild's setAnimationTimer(1) would
    // refuse to arm the frame timer.
    setAnimationTimer(0);
    buildSecondPass(true);
}

AniGif::Paused AniGif::pause()
{
    // Only what runs is resumed: a deferred build paused by the host (or by hiding) stays
    // paused until the host plays again.
    Paused p{playState_ == 1 && !buildPending_, playState_ == 1 && buildPending_};
    // Anything running or already paused ends up paused (2); a stopped control stays at 0.
    if (playState_ != 0) {
        setAnimationTimer(0);
        playState_ = 2;
    }
    return p;
}

void AniGif::resume(Paused p)
{
    // A deferred build is restarted if it is still pending. If something built it meanwhile,
    // playback starts by finishBuild's rule, DelayAnimation 0 or 1.
    if (p.pending) {
        if (buildPending_)
            setAnimationTimer(2);
        else if (delayAnimation_ <= 1)
            setAnimationTimer(1);
        update();
    } else if (p.running) {
        setAnimationTimer(1);
    } else {
        update();
    }
}

void AniGif::setAction(int value)
{
    // Action 0 blanks, 1 plays, 2 pauses, 3 steps one frame and stays paused, and 4 rewinds to
    // frame 1 and plays. Nothing happens without a frame, in design mode or for a value out of
    // range.
    if (currentFrame_ == 0 || designMode_ || value < 0 || value > 4)
        return;
    switch (value) {
    case 0:
        blank();
        break;
    case 1:
        setAnimationTimer(1);
        break;
    case 2:
        if (playState_ != 0) {
            setAnimationTimer(0);
            playState_ = 2;
        }
        break;
    case 3:
        setAnimationTimer(0);
        // A step needs every frame, so a deferred build runs first; if it fails, frame 0 is left
        // and the step is dropped.
        buildSecondPass(false);
        if (currentFrame_ == 0)
            return;
        if (++currentFrame_ > frames_.count())
            currentFrame_ = 1;
        playState_ = 2;
        update();
        break;
    case 4:
        setAnimationTimer(0);
        buildSecondPass(false);
        if (frames_.count() == 0)
            return;
        loopsDone_ = 0;
        currentFrame_ = 1;
        update();
        setAnimationTimer(1);
        break;
    }
}

void AniGif::showEvent(QShowEvent*)
{
    // Each show asks for playback, which is refused with nothing built, in design mode, for a
    // single frame or when the timer already runs.
    setAnimationTimer(1);
}

void AniGif::hideEvent(QHideEvent*)
{
    setAction(2);
}

// ---- properties --------------------------------------------------------------------

void AniGif::setStretch(int value)
{
    if (value < 0 || value > 4 || value == stretch_)
        return;
    // Playback is paused around the refit and resumed as it was.
    const Paused p = pause();
    stretch_ = value;
    controlResize();
    resume(p);
    notify("Stretch");
}

void AniGif::notify(const char* name)
{
    // Reading stored properties is no assignment: the designer hears of none of them.
    if (!readingProperties_)
        emit propertyChanged(QString::fromLatin1(name));
}

void AniGif::setMinFrameDelay(int value)
{
    // Values out of range are pulled in, so 5 becomes 10. The new value applies from the next
    // armed frame.
    value = std::clamp(value, 10, 32700);
    if (value == minFrameDelay_)
        return;
    minFrameDelay_ = value;
    notify("Delay");
}

void AniGif::setLoops(int value)
{
    // A negative count takes its absolute value. It is computed in 64 bits, so the most negative
    // int gives 2147483648, capped at 2147483647; loopsDone_ is kept.
    const int v = int(std::min<qint64>(std::llabs(qint64(value)), 0x7FFFFFFF));
    if (v == loops_)
        return;
    loops_ = v;
    notify("Loops");
}

int AniGif::loopsRemaining() const
{
    // -1 means no animation and 0 endless play; otherwise Loops 3 after one finished loop gives 2.
    if (currentFrame_ == 0)
        return -1;
    if (loops_ == 0)
        return 0;
    return loops_ - loopsDone_;
}

void AniGif::setMirrored(int value)
{
    if (value < 0 || value > 3)
        return;
    // Without an animation the value is only stored, and finishBuild applies it at the next load.
    if (currentFrame_ == 0) {
        if (value != mirrored_) {
            mirrored_ = value;
            notify("Mirrored");
        }
        return;
    }
    if (value == mirrored_)
        return;
    const Paused p = pause();
    // The deferred build completes first, so every frame exists and carries the old setting before
    // the difference is applied.
    buildSecondPass(false);
    if (currentFrame_ != 0)
        mirrorFrames(value, designMode_, !designMode_);
    mirrored_ = value;
    resume(p);
    notify("Mirrored");
}

void AniGif::setDelayAnimation(int value)
{
    if (value < 0 || value > 3 || value == delayAnimation_)
        return;
    delayAnimation_ = value;
    notify("DelayAnimation");
}

void AniGif::setMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    // Clearing the icon restores the default pointer. A new icon shows at once only when the
    // pointer is already 99.
    if (icon.isNull())
        setMousePointer(0);
    else if (mousePointer_ == 99)
        setCursor(QCursor(icon));
    notify("MouseIcon");
}

void AniGif::setMousePointer(int value)
{
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,     Qt::CrossCursor,    Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor,   Qt::UpArrowCursor,  Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,      Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    // Values the classic control rejects are ignored.
    if (value != 99 && (value < 0 || value > 15))
        return;
    // 0 restores the inherited cursor, 99 uses MouseIcon (or the inherited cursor when there is
    // none), and 1 to 15 pick a shape from the table.
    mousePointer_ = value;
    if (value == 0)
        unsetCursor();
    else if (value == 99)
        mouseIcon_.isNull() ? unsetCursor() : setCursor(QCursor(mouseIcon_));
    else
        setCursor(shapes[value]);
}

void AniGif::changeEvent(QEvent* event)
{
    // "Enabled" follows the control's own setting, not a container enabled or disabled
    // around it.
    if (event->type() == QEvent::EnabledChange) {
        // Qt sets WA_ForceDisabled only through setEnabled(false) on this widget; a disabled
        // parent sets only WA_Disabled.
        const bool own = !testAttribute(Qt::WA_ForceDisabled);
        if (own != ownEnabled_) {
            ownEnabled_ = own;
            notify("Enabled");
        }
    }
    QWidget::changeEvent(event);
}

// ---- persistence -------------------------------------------------------------------

void AniGif::writeProperties(AniGifPropertyBag& bag) const
{
    // Only non-default values are stored. The bytes are always written, and they are empty in run
    // mode after a build.
    bag.write("GIF", gifBytes_);
    if (minFrameDelay_ != 50)
        bag.write("Delay", minFrameDelay_);
    if (stretch_ != 1)
        bag.write("Stretch", stretch_);
    if (loops_ != 0)
        bag.write("Loops", loops_);
    if (delayAnimation_ != 1)
        bag.write("DelayLoad", delayAnimation_);
    if (mirrored_ != 0)
        bag.write("Mirror", mirrored_);
    if (!mouseIcon_.isNull())
        bag.write("MouseIcon", mouseIcon_);
    if (mousePointer_ != 0)
        bag.write("MousePointer", mousePointer_);
    if (!isEnabled())
        bag.write("Enabled", false);
}

void AniGif::readProperties(const AniGifPropertyBag& bag)
{
    // The flag silences notify for every setter below.
    readingProperties_ = true;
    gifBytes_ = bag.read("GIF", gifBytes_).toByteArray();
    // Stored values outside a property's range take the property's default.
    setMinFrameDelay(bag.read("Delay", minFrameDelay_).toInt());
    // Stretch, DelayLoad and Mirror are set before the load, because the build reads them for
    // scaling, starting and mirroring.
    const int s = bag.read("Stretch", 1).toInt();
    stretch_ = s >= 0 && s <= 4 ? s : 1;
    const int d = bag.read("DelayLoad", 1).toInt();
    delayAnimation_ = d >= 0 && d <= 3 ? d : 1;
    const int m = bag.read("Mirror", 0).toInt();
    mirrored_ = m >= 0 && m <= 3 ? m : 0;
    setEnabled(bag.read("Enabled", true).toBool());
    // The icon is read before MousePointer so that a stored 99 finds it.
    const QVariant icon = bag.read("MouseIcon", QVariant());
    if (icon.canConvert<QPixmap>())
        mouseIcon_ = icon.value<QPixmap>();
    setMousePointer(bag.read("MousePointer", 0).toInt());
    // Loops is read after the load, which sets loops_ from the file; a stored value overrides it
    // only when the load succeeds.
    if (loadGifData() > 0)
        setLoops(bag.read("Loops", loops_).toInt());
    readingProperties_ = false;
}

// ---- painting and the mouse --------------------------------------------------------

void AniGif::paintTo(QPainter& painter)
{
    if (currentFrame_ != 0)
        frames_.paint(currentFrame_, painter, scaleX_, scaleY_);
    // reportOver fires on every paint of the last frame.
    if (currentFrame_ == frameCount_)
        emit reportOver(currentFrame_);
    if (designMode_) {
        painter.save();
        // The outline sits on the last pixel row and column inside the widget, hence width() - 1.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        painter.restore();
    }
}

void AniGif::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTo(p);
}

void AniGif::mouseEventOut(QMouseEvent* event, int kind)
{
    // Moves report every held button, while presses and releases report only the button that
    // changed. Coordinates go to container units.
    const int button =
        classicButtons(kind == 2 ? event->buttons() : Qt::MouseButtons(event->button()));
    const int shift = classicShift(event->modifiers());
    const float x = toUnits(event->position().x());
    const float y = toUnits(event->position().y());
    if (kind == 0)
        emit mouseDown(button, shift, x, y);
    else if (kind == 1)
        emit mouseUp(button, shift, x, y);
    else
        emit mouseMoved(button, shift, x, y);
}

void AniGif::mousePressEvent(QMouseEvent* event)
{
    clicks_.pressed(false);
    mouseEventOut(event, 0);
    event->accept();
}

// The second press of a double click: a press, whose release is no click.
void AniGif::mouseDoubleClickEvent(QMouseEvent* event)
{
    clicks_.pressed(true);
    mouseEventOut(event, 0);
    event->accept();
}

void AniGif::mouseReleaseEvent(QMouseEvent* event)
{
    mouseEventOut(event, 1);
    // clicks_ gets only the left button and whether the release lies inside the control, and it
    // decides whether clicked fires.
    const int button = event->button() == Qt::LeftButton ? kit::LeftButton : 0;
    if (clicks_.released(button, rect().contains(event->position().toPoint())))
        emit clicked();
    event->accept();
}

void AniGif::mouseMoveEvent(QMouseEvent* event)
{
    mouseEventOut(event, 2);
    event->accept();
}

} // namespace cpq
