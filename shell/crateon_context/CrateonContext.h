#pragma once
// CrateonContext: the framework configured for the archive packager. Up to
// six items (package, package to a .tgz, explore, extract here, extract to a
// subfolder, set permissions), chosen by the selection and by the packager's
// ContextOptions; the chosen one starts Crateon with the selection.
#include "shell/framework/clsShellpick.h"

namespace shell {

extern const CLSID CLSID_CrateonContext;        // clsShellpick of CrateonContext
extern const IID IID_CrateonContextDefault;     // its default interface
extern const CLSID CLSID_CrateonContextMnuInfo;
extern const IID IID_CrateonContextMnuInfoDefault;
extern const IID LIBID_CrateonContext;

inline const QString kCrateonKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");

class CrateonContextMenu : public clsShellpick {
public:
    explicit CrateonContextMenu(ComModule& module);

protected:
    long BuildShellMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override;
    QString HelpText(const QString& caption) const override;
    QStringList CommandArguments(const QString& caption) const override;
};

// The library's server description (one instance for the library).
const ServerInfo& crateonContextServer();

} // namespace shell
