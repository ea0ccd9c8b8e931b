#pragma once

#include "app/FileTray/Uploader.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nimbrel::test {

// An uploader the test answers by hand: every upload() is recorded, and the test ends it
// with succeed() or fail() (or reports progress) in any order. cancel() answers at once
// with `cancelled`, as the real one does.
class FakeUploader final : public Uploader {
public:
    struct Call {
        UploadTicket ticket = 0;
        QString path;
        Progress progress;
        Done done;
        bool finished = false;
        bool cancelled = false;
    };

    UploadTicket upload(const QString& path, Progress progress, Done done) override {
        const UploadTicket ticket = m_next++;
        calls.push_back(Call{ticket, path, std::move(progress), std::move(done)});
        return ticket;
    }

    void cancel(UploadTicket ticket) override {
        for (Call& call : calls) {
            if (call.ticket != ticket || call.finished)
                continue;
            call.finished = call.cancelled = true;
            const Done done = call.done;
            done(UploadError{UploadError::Kind::cancelled, 0, {}});
            return;
        }
    }

    void succeed(std::size_t i, const QString& link) { finish(i, link); }
    void fail(std::size_t i, int status = 500) {
        finish(i, UploadError{UploadError::Kind::http, status, {}});
    }
    void progress(std::size_t i, double fraction) {
        if (calls.at(i).progress)
            calls.at(i).progress(fraction);
    }

    // Uploads started and not yet ended.
    int running() const {
        int n = 0;
        for (const Call& call : calls)
            n += call.finished ? 0 : 1;
        return n;
    }
    int cancelledCount() const {
        int n = 0;
        for (const Call& call : calls)
            n += call.cancelled ? 1 : 0;
        return n;
    }
    QStringList paths() const {
        QStringList out;
        for (const Call& call : calls)
            out << call.path;
        return out;
    }

    std::vector<Call> calls;

private:
    void finish(std::size_t i, const UploadResult& result) {
        Call& call = calls.at(i);
        if (call.finished)
            return;
        call.finished = true;
        const Done done = call.done;
        done(result);
    }

    UploadTicket m_next = 1;
};

} // namespace nimbrel::test
