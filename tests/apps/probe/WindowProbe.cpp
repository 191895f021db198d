// Loaded by Qt into a child program that a test starts with
// QT_PLUGIN_PATH=<build>/tests/plugins and
// QT_QPA_GENERIC_PLUGINS=crateonprobe:<steps>.
//
// It writes a line on standard output for each top-level window when it is
// shown ("probe: shown <title>") and when it is hidden or gone ("probe: gone
// <title>"), and works through its steps in order, each "<window title>=<button
// text>" (steps separated by ";"): as soon as a shown window of that title
// holds an enabled button of that text, the button is clicked with the mouse
// ("probe: click <title>=<button>"). The step "<window title>=close" closes
// the window as its close box does. A step still waiting after 30 seconds ends
// the program with exit code 97 ("probe: gave up on <step>"), so that a test
// never waits for a window that does not come.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void say(const QString& line) {
    std::fputs(("probe: " + line + "\n").toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// A button's text as the person reads it (without its shortcut mark).
QString readable(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t;
}

class WindowProbe : public QObject {
public:
    explicit WindowProbe(const QString& spec) {
        for (const QString& s : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = s.lastIndexOf(QLatin1Char('='));
            steps_.push_back({s.left(eq), eq < 0 ? QString() : s.mid(eq + 1)});
        }
        waiting_.start();
        connect(&timer_, &QTimer::timeout, this, &WindowProbe::look);
        timer_.start(40);
    }

private:
    struct Step {
        QString title;
        QString button;
    };
    struct Shown {
        QPointer<QWidget> window;
        QString title;
    };

    static bool isWindow(const QWidget* w) {
        const Qt::WindowType type = w->windowType();
        return w->isVisible() && type != Qt::ToolTip && type != Qt::Popup;
    }

    void look() {
        // What went away, then what came.
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (!it->window || !isWindow(it->window)) {
                say("gone " + it->title);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (!isWindow(w)) continue;
            bool known = false;
            for (const Shown& s : shown_) known = known || s.window == w;
            if (known) continue;
            shown_.push_back({w, w->windowTitle()});
            say("shown " + w->windowTitle());
        }
        if (next_ >= steps_.size()) return;
        const Step& step = steps_[next_];
        for (const Shown& s : shown_) {
            if (!s.window || s.window->windowTitle() != step.title) continue;
            if (step.button == QLatin1String("close")) {
                ++next_;
                waiting_.restart();
                say("close " + step.title);
                s.window->close();
                return;
            }
            for (QAbstractButton* b : s.window->findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !b->isEnabled() || readable(b->text()) != step.button) continue;
                ++next_;
                waiting_.restart();
                say("click " + step.title + "=" + step.button);
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        if (waiting_.elapsed() > 30000) {
            say("gave up on " + step.title + "=" + step.button);
            std::_Exit(97);
        }
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<Shown> shown_;
    QTimer timer_;
    QElapsedTimer waiting_;
};

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "WindowProbe.json")
public:
    QObject* create(const QString& key, const QString& spec) override {
        if (key.compare(QLatin1String("crateonprobe"), Qt::CaseInsensitive) != 0) return nullptr;
        return new WindowProbe(spec);
    }
};

} // namespace

#include "WindowProbe.moc"
