#pragma once
// Looking into a file. Only a regular file is ever opened to be read: the
// open of a FIFO waits for a writer that may never come, and the open of a
// device may act on it. The type is checked first, without opening (a link
// is followed to what it leads to), and again on the open file.
#include <QByteArray>

namespace platform {

// The path is a regular file or a link to one.
bool isRegularFile(const QByteArray& path);
// A read-only descriptor of the regular file (the caller closes it), or -1
// when the path is not one or cannot be opened.
int openRegularFile(const QByteArray& path);
// The first `count` bytes of a regular file; empty when the path is not one
// or cannot be read.
QByteArray regularFileHead(const QByteArray& path, int count);

} // namespace platform
