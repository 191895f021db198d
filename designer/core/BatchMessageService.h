#pragma once
// Message boxes of a batch run: nobody can answer them, so each is answered
// at once (as the console form does) and its text goes to the log, which in
// batch mode is also shown on the console. Before the log is open (while the
// command line is read) the text goes to standard error.
#include "platform/MessageService.h"

namespace pw {

class BatchMessageService : public platform::ConsoleMessageService {
public:
    int show(const QString& text, int flags, const QString& title) override;
};

} // namespace pw
