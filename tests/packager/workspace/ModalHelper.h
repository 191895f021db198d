#pragma once
// Acting on a modal dialog from a test: the function runs once the next
// modal dialog is up (the caller then opens it with exec()).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace crateontest {

// Polls every 10 ms until `match` accepts the active modal widget, then runs
// `f` on it once. The timer belongs to the application and deletes itself
// after it fired, so nothing is left behind (no self-owning closure).
inline void onModalWhere(std::function<QWidget*(QWidget*)> match, std::function<void(QWidget*)> f) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, match = std::move(match), f = std::move(f)] {
        QWidget* w = match(QApplication::activeModalWidget());
        if (!w) {
            poll->setInterval(10);
            return;
        }
        poll->stop();
        poll->deleteLater();
        f(w);
    });
    poll->start(0);
}

inline void onModal(std::function<void(QWidget*)> f) {
    onModalWhere([](QWidget* w) { return w; }, std::move(f));
}

// The same for the next modal dialog of one class.
template <class T>
void onModalOf(std::function<void(T*)> f) {
    onModalWhere([](QWidget* w) -> QWidget* { return qobject_cast<T*>(w); },
                 [f = std::move(f)](QWidget* w) { f(static_cast<T*>(w)); });
}

} // namespace crateontest
