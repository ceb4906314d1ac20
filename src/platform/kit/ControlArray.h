#pragma once
// An array of controls under one name.
//
// The window description gives the first elements; every element created later copies
// the lowest element present (element 0 in every array that has one), starts hidden and
// lies above everything created before it, so creation order gives the stacking order.
// Reaching an element that does not exist throws InternalError.
//
// The array's events belong to the array: wired once on it, they are raised by every
// element with its own Index, the elements there when it was wired and those loaded later
// alike. So are the hooks that run on a windowed element's widget once it is made (keys).
#include "platform/Error.h"
#include "platform/kit/Control.h"
#include "platform/kit/Windowed.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace cpq::kit {

// The classic error number of a missing control array element.
inline constexpr int ErrNoSuchElement = 340;

template <typename T>
class ControlArray {
public:
    explicit ControlArray(QString name = {}) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // The array's events, raised by every element with its Index.
    ArrayEvents& events() { return *events_; }
    const ArrayEvents& events() const { return *events_; }

    // Runs `hook` on every element's widget once it is made (now for a made one), for the
    // elements there and those loaded later: how keys are wired on an array of windowed
    // controls.
    void whenMade(std::function<void(int index, QWidget&)> hook)
        requires std::is_base_of_v<Windowed, T>
    {
        for (const auto& [i, c] : elements_)
            attach(*c, hook);
        whenMade_.push_back(std::move(hook));
    }

    // Puts an element from the description in place.
    void set(int index, T& control)
    {
        control.setIndex(index);
        control.joinArray(events_);
        elements_[index] = &control;
        if constexpr (std::is_base_of_v<Windowed, T>) {
            for (const auto& hook : whenMade_)
                attach(control, hook);
        }
    }

    bool exists(int index) const { return elements_.count(index) != 0; }
    int count() const { return static_cast<int>(elements_.size()); }
    int lbound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int ubound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }

    T& operator()(int index) const
    {
        auto it = elements_.find(index);
        if (it == elements_.end())
            throw InternalError(ErrNoSuchElement, "control array element " + name_.toStdString() + "(" +
                                                      std::to_string(index) + ") does not exist");
        return *it->second;
    }

    // Creates element `index` as a hidden copy of the lowest element.
    T& load(int index)
    {
        if (elements_.empty())
            throw InternalError(ErrNoSuchElement, "control array " + name_.toStdString() + " is empty");
        if (index < 0 || exists(index))
            throw InternalError(360, "control array element " + name_.toStdString() + "(" +
                                         std::to_string(index) + ") already loaded");
        T& copy = static_cast<T&>(*elements_.begin()->second->cloneHidden());
        set(index, copy);
        return copy;
    }

    std::vector<T*> all() const
    {
        std::vector<T*> v;
        for (const auto& [i, c] : elements_)
            v.push_back(c);
        return v;
    }

private:
    static void attach(T& control, const std::function<void(int, QWidget&)>& hook)
    {
        control.whenMade([hook, i = control.index()](QWidget& w) { hook(i, w); });
    }

    QString name_;
    std::map<int, T*> elements_;
    std::shared_ptr<ArrayEvents> events_ = std::make_shared<ArrayEvents>();
    std::vector<std::function<void(int, QWidget&)>> whenMade_;
};

} // namespace cpq::kit
