#pragma once
// The show-hand triplet dialog: one tile per concealed triplet of the own hand; the player
// marks the triplets to keep covered and confirms, or cancels, which covers none. Either
// way it sends the show-hand declaration, to which the sender appends the marked triplets.
#include "platform/kit/Kit.h"

#include <array>

namespace cpq {

struct Claims;

class FrmAnDao : public kit::Window {
public:
    FrmAnDao();

    kit::ControlArray<kit::ImageItem> Image_pai{"Image_pai"}; // the candidates' tiles
    kit::ControlArray<kit::ImageItem> Image1{"Image1"};       // their marks
    kit::ImageItem* imgOK = nullptr;
    kit::ImageItem* imgCancel = nullptr;
    std::array<bool, 4> isPaiMarked{};
};

// Loads the dialog when it is not loaded: topmost, centred over the main window, its
// elements 1 to 5 made and hidden.
FrmAnDao& LoadFrmAnDao(Claims& c);
// Lays out the candidates of AnDaoTriplets and anDaoNum and shows the dialog.
void anDaoDiaoPai(Claims& c);
void Image_pai_Click(Claims& c, int index);
void imgOK_Click(Claims& c);
// Cancel: the declaration with no triplet; the pump's countdowns call it too.
void imgCancel_Click(Claims& c);
// Closes the dialog: hidden at once, destroyed at the next close (it may be closed from
// inside its own click), so a late click cannot send again.
void UnloadFrmAnDao(Claims& c);
// Hides the dialog without closing it: nothing is sent, the next declaration shows it again.
void HideFrmAnDao(Claims& c);
// Whether the dialog is loaded and visible.
bool isFrmAnDaoVisible(const Claims& c);

} // namespace cpq
