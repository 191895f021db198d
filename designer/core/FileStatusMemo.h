#pragma once
// File statuses asked again and again while one run reads its forms (every
// control that shows a picture asks for it) are read from the disk once.
//
// While a FileStatusMemoScope is open on a thread, StatusOfFile on that
// thread answers a path with what the file system said the first time; any
// file the designer copies or removes in the meantime (CopyFile) makes it
// forget every answer. Other threads, and every thread outside a scope, ask
// the file system each time.
#include <QString>
#include <sys/stat.h>

namespace pw {

struct FileStatus {
    bool exists = false;  // stat() succeeded (links followed)
    struct stat st {};
    bool isFile() const { return exists && S_ISREG(st.st_mode); }
};

FileStatus StatusOfFile(const QString& path);
// Forgets what the open scope remembers (a file was written or removed).
void ForgetFileStatuses();

class FileStatusMemoScope {
public:
    FileStatusMemoScope();
    ~FileStatusMemoScope();
    FileStatusMemoScope(const FileStatusMemoScope&) = delete;
    FileStatusMemoScope& operator=(const FileStatusMemoScope&) = delete;

private:
    bool outermost_;
};

} // namespace pw
