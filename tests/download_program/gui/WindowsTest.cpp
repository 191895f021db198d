// Fieldcast's windows with real widgets and real events, headless.
#include "download_program/BcastListener.h"
#include "download_program/MainModel.h"
#include "download_program/XdldExchange.h"
#include "download_program/gui/frmAbout.h"
#include "download_program/gui/frmBcastListener.h"
#include "download_program/gui/frmDebug.h"
#include "download_program/gui/frmLog.h"
#include "download_program/gui/frmPortErr.h"
#include "download_program/gui/frmUsage.h"
#include "download_program/gui/frmXDLD.h"
#include "download_program/modShared.h"
#include "peers/TerminalPeers.h"
#include "download_program/gui/frmmain.h"
#include "download_program/modLog.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "FieldcastWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTcpServer>
#include <QUdpSocket>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace fieldcast;

// GoogleTest looks up PrintTo by the argument's own namespace, so this overload has to sit where
// QString is declared. The two macros open and close Qt's namespace when the library is built with
// one and expand to nothing otherwise. With it a failed comparison prints readable quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {
// A click once the window has laid out what it just showed.
// Check and option boxes are hit on their indicator.
void click(QWidget* w) {
    QCoreApplication::processEvents();
    // mouseClick without a position aims at the centre. That suits a push button, but a check box
    // stretched wider than its label does not react there, so other widgets are hit 6 pixels from
    // the left at half height: (6, 10) for a box 20 pixels high.
    if (qobject_cast<QPushButton*>(w)) QTest::mouseClick(w, Qt::LeftButton);
    else QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// Reads the settings store itself, not the model, so a test sees what was really stored. The two
// names must match those that SetUp passes to DeleteSetting.
QString setting(const char* key) { return platform::GetSetting("Talvoren", "Fieldcast", key); }

void saveShot(QWidget* w, const QString& name) {
    // Pictures are taken only when FIELDCAST_SHOTS names a directory; in a normal run this returns
    // before the 50 ms wait. The result of save() is ignored, so a picture that can't be written
    // doesn't fail a test.
    if (!qEnvironmentVariableIsSet("FIELDCAST_SHOTS")) return;
    QTest::qWait(50);
    w->grab().save(qEnvironmentVariable("FIELDCAST_SHOTS") + "/" + name + ".png");
}

void chooseItem(QComboBox* box, const QString& text) {
    // setCurrentIndex alone doesn't emit activated, which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand for the code connected to it. A text that isn't in the list
    // gives index -1, which clears the selection and is passed on as it is.
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}
} // namespace

// Gives each test a fresh model with its main window, built by OpenFieldcastWindow. A test may
// call open() again to see what a second start of the program restores or shows; it must then read
// *window afresh, because a reference taken earlier belongs to the former window.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        // The store outlives a single test, so these keys are deleted before open(). If they
        // stayed, a window could start on the tab, port or options that an earlier test had
        // chosen.
        for (const char* k : {"lastTab", "portSetting", "baudSetting", "nldSetting", "xdldSetting", "sflSettingS",
                              "sflSettingN", "lastDir"})
            platform::DeleteSetting("Talvoren", "Fieldcast", k);
        open();
    }
    void open() {
        OpenFieldcastWindow(model, window);
    }
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window works on this model for its whole life.
    std::unique_ptr<MainModel> model;
    std::unique_ptr<frmmain> window;
};

TEST_F(WindowsTest, OptionsRoundTripThroughTheSettings) {
    frmmain& w = *window;
    click(w.optComOther);
    chooseItem(w.comboCom, "COM7");
    click(w.bOther);
    chooseItem(w.comboBaud, "57600");
    EXPECT_EQ(model->st.port, 7);
    EXPECT_EQ(model->st.baud, "57600");
    click(w.checkSendXDLD);
    EXPECT_EQ(w.comboXDLDBaud->currentText(), "57600");  // from the serial rate
    EXPECT_TRUE(w.frameMode->isVisible());
    click(w.optSerialFull);
    click(w.checkSerialRestartDevice);
    w.STab->setCurrentIndex(1);
    click(w.chkSFLN);
    EXPECT_TRUE(w.txtSFLPort->isVisible());
    EXPECT_FALSE(w.chkKillApps->isEnabled());
    w.comboSFLBlockSizeN->setCurrentText("2048");
    // The strings below are read after the window is closed, so they show what remains for the
    // next start.
    window->close();
    // The fields follow the clicks above: f from optSerialFull, dev from checkSerialRestartDevice,
    // and 57600, which the XDLD rate took over from the serial rate. In the next string, 2048 is
    // the block size set just before closing.
    EXPECT_EQ(setting("xdldSetting"), "xdld|1|f|dev|57600");
    EXPECT_EQ(setting("sflSettingN"), "1|1|0|9001|2048");
    EXPECT_EQ(setting("portSetting"), "COM7");
    EXPECT_EQ(setting("lastTab"), "1");

    // The second window can know these choices only from the store, so the checks below prove the
    // reading half of the round trip.
    open();
    frmmain& again = *window;
    EXPECT_EQ(again.STab->currentIndex(), 1);
    EXPECT_TRUE(again.optComOther->isChecked());
    EXPECT_EQ(again.comboCom->currentText(), "COM7");
    EXPECT_TRUE(again.bOther->isChecked());
    EXPECT_EQ(again.comboBaud->currentText(), "57600");
    EXPECT_TRUE(again.checkSendXDLD->isChecked());
    EXPECT_TRUE(again.optSerialFull->isChecked());
    EXPECT_TRUE(again.checkSerialRestartDevice->isChecked());
    // What the next Send does is in view on the Serial tab.
    QWidget* serialTab = again.STab->widget(0);
    // The restored tab is Network, so isVisible() would be false for everything on the Serial
    // page. isVisibleTo() asks instead whether the widget would show if that page did, which still
    // catches one that is hidden itself.
    for (QWidget* shown : std::initializer_list<QWidget*>{again.frameMode, again.optSerialFull,
                                                          again.checkSerialRestartDevice, again.comboXDLDBaud})
        EXPECT_TRUE(shown->isVisibleTo(serialTab)) << shown->objectName().toStdString();
    EXPECT_FALSE(again.checkSerialRestartApp->isChecked());
    EXPECT_EQ(again.comboXDLDBaud->currentText(), "57600");
    EXPECT_TRUE(again.chkSFLN->isChecked());
    EXPECT_EQ(model->st.port, 7);
}

TEST_F(WindowsTest, ControlsKeepEachOtherConsistent) {
    frmmain& w = *window;
    click(w.checkSendXDLD);
    // The two send options exclude each other: choosing SFL has to clear XDLD and swap the option
    // controls shown for it.
    click(w.chkSFLS);
    EXPECT_FALSE(w.checkSendXDLD->isChecked());
    EXPECT_TRUE(w.frameSFLSOptions->isVisible());
    EXPECT_FALSE(w.comboXDLDBaud->isVisible());
    w.comboSFLBlockSizeS->lineEdit()->clear();
    // The keys are typed one by one so that the field's own filtering runs: the letter is dropped
    // and the model gets 124. Setting the text in one call would not go through the key handling.
    QTest::keyClicks(w.comboSFLBlockSizeS->lineEdit(), "12a4");
    EXPECT_EQ(model->ui.comboSFLBlockSizeS, "124");
    saveShot(window.get(), "serial_sfl");

    w.STab->setCurrentIndex(1);
    click(w.chkRunApp);
    // Reboot and run-application exclude each other as well; the later click wins.
    click(w.chkReboot);
    EXPECT_FALSE(w.chkRunApp->isChecked());
    // A package: the permission lists are off; a program: 755.
    QTest::keyClicks(w.txtfilen, "/tmp/pkg.tgz");
    EXPECT_EQ(w.txtfile->text(), "/tmp/pkg.tgz");
    EXPECT_FALSE(w.listNetP[0]->isEnabled());
    // The index is the permission digit, with 4 for read, 2 for write and 1 for execute. 5 is 4 +
    // 1, hence "read & execute", and 0 has no tip.
    const QStringList tips{"", "execute", "write", "write & execute", "read", "read & execute", "read & write",
                           "read & write & execute"};
    for (int d = 0; d <= 7; ++d) {
        // The list runs from 7 down to 0, so digit d is in row 7 - d: digit 5 is row 2, and digit
        // 0 is the last row.
        w.listNetP[1]->setCurrentRow(7 - d);
        EXPECT_EQ(w.listNetP[1]->toolTip(), tips[d]) << d;
    }
}

TEST_F(WindowsTest, HiddenOwnerRootIsAddedOnceAndShown) {
    frmmain& w = *window;
    w.STab->setCurrentIndex(1);
    EXPECT_FALSE(w.framePerms->isVisible());
    QTest::keyClick(window.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    // The second press must neither add another "root" nor hide the panel again: the key
    // combination opens and does not toggle.
    QTest::keyClick(window.get(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->ui.listNetO.count("root"), 1);
    EXPECT_EQ(model->ui.listNetO.last(), "root");
    EXPECT_TRUE(w.framePerms->isVisible());
    // Choosing root is deliberate: it must be scrolled to, and while chosen
    // it stays in view, marked.
    EXPECT_EQ(model->ui.owner(), "usr1");
    // Row 8 is the last of nine entries, because root is appended after the other owners. Adding
    // an owner to the list moves this row.
    w.listNetO->setCurrentRow(8);
    EXPECT_EQ(model->ui.owner(), "root");
    EXPECT_TRUE(w.listNetO->styleSheet().contains("red"));
    // Leaving the tab and coming back must not hide the panel while root is chosen, or the next
    // send would use an owner the user can't see.
    w.STab->setCurrentIndex(0);
    w.STab->setCurrentIndex(1);
    EXPECT_TRUE(w.framePerms->isVisible());
    saveShot(window.get(), "network_root");
}

TEST_F(WindowsTest, TabStaysOnNetworkWhileATransferRuns) {
    frmmain& w = *window;
    w.STab->setCurrentIndex(1);
    // No transfer is started here. The exit button's caption in the model stands for one, and
    // syncFromModel() carries it to the window, which then has to undo the tab change below.
    model->ui.cmdExitNCaption = "Cancel";
    w.syncFromModel();
    w.STab->setCurrentIndex(0);
    EXPECT_EQ(w.STab->currentIndex(), 1);
}

TEST_F(WindowsTest, CaptionNamesTheVersion) {
    EXPECT_EQ(frmmain::mainCaption("1.0.0"), "Fieldcast 1.0.0");
    EXPECT_EQ(frmmain::mainCaption("2.8.0.3"), "Fieldcast 2.8.3");
    // The application version belongs to the whole process. It is set before open(), whose window
    // is then checked for it, and emptied at the end because SetUp does not reset it.
    QCoreApplication::setApplicationVersion("1.0.0");
    open();
    EXPECT_EQ(window->windowTitle(), "Fieldcast 1.0.0");
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(WindowsTest, CtrlDReachesTheWindowFromEveryTextBox) {
    frmmain& w = *window;
    w.STab->setCurrentIndex(1);
    click(w.chkSFLN); // the Screen Runner port and block size boxes are shown
    model->ui.comboIP = "10.0.0.5";
    w.syncFromModel();
    for (QWidget* box :
         std::initializer_list<QWidget*>{w.comboIP, w.txtPort, w.txtSFLPort, w.comboSFLBlockSizeN, w.txtfilen}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // A console left open from the previous box would satisfy the checks below even if this
        // box swallowed the key, so each round begins with it closed.
        if (frmDebug* open = w.debugConsole()) open->close();
        QCoreApplication::processEvents();
        window->activateWindow();
        box->setFocus();
        QCoreApplication::processEvents();
        // The key goes where the keyboard focus is (the box, or the text
        // field inside it).
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        auto* combo = qobject_cast<QComboBox*>(box);
        // An editable combo box keeps its text in an inner line edit, so that is the field whose
        // text is compared; the other boxes are line edits themselves.
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        // Qt binds Ctrl+D to "delete the next character" on some platforms. With the cursor at the
        // start there is a character to lose, so a key that the box handles itself shows up as
        // changed text. At the end of the text the deletion would go unnoticed.
        edit->setCursorPosition(0);
        const QString before = edit->text();
        QTest::keyClick(target, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), before); // nothing deleted
        ASSERT_NE(w.debugConsole(), nullptr);
        EXPECT_TRUE(w.debugConsole()->isVisible());
        // The console starts with this message on the Network tab, whereas on the Serial tab it
        // starts with XVER.
        EXPECT_EQ(w.debugConsole()->txtMsg->text(), "MSG:enter a message here");
    }
}

TEST_F(WindowsTest, LogWindowKeepsTheNewestFiftyLines) {
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    auto* log = window->findChild<frmLog*>();
    ASSERT_NE(log, nullptr);
    for (int i = 1; i <= 60; ++i) writeLog("line " + QString::number(i));
    const QStringList lines = log->txtLog->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 50);
    EXPECT_TRUE(lines.first().endsWith("line 11"));
    EXPECT_TRUE(lines.last().endsWith("line 60"));
    log->close();
}

// The log window hangs from the main window's bottom edge whatever changes
// the main window's frame: a box that grows the window, a drag of its edge,
// a move. It never covers the main window's own buttons.
TEST_F(WindowsTest, LogWindowStaysDockedWhenTheMainWindowGrowsOrMoves) {
    frmmain& w = *window;
    w.STab->setCurrentIndex(0); // Serial
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    auto* log = w.findChild<frmLog*>();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    const int logHeight = log->height();
    // QRect::bottom() is the last row inside the rectangle, so a window that touches it starts one
    // row lower: with the main frame at y 100 and 400 high, bottom() is 499 and the log's top must
    // be 500. Frame geometry is used so that title bars and borders count.
    auto docked = [&] {
        const QRect main = w.frameGeometry(), below = log->frameGeometry();
        return below.top() == main.bottom() + 1 && below.left() == main.left() && below.width() == main.width();
    };
    auto describe = [&] {
        const QRect main = w.frameGeometry(), below = log->frameGeometry();
        return QString("main %1,%2 %3x%4, log %5,%6 %7x%8")
            .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
            .arg(below.x()).arg(below.y()).arg(below.width()).arg(below.height())
            .toStdString();
    };
    // Moves and resizes take effect through events, possibly some turns later, so the position is
    // waited for and not read once.
    ASSERT_TRUE(QTest::qWaitFor(docked, 3000)) << describe();
    struct Step {
        const char* gesture;
        std::function<void()> act;
    };
    const QSize firstSize = w.size();
    // The steps build on each other: each one starts from the size and place the previous one
    // left, and the window is never put back.
    for (const Step& step : {
             Step{"tick Send SFL Command", [&] { click(w.chkSFLS); }},
             Step{"drag the bottom edge down", [&] { w.resize(w.width(), w.height() + 60); }},
             Step{"drag the right edge", [&] { w.resize(w.width() + 40, w.height()); }},
             Step{"move the window", [&] { w.move(w.x() + 30, w.y() + 20); }},
         }) {
        SCOPED_TRACE(step.gesture);
        const QRect before = w.frameGeometry();
        step.act();
        // The main window must be seen to change first. The log is still docked to the old frame
        // right after the action, so waiting for docked alone could succeed before anything had
        // moved.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry() != before; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor(docked, 3000)) << describe();
        EXPECT_EQ(log->height(), logHeight);
        // The button's position is relative to its parent, so it is mapped to screen coordinates,
        // in which the log's frame is given.
        const QRect send(w.cmdDownload->mapToGlobal(QPoint(0, 0)), w.cmdDownload->size());
        EXPECT_FALSE(send.intersects(log->frameGeometry())) << describe();
    }
    EXPECT_TRUE(w.chkSFLS->isChecked());
    EXPECT_GT(w.height(), firstSize.height());
    log->close();
}

// The log window is a tool window captioned "Log" with no minimise or
// maximise button, whose height stays as it is when someone drags it.
TEST_F(WindowsTest, LogWindowIsAFixedHeightToolWindowCaptionedLog) {
    frmmain& w = *window;
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    auto* log = w.findChild<frmLog*>();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Log"));
    const Qt::WindowFlags flags = log->windowFlags();
    // Qt's window types share bits, Tool containing those of Popup and Dialog. The type is
    // therefore masked out and compared as a whole; testing a single flag could match another
    // type.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)); // the buttons are the ones asked for
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    const int height = log->height();
    // Asks for 80 pixels more, as a drag would. Equal minimum and maximum heights make Qt refuse
    // it, while the width stays free to follow the main window.
    log->resize(log->width(), height + 80);
    QTest::qWait(50);
    EXPECT_EQ(log->height(), height);
    EXPECT_EQ(log->minimumHeight(), log->maximumHeight());
    log->close();
}

TEST_F(WindowsTest, DebugConsoleFromTheHiddenKeys) {
    frmmain& w = *window;
    model->ui.comboIP = "10.0.0.5";
    w.syncFromModel();
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    frmDebug* d = w.debugConsole();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->txtMsg->text(), "XVER");
    EXPECT_EQ(d->txtIP->text(), "10.0.0.5");
    EXPECT_FALSE(d->frameIP->isVisible());
    w.STab->setCurrentIndex(1);
    EXPECT_TRUE(d->frameIP->isVisible());
    // The second argument gives the direction: false logs the text as sent, true as received.
    doDebug("VER:", false);
    doDebug("OK", true);
    EXPECT_TRUE(d->txtDebug->toPlainText().contains("Sent: VER:"));
    // Sent lines blue, received lines red.
    const QTextDocument* doc = d->txtDebug->document();
    // Takes the colour from the first piece of the first line that contains the text. If no line
    // does, it returns an invalid colour, which equals neither expected value, so a missing line
    // fails the test.
    auto colourOf = [doc](const QString& text) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.text().contains(text)) return b.begin().fragment().charFormat().foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourOf("Sent: VER:"), QColor(0, 0, 255));
    EXPECT_EQ(colourOf("Rcvd: OK"), QColor(255, 0, 0));
    d->txtMsg->setText("MSG:enter a message here");
    // A line edit normally selects one word on a double click; here the whole message has to be
    // selected, ready to be typed over.
    QTest::mouseDClick(d->txtMsg, Qt::LeftButton);
    EXPECT_EQ(d->txtMsg->selectedText(), "MSG:enter a message here");
    // No terminal at the address: the error frame after the connect time-out.
    d->txtIP->setText("127.0.0.1");
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Once the server is closed again nobody listens on
    // that number, so the console's connection can't succeed.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    model->ui.txtPort = QString::number(closed.serverPort());
    closed.close();
    QTest::mouseClick(d->cmdSend, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->frameError->isVisible(); }, 4000));
    saveShot(d, "debug");
}

TEST_F(WindowsTest, SmallDialogs) {
    frmPortErr busy(12);
    EXPECT_EQ(busy.windowTitle(), "Serial Download Failed");
    EXPECT_EQ(busy.lblerr->text(), "COM12 is already open.");
    // exec() blocks in its own event loop until the dialog closes, so the click is queued
    // beforehand and runs inside that loop. Without it the test would hang here.
    QTimer::singleShot(0, [&] { QTest::mouseClick(busy.cmdRetry, Qt::LeftButton); });
    busy.exec();
    EXPECT_TRUE(busy.retry());
    // The second argument is empty, but the space that separates it from the number stays.
    EXPECT_EQ(frmAbout::versionText("2.8.3", ""), "Version 2.8.3 ");
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Fieldcast");
    // View Readme opens the readme installed beside the usage text.
    QFile readme(frmAbout::readmePath());
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << frmAbout::readmePath().toStdString();
    EXPECT_TRUE(readme.readAll().startsWith("Fieldcast"));
    about.show();
    saveShot(&about, "about");
    busy.show();
    saveShot(&busy, "porterr");
    EXPECT_EQ(about.lblTitle->text(), "Fieldcast");
    frmUsage usage("Fieldcast", "usage text");
    EXPECT_EQ(usage.txtUsage->toPlainText(), "usage text");
    usage.show();
    saveShot(&usage, "usage");
}

TEST_F(WindowsTest, ListenerOpensFromTheCheckBoxAndClosesIt) {
    frmmain& w = *window;
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    const quint16 free = probe.localPort();
    probe.close();
    // The listener binds the port after the one in txtPort. If the system hands out 40001, the
    // field gets 40000 and boundPort() must be 40001. The probe is closed first so that the port
    // is free to bind.
    model->ui.txtPort = QString::number(free - 1);
    w.syncFromModel();
    w.STab->setCurrentIndex(1);
    click(w.chkListener);
    frmBcastListener* l = w.listener();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->windowTitle(), "Jq400 Bcast Listener");
    EXPECT_EQ(l->model().boundPort(), free);
    EXPECT_EQ(l->panel1->text(), "Listening");
    EXPECT_EQ(l->lvBcast->headerItem()->text(4), "Last Bcast");
    BcastRow r;
    r.key = r.serial = "S1";
    r.ip = "10.1.1.1";
    // The row goes straight into the model, without a real broadcast, and sync() then brings it
    // into the list.
    l->model().rows << r;
    l->sync();
    QCoreApplication::processEvents();
    // visualItemRect() answers in viewport coordinates, so the clicks go to the viewport and not
    // to the list widget. One click selects the row in the model; a double click hands its address
    // to the main window.
    const QPoint at = l->lvBcast->visualItemRect(l->lvBcast->topLevelItem(0)).center();
    QTest::mouseClick(l->lvBcast->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(l->model().selectedRow, 0);
    QTest::mouseDClick(l->lvBcast->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(model->ui.comboIP, "10.1.1.1");
    saveShot(l, "listener");
    // Auto Download without a file refuses.
    QTest::mouseClick(l->chkAuto, Qt::LeftButton);
    EXPECT_FALSE(l->chkAuto->isChecked());
    click(w.chkListener);
    // The listener goes away through the event loop and not within the click, so the pointer is
    // waited for until it is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.listener() == nullptr; }, 2000));
    EXPECT_FALSE(w.chkListener->isChecked());
}

// The serial road in the window: the XDLD window before and after the tool,
// twice in one run of the program.
TEST_F(WindowsTest, XdldWindowAroundTheTool) {
    peers::ScreenRunnerSerialPeer peer;
    ASSERT_TRUE(peer.ok());
    // FIELDCAST_COM1 makes COM1 the peer's device, so the program's serial traffic reaches the
    // peer without real hardware.
    qputenv("FIELDCAST_COM1", peer.devicePath().toLocal8Bit());
    const QString dir = pwtest::freshDir("xdldwin");
    const QString toolLog = dir + "/tool.log";
    qputenv("FAKE_PEXLO_LOG", toolLog.toLocal8Bit());
    ASSERT_TRUE(QFile::link(QString(PW_BINARY_DIR) + "/tests/fake_pexlo", dir + "/pexlo.exe"));
    model->st.pexloPath = dir + "/pexlo.exe";
    const QString pkg = dir + "/app.tgz";
    pwtest::writeFile(pkg, "data");
    frmmain& w = *window;
    w.txtfile->setText(pkg);
    click(w.checkSendXDLD);
    click(w.checkSerialRestartApp);
    struct Case {
        const char* name;
        QByteArray result; // field 1 and 2 of the response
        const char* sent;
        const char* text;
        const char* status;
    };
    const Case cases[] = {
        {"installed", QByteArray("1\x1cInstalled"), "Download finished:", "Installed", "Download Complete"},
        {"no space", QByteArray("0\x1cNO SPACE LEFT"), "Download failed:", "NO SPACE LEFT", "Download FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both traces of the previous round are removed: the log, whose presence triggers the
        // answer, and the peer's messages. poll() comes before clear() so that bytes still waiting
        // are collected and thrown away too.
        QFile::remove(toolLog);
        peer.poll();
        peer.logic.messages.clear();
        QStringList captions;
        QString firstWait;
        bool answered = false;
        QTimer poll;
        poll.setInterval(20);
        // The click on cmdDownload does not return while the XDLD window is open, so this timer
        // plays both the terminal and the user from inside that window's event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<frmXDLD*>(QApplication::activeModalWidget());
            if (!dlg) return;
            // The timer samples every 20 ms, and a caption is noted only when it differs from the
            // last one, so the list holds the order of captions however long each stays.
            if (captions.isEmpty() || captions.last() != dlg->windowTitle()) captions << dlg->windowTitle();
            if (firstWait.isNull()) firstWait = dlg->lblWait->text();
            // The answer is sent once, and only after the tool has run and the window waits for
            // it. An earlier answer could be taken for the reply to something else.
            if (!answered && dlg->windowTitle() == "Waiting For XDLD Response..." && QFile::exists(toolLog)) {
                answered = true;
                peer.sendRaw("\x02XDLD\x1c" + c.result + "\x03\x2A");
            }
            if (dlg->lblRestart->isVisible()) {
                EXPECT_EQ(dlg->lblRestart->text(), "Application restarting...");
                EXPECT_EQ(dlg->lblSent->text(), c.sent);
                EXPECT_EQ(dlg->cmdCancel->text(), "OK");
                EXPECT_EQ(dlg->lblWait->text(), c.text);
                saveShot(dlg, "xdld");
                // This click closes the window and lets the click on cmdDownload return. If the
                // restart line never showed, the test would stay in that loop.
                QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
            }
        });
        poll.start();
        click(w.cmdDownload);
        poll.stop();
        EXPECT_EQ(captions, (QStringList{"Sending XDLD Command...", "Waiting For XDLD Response..."}));
        EXPECT_EQ(firstWait, "Waiting for response"); // nothing left of an earlier exchange
        EXPECT_EQ(w.lblStatus->text(), c.status);
        peer.poll();
        // The restart command must follow the first message in both cases, so also after a failed
        // download.
        ASSERT_EQ(peer.logic.messages.size(), 2);
        EXPECT_EQ(peer.logic.messages[1], QByteArray("XRSTAPP"));
    }
    qunsetenv("FAKE_PEXLO_LOG");
    qunsetenv("FIELDCAST_COM1");
}

TEST_F(WindowsTest, DebugConsoleSendsRawTextOverTcp) {
    peers::QuaylinkdPeer peer;  // answers an unknown command with BADARGS
    model->ui.txtPort = QString::number(peer.port());
    frmmain& w = *window;
    w.syncFromModel();
    w.STab->setCurrentIndex(1);
    w.openDebug("127.0.0.1", "MSG:hello", false);
    frmDebug* d = w.debugConsole();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->frameError->isVisible(); }, 5000));
    EXPECT_EQ(d->txtError->toPlainText(), "Command not supported.\nThe command you sent was not recognized, try again.");
    ASSERT_FALSE(peer.connections().isEmpty());
    EXPECT_EQ(peer.connections()[0].received, QByteArray("MSG:hello"));  // no framing, no terminator
    EXPECT_TRUE(d->txtDebug->toPlainText().contains("Rcvd: BADARGS"));
    QTest::mouseClick(d->cmdRetry, Qt::LeftButton);
    EXPECT_FALSE(d->frameError->isVisible());
    EXPECT_TRUE(d->cmdSend->isEnabled());
}

TEST_F(WindowsTest, DroppedFilesSetTheFileAndItsPermissions) {
    const QString dir = pwtest::freshDir("drops");
    // Writes a real file, then sends the drag-enter and drop events straight to the widget. The
    // events keep only a pointer to the mime data, so it must outlive both. The path is returned
    // for comparison with the text boxes.
    auto drop = [&](QWidget* target, const QString& name, const QByteArray& bytes) {
        const QString path = dir + "/" + name;
        pwtest::writeFile(path, bytes);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        return path;
    };
    frmmain& w = *window;
    w.STab->setCurrentIndex(1);
    const QString app = drop(w.txtfilen, "app.jql", "x");
    // The file was dropped on the Network tab's box but is checked in the Serial tab's: both show
    // the same file. The permissions follow its extension, 755 for .jql and 644 for .txt.
    EXPECT_EQ(w.txtfile->text(), app);
    EXPECT_EQ(model->ui.permissionMode(), "755");
    drop(w.txtfilen, "notes.txt", "text");
    EXPECT_EQ(model->ui.permissionMode(), "644");
    EXPECT_TRUE(w.listNetP[0]->isEnabled());
    drop(w.txtfilen, "pkg.tgz", "x");
    EXPECT_FALSE(w.listNetP[0]->isEnabled());
    // The Serial tab's box takes the file and leaves the permissions alone.
    w.STab->setCurrentIndex(0);
    const QString other = drop(w.txtfile, "b.jql", "x");
    EXPECT_EQ(w.txtfilen->text(), other);
}

// The window against the simulated terminal program as a new user starts it
// (jqsim --standard-ports): the Network tab's quaylinkd road and its Screen
// Runner road on the terminal's own ports, and the Serial tab on jqsim's
// pseudo-terminal named by FIELDCAST_COM1.
TEST_F(WindowsTest, RoadsCompleteAgainstJqsimOnTheStandardPorts) {
    QProcess sim;
    sim.start(QStringLiteral(PW_BINARY_DIR) + "/tests/jqsim", {"--standard-ports"});
    ASSERT_TRUE(sim.waitForStarted(10000));
    QByteArray out;
    QString pty;
    // Output arrives in pieces, so reading goes on until the serial line is announced and the text
    // ends with a line break; otherwise the device name could be cut short. Ten seconds without
    // output also end the loop.
    while (!out.contains("Screen Runner serial line: ") || !out.endsWith('\n')) {
        if (!sim.waitForReadyRead(10000)) break;
        out += sim.readAllStandardOutput();
    }
    // A simulator that has already stopped, or stops within 50 ms, did not get its ports. Exit
    // code 3 means a port is in use, which says nothing about the program, so the test is skipped;
    // any other end is a failure.
    if (sim.state() != QProcess::Running || sim.waitForFinished(50)) {
        const QByteArray why = sim.readAllStandardError();
        if (sim.exitCode() == 3) GTEST_SKIP() << "a standard port is taken on this machine: " << why.toStdString();
        FAIL() << "jqsim did not start: " << why.toStdString();
    }
    // The announcement is 27 characters long, trailing space included, and the device is the first
    // word after it: "Screen Runner serial line: /dev/pts/4 ..." gives /dev/pts/4.
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("Screen Runner serial line: ")) pty = QString::fromLocal8Bit(line.mid(27).split(' ').value(0));
    ASSERT_TRUE(out.contains("quaylinkd: 127.0.0.1 port 5142")) << out.toStdString();
    ASSERT_TRUE(out.contains("Screen Runner over TCP: 127.0.0.1 port 9001")) << out.toStdString();
    ASSERT_FALSE(pty.isEmpty()) << out.toStdString();

    const QString dir = pwtest::freshDir("fc-jqsim");
    pwtest::writeFile(dir + "/app.tgz", QByteArray(10000, 'x'));
    frmmain& w = *window;
    w.STab->setCurrentIndex(1);
    QCoreApplication::processEvents();
    w.comboIP->setFocus();
    w.comboIP->lineEdit()->selectAll();
    QTest::keyClicks(w.comboIP, "127.0.0.1");
    w.txtfilen->setFocus();
    w.txtfilen->selectAll();
    QTest::keyClicks(w.txtfilen, dir + "/app.tgz");
    for (bool sfl : {false, true}) {
        SCOPED_TRACE(sfl ? "Screen Runner" : "quaylinkd");
        // The box is clicked only when its state differs from the road wanted, since a click
        // toggles it.
        if (w.chkSFLN->isChecked() != sfl) click(w.chkSFLN);
        ASSERT_EQ(w.chkSFLN->isChecked(), sfl);
        // Without this the second round could find "Download Complete" left by the first and pass
        // before its own transfer had finished.
        model->ui.lblStatus = "Disconnected";  // each road sets its own outcome
        w.syncFromModel();
        ASSERT_EQ(w.lblStatus->text(), "Disconnected");
        click(w.cmdSend);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblStatus->text().startsWith("Download Complete"); }, 20000))
            << w.lblStatus->text().toStdString();
        // The status may change before the send button is enabled again, and the next round needs
        // that button.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.cmdSend->isEnabled(); }, 5000));
        EXPECT_TRUE(pwtest::messages().shown().empty());
    }

    // The device name is known only once the simulator runs, so COM1 is assigned here, before the
    // serial download starts.
    qputenv("FIELDCAST_COM1", pty.toLocal8Bit());
    w.STab->setCurrentIndex(0);
    QCoreApplication::processEvents();
    click(w.optCom1);
    click(w.b115200);
    if (!w.chkSFLS->isChecked()) click(w.chkSFLS);
    w.txtfile->setFocus();
    w.txtfile->selectAll();
    QTest::keyClicks(w.txtfile, dir + "/app.tgz");
    model->ui.lblStatus = "Disconnected";
    w.syncFromModel();
    ASSERT_EQ(w.lblStatus->text(), "Disconnected");
    click(w.cmdDownload);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblStatus->text().startsWith("Download Complete"); }, 30000))
        << w.lblStatus->text().toStdString();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    qunsetenv("FIELDCAST_COM1");
    // The simulator runs until it is stopped. Waiting for its end frees the standard ports and
    // keeps the QProcess from being destroyed while its program is still running.
    sim.kill();
    sim.waitForFinished(5000);
}
