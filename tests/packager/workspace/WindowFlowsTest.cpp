// Whole tasks through the window with the engine's real tools and dialogs:
// pack two items and send the package to a (simulated) terminal; open an
// archive with Enter.
#include "packager/engine/gui/frmPermissions.h"
#include "packager/engine/gui/frmTar.h"
#include "packager/workspace/ModalHelper.h"
#include "packager/workspace/frmMain.h"
#include "packager/workspace/frmQuaylink.h"
#include "peers/TerminalPeers.h"
#include "platform/SettingsStore.h"
#include "support/FifoReaders.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace crateon;
using crateontest::onModalOf;

namespace {

class WindowFlows : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        qputenv("PW_MACHINE_CONFIG_DIR", pwtest::freshDir("machine").toLocal8Bit());
        dir = pwtest::freshDir("flows");
        w = std::make_unique<frmMain>();  // the engine's own dialogs
    }
    void TearDown() override { w.reset(); }
    void start() {
        w->Form_Load(parseCommandLine({"-d", dir}));
        QApplication::processEvents();
    }
    QRect rectOf(const QString& name) const {
        return w->DirPaneDetails->visualRect(w->paneModel()->index(int(w->paneTexts().indexOf(name)), 0));
    }
    std::unique_ptr<frmMain> w;
    QString dir;
};

TEST_F(WindowFlows, PackTwoItemsAndSendThePackage) {
    pwtest::writeFile(dir + "/readme.txt", "read me\n");
    pwtest::writeFile(dir + "/bin/app", "#!/bin/sh\necho app\n");
    pwtest::writeFile(dir + "/other.txt", "not packed\n");
    peers::QuaylinkdPeer peer;
    peer.script.version = "BADARGS";  // takes requests without a type field
    start();
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("bin").center());
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, Qt::ControlModifier, rectOf("readme.txt").center());
    ASSERT_EQ(w->dirPaneSelection().size(), 2);

    QString package;
    onModalOf<frmTar>([&](frmTar* t) {
        package = t->txtFileOut->text();
        t->checkNetworkDownload->setChecked(true);
        onModalOf<frmQuaylink>([&](frmQuaylink* q) {
            EXPECT_TRUE(q->isPackage());
            const QStringList ip = {"127", "0", "0", "1"};
            for (int i = 0; i < 4; ++i) q->txtIP[i]->setText(ip[i]);
            q->txtPort->setText(QString::number(peer.port()));
            QTest::mouseClick(q->cmdSend, Qt::LeftButton);
        });
        QTest::mouseClick(t->cmdTar, Qt::LeftButton);
    });
    QTest::mouseClick(w->cmdTar, Qt::LeftButton);
    QTest::qWaitFor([&] { return !peer.connections().isEmpty() && w->logText().contains("Successfully sent"); }, 10000);

    ASSERT_FALSE(package.isEmpty());
    ASSERT_TRUE(QFile::exists(package));
    EXPECT_TRUE(w->logText().contains(" Created file: " + package));
    EXPECT_TRUE(w->logText().contains(" Successfully sent " + package.section('/', -1) + " to 127.0.0.1"));
    ASSERT_EQ(peer.connections().size(), 1);
    EXPECT_EQ(peer.connections()[0].data, pwtest::readFile(package));
    EXPECT_TRUE(peer.connections()[0].commands.value(0).contains(QByteArray("\0" "400\0" "usr1\0" "users\0", 16)));

    // The package holds the two items and not the third.
    QProcess tar;
    tar.start("/usr/bin/tar", {"-tzf", package});
    ASSERT_TRUE(tar.waitForFinished(10000));
    const QString listing = QString::fromLocal8Bit(tar.readAllStandardOutput());
    EXPECT_TRUE(listing.contains("readme.txt"));
    EXPECT_TRUE(listing.contains("bin/app"));
    EXPECT_FALSE(listing.contains("other.txt"));
    // The new package is listed, and the selection is kept.
    EXPECT_TRUE(w->paneTexts().contains(package.section('/', -1)));
}

// The one box "Create Tar File" shows for a chosen name that is not UTF-8
// (shown: the name as the pane shows it), with no package made.
static void ExpectCreateTarRefusedAsNotText(const QString& dir, const QString& shown) {
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown().front().title, "Create Tar File");
    EXPECT_EQ(pwtest::messages().shown().front().text, "The name cannot be handed to the tool exactly (not UTF-8):\r" +
                                                           dir + "/" + shown +
                                                           "\rRename it, or leave it out of the selection");
    EXPECT_TRUE(QDir(dir).entryList({"*.tgz"}, QDir::Files).isEmpty());
}

// A file whose name is not valid UTF-8 beside good.txt. Its name as text
// names other bytes, so it cannot be handed to tar: "-pack" leaves it out
// with a log line and opens the package dialog for the rest; chosen by
// hand, "Create Tar File" says why instead of sending the user to Refresh.
TEST_F(WindowFlows, ANameThatIsNotTextIsNeverPackedUnderAnotherName) {
    const QByteArray folder = QFile::encodeName(dir);
    pwtest::writeFile(dir + "/good.txt", "good\n");
    FILE* f = std::fopen((folder + "/bad\xFFname.txt").constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const QString shown = "bad" + QString(QChar(0xFFFD)) + "name.txt";

    QStringList selected;
    QString package;
    onModalOf<frmTar>([&](frmTar* t) {
        selected = w->dirPaneSelection();
        package = t->txtFileOut->text();
        QTest::mouseClick(t->cmdTar, Qt::LeftButton);
    });
    EXPECT_FALSE(w->Form_Load(parseArgumentBytes({"-pack", folder + "/", "bad\xFFname.txt", "good.txt"})).has_value());
    EXPECT_TRUE(pwtest::messages().shown().empty()) << pwtest::messages().shown().front().text.toStdString();
    EXPECT_EQ(selected, QStringList{dir + "/good.txt"});
    EXPECT_TRUE(
        w->logText().contains(" The name cannot be handed to the tool exactly (not UTF-8): " + dir + "/" + shown))
        << w->logText().toStdString();
    ASSERT_EQ(package, dir + "/good.tgz");
    QProcess tar;
    tar.start("/usr/bin/tar", {"-tzf", package});
    ASSERT_TRUE(tar.waitForFinished(10000));
    EXPECT_EQ(tar.readAllStandardOutput(), QByteArray("good.txt\n"));
    QFile::remove(package);

    // Chosen by hand: the box gives the reason, and no dialog opens.
    w.reset();
    w = std::make_unique<frmMain>();
    pwtest::resetMessages();
    start();
    ASSERT_TRUE(w->paneTexts().contains(shown));
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf(shown).center());
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, Qt::ControlModifier, rectOf("good.txt").center());
    ASSERT_EQ(w->dirPaneSelection().size(), 2);
    // (The package dialog, were it opened, would wait for an answer.)
    QTest::mouseClick(w->cmdTar, Qt::LeftButton);
    ExpectCreateTarRefusedAsNotText(dir, shown);
}

// Closes every modal dialog that opens while it lives and notes that one did
// (message boxes are scripted, so a dialog here is a window the test did not
// expect).
class ModalGuard {
public:
    ModalGuard() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m) return;
            opened = true;
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        });
        timer_.start(10);
    }
    bool opened = false;

private:
    QTimer timer_;
};

// A file named by bytes, with its mode.
void writeBytesNamed(const QByteArray& path, const QByteArray& data, mode_t mode = 0644) {
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.constData(), 1, size_t(data.size()), f);
    std::fclose(f);
    ASSERT_EQ(::chmod(path.constData(), mode), 0);
}

// The row of the pane with that text and mode column.
int rowOf(frmMain& w, const QString& text, const QString& permissions) {
    const QVector<PaneItem>& items = w.paneModel()->items();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).text == text && items.at(i).permissions == permissions) return i;
    return -1;
}

// n<FF>.txt and n<EF BF BD>.txt show the same text; the first one's text
// names the second one's bytes. Chosen by hand, the first is refused by its
// bytes, never taken for the second.
TEST_F(WindowFlows, ARowWhoseNameIsNotTextIsNeverTakenForTheFileItsTextNames) {
    const QByteArray folder = QFile::encodeName(dir);
    writeBytesNamed(folder + "/n\xFF.txt", "mine\n", 0600);
    writeBytesNamed(folder + "/n\xEF\xBF\xBD.txt", "other\n", 0644);
    const QString shown = "n" + QString(QChar(0xFFFD)) + ".txt";
    start();
    const int mine = rowOf(*w, shown, "-rw-------");
    ASSERT_GE(mine, 0);
    ASSERT_GE(rowOf(*w, shown, "-rw-r--r--"), 0);
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {},
                      w->DirPaneDetails->visualRect(w->paneModel()->index(mine, 0)).center());
    ASSERT_EQ(w->dirPaneSelection(), QStringList{dir + "/" + shown});

    {
        ModalGuard guard;
        QTest::mouseClick(w->cmdTar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(guard.opened);
    }
    ExpectCreateTarRefusedAsNotText(dir, shown);

    // The row of the valid name is packed as ever.
    pwtest::resetMessages();
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {},
                      w->DirPaneDetails->visualRect(w->paneModel()->index(rowOf(*w, shown, "-rw-r--r--"), 0)).center());
    onModalOf<frmTar>([&](frmTar* t) { QTest::mouseClick(t->cmdTar, Qt::LeftButton); });
    QTest::mouseClick(w->cmdTar, Qt::LeftButton);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    QProcess tar;
    tar.start("/usr/bin/tar", {"-xzOf", dir + "/n" + QChar(0xFFFD) + ".tgz"});
    ASSERT_TRUE(tar.waitForFinished(10000));
    EXPECT_EQ(tar.readAllStandardOutput(), QByteArray("other\n"));
}

// Where such a name is in the folder, each command says that it is not
// UTF-8, instead of a reason that sends the user elsewhere.
TEST_F(WindowFlows, ANameThatIsNotTextIsTheReasonGiven) {
    const QByteArray folder = QFile::encodeName(dir);
    const QString shown = "n" + QString(QChar(0xFFFD));
    const QString says = "The name cannot be handed to the tool exactly (not UTF-8):\r" + dir + "/" + shown;
    pwtest::writeFile(dir + "/good.txt", "good\n");
    writeBytesNamed(folder + "/n\xFF.txt", "mine\n");
    {
        QProcess tar;  // an archive, then named by bytes that are not text
        tar.start("/usr/bin/tar", {"-C", dir, "-czf", dir + "/pkg.tgz", "good.txt"});
        ASSERT_TRUE(tar.waitForFinished(10000));
        ASSERT_EQ(::rename((folder + "/pkg.tgz").constData(), (folder + "/n\xFF.tgz").constData()), 0);
    }
    start();
    auto click = [&](const QString& text) {
        const int row = int(w->paneTexts().indexOf(text));
        ASSERT_GE(row, 0);
        QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {},
                          w->DirPaneDetails->visualRect(w->paneModel()->index(row, 0)).center());
    };
    ModalGuard guard;
    auto expectBox = [&](const QString& title, const QString& text) {
        QApplication::processEvents();
        EXPECT_FALSE(guard.opened);
        ASSERT_FALSE(pwtest::messages().shown().empty());
        EXPECT_EQ(pwtest::messages().shown().back().title, title);
        EXPECT_EQ(pwtest::messages().shown().back().text, text);
        pwtest::resetMessages();
    };

    {
        SCOPED_TRACE("Create Tar File with nothing selected");
        pwtest::messages().queueAnswer(platform::vbOK);  // "This will create a tar file for all files..."
        QTest::mouseClick(w->cmdTar, Qt::LeftButton);
        expectBox("Create Tar File", says + ".tgz\rRename it, or leave it out of the selection");
        EXPECT_TRUE(QDir(dir).entryList({"*.tgz"}, QDir::Files).isEmpty());
    }
    {
        SCOPED_TRACE("Extract Tar File, then Refresh Contents on the name typed");
        click(shown + ".tgz");
        QTest::mouseClick(w->cmdExtract, Qt::LeftButton);
        expectBox("Extract Tar File", says + ".tgz\rRename it, then choose it again");
        EXPECT_EQ(w->txtFileIn->text(), "Select Tar File To Extract");
        w->txtFileIn->setText(dir + "/" + shown + ".tgz");
        QTest::mouseClick(w->cmdRefresh, Qt::LeftButton);
        expectBox("Error", says + ".tgz\rRename it, then choose it again");
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    }
    {
        SCOPED_TRACE("Set Permissions");
        click(shown + ".txt");
        QTest::mouseClick(w->cmdSetPerms, Qt::LeftButton);
        expectBox("Set Permissions", says + ".txt\rRename it, or leave it out of the selection");
    }
}

// A FIFO chosen in the pane is never opened to look into it (an open for
// reading waits for a writer): Set Permissions presets its window and gives
// the FIFO the mode of an ordinary file.
TEST_F(WindowFlows, SetPermissionsOnAFifoNeverOpensIt) {
    pwtest::writeFile(dir + "/a.txt", "a\n");
    pwtest::FifoReaders readers(QFile::encodeName(dir + "/fifo1"), 0600);
    ASSERT_TRUE(readers.made());
    start();
    const int row = rowOf(*w, "fifo1", "prw-------");
    ASSERT_GE(row, 0);
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {},
                      w->DirPaneDetails->visualRect(w->paneModel()->index(row, 0)).center());
    ASSERT_EQ(w->dirPaneSelection(), QStringList{dir + "/fifo1"});

    bool opened = false;
    onModalOf<frmPermissions>([&](frmPermissions* p) {
        opened = true;
        QTest::mouseClick(p->cmdSetP, Qt::LeftButton);
    });
    QTest::mouseClick(w->cmdSetPerms, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(readers.stop(), 0);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(dir + "/fifo1").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// The bytes and mode of a file named by bytes.
QPair<QByteArray, mode_t> contentAndMode(const QByteArray& path) {
    QPair<QByteArray, mode_t> r{QByteArray(), 0};
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return r;
    r.second = st.st_mode & 07777;
    if (FILE* f = std::fopen(path.constData(), "rb")) {
        char buf[256];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) r.first.append(buf, qsizetype(n));
        std::fclose(f);
    }
    return r;
}

// The selected row n<FF>.txt beside n<EF BF BD>.txt, whose name its text
// spells: each command on the row refuses it with the reason, and neither
// file changes (no line ending converted, no mode, nothing sent).
TEST_F(WindowFlows, EachCommandOnARowWhoseNameIsNotTextRefusesIt) {
    const QByteArray folder = QFile::encodeName(dir);
    const QByteArray mine = folder + "/n\xFF.txt", twin = folder + "/n\xEF\xBF\xBD.txt";
    writeBytesNamed(mine, "mine\r\n", 0600);
    writeBytesNamed(twin, "other\r\n", 0644);
    const QString shown = "n" + QString(QChar(0xFFFD)) + ".txt";
    const QString says = "The name cannot be handed to the tool exactly (not UTF-8):\r" + dir + "/" + shown + "\r";
    const QString leaveOut = "Rename it, or leave it out of the selection";
    const QString chooseAgain = "Rename it, then choose it again";
    peers::QuaylinkdPeer peer;
    ASSERT_NE(peer.port(), 0);
    start();

    struct Case {
        const char* what;
        std::function<void()> run;
        QString title, text;
        bool opensDialog = false; // the network download dialog, driven by the case
    };
    const Case cases[] = {
        {"dos2unix", [&] { QTest::mouseClick(w->cmdDos2Unix, Qt::LeftButton); }, "dos2unix..", says + leaveOut},
        {"Set Owner", [&] { QTest::mouseClick(w->cmdSetOwner, Qt::LeftButton); }, "Set Owner", says + leaveOut},
        {"Set Group", [&] { QTest::mouseClick(w->cmdSetGroup, Qt::LeftButton); }, "Set Group", says + leaveOut},
        {"Download > Network Download", [&] { w->mnuNetwork->trigger(); }, "Can't Download", says + chooseAgain},
        {"Download > Serial Download", [&] { w->mnuSerial->trigger(); }, "Can't Download", says + chooseAgain},
        {"the pop-up's Network Download", [&] { w->runPopupItem(2); }, "Can't Download", says + chooseAgain},
        {"Send in the network download dialog with the name in its file box",
         [&] {
             onModalOf<frmQuaylink>([&](frmQuaylink* q) {
                 const QStringList ip = {"127", "0", "0", "1"};
                 for (int i = 0; i < 4; ++i) q->txtIP[i]->setText(ip[i]);
                 q->txtPort->setText(QString::number(peer.port()));
                 QTest::mouseClick(q->cmdSend, Qt::LeftButton);
                 QTest::qWait(300);
                 q->reject();
             });
             w->netSetFile();
         },
         "Unable to Send", "The name cannot be handed to the tool exactly (not UTF-8): " + dir + "/" + shown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pwtest::resetMessages();
        const int row = rowOf(*w, shown, "-rw-------");
        ASSERT_GE(row, 0);
        QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {},
                          w->DirPaneDetails->visualRect(w->paneModel()->index(row, 0)).center());
        ASSERT_EQ(w->dirPaneSelection(), QStringList{dir + "/" + shown});
        w->setDownloadFile(dir + "/" + shown);
        if (c.opensDialog) {
            c.run();
        } else {
            ModalGuard guard;
            c.run();
            QApplication::processEvents();
            EXPECT_FALSE(guard.opened);
        }
        const auto& boxes = pwtest::messages().shown();
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.front().title.toStdString(), c.title.toStdString());
        EXPECT_EQ(boxes.empty() ? std::string() : boxes.front().text.toStdString(), c.text.toStdString());
        EXPECT_EQ(contentAndMode(mine), qMakePair(QByteArray("mine\r\n"), mode_t(0600)));
        EXPECT_EQ(contentAndMode(twin), qMakePair(QByteArray("other\r\n"), mode_t(0644)));
        EXPECT_TRUE(peer.connections().isEmpty());
    }
}

TEST_F(WindowFlows, EnterOpensATarArchiveButNotAnIpk) {
    pwtest::writeFile(dir + "/src/a.txt", "a\n");
    QProcess tar;
    tar.start("/usr/bin/tar", {"-C", dir + "/src", "-cf", dir + "/DATA.TAR", "a.txt"});
    ASSERT_TRUE(tar.waitForFinished(10000));
    pwtest::writeFile(dir + "/pkg.ipk", "!<arch>\n");
    start();
    w->show();
    w->activateWindow();
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("pkg.ipk").center());
    QTest::keyClick(w->DirPaneDetails, Qt::Key_Return);
    EXPECT_FALSE(w->frameUntar->isVisible());
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("DATA.TAR").center());
    QTest::keyClick(w->DirPaneDetails, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_TRUE(w->frameUntar->isVisible());
    EXPECT_EQ(w->txtFileIn->text(), dir + "/DATA.TAR");
    EXPECT_GE(w->tarTree->model()->rowCount(), 1);
}

} // namespace
