// libcrateoncontext.so: the packager's context-menu handler.
#include "shell/crateon_context/CrateonContext.h"
#include "shell/framework/ServerExports.h"

PW_SERVER_EXPORTS(shell::crateonContextServer)
