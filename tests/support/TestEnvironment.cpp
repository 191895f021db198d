#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <memory>

namespace pwtest {
namespace {
platform::ScriptedMessageService* gMessages = nullptr;
QTemporaryDir* gRoot = nullptr;
} // namespace

platform::ScriptedMessageService& messages() {
    if (!gMessages) resetMessages();
    return *gMessages;
}

platform::ScriptedMessageService& resetMessages() {
    auto s = std::make_unique<platform::ScriptedMessageService>();
    gMessages = s.get();
    platform::setMessageService(std::move(s));
    return *gMessages;
}

QString sandboxRoot() { return gRoot->path(); }

QString freshDir(const QString& name) {
    QString d = gRoot->path() + QLatin1Char('/') + name + QLatin1Char('-') +
                QUuid::createUuid().toString(QUuid::Id128).left(8);
    QDir().mkpath(d);
    return d;
}

QByteArray wavOfMs(int ms) {
    const quint32 samples = quint32(8000LL * ms / 1000);
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = char(v & 0xFF);
        b[1] = char(v >> 8);
        return b;
    };
    QByteArray w = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
                   le16(1) + le16(8) + "data" + le32(samples);
    w.append(QByteArray(int(samples), char(0x80)));
    return w;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray hex(const char* spaced) {
    QByteArray h(spaced);
    h.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(h);
}

void installTestEnvironment() {
    gRoot = new QTemporaryDir();
    const QByteArray root = gRoot->path().toLocal8Bit();
    qputenv("PW_USER_CONFIG_DIR", root + "/config");
    qputenv("PW_MACHINE_CONFIG_DIR", root + "/machine");
    qputenv("PW_USER_DATA_DIR", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/xdg-config");
    qputenv("XDG_DATA_HOME", root + "/xdg-data");
    qputenv("XDG_CACHE_HOME", root + "/xdg-cache");
    platform::setTerminateHook([](int code) { throw TerminateRequested(code); });
    resetMessages();
}

} // namespace pwtest
