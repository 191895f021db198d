/*
 * Answers file status questions through a hash private to the thread, which exists only while a
 * scope is open. The outermost scope creates and drops it; nested scopes share it and leave it
 * standing when they end.
 */
#include "designer/core/FileStatusMemo.h"

#include <QFile>
#include <QHash>
#include <memory>

namespace pw {
namespace {
thread_local std::unique_ptr<QHash<QString, FileStatus>> tlMemo;

FileStatus statNow(const QString& path) {
    FileStatus f;
    f.exists = !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &f.st) == 0;
    // Missing files are remembered too, with a zeroed st in place of whatever the failed call
    // left.
    if (!f.exists) f.st = {};
    return f;
}
} // namespace

FileStatus StatusOfFile(const QString& path) {
    if (!tlMemo) return statNow(path);
    auto it = tlMemo->constFind(path);
    if (it != tlMemo->constEnd()) return *it;
    const FileStatus f = statNow(path);
    tlMemo->insert(path, f);
    return f;
}

void ForgetFileStatuses() {
    if (tlMemo) tlMemo->clear();
}

FileStatusMemoScope::FileStatusMemoScope() : outermost_(!tlMemo) {
    if (outermost_) tlMemo = std::make_unique<QHash<QString, FileStatus>>();
}

FileStatusMemoScope::~FileStatusMemoScope() {
    if (outermost_) tlMemo.reset();
}

} // namespace pw
