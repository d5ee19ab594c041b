// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/AdifExport.h"

#include "logbook/AdifWriter.h"
#include "logbook/LogRowVisitor.h"
#include "logbook/LogbookDb.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace quokka {
namespace {

// Rows go into the file as they are read, a piece at a time, so that a large log never needs
// its whole text in memory twice (UTF-16 and UTF-8).
class AdifFileRows final : public LogRowVisitor {
public:
    AdifFileRows(const QString& ownCallsign, QSaveFile& file) : writer_(ownCallsign, adif::Kind::File), file_(file)
    {
        writer_.reserve(kRecordsPerPiece + 1);
    }

    void row(const LogRowView& row) override
    {
        writer_.append(row);
        if (++pendingRecords_ >= kRecordsPerPiece)
            flush();
    }

    // Writes what is pending; false once any write failed.
    bool flush()
    {
        const QStringView text = writer_.pending();
        if (ok_ && !text.isEmpty()) {
            buffer_.resize(encoder_.requiredSpace(text.size()));
            const char* end = encoder_.appendToBuffer(buffer_.data(), text);
            const qint64 size = end - buffer_.constData();
            ok_ = file_.write(buffer_.constData(), size) == size;
        }
        writer_.clearPending();
        pendingRecords_ = 0;
        return ok_;
    }

private:
    static constexpr int kRecordsPerPiece = 256;

    AdifWriter writer_;
    QSaveFile& file_;
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray buffer_;
    int pendingRecords_ = 0;
    bool ok_ = true;
};

} // namespace

AdifExport::AdifExport(LogbookDb& db, QString ownCallsign) : db_(db), ownCallsign_(std::move(ownCallsign)) {}

bool AdifExport::writeTo(const QString& path)
{
    // QSaveFile replaces the file only at commit(): a failed export leaves the old file as it was.
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable file in a read-only folder still gets written
    // Unbuffered (the rows go out in large pieces anyway): a buffered file is written out only
    // inside commit(), which does not notice that writing failed (a full disk) and would put a
    // cut-off export in the earlier one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error_ = file.errorString();
        return false;
    }
    AdifFileRows rows(ownCallsign_, file);
    if (!db_.readRows(rows)) {
        error_ = db_.lastError();
        file.cancelWriting();
        return false;
    }
    if (!rows.flush() || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

} // namespace quokka
