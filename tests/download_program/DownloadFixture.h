#pragma once
// Runs the download program's model in this process against the simulated
// terminal; the end of the "process" is recorded instead of taken.
#include "download_program/MainModel.h"
#include "download_program/modLog.h"
#include "download_program/modShared.h"
#include "peers/TerminalPeers.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>
#include <climits>
#include <memory>

namespace fctest {

constexpr int kNoExit = INT_MIN;

// A serial Screen Runner frame worked out by hand: STX, message, ETX and the
// XOR of every byte after STX.
inline QByteArray serialFramed(const QByteArray& message) {
    QByteArray f;
    f.append('\x02').append(message).append('\x03');
    char x = 0;
    for (int i = 1; i < f.size(); ++i) x = static_cast<char>(x ^ f[i]);
    return f.append(x);
}

inline QByteArray randomBytes(int n, quint32 seed = 7) {
    QRandomGenerator g(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>(g.bounded(256));
    return b;
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        fieldcast::logSettings() = fieldcast::LogSettings();
        fieldcast::setTraceSink({});
        // The window's saved choices (tab, port, XDLD, SFL, ...) and machine
        // values some tests set: every test starts from their defaults.
        platform::DeleteSetting(QLatin1String(fieldcast::kSettingsApp), QLatin1String(fieldcast::kProgramTitle));
        for (const char* name : {"pexloComTimeout", "sflDelaySerial"})
            platform::registry::deleteValue(platform::HKEY_LOCAL_MACHINE, fieldcast::kFieldcastKey, name);
        // No pause before each Screen Runner block over TCP.
        platform::SetMachineValue(fieldcast::kFieldcastKey, "sflDelayNetwork", "0");
        dir = pwtest::freshDir("dl");
    }
    void TearDown() override {
        fieldcast::setTraceSink({});
        qunsetenv("FIELDCAST_NET_PORT");
        qunsetenv("FIELDCAST_COM1");
    }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString p = dir + "/" + name;
        pwtest::writeFile(p, bytes);
        return p;
    }

    // Runs one command line to its end (or until limitMs passes).
    int run(const QString& commandLine, int limitMs = 20000,
            const std::function<void(fieldcast::MainModel&)>& prepare = {}) {
        model.reset();
        model = std::make_unique<fieldcast::MainModel>();
        code = kNoExit;
        output.clear();
        QEventLoop loop;
        model->setExitHandler([&](int c) {
            if (code == kNoExit) code = c;
            loop.quit();
        });
        model->setOutputHandler([&](const QByteArray& b) { output += b; });
        model->startUp();
        if (prepare) prepare(*model);
        model->runCommandLine(commandLine);
        if (code == kNoExit) {
            QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Whatever the model still hears from now on ends nothing here.
        model->setExitHandler([](int) {});
        return code;
    }

    // Lets the peers take what is still on its way (up to limitMs).
    static void settle(const std::function<bool()>& done, int limitMs = 3000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limitMs) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    void useQuaylinkd(const peers::QuaylinkdPeer& p) { qputenv("FIELDCAST_NET_PORT", QByteArray::number(p.port())); }

    QString dir;
    std::unique_ptr<fieldcast::MainModel> model;
    int code = kNoExit;
    QByteArray output;
};

} // namespace fctest
