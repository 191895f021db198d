/*
 * Asks whether an existing file or folder may be overwritten and keeps the answer as a number for
 * the caller to read after the dialog closes. The constructor does nearly all the work: it places
 * the controls, words the question for a file or a folder, shortens long paths, then sizes and
 * centres the window. Those steps depend on each other, because each label must have its final
 * text before it is measured and the window its final size before it is centred. Both input texts
 * hold a path, optionally followed by a carriage return and more text.
 */
#include "packager/engine/gui/frmOverwriteFile.h"

#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace crateon {

namespace {
// 15 twips to the pixel on a 96 dots-per-inch screen.
constexpr int px(int twips) { return twips / 15; }

// Keeps what comes before the first carriage return and ends it with one slash: "D:/data" followed
// by a carriage return and a date becomes "D:/data/". An empty text becomes "/".
QString folderText(const QString& question) {
    QString t = question.section(QChar(13), 0, 0);
    if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
    return t;
}
} // namespace

frmOverwriteFile::frmOverwriteFile(const QString& curFileToReplace, const QString& curFileInTar, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Crateon"));
    // A fixed single border: a title and a close box, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setModal(true);

    // The controls are placed by hand, with captions at x = 960 / 15 = 64 and paths at x = 1800 /
    // 15 = 120. No layout manages the window itself, so a changed text needs adjustSize and
    // fitWidth again.
    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    image->move(px(240), px(360));
    lblPrompt = new QLabel(this);
    lblPrompt->move(px(960), px(120));
    QFont bold = lblPrompt->font();
    bold.setBold(true);
    lblPrompt->setFont(bold);
    auto* label3 = new QLabel(QStringLiteral("Replace:"), this);
    label3->move(px(960), px(480));
    lblToReplace = new QLabel(this);
    lblToReplace->move(px(1800), px(480));
    auto* label2 = new QLabel(QStringLiteral("With:"), this);
    label2->move(px(960), px(1080));
    lblInTar = new QLabel(this);
    lblInTar->move(px(1800), px(1080));
    lblFolderNote = new QLabel(
        QStringLiteral("Note: Files within the existing folder with the same name will be overwritten."), this);
    lblFolderNote->move(px(960), px(1560));
    lblFolderNote->adjustSize();

    frameButtons = new QWidget(this);
    auto* bl = new QHBoxLayout(frameButtons);
    bl->setContentsMargins(0, 0, 0, 0);
    cmdYes = new QPushButton(QStringLiteral("&Yes"));
    cmdAll = new QPushButton(QStringLiteral("Yes to &All"));
    cmdNo = new QPushButton(QStringLiteral("&No"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    for (QPushButton* b : {cmdYes, cmdAll, cmdNo, cmdCancel}) {
        b->setDefault(false);
        b->setAutoDefault(true);  // Enter answers the button that has the focus
        bl->addWidget(b);
    }
    frameButtons->adjustSize();
    // Only y counts here (2010 / 15 = 134); resizeEvent works out x from the window's width.
    frameButtons->move(0, px(2010));
    // Tab runs No, Cancel, Yes, Yes to All. With the focus set on No at the end of the
    // constructor, pressing Enter straight away answers No.
    setTabOrder(cmdNo, cmdCancel);
    setTabOrder(cmdCancel, cmdYes);
    setTabOrder(cmdYes, cmdAll);
    connect(cmdYes, &QPushButton::clicked, this, [this] { answer(0); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { answer(1); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { answer(2); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Form_Load: a file gets two-line texts, a folder only its path.
    doOverwrite_ = 3;
    const QString path = curFileToReplace.section(QChar(13), 0, 0);
    // isFile is false for a missing path too, so anything that is not an existing file gets the
    // folder wording.
    if (QFileInfo(path).isFile()) {
        lblToReplace->setText(QString(curFileToReplace).replace(QChar(13), QLatin1Char('\n')));
        lblInTar->setText(QString(curFileInTar).replace(QChar(13), QLatin1Char('\n')));
        lblPrompt->setText(QStringLiteral("Confirm File Overwrite?"));
        lblFolderNote->hide();
    } else {
        lblToReplace->setText(folderText(curFileToReplace));
        lblInTar->setText(folderText(curFileInTar));
        lblPrompt->setText(QStringLiteral("Overwrite Existing Folder?"));
        lblFolderNote->show();
    }
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    if (avail.isValid()) {
        // A path too long for the screen is shortened in its middle, so
        // that the window and its buttons stay on the screen; the tool tip
        // holds the whole path.
        const int room = avail.width() - lblToReplace->x() - px(200) - px(240);
        // Both path labels start at the same x, so one limit serves both. On a screen 1920 pixels
        // wide it is 1920 - 120 - 13 - 16 = 1771.
        elideToWidth(lblToReplace, room);
        elideToWidth(lblInTar, room);
    }
    lblPrompt->adjustSize();
    lblToReplace->adjustSize();
    lblInTar->adjustSize();
    // Only the height of 174 pixels lasts, because fitWidth reads it back and replaces the width.
    resize(px(6510), px(2610));
    fitWidth();
    cmdNo->setFocus();
    if (avail.isValid()) move(avail.center() - rect().center());
}

// Works line by line, so a long path is cut without touching a short second line. The tool tip
// must be set before setText, as it is taken from the label's uncut first line.
void frmOverwriteFile::elideToWidth(QLabel* label, int room) {
    const QFontMetrics fm(label->font());
    QStringList lines = label->text().split(QLatin1Char('\n'));
    bool shortened = false;
    for (QString& line : lines) {
        if (fm.horizontalAdvance(line) <= room) continue;
        line = fm.elidedText(line, Qt::ElideMiddle, room);
        shortened = true;
    }
    if (!shortened) return;
    label->setToolTip(label->text().section(QLatin1Char('\n'), 0, 0));
    label->setText(lines.join(QLatin1Char('\n')));
}

// The window fits the wider of the two texts and is never narrower than
// 6600 twips after a change; a folder's note is never cut off either. The
// size is fixed (no sizing border).
void frmOverwriteFile::fitWidth() {
    // A text 300 pixels wide gives the minimum of 440; one of 400 gives 120 + 400 + 13 = 533. The
    // note is tested with isHidden because isVisible is false for every child until the window is
    // shown.
    const QLabel* wider = lblInTar->width() > lblToReplace->width() ? lblInTar : lblToReplace;
    int w = wider->width() <= px(4600) ? px(6600) : wider->x() + wider->width() + px(200);
    if (!lblFolderNote->isHidden()) w = std::max(w, lblFolderNote->x() + lblFolderNote->width() + px(200));
    setFixedSize(w, height());
}

void frmOverwriteFile::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    frameButtons->move((width() - frameButtons->width()) / 2, frameButtons->y());
}

// No also closes with accept, so the dialog's result code does not tell yes from no; callers need
// doOverwrite(). Cancel skips this method and leaves the starting value 3.
void frmOverwriteFile::answer(int value) {
    doOverwrite_ = value;
    accept();
}

// Other keys must reach QDialog, which lets Enter press the focused button.
void frmOverwriteFile::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        doOverwrite_ = 3;
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace crateon
