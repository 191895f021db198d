/*
 * Reads or writes one Windows-1252 text file per stream, under a number drawn from a set that all
 * streams share. Opening for reading loads the whole file into a list of lines that ReadLine walks
 * through; opening for writing sends text to a QSaveFile, which replaces the target only when
 * closing commits it. Failures are raised as errors inside and caught in the public methods and
 * the destructor, which report them instead of passing them on.
 */
#include "designer/files/CTextStream.h"

#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "platform/WinCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <set>

namespace pw {
namespace {
constexpr int32_t errBadFileNumber = 52;

// File numbers 1..255 in use by the program.
std::set<int16_t>& openNumbers() {
    static std::set<int16_t> s;
    return s;
}

int16_t FreeFile() {
    // Gives the lowest unused number but does not reserve it; FileOpen adds it to the set once the
    // file is open.
    for (int16_t n = 1; n <= 255; ++n)
        if (!openNumbers().count(n)) return n;
    RaiseError(67, QStringLiteral("Too many files"));
}

void Report(const QString& method, ErrArgs args) {
    ErrorIn(method, args, ERR_REPORT);
    ShowErrorMessage();
}
} // namespace

CTextStream::CTextStream() = default;

CTextStream::~CTextStream() {
    try {
        CloseFile();
    } catch (...) {
        // An exception leaving a destructor would end the program, so a failed commit is reported
        // here.
        Report(QStringLiteral("CTextStream.Class_Terminate()"), {});
    }
}

void CTextStream::CloseFile() {
    if (iFileNum_ == -1) return;
    const int16_t n = iFileNum_;
    // All state is reset before the commit, so a commit that fails still leaves the stream closed
    // and its number free.
    iFileNum_ = -1;
    openNumbers().erase(n);
    lines_.clear();
    next_ = 0;
    reading_ = false;
    if (out_) {
        // The local pointer takes ownership, so the QSaveFile is destroyed even when the error
        // below is raised.
        std::unique_ptr<QSaveFile> f = std::move(out_);
        if (!f->commit())
            RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot write ") + f->fileName() +
                                              QStringLiteral(" (") + f->errorString() + QLatin1Char(')'));
    }
}

int16_t CTextStream::FileOpen(const QString& strFileName, int32_t lMode) {
    try {
        // A stream holds one file at a time; opening another first commits or drops the current
        // one.
        CloseFile();
        iFileNum_ = FreeFile();
        if (lMode == 1) {
            QFileInfo fi(strFileName);
            if (!fi.isFile()) RaiseError(errFileNotFound, QStringLiteral("File not found: ") + strFileName);
            QFile f(strFileName);
            if (!f.open(QIODevice::ReadOnly))
                RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot read ") + strFileName);
            const QString text = platform::fromWindows1252(f.readAll());
            // Splitting an empty text would give one empty line, so an empty file is handled apart
            // and has no lines.
            lines_ = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
            // A final line feed ends the last line and starts no new one: "a\r\nb\r\n" splits into
            // "a\r", "b\r" and "", and becomes "a" and "b".
            if (text.endsWith(QLatin1Char('\n'))) lines_.removeLast();
            for (QString& l : lines_)
                if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
            next_ = 0;
            reading_ = true;
            openNumbers().insert(iFileNum_);
        } else if (lMode == 2) {
            auto f = std::make_unique<QSaveFile>(strFileName);
            if (!f->open(QIODevice::WriteOnly))
                RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot create ") + strFileName +
                                                  QStringLiteral(" (") + f->errorString() + QLatin1Char(')'));
            out_ = std::move(f);
            openNumbers().insert(iFileNum_);
        }
        return iFileNum_;
    } catch (...) {
        Report(QStringLiteral("CTextStream.FileOpen(strFileName)"), {strFileName});
    }
    return 0;
}

void CTextStream::FileClose() {
    try {
        CloseFile();
    } catch (...) {
        Report(QStringLiteral("CTextStream.FileClose()"), {});
    }
}

void CTextStream::CWrite(const QString& strBuffer) {
    try {
        if (iFileNum_ == -1 || strBuffer.isEmpty()) return;
        // A number without a writer means the file was opened for reading.
        if (!out_) RaiseError(errBadFileNumber, QStringLiteral("Bad file name or number"));
        const QByteArray bytes = platform::toWindows1252(strBuffer);
        if (out_->write(bytes) != bytes.size())
            RaiseError(errDeviceIO, QStringLiteral("Device I/O error: ") + out_->errorString());
    } catch (...) {
        Report(QStringLiteral("CTextStream.CWrite(iFileNum, strBuffer)"), {iFileNum_, strBuffer});
    }
}

void CTextStream::WriteLine(const QString& strBuffer) {
    try {
        if (iFileNum_ == -1) return;
        if (!out_) RaiseError(errBadFileNumber, QStringLiteral("Bad file name or number"));
        const QByteArray bytes = platform::toWindows1252(strBuffer + QStringLiteral("\r\n"));
        if (out_->write(bytes) != bytes.size())
            RaiseError(errDeviceIO, QStringLiteral("Device I/O error: ") + out_->errorString());
    } catch (...) {
        Report(QStringLiteral("CTextStream.WriteLine(iFileNum, strBuffer)"), {iFileNum_, strBuffer});
    }
}

QString CTextStream::ReadLine() {
    // The end of the file and a blank line both come back as an empty string.
    if (iFileNum_ == -1 || !reading_ || next_ >= lines_.size()) return QString();
    return lines_[next_++];
}

} // namespace pw
