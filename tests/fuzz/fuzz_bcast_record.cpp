// Broadcast records from outside: a terminal's record decoded for the
// details view, and the stored list read back (and written and read again,
// which must give the same rows).
#include "download_program/BcastListener.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fieldcast::BcastRow row;
    row.record = QString::fromLatin1(bytes);
    row.serial = row.record.section(QChar(fieldcast::kRecordFS), 1, 1);
    (void)fieldcast::bcastDetails(row);

    const QList<fieldcast::BcastRow> rows = fieldcast::parseBcastList(bytes);
    const QList<fieldcast::BcastRow> again = fieldcast::parseBcastList(fieldcast::formatBcastList(rows));
    if (again.size() != rows.size()) std::abort();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const fieldcast::BcastRow &a = rows[i], &b = again[i];
        if (a.serial != b.serial || a.ip != b.ip || a.lastBcast != b.lastBcast || a.discretionary != b.discretionary ||
            a.record != b.record)
            std::abort();
    }
    return 0;
}
