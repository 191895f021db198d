#include "designer/files/InfoDialogModels.h"

#include "designer/files/FileLayerUtil.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modStartup.h"
#include "designer/core/modValidation.h"
#include "designer/shared/modPaths.h"
#include "designer/core/AppFiles.h"
#include "designer/files/modTermTypes.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {}

bool ApplicationFolderExists(const QString& txtApplPath) {
    // A name is never taken from the process's current folder.
    const QString folder = DiskPath(txtApplPath);
    return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

FieldCheck ValidateApplicationInfo(const ApplicationInfoEdit& e) {
    if (e.txtApplName.contains(QLatin1Char('/')) || e.txtApplName.contains(QLatin1Char('\\')))
        return FieldError{QStringLiteral("txtApplName"),
                          QStringLiteral("Invalid application name.") + files::kCRLF +
                              QStringLiteral("Application name should be a valid filename.")};
    // The application's name reaches the single-byte lists of its packages.
    if (FieldCheck problem = ValidateSourceText(e.txtApplName, QStringLiteral("txtApplName"))) return problem;
    // The .APP is written into the folder at once: a folder that is not there
    // (or not a folder) is refused here, while the user can still change it,
    // saying which it is. A name is never taken from the current folder.
    if (ApplicationFolderExists(e.txtApplPath)) return std::nullopt;
    const QString field = QStringLiteral("txtApplPath");
    const QString folder = DiskPath(e.txtApplPath);
    // A drive path (C:\APPS) or a network path (\\server\apps) is a full path
    // as the user wrote it, even where this system has no such folder.
    if (!platform::isAbsolutePath(e.txtApplPath))
        return FieldError{field, QStringLiteral("Application folder [") + e.txtApplPath +
                                     QStringLiteral("] is not a full path!")};
    if (QFileInfo::exists(QDir::cleanPath(folder))) // "plain/" names the file plain
        return FieldError{field, QStringLiteral("Application folder [") + e.txtApplPath +
                                     QStringLiteral("] is a file, not a folder!")};
    return FieldError{field,
                      QStringLiteral("Application folder [") + e.txtApplPath + QStringLiteral("] does not exist!")};
}

bool ApplicationInfoOkEnabled(const ApplicationInfoEdit& e) {
    return !e.txtApplPath.isEmpty() && !e.txtApplName.isEmpty();
}

void ApplyApplicationInfo(const ApplicationInfoEdit& e) {
    DesignerState& s = g();
    s.gApp.strAppFile = JoinPath(e.txtApplPath, e.txtApplName);
    if (e.optBREVO260) {
        s.gApp.TermType = 3;
        s.gApp.MaxWidth = 320;
        s.gApp.MaxHeight = 234;
    } else {
        s.gApp.TermType = 1;
        s.gApp.MaxWidth = 127;
        s.gApp.MaxHeight = 63;
    }
    s.win.SetCanvasScale(s.gApp.MaxWidth, s.gApp.MaxHeight);
}

QStringList FormTypeChoices() {
    return {QStringLiteral("JQ440"), QStringLiteral("JQ430"), QStringLiteral("JQ420"), QStringLiteral("JQ410"),
            QStringLiteral("Common (all JQ400 platforms)"), QStringLiteral("JQ610"), QStringLiteral("JQ620")};
}

FieldCheck ValidateFormInfo(const FormInfoEdit& e) {
    const QString& name = e.txtFormName;
    // The form is made in the application folder: a name that names a folder
    // too is refused, as the application dialog refuses one.
    const bool folder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    const int dot = int(name.indexOf(QLatin1Char('.')));
    const QString base = dot < 0 ? name : name.left(dot);
    const bool badExt = dot >= 0 && name.mid(dot + 1) != QLatin1String("SCR");
    if (folder || badExt || base.size() > 8)
        return FieldError{QStringLiteral("txtFormName"),
                          QStringLiteral("Invalid form name.") + files::kCRLF +
                              QStringLiteral("Form name should be a valid filename with a maximum of 8 characters and "
                                             "optionally have a .SCR extension.")};
    // The .APP names the form on its form line, in single-byte text.
    if (const QString problem = AppFormNameProblem(name); !problem.isEmpty())
        return FieldError{QStringLiteral("txtFormName"), problem + files::kCRLF + QStringLiteral("Please try again.")};
    // A form is made to be generated: its name must be one generation takes.
    if (const QString problem = FormNameGenerationProblem(GeneratedFormName(name)); !problem.isEmpty())
        return FieldError{QStringLiteral("txtFormName"), problem + files::kCRLF + QStringLiteral("Please try again.")};
    return std::nullopt;
}

void ApplyFormInfo(const FormInfoEdit& e) {
    DesignerState& s = g();
    int16_t k = s.giCurrFormIndex;
    if (k < 0 || k > kMaxForms) RaiseError(errSubscript);
    FormEntry& f = s.gApp.Forms[size_t(k)];
    f.FormName = e.txtFormName;
    // "Common (all JQ400 platforms)" stands for the whole JQ4xx series.
    const bool common = e.cboFormType == FormTypeChoices()[4];
    f.TermType = common ? 7 : GetTermTypeEnum(e.cboFormType);
    QString model;
    GetTermTypeInfo(f.TermType, f.MaxWidth, f.MaxHeight, model);
    SetFormTermType(common ? QStringLiteral("JQ4XX") : e.cboFormType, k);
}

} // namespace pw

namespace pw {

QStringList PackageUserChoices() {
    QStringList users;
    for (const char* kind : {"usr", "sys"})
        for (int i = 1; i <= 16; ++i) users << QLatin1String(kind) + QString::number(i);
    return users;
}

FormDeckOptionsEdit LoadFormDeckOptions() {
    const DesignerState& s = g();
    FormDeckOptionsEdit e;
    e.chkGenerateJq4xxFormDeck = s.settings.gbGenerateJq4xxFormDeck() != 0;
    e.chkGenerateJq6xxFormDeck = s.settings.gbGenerateJq6xxFormDeck() != 0;
    e.txtPackageName = s.settings.gstrJq6xxFormDeckPackageName();
    e.txtPackageVersion = s.settings.gstrJq6xxFormDeckPackageVersion();
    e.cmbPackageUser = s.settings.gstrJq6xxFormDeckPackageUser();
    return e;
}

void ApplyJq4xxSwitch(const FormDeckOptionsEdit& e) {
    g().settings.SetGenerateJq4xxFormDeck(e.chkGenerateJq4xxFormDeck);
}

FieldCheck ValidateFormDeckOptions(const FormDeckOptionsEdit& e) {
    if (!e.chkGenerateJq6xxFormDeck) return std::nullopt;
    if (e.txtPackageName.isEmpty())
        return FieldError{QStringLiteral("txtPackageName"), QStringLiteral("Please enter a Jq6xx formdeck package name")};
    // The control file and the package take what the command line takes
    // (-pkgname, -pkgver, -pkguser), never a "?" for a character.
    const QString tokenRule = files::kCRLF + QStringLiteral(
                                                 "Use only the letters A to Z and a to z, the digits 0 to 9 "
                                                 "and the characters . _ + -");
    if (!IsValidPackageToken(e.txtPackageName))
        return FieldError{QStringLiteral("txtPackageName"), QStringLiteral("Invalid Jq6xx formdeck package name [") +
                                                                e.txtPackageName + QStringLiteral("]!") + tokenRule};
    if (e.txtPackageVersion.isEmpty())
        return FieldError{QStringLiteral("txtPackageVersion"),
                          QStringLiteral("Please enter a Jq6xx formdeck package version")};
    if (!IsValidPackageToken(e.txtPackageVersion))
        return FieldError{QStringLiteral("txtPackageVersion"),
                          QStringLiteral("Invalid Jq6xx formdeck package version [") + e.txtPackageVersion +
                              QStringLiteral("]!") + tokenRule};
    // A batch line may leave the user out (an empty "User: " line); one
    // that is given must be a user the command line takes.
    if (!e.cmbPackageUser.isEmpty() && !IsValidPackageUser(e.cmbPackageUser))
        return FieldError{QStringLiteral("cmbPackageUser"), QStringLiteral("Invalid Jq6xx formdeck package user [") +
                                                                e.cmbPackageUser + QStringLiteral("]!") + files::kCRLF +
                                                                QStringLiteral("Choose a user from usr1 to usr16 or "
                                                                               "sys1 to sys16.")};
    return std::nullopt;
}

void ApplyFormDeckOptions(const FormDeckOptionsEdit& e) {
    DesignerState& s = g();
    s.settings.SetGenerateJq6xxFormDeck(e.chkGenerateJq6xxFormDeck);
    s.settings.SetJq6xxFormDeckPackageName(e.txtPackageName);
    s.settings.SetJq6xxFormDeckPackageVersion(e.txtPackageVersion);
    s.settings.SetJq6xxFormDeckPackageUser(e.cmbPackageUser);
}

} // namespace pw
