/*
 * Ties the start-up and shutdown of the designer core to the life of one window. The constructor
 * builds the text box, then the progress sink that writes to it, then loads the core. The first
 * close event unloads the core, and both calls pass the geometry that windowInfo reads at that
 * moment.
 */
#include "designer/canvas/frmMainShell.h"

#include "designer/shared/ErrorReport.h"
#include "designer/core/modStartup.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QTextCursor>
#include <QTextEdit>

namespace pw {

frmMainShell::frmMainShell(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kProgramTitle);
    resize(1024, 768);
    rtxtProgress_ = new QTextEdit(this);
    rtxtProgress_->setObjectName(QStringLiteral("rtxtProgress"));
    rtxtProgress_->setReadOnly(true);
    setCentralWidget(rtxtProgress_);
    // Installed before LoadDesignerCore, so that lines logged during start-up already reach the
    // box.
    SetProgressSink([this](const QString& line, bool bold, int32_t color) {
        QTextCharFormat f;
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        // The colour is the platform's RGB value: red in the lowest byte.
        f.setForeground(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
        f.setFontFamilies({QStringLiteral("Courier New"), QStringLiteral("monospace")});
        f.setFontPointSize(9);
        // A cursor of its own appends at the end wherever the user has clicked or selected text;
        // moveCursor then brings the newest line into view.
        QTextCursor c(rtxtProgress_->document());
        c.movePosition(QTextCursor::End);
        c.insertText(line + QStringLiteral("\n"), f);
        rtxtProgress_->moveCursor(QTextCursor::End);
    });
    LoadDesignerCore(windowInfo());
}

frmMainShell::~frmMainShell() {
    // The sink captures this, so a line logged after the window is gone would write through a
    // dangling pointer.
    SetProgressSink({});
}

WindowInfo frmMainShell::windowInfo() const {
    WindowInfo w;
    w.name = QStringLiteral("frmMain");
    const QRect r = geometry();
    w.left = r.x();
    w.top = r.y();
    w.width = r.width();
    w.height = r.height();
    w.minimized = isMinimized();
    return w;
}

void frmMainShell::closeEvent(QCloseEvent* event) {
    // A window can be closed more than once; the flag lets the core unload a single time.
    if (!unloaded_) {
        unloaded_ = true;
        UnloadDesignerCore(windowInfo());
    }
    event->accept();
}

} // namespace pw
