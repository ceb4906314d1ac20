#pragma once
// The skinned frame and the home-made title bar of the borderless main window: on a screen
// larger than the table, the margin around the table is painted from the eight slices of
// one small bitmap, and the top band holds the icon, the caption, a strip that drags the
// window and the minimise and close buttons.
#include "platform/kit/Kit.h"

namespace cpq {

class MainForm;
struct Shell;

// Paints the frame for the window's current size (it stays as the window's background) and
// places the title bar. Start-up runs it once for each direction in which the window was
// made larger than the table.
void DrawSkinFrame(MainForm& f);

// Wires the title bar's mouse events: the buttons' pictures, their clicks, the drag strip.
void WireTitleBar(Shell& s);

// The title buttons: element 0 only. Close opens the exit dialog (button 8 of the bar);
// minimise runs button 4 and then minimises the window.
void ImgClose_Click(Shell& s, int index);
void ImgMin_Click(Shell& s, int index);
// Over a title button: its hover picture, once, while both buttons show their normal one.
void TitleButton_MouseMove(Shell& s, kit::ControlArray<kit::ImageItem>& button);
// Over the drag strip or the window's own surface: both buttons back to normal, once.
void Form_MouseMove(Shell& s);
// The left button on the drag strip hides the chat history, the quick replies and the
// sound settings, shows the move pointer and moves the window with the pointer until it is
// released.
void LbMove_MouseDown(Shell& s, int button);
// A move over the drag strip (not one of a drag): the arrow again, then as over the surface.
void LbMove_MouseMove(Shell& s);

} // namespace cpq
