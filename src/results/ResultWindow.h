#pragma once
// What the Score and History windows share: a borderless window owned by the main window,
// dragged by its background and hidden by its two small buttons, whose pictures swap to a
// hover picture (the Tag says which one shows).
#include "platform/kit/Kit.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace cpq {

class ResultWindow : public kit::Window {
public:
    explicit ResultWindow(const QString& name);

    kit::ControlArray<kit::ImageItem> Image1{"Image1"}; // 0 minimise, 1 close

    // The owner the window is shown above (the main window); set once by whoever builds it.
    QPointer<QWidget> owner;
    // Runs after the window was shown: what must stay in front of it is raised again.
    std::function<void()> shown;
    // Starts dragging the window by the press under way; by default the window manager moves
    // it once the pointer is dragged, like a title bar.
    std::function<void()> startDrag;

    // Shows the window without blocking, owned by `owner`, and makes it visible: the first
    // time centred over the owner, later where the player left it.
    void showOwned();
    void dragWindow();

    void Image1_MouseMove(int index);
    void Form_MouseMove();
    void Image1_Click(int index);

protected:
    // The two buttons at their places (twips) with their normal pictures.
    void loadButtons(double left0, double left1);
};

} // namespace cpq
