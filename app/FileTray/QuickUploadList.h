#pragma once

#include "app/FileTray/UploadStatus.h"
#include "app/FileTray/Uploader.h"
#include "platform/Time/Scheduler.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace nimbrel {

class Pasteboard;

// One island's quick-upload list: files uploaded straight away (a new screenshot, images
// dropped on the upload zone), each with its progress and outcome. When the last upload of
// the list ends, the links of the finished files go to the pasteboard, one per line; with
// no failure and a close delay, the list then closes by itself (later while the pointer is
// on the island). A new start, or closing the list, cancels what still runs, so a late
// result never rewrites the pasteboard. Main thread only.
class QuickUploadList final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The list is not empty and every file has its link.
    Q_PROPERTY(bool allDone READ allDone NOTIFY stateChanged)

public:
    struct Deps {
        Uploader& uploader;
        Pasteboard* pasteboard = nullptr;
        Scheduler& scheduler;
        // The pointer is on the open island: the automatic close waits.
        std::function<bool()> hovering;
    };

    enum Role {
        IdRole = Qt::UserRole + 1,
        UrlRole,
        NameRole,
        UploadingRole,
        DoneRole,
        FailedRole,
        LinkRole,
        ProgressRole,
        PercentRole,
        // 0 while uploading, 1 done, 2 failed: the status line is replaced when it changes.
        PhaseRole,
    };

    explicit QuickUploadList(Deps deps, QObject* parent = nullptr);
    ~QuickUploadList() override;

    const QList<QuickUploadItem>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool allDone() const;
    std::optional<double> autoCloseSeconds() const { return m_autoCloseSecs; }
    bool autoClosePending() const { return m_closeWork.isPending(); }

    // Replaces the list with one uploading item per URL and starts every upload; nothing
    // at all for an empty list.
    void start(const QList<QUrl>& urls, std::optional<double> autoCloseAfter);
    // Uploads the item again from the start (also a done one, whose link is replaced).
    void retry(const QUuid& id);
    Q_INVOKABLE void retry(const QString& id) { retry(QUuid::fromString(id)); }
    // Empties the list and cancels its uploads.
    Q_INVOKABLE void end();
    // A row's buttons: the link to the pasteboard, or to the browser.
    Q_INVOKABLE void copyLink(const QString& link);
    Q_INVOKABLE bool openLink(const QString& link);

    // "42%": the fraction as a whole percentage, halves rounded up.
    static QString percentText(double progress);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static constexpr std::chrono::milliseconds kCloseRecheck{800};

signals:
    void countChanged();
    void stateChanged();

private:
    void run(const QUuid& id, const QUrl& url);
    qsizetype indexOf(const QUuid& id) const;
    void setProgress(const QUuid& id, double fraction);
    void setStatus(const QUuid& id, const UploadStatus& status);
    void finish();
    void scheduleAutoClose(double seconds);
    void cancelAll();
    void changedRow(qsizetype row);

    Deps m_deps;
    QList<QuickUploadItem> m_items;
    QHash<QUuid, UploadTicket> m_tickets;
    std::optional<double> m_autoCloseSecs;
    ScopedTask m_closeWork;
};

} // namespace nimbrel
