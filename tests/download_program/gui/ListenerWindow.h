#pragma once
// What the broadcast listener's window tests do as a person or the window
// system would: the main window's "Bcast Listener" box clicked on its
// indicator, an action run from inside the listener's waits, the close
// request of the window system.
#include "download_program/BcastListener.h"
#include "download_program/gui/frmBcastListener.h"
#include "download_program/gui/frmmain.h"
#include "platform/SettingsStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

namespace listenertest {

// The listener's remembered settings forgotten: no stored list order, size,
// port or saved-list switch from an earlier test.
inline void forgetListenerSettings() {
    for (const char* k : {"saveBcastList", "bCastListOrder", "frmBcastSize", "portSetting"})
        platform::DeleteSetting("Talvoren", "Fieldcast", k);
}

// The check box hit on its indicator, as a person clicks it.
inline QPoint indicator(QWidget* box) { return QPoint(6, box->height() / 2); }

// `action` runs at the first turn of the event loop at which `now` holds
// for the main window's listener (inside the wait of what the next events
// start); the turns before it look and come back at the next turn.
inline void when(fieldcast::frmmain* window, const std::function<bool(fieldcast::BcastListener&)>& now,
                 const std::function<void()>& action) {
    QCoreApplication::processEvents();
    auto look = std::make_shared<std::function<void()>>();
    *look = [window, now, action, look] {
        fieldcast::frmBcastListener* l = window->listener();
        if (l && now(l->model())) {
            action();
            *look = nullptr; // ends the cycle
            return;
        }
        QTimer::singleShot(0, window, *look);
    };
    QTimer::singleShot(0, window, *look);
}

inline bool refreshing(fieldcast::BcastListener& m) { return !m.refreshEnabled; }
inline bool querying(fieldcast::BcastListener& m) { return m.queryBusy; }

// The close request the window manager sends for Alt+F4 or the title bar's
// close button.
inline void requestClose(QWidget* w) {
    QCloseEvent request;
    QCoreApplication::sendEvent(w->windowHandle(), &request);
}

} // namespace listenertest
