/*
 * Runs a set of uploads side by side and shows each as a list row. start() replaces the rows, and
 * run() sends one file and notes its ticket under the row's id. A result counts only while that
 * ticket is still in m_tickets, which is how cancelAll(), retry() and end() silence uploads they
 * drop. Once no row is uploading, finish() copies the links and may set the timer that closes the
 * list through end().
 */
#include "app/FileTray/QuickUploadList.h"

#include "app/FileTray/TrayActions.h"
#include "app/FileTray/TrayLog.h"
#include "platform/Pasteboard/Pasteboard.h"

#include <cmath>

namespace nimbrel {

QuickUploadList::QuickUploadList(Deps deps, QObject* parent)
    : QAbstractListModel(parent), m_deps(std::move(deps)) {}

QuickUploadList::~QuickUploadList() {
    // With the rows gone first, a progress report that arrives during the cancelling finds no row
    // to change.
    m_items.clear();
    cancelAll();
}

bool QuickUploadList::allDone() const {
    // std::all_of is true for an empty list, so emptiness is ruled out first.
    return !m_items.isEmpty() &&
           std::all_of(m_items.cbegin(), m_items.cend(),
                       [](const QuickUploadItem& item) { return item.status.isDone(); });
}

QString QuickUploadList::percentText(double progress) {
    // Rounds to the nearest whole percent: 0.426 gives 43%, and 1.7 is clamped to 100%.
    return QString::number(std::lround(std::clamp(progress, 0.0, 1.0) * 100.0)) + QLatin1Char('%');
}

void QuickUploadList::cancelAll() {
    // Cancelled uploads report back at once; with their tickets gone they change nothing.
    const auto tickets = std::exchange(m_tickets, {});
    for (UploadTicket ticket : tickets)
        m_deps.uploader.cancel(ticket);
}

void QuickUploadList::start(const QList<QUrl>& urls, std::optional<double> autoCloseAfter) {
    if (urls.isEmpty())
        return;
    // A close timer left from the previous list would otherwise shut the new one.
    m_closeWork.cancel();
    m_autoCloseSecs = autoCloseAfter;
    cancelAll();
    const int before = count();
    beginResetModel();
    m_items.clear();
    // Each row gets its own id, so the same file given twice makes two rows with separate tickets.
    for (const QUrl& url : urls)
        m_items.append(QuickUploadItem{QUuid::createUuid(), url, UploadStatus::uploading(), 0});
    endResetModel();
    if (count() != before)
        emit countChanged();
    emit stateChanged();
    // The loop walks a copy, so a change to m_items during run() cannot upset it.
    const QList<QuickUploadItem> started = m_items;
    for (const QuickUploadItem& item : started)
        run(item.id, item.url);
}

void QuickUploadList::retry(const QUuid& id) {
    const qsizetype row = indexOf(id);
    if (row < 0)
        return;
    m_closeWork.cancel();
    if (const auto it = m_tickets.constFind(id); it != m_tickets.cend()) {
        const UploadTicket ticket = *it;
        // The ticket goes before the cancel, which reports back at once: with the ticket still
        // there the result would mark the row failed and call finish().
        m_tickets.erase(it);
        m_deps.uploader.cancel(ticket);
    }
    // Set directly, because setProgress() never lowers a value.
    m_items[row].progress = 0;
    m_items[row].status = UploadStatus::uploading();
    changedRow(row);
    emit stateChanged();
    run(id, m_items[row].url);
}

void QuickUploadList::end() {
    m_closeWork.cancel();
    m_autoCloseSecs.reset();
    cancelAll();
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit countChanged();
    emit stateChanged();
}

void QuickUploadList::copyLink(const QString& link) {
    if (m_deps.pasteboard && !link.isEmpty())
        m_deps.pasteboard->setText(link);
}

bool QuickUploadList::openLink(const QString& link) {
    return TrayActions::openLink(link);
}

void QuickUploadList::run(const QUuid& id, const QUrl& url) {
    // Progress reports hold only a weak reference to the list.
    QPointer<QuickUploadList> self(this);
    const UploadTicket ticket = m_deps.uploader.upload(
        url.toLocalFile(),
        [self, id](double fraction) {
            if (self)
                self->setProgress(id, fraction);
        },
        [this, id, url](const UploadResult& result) {
            // remove() both tests for the ticket and uses it up, so a result is taken once.
            if (!m_tickets.remove(id))
                return; // cancelled, or replaced by a retry
            if (const auto* link = std::get_if<QString>(&result)) {
                // The last progress report may have stopped short of the end, so a finished row is
                // filled here.
                setProgress(id, 1);
                setStatus(id, UploadStatus::done(*link));
            } else {
                setStatus(id, UploadStatus::failed());
                qCInfo(lcFileTray).noquote() << QStringLiteral("ScreenNotch.quickUpload: ") +
                                                    url.fileName() +
                                                    QStringLiteral(" thất bại — ") +
                                                    std::get<UploadError>(result).description();
            }
            finish();
        });
    // The ticket is noted only after upload() returns, so the uploader must not deliver a result
    // inside that call: it would find no ticket and the row would stay uploading. ImageUploader
    // queues its early failures and so keeps to this.
    m_tickets.insert(id, ticket);
}

qsizetype QuickUploadList::indexOf(const QUuid& id) const {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id)
            return i;
    }
    return -1;
}

void QuickUploadList::setProgress(const QUuid& id, double fraction) {
    const qsizetype row = indexOf(id);
    if (row < 0)
        return;
    // Progress only rises and stops at 1: after 0.4 a report of 0.3 changes nothing, and 1.2
    // counts as 1.
    const double next = std::max(m_items[row].progress, std::min(fraction, 1.0));
    if (next == m_items[row].progress)
        return;
    m_items[row].progress = next;
    changedRow(row);
}

void QuickUploadList::setStatus(const QUuid& id, const UploadStatus& status) {
    const qsizetype row = indexOf(id);
    if (row < 0)
        return;
    m_items[row].status = status;
    changedRow(row);
    emit stateChanged();
}

void QuickUploadList::finish() {
    if (std::any_of(m_items.cbegin(), m_items.cend(),
                    [](const QuickUploadItem& item) { return item.status.isUploading(); }))
        return; // the last upload of the list finishes it
    // Links are gathered in row order, not in order of arrival. If the second of three uploads
    // fails, links one and three are copied now; a successful retry comes through here again and
    // copies all three.
    QStringList links;
    bool failed = false;
    for (const QuickUploadItem& item : std::as_const(m_items)) {
        if (item.status.isDone())
            links.append(item.status.link);
        failed = failed || item.status.isFailed();
    }
    if (!links.isEmpty() && m_deps.pasteboard)
        m_deps.pasteboard->setText(links.join(QLatin1Char('\n')));
    if (failed)
        return; // open until the user retries or closes it
    // No value, zero or a negative one leaves the list open until it is closed.
    if (m_autoCloseSecs && *m_autoCloseSecs > 0)
        scheduleAutoClose(*m_autoCloseSecs);
}

void QuickUploadList::scheduleAutoClose(double seconds) {
    // Rounded to whole milliseconds: 2.5 s becomes 2500.
    const auto delay = std::chrono::milliseconds(std::llround(seconds * 1000.0));
    m_closeWork = ScopedTask(m_deps.scheduler, m_deps.scheduler.after(delay, [this] {
        if (m_items.isEmpty())
            return;
        // While the pointer is over the list it stays open, and the question is put again after
        // kCloseRecheck instead of the full delay.
        if (m_deps.hovering && m_deps.hovering()) {
            scheduleAutoClose(std::chrono::duration<double>(kCloseRecheck).count());
            return;
        }
        end();
    }));
}

void QuickUploadList::changedRow(qsizetype row) {
    const QModelIndex at = index(int(row));
    // No roles are named, which tells views that all of them may have changed.
    emit dataChanged(at, at);
}

int QuickUploadList::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : count();
}

QVariant QuickUploadList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QuickUploadItem& item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case UrlRole:
        return item.url;
    case NameRole:
    case Qt::DisplayRole:
        return item.url.fileName();
    case UploadingRole:
        // An idle row is shown as uploading too, which agrees with phase 0 below.
        return item.status.isUploading() || item.status.kind == UploadStatus::Kind::idle;
    case DoneRole:
        return item.status.isDone();
    case FailedRole:
        return item.status.isFailed();
    case LinkRole:
        return item.status.link;
    case ProgressRole:
        return item.progress;
    case PercentRole:
        return percentText(item.progress);
    case PhaseRole:
        // 1 is done, 2 is failed, and 0 is everything else.
        return item.status.isDone() ? 1 : item.status.isFailed() ? 2 : 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickUploadList::roleNames() const {
    return {{IdRole, "itemId"},           {UrlRole, "url"},           {NameRole, "fileName"},
            {UploadingRole, "uploading"}, {DoneRole, "done"},         {FailedRole, "failed"},
            {LinkRole, "link"},           {ProgressRole, "progress"}, {PercentRole, "percent"},
            {PhaseRole, "phase"}};
}

} // namespace nimbrel
