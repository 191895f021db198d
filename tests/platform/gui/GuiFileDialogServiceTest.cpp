// The window form of the file dialog: the filters of the requests reach the
// real (non-native, headless) QFileDialog as patterns it lists files by, and
// the dialog opens in the requested folder.
#include "platform/gui/GuiFileDialogService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::FileDialogRequest;
using platform::GuiFileDialogService;

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// What the open dialog lists in its folder (the file names in the list
// view) once the folder is read, and the folder it shows; the dialog is then
// cancelled.
struct Shown {
    QStringList names;
    QString folder;
};

Shown showAndList(const FileDialogRequest& request, const QStringList& expected) {
    Shown shown;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        auto* list = dlg->findChild<QListView*>(QStringLiteral("listView"));
        if (!list || !list->model()) return;
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r)
            names << list->model()->index(r, 0, root).data().toString();
        names.sort();
        // The folder is read in the background: wait for the expected list,
        // at most a few seconds.
        if (names != expected && clock.elapsed() < 5000) return;
        shown.names = names;
        shown.folder = dlg->directory().absolutePath();
        poll.stop();
        dlg->reject();
    });
    poll.start();
    GuiFileDialogService service;
    EXPECT_TRUE(service.showOpen(request).isEmpty());
    return shown;
}

TEST(GuiFileDialogService, FiltersOfSeveralPatternsListEveryMatchingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.png", "b.png", "C.PNG", "d.jpg", "e.txt", "LOGIN.SCR", "noext"})
        touch(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    const struct {
        const char* filter;
        QStringList listed; // the files, and the folder, in name order
    } cases[] = {
        // The pictures of the property dialogs, in either letter case.
        {"Image Files (*.jpg;*.png)|*.jpg;*.png", {"C.PNG", "a.png", "b.png", "d.jpg", "sub"}},
        // Blanks after the separators, a caption listing other patterns
        // than the pair, a final "|".
        {"JQ Packages (*.tgz, *.png)|*.scr; *.txt|", {"LOGIN.SCR", "e.txt", "sub"}},
        // "*.*" is every file, also one without an extension.
        {"All Files (*.*)|*.*", {"C.PNG", "LOGIN.SCR", "a.png", "b.png", "d.jpg", "e.txt", "noext", "sub"}},
        // A caption without a pattern list.
        {"Form Files|*.SCR", {"LOGIN.SCR", "sub"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        FileDialogRequest request;
        request.title = QStringLiteral("Please select an image file");
        request.filter = QString::fromLatin1(c.filter);
        request.initialDir = dir.path();
        const Shown shown = showAndList(request, c.listed);
        EXPECT_EQ(shown.names.join(QLatin1Char(',')), c.listed.join(QLatin1Char(',')));
        EXPECT_EQ(shown.folder, QDir(dir.path()).absolutePath());
    }
}

TEST(GuiFileDialogService, TheRequestedFilterIsShownFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(QStringLiteral("a.tar")));
    touch(dir.filePath(QStringLiteral("noext")));
    FileDialogRequest request;
    request.title = QStringLiteral("Select Tar File");
    request.filter = QStringLiteral("TAR File (*.tar)|*.tar|GZIP Compressed (*.tgz)|*.tgz|All files (*.*)|*.*|");
    request.filterIndex = 3;
    request.initialDir = dir.path();
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = dlg->selectedNameFilter();
        dlg->reject();
    });
    GuiFileDialogService service;
    service.showOpen(request);
    EXPECT_EQ(shown.toStdString(), "All files (*)");
    // The listing follows it.
    EXPECT_EQ(showAndList(request, {"a.tar", "noext"}).names.join(QLatin1Char(',')).toStdString(), "a.tar,noext");
}

TEST(GuiFileDialogService, FilterTextsAsQtReadsThem) {
    const struct {
        const char* request;
        const char* qt;
    } cases[] = {
        {"Image Files (*.jpg;*.png)|*.jpg;*.png", "Image Files (*.jpg *.png)"},
        {"Form Files (*.FRM)|*.FRM|All (*.*)|*.*", "Form Files (*.FRM);;All (*)"},
        {"GZIP Compressed (*.tgz, *.gz, *.z, *.taz)|*.tgz; *.tar.gz;  *.z; *.taz|TAR File (*.tar)|*.tar|",
         "GZIP Compressed (*.tgz *.tar.gz *.z *.taz);;TAR File (*.tar)"},
        {"pexlo.exe|pexlo.exe", "pexlo.exe (pexlo.exe)"},
        {"eet files (*.eet)|*.eet|All Files|*.*", "eet files (*.eet);;All Files (*)"},
        {"Image files (*.jpg;*.png)", "Image files (*.jpg *.png)"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::qtFilterOf(QString::fromLatin1(c.request)).toStdString(), c.qt);
}

} // namespace
