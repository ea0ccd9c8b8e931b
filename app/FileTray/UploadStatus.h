#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

namespace nimbrel {

// The upload state of one file. `idle` is never stored: it stands for a file without an
// entry. Two `done` states are equal when their links are.
struct UploadStatus {
    enum class Kind { idle, uploading, done, failed };

    Kind kind = Kind::idle;
    QString link; // only for done

    static UploadStatus idle() { return {}; }
    static UploadStatus uploading() { return {Kind::uploading, {}}; }
    static UploadStatus done(QString link) { return {Kind::done, std::move(link)}; }
    static UploadStatus failed() { return {Kind::failed, {}}; }

    bool isUploading() const { return kind == Kind::uploading; }
    bool isDone() const { return kind == Kind::done; }
    bool isFailed() const { return kind == Kind::failed; }

    bool operator==(const UploadStatus& other) const {
        return kind == other.kind && (kind != Kind::done || link == other.link);
    }
};

// One entry of an island's quick-upload list.
struct QuickUploadItem {
    QUuid id;
    QUrl url;
    UploadStatus status;
    double progress = 0; // fraction of the request body sent, 0 to 1

    bool operator==(const QuickUploadItem&) const = default;
};

} // namespace nimbrel
