#pragma once
// A text file written (or read) line by line through the designer's own file
// numbers; the decompiler writes its project file and form sources with it.
// Text is stored in the Windows-1252 code page, lines end in CR LF. A file
// opened for writing replaces the old one whole when it is closed.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QSaveFile;

namespace pw {

class CTextStream {
public:
    CTextStream();
    ~CTextStream();
    CTextStream(const CTextStream&) = delete;
    CTextStream& operator=(const CTextStream&) = delete;

    // Mode 1 reads an existing file, mode 2 (re)creates it for writing; any
    // other mode opens nothing. Returns the file number, 0 on failure.
    int16_t FileOpen(const QString& strFileName, int32_t lMode);
    void FileClose();
    void CWrite(const QString& strBuffer);
    void WriteLine(const QString& strBuffer);
    QString ReadLine();

    int16_t FileNumber() const { return iFileNum_; }

private:
    void CloseFile();
    int16_t iFileNum_ = -1;
    std::unique_ptr<QSaveFile> out_;
    QStringList lines_;
    qsizetype next_ = 0;
    bool reading_ = false;
};

} // namespace pw
