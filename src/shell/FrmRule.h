#pragma once
// The rules window: a tall borderless panel with the text of "rule.ini" from the program's
// folder, read once when the window is first loaded and shown again as it was. A click
// anywhere on it hides it.
#include "platform/kit/Kit.h"

#include <QByteArray>
#include <QString>

namespace cpq {

class IProgramFolder;

// The rules file's bytes as the window shows them: a byte below 128 is one character; a
// byte of 128 or more and the byte after it are one GBK character ("?" for a pair GBK does
// not define); a lead byte with nothing after it is dropped.
QString DecodeRules(const QByteArray& bytes);

class FrmRule : public kit::Window {
public:
    // Builds the window and reads "rule.ini" of the program's folder, at most its first
    // 32,767 bytes; a missing file leaves the text empty.
    explicit FrmRule(IProgramFolder& folder);

    kit::LabelItem* LblInfo = nullptr;
    kit::ImageItem* ImgClose = nullptr; // its tag: "0" normal, "1" under the pointer

    // Loads the close area's picture for the pointer over it or over the window, only on a
    // change.
    void ImgClose_MouseMove();
    void Form_MouseMove();
};

} // namespace cpq
