#pragma once
// The Score window (战绩板): one hand's result for the three seats, each with its avatar,
// name, a tall list of result lines and a short list of final lines. The three tall lists
// scroll together.
#include "results/ResultWindow.h"

namespace cpq {

class ScoreWindow : public ResultWindow {
public:
    ScoreWindow();

    kit::ControlArray<kit::ListBox> State{"State"}; // 0..2 result lines, 4..6 final lines
    kit::ControlArray<kit::ImageItem> Tou{"Tou"};
    kit::ControlArray<kit::LabelItem> ID{"ID"};

    bool isScrollSyncOn = false;

    // Load: the size from the layout factors, the scroll synchronisation on.
    void Form_Load(float scaleX, float scaleY);
    void State_Scroll(int index);
};

} // namespace cpq
