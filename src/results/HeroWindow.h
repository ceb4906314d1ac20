#pragma once
// The History window (英雄榜): one row per finished hand of the stay at the table — the hand
// number and each seat's amount — with the running totals under the seat columns and the
// avatars and names above them. The four lists move as one table; a double-click brings
// that row's hand back into the Score window.
#include "results/ResultWindow.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cpq {

class HeroWindow : public ResultWindow {
public:
    HeroWindow();

    kit::ListBox* Num = nullptr;
    kit::ControlArray<kit::ListBox> Grade{"Grade"};
    kit::ControlArray<kit::LabelItem> sumScore{"sumScore"};
    kit::ControlArray<kit::ImageItem> Tou{"Tou"};
    kit::ControlArray<kit::LabelItem> ID{"ID"};
    kit::LabelItem* Label1 = nullptr;

    bool isScrollSyncOn = false;
    // The hand each row of Num shows, row by row.
    std::vector<std::int16_t> RowHands;
    // Brings a hand back into the Score window and shows that window in front of this one
    // (set by the results' owner).
    std::function<void(std::int16_t hand)> showHand;

    void Form_Load(float scaleX, float scaleY);
    // Adds a row for a hand: its number in Num, and the three seats' rows.
    void addRow(std::int16_t hand, const QString& numText, const std::array<QString, 3>& grades);
    // Empties the rows, totals, names and avatars.
    void clearAll();

    void Num_Click();
    void Num_Scroll();
    void Grade_MouseDown(int index);
    // A double-click on Num (index -1) or on a seat column.
    void List_DblClick(int index);
};

} // namespace cpq
