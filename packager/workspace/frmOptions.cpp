/*
 * Builds a three-tab settings dialog and keeps the values being edited in the widgets themselves,
 * with no separate copy. The constructor creates the controls, connects them and then fills them
 * from OptionsState::load(); state() makes the return trip from widgets to an OptionsState, which
 * saveOptions() writes. OK saves and then closes, while Cancel closes without writing. Two small
 * helpers keep dependent controls enabled or greyed to match the choice that governs them, both on
 * clicks and after loading.
 */
#include "packager/workspace/frmOptions.h"

#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace crateon {

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* top = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    top->addWidget(SSTab1);

    auto* shell = new QWidget;
    auto* sl = new QVBoxLayout(shell);
    checkUseExt = new QCheckBox(QStringLiteral("Use Explorer Shell Extensions"));
    sl->addWidget(checkUseExt);
    frameMenuItems = new QGroupBox(QStringLiteral("Menu Items"));
    auto* ml = new QVBoxLayout(frameMenuItems);
    const char* const items[6] = {"Package Using Crateon..", "Package To TGZ", "Extract Using Crateon..",
                                  "Extract Here", "Extract To Subfolder", "Set Permissions Using Crateon.."};
    // The position of a label is its identity: box i is loaded from and saved to menuItems[i].
    // Reordering the labels alone would attach stored values to the wrong menu items.
    for (int i = 0; i < 6; ++i) {
        checkMenuItems[i] = new QCheckBox(QString::fromLatin1(items[i]));
        ml->addWidget(checkMenuItems[i]);
    }
    sl->addWidget(frameMenuItems);
    sl->addStretch();
    SSTab1->addTab(shell, QStringLiteral("Shell Extensions"));

    auto* perms = new QWidget;
    auto* pl = new QVBoxLayout(perms);
    Frame3 = new QGroupBox(QStringLiteral("Default Permission Mode"));
    auto* fl = new QHBoxLayout(Frame3);
    // Index 0 is Manual and index 1 Automatic, the same numbers that permMode stores. Radio
    // buttons exclude each other among siblings, so this pair and the optPerms pair need separate
    // group boxes.
    optPermMode[0] = new QRadioButton(QStringLiteral("Manual"));
    optPermMode[1] = new QRadioButton(QStringLiteral("Automatic"));
    fl->addWidget(optPermMode[0]);
    fl->addWidget(optPermMode[1]);
    pl->addWidget(Frame3);
    frameManualPerms = new QGroupBox(QStringLiteral("Default Manual File Permissions"));
    auto* ml2 = new QVBoxLayout(frameManualPerms);
    optPerms[0] = new QRadioButton(QStringLiteral("Curent permissions of the selected file(s)"));
    optPerms[1] = new QRadioButton(QStringLiteral("Default permissions based on the seleted file type(s)"));
    ml2->addWidget(optPerms[0]);
    ml2->addWidget(optPerms[1]);
    pl->addWidget(frameManualPerms);
    pl->addStretch();
    SSTab1->addTab(perms, QStringLiteral("Permissions"));

    auto* usr8 = new QWidget;
    auto* ul = new QVBoxLayout(usr8);
    Text1 = new QPlainTextEdit;
    Text1->setReadOnly(true);
    Text1->setPlainText(QStringLiteral("Selecting this option will enable support for a 'usr8' \r\n"
                                       "folder in the selected root path. The contents of \r\n"
                                       "the 'usr8' folder will be placed in /home/usr8 on an \r\n"
                                       "Jq device upon installation.\r\n"
                                       "\r\n"
                                       "Note: this only works on JQL00041 SP4 or later.\r\n"));
    ul->addWidget(Text1);
    checkUsr8 = new QCheckBox(QStringLiteral("Enable Support for usr8"));
    ul->addWidget(checkUsr8);
    SSTab1->addTab(usr8, QStringLiteral("usr8 Support"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdExit = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    top->addLayout(buttons);

    connect(checkUseExt, &QCheckBox::toggled, this, [this] { applyUseExt(); });
    // A switch between the two modes emits toggled twice, once for the button going off and once
    // for the one going on. Testing on lets just the newly chosen mode act.
    connect(optPermMode[0], &QRadioButton::toggled, this, [this](bool on) { if (on) applyPermMode(0); });
    connect(optPermMode[1], &QRadioButton::toggled, this, [this](bool on) { if (on) applyPermMode(1); });
    // The dialog closes even when some values could not be written. The user has then seen the
    // message from saveOptions(), and the caller can still read failedWrites().
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        saveOptions();
        accept();
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    SSTab1->setCurrentIndex(0);
    // Loading must wait until all the widgets exist, because it writes to them directly.
    loadOptions();
    // A new check box is unticked, so loading useExt as false changes nothing and emits no toggled
    // signal. Without this call the menu items would then stay enabled.
    applyUseExt();
}

// Stored permMode and perms values other than 1 are treated as 0, so the array index stays in
// range: a stored 7 selects button 0.
void frmOptions::loadOptions() {
    const OptionsState s = OptionsState::load();
    checkUseExt->setChecked(s.useExt);
    for (int i = 0; i < 6; ++i) checkMenuItems[i]->setChecked(s.menuItems[i]);
    optPermMode[s.permMode == 1 ? 1 : 0]->setChecked(true);
    // Called directly as well as through the signal, since setChecked() emits nothing when the
    // button is already checked, as can happen on a second load.
    applyPermMode(s.permMode == 1 ? 1 : 0);
    optPerms[s.perms == 1 ? 1 : 0]->setChecked(true);
    checkUsr8->setChecked(s.usr8);
}

// Reads the widgets whether they are enabled or not, so the menu item ticks survive turning useExt
// off, and perms survives a switch to Automatic. If neither button of a pair were checked,
// permMode would come out as 0 and perms as 1.
OptionsState frmOptions::state() const {
    OptionsState s;
    s.useExt = checkUseExt->isChecked();
    for (int i = 0; i < 6; ++i) s.menuItems[i] = checkMenuItems[i]->isChecked();
    s.permMode = optPermMode[1]->isChecked() ? 1 : 0;
    s.perms = optPerms[0]->isChecked() ? 0 : 1;
    s.usr8 = checkUsr8->isChecked();
    return s;
}

// save() returns the names of the values it could not write. Their number replaces the earlier
// failed_, so a later successful save sets it back to 0, and the names are listed in the message.
void frmOptions::saveOptions() {
    const QStringList failed = state().save();
    failed_ = int(failed.size());
    if (!failed.isEmpty())
        platform::MsgBox(QStringLiteral("The options could not be saved: the machine-wide settings (") +
                             platform::machineSettingsFile(kCrateonKey) +
                             QStringLiteral(") cannot be written.\rNot saved: ") + failed.join(QStringLiteral(", ")),
                         platform::vbCritical, QStringLiteral("Options"));
}

// Changes only whether the boxes can be clicked, not their ticks. Each box is disabled by its own
// call, so enabling the group alone would not bring it back; the loop is needed in both
// directions.
void frmOptions::applyUseExt() {
    const bool on = checkUseExt->isChecked();
    frameMenuItems->setEnabled(on);
    for (QCheckBox* c : checkMenuItems) c->setEnabled(on);
}

// Expects 0 for Manual or 1 for Automatic. The file permission choice is greyed for Automatic but
// stays selected.
void frmOptions::applyPermMode(int index) {
    const bool manual = index == 0;
    frameManualPerms->setEnabled(manual);
    optPerms[0]->setEnabled(manual);
    optPerms[1]->setEnabled(manual);
}

} // namespace crateon
