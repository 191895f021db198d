#pragma once
// Shared set-up of the file layer tests: a fresh designer state, an
// application folder of its own, and a stand-in control factory whose
// handlers record what the reader gives them and hand back fixed type fields.
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/modAppFile.h"
#include "designer/files/modFormSave.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pwtest {

// A handler that records the fields it is given and returns fixed fields.
class FakeHandler : public pw::IBrevoControl {
public:
    explicit FakeHandler(QString tag) : tag_(std::move(tag)) {}
    QString specific;          // what BuildSCRRecord returns
    QStringList loaded;        // what LoadSCRRecord was given
    int32_t modeWhileLoading = -1;
    bool throwOnBuild = false;
    int16_t initSlot = 0;
    bool initAutoIDs = true;

    void DoBuildSCRRecord(int16_t, const QString&, QString& strSpecificRec) override {
        if (throwOnBuild) pw::RaiseError(pw::errDeviceIO, QStringLiteral("disk gone"));
        strSpecificRec = specific;
    }
    int16_t DoBuildFRMRecord(int16_t, int16_t, QByteArray&, pw::TextStream&, pw::TextStream&, pw::TextStream&,
                             const QString&) override {
        return 0;
    }
    void DoCopyRecord(int16_t, int16_t) override {}
    void DoDisplayProps(int16_t) override {}
    void DoDeleteArraySlot(int16_t) override {}
    void DoLoadSCRRecord(int16_t, const QStringList& arrRetVal) override {
        loaded = arrRetVal;
        modeWhileLoading = pw::g().glProcessingMode;
        specific = QStringList(arrRetVal.mid(7)).join(pw::g().gstrSEP);
    }
    void DoRegenerateControlHotSpot(int16_t) override {}
    QString DoSetTag() override { return tag_; }
    QString DoGetTag() override { return tag_; }
    void DoInitProps(int16_t iControlIndex, int16_t&, int16_t&, int16_t&, int16_t&, bool bAutoGenIDs) override {
        initSlot = iControlIndex;
        initAutoIDs = bAutoGenIDs;
        pw::ControlSlot& c = pw::g().ControlArray[size_t(iControlIndex)];
        c.iPropIndex = iControlIndex;
        c.strName = QStringLiteral("init-name");
    }
    void DoUpdateControl(int, int) override {}
    bool DobVisible(int, int) override { return true; }
    // Errors go to the file layer's own error exits.
    bool HasErrorExit() const override { return false; }

private:
    QString tag_;
};

inline int32_t CodeOfTag(const QString& tag) {
    for (int32_t code = 1; code <= 21; ++code)
        if (tag != QLatin1String("<default>") && pw::ControlTypeTag(code) == tag) return code;
    return 0;
}

inline FakeHandler* HandlerOf(int slot) {
    return dynamic_cast<FakeHandler*>(pw::g().ControlArray[size_t(slot)].objHandler.get());
}

// CreateControl as the canvas does it, with fake handlers.
inline void InstallFakeFactory() {
    pw::fileLayerHooks().CreateControl = [](int16_t& slot, int16_t&, QString& tag, int16_t& l, int16_t& t,
                                            int16_t& w, int16_t& h, bool& autoIDs) {
        const int32_t code = CodeOfTag(tag);
        if (code == 0) return;  // an unknown tag creates nothing
        pw::ControlSlot& c = pw::g().ControlArray[size_t(slot)];
        c.bInUse = pw::kTrue;
        c.ctlType = code;
        auto h0 = std::make_shared<FakeHandler>(tag);
        c.objHandler = h0;
        h0->InitProps(slot, l, t, w, h, autoIDs);
        c.iLeft = l;
        c.iTop = t;
        c.iWidth = w;
        c.iHeight = h;
        pw::g().gbFormSaved = pw::kFalse;
    };
}

// Puts a control into a slot directly, as the canvas leaves it.
inline FakeHandler* PlaceControl(int slot, int16_t id, const QString& name, int32_t type, int16_t l, int16_t t,
                                 int16_t w, int16_t h, const QString& specific) {
    pw::ControlSlot& c = pw::g().ControlArray[size_t(slot)];
    c.bInUse = pw::kTrue;
    c.iControlID = id;
    c.strName = name;
    c.ctlType = type;
    c.iLeft = l;
    c.iTop = t;
    c.iWidth = w;
    c.iHeight = h;
    c.iPropIndex = int16_t(slot);
    auto handler = std::make_shared<FakeHandler>(pw::ControlTypeTag(type));
    handler->specific = specific;
    c.objHandler = handler;
    return handler.get();
}

// FS, the source field separator, for building expected lines.
inline QString FS() { return QString(QChar(28)); }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::ResetDesignerState();
        pw::ResetTraceState();
        pw::ResetFileLayerHooks();
        pw::g().win.SetFormClosed(false);
        resetMessages();
        dir = freshDir(QStringLiteral("app"));
        pw::g().gApp.strAppFile = dir + QStringLiteral("/FORMDECK.APP");
        InstallFakeFactory();
        // The fake controls do not overlap (the real test is used where a
        // test clears this).
        pw::fileLayerHooks().bControlOverlap = [](int16_t, bool, int16_t, int16_t, int16_t, int16_t) -> int16_t {
            return 0;
        };
    }
    // The fake factory goes with the test: the tests after it use the real one.
    void TearDown() override { pw::ResetFileLayerHooks(); }
    QString dir;
};

// Runs f and returns the number of the error it raised (0 when none).
template <class F> int32_t ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const pw::VbError& e) {
        return e.err().number;
    }
    return 0;
}

} // namespace pwtest
