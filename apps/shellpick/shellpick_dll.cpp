// libshellpick.so: the download program's context-menu handler.
#include "shell/framework/ServerExports.h"
#include "shell/shellpick/Shellpick.h"

PW_SERVER_EXPORTS(shell::shellpickServer)
