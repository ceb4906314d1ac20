#pragma once
// The two result windows as far as leaving a table touches them: the hand result `Score`
// and the table's history `Hero`. Pictures are kept as their resource ids (0: none).
#include <QString>
#include <QStringList>

#include <array>

namespace cpq {

struct ScoreWindow {
    bool visible = false;
    std::array<int, 3> Tou{};        // avatar pictures
    std::array<QString, 3> TouTag;   // the avatars' Tags: each one's avatar index as text
    std::array<QString, 3> ID;       // name captions
    std::array<QStringList, 8> State; // result lists: State(i) and State(i + 4) per seat
};

struct HeroWindow {
    bool visible = false;
    std::array<int, 3> Tou{};
    std::array<QString, 3> ID;
    std::array<QString, 3> sumScore;
    std::array<QStringList, 3> Grade;
    QStringList Num;
};

struct ResultWindows {
    ScoreWindow Score;
    HeroWindow Hero;
};

} // namespace cpq
