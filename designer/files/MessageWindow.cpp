/*
 * One function-local static owns the current message window, shared by getter and setter.
 */
#include "designer/files/MessageWindow.h"

namespace pw {
namespace {
std::unique_ptr<MessageWindow>& current() {
    static std::unique_ptr<MessageWindow> w = std::make_unique<NullMessageWindow>();
    return w;
}
} // namespace

MessageWindow& messageWindow() { return *current(); }

std::unique_ptr<MessageWindow> setMessageWindow(std::unique_ptr<MessageWindow> window) {
    auto old = std::move(current());
    // Null installs the silent window, so messageWindow() still has an object to dereference.
    current() = window ? std::move(window) : std::make_unique<NullMessageWindow>();
    // References obtained earlier point into this object and die with it.
    return old;
}

} // namespace pw
