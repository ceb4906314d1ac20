#pragma once
// The fake props plug-in's script and record, shared by the tests and the fake library.
// A test reaches it through the library's second export, cpq_fake_prop_script, after the
// host has loaded the library (the same path opens the same copy).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace cpq::fakeprop {

struct Item {
    int kind = -1; // what GetSendBuff reports
    std::string text;
    bool writeText = true; // kinds 2..5 of a real plug-in may leave the text alone
    std::vector<std::uint8_t> block; // its size is the block length reported
    std::vector<std::int32_t> rect;  // its size is the entry count reported
    std::int32_t style[5] = {0, 0, 0, 0, 0};
};

struct Script {
    // Entry and objects.
    bool entryRefuses = false;   // cpq_prop_entry returns NULL
    bool createFails = false;
    int creates = 0;
    int releases = 0;
    // Answers.
    bool initdllAccepts = true;
    std::string userCode = "code-1";
    std::string renameUser; // when not empty, Initdll writes it over the user name
    bool setUserinfoAccepts = true;
    bool baoAvailable = false;
    std::int32_t baoPos[15][2] = {};
    std::int32_t centre[2] = {};
    std::int32_t target[4][2] = {};
    std::int32_t anchor[2] = {};
    std::int16_t timing[2] = {200, 5};
    std::vector<std::uint8_t> closedPicture, openPicture;
    std::int32_t closedSize[2] = {}, openSize[2] = {};
    // CheckSendBuff answers these when not empty, else the queue's length.
    std::deque<std::int32_t> checkAnswers;
    std::deque<Item> queue;
    // GetScoreInfo answers 0 this many times, then 1 with the results below.
    int scoreNotReady = 0;
    std::string lines[4], baoText[2][4];
    double gold[4] = {};
    // What happened, one line a call: "Initdll user|DLL|zuvevovad|1|7" ...
    std::vector<std::string> calls;
    std::vector<std::vector<std::uint8_t>> received; // Rec_MSG blocks
};

using ScriptFn = Script* (*)();
constexpr const char* ScriptFnName = "cpq_fake_prop_script";

} // namespace cpq::fakeprop
