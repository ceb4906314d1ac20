#pragma once
// The speech bubble's fade and shape, apart from its window.
#include <QImage>
#include <QRect>
#include <QVector>

#include <optional>

namespace cpq {

// One bubble's fade: rises by `fadeIn` a tick up to below `perc`, holds while the step runs
// through `showTime`, then falls by `fadeOut` a tick until `perc` is 1 or less.
struct SpeakFade {
    int step = 0;
    int perc = 0;
    int fadeIn = 0;
    int fadeOut = 0;
    int showTime = 0;

    void start(int peak, int in, int out, int hold)
    {
        perc = peak;
        fadeIn = in;
        fadeOut = out;
        showTime = hold;
        step = 0;
    }

    struct Tick {
        std::optional<int> alpha; // the opacity to set, when the tick sets one
        bool ended = false;       // the fade is over: timer off, text emptied, moved away
    };

    Tick tick()
    {
        Tick t;
        step += fadeIn;
        if (step < perc)
            t.alpha = step;
        if (step > perc + showTime) {
            perc -= fadeOut;
            t.alpha = perc;
            if (perc <= 1)
                t.ended = true;
        }
        return t;
    }
};

// The window shape of a bubble picture: each row's runs of pixels that differ from the
// transparent colour; a run that reaches the last column ends before it. A transparent
// colour below 1 (as an RGB value) becomes the colour of the top-left pixel and is handed
// back.
QVector<QRect> speakBoxRuns(const QImage& picture, int& transColor);

} // namespace cpq
