#pragma once
// Shellpick: the framework configured for the download program. One item,
// "Download to Jq...", on the menu of a single selected file; it starts
// Fieldcast with that file.
#include "shell/framework/clsShellpick.h"

namespace shell {

extern const CLSID CLSID_Shellpick;
extern const IID IID_ShellpickDefault;
extern const CLSID CLSID_ShellpickMnuInfo;
extern const IID IID_ShellpickMnuInfoDefault;
extern const IID LIBID_Shellpick;

inline const QString kFieldcastKey = QStringLiteral("SOFTWARE\\Talvoren Inc\\Fieldcast");

class ShellpickMenu : public clsShellpick {
public:
    explicit ShellpickMenu(ComModule& module);

protected:
    long BuildShellMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override;
    QString HelpText(const QString& caption) const override;
    QStringList CommandArguments(const QString& caption) const override;
};

const ServerInfo& shellpickServer();

} // namespace shell
