#pragma once
// Acting on a modal dialog from a test: the function runs once the next
// modal dialog is up (the caller then opens it with exec()).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace crateontest {

inline void onModal(std::function<void(QWidget*)> f) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [f, poll] {
        if (QWidget* w = QApplication::activeModalWidget()) f(w);
        else QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// The same for the next modal dialog of one class.
template <class T>
void onModalOf(std::function<void(T*)> f) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [f, poll] {
        if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) f(w);
        else QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace crateontest
