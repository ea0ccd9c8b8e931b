/*
 * Keeps the tray's files, their selection and their upload states, and offers them to a view as a
 * list model. Single uploads are tracked by URL, while batches are tracked by id and send their
 * files one after another, each result starting the next. Results come back through callbacks that
 * look up the current state again, because files may have been removed meanwhile. Changes to the
 * files, selection, hover and uploads are announced by signals, which the model turns into row and
 * role updates. Members are changed before a cancel or a signal goes out, since either may run
 * code that reads them.
 */
#include "app/FileTray/FileTray.h"

#include "app/FileTray/TrayLog.h"
#include "platform/IslandWindow/DragPasteboard.h"
#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

FileTray::FileTray(Uploader* uploader, Pasteboard* pasteboard, QObject* parent)
    : QObject(parent), m_uploader(uploader), m_pasteboard(pasteboard),
      m_cards(new TrayCardsModel(*this)) {
    // The model holds a reference to this tray, so it is made a child and deleted along with it.
    m_cards->setParent(this);
}

FileTray::~FileTray() {
    // Their answers must not reach a tray that is going away: the cancels report back at
    // once and find nothing left to change.
    const auto batches = std::exchange(m_batches, {});
    const auto single = std::exchange(m_single, {});
    if (!m_uploader)
        return;
    for (const auto& [id, batch] : batches) {
        if (batch.ticket)
            m_uploader->cancel(*batch.ticket);
    }
    for (UploadTicket ticket : single)
        m_uploader->cancel(ticket);
}

bool FileTray::isImage(const QUrl& url) {
    return isImageFile(url);
}

QAbstractItemModel* FileTray::cards() const {
    return m_cards;
}

bool FileTray::allSelected() const {
    // Compares counts only, which relies on the selection holding nothing but files of the tray.
    return !m_files.isEmpty() && m_selection.size() == m_files.size();
}

QList<QUrl> FileTray::selectedOrdered() const {
    // The selection is a set without order, so the result follows the order of the tray. A batch
    // inherits that order for its uploads and its copied links.
    QList<QUrl> out;
    for (const QUrl& url : m_files) {
        if (m_selection.contains(url))
            out.append(url);
    }
    return out;
}

bool FileTray::selectionHasImage() const {
    for (const QUrl& url : m_files) {
        if (m_selection.contains(url) && isImage(url))
            return true;
    }
    return false;
}

UploadStatus FileTray::uploadStatus(const QUrl& url) const {
    return m_uploads.value(url, UploadStatus::idle());
}

void FileTray::setDraggingOut(bool value) {
    if (m_draggingOut == value)
        return;
    m_draggingOut = value;
    emit draggingOutChanged();
}

void FileTray::setHoveredUrl(std::optional<QUrl> url) {
    // An empty URL means the same as no URL, so a view can clear the hover with either.
    if (url && url->isEmpty())
        url.reset();
    if (m_hovered == url)
        return;
    m_hovered = std::move(url);
    emit hoveredUrlChanged();
}

void FileTray::add(const QList<QUrl>& urls) {
    bool added = false;
    for (const QUrl& url : urls) {
        // m_files grows during the loop, so a URL that occurs twice in `urls` is also added once.
        // Signals wait until the end: one pair for the whole list, and none when nothing was new.
        if (!url.isLocalFile() || m_files.contains(url))
            continue;
        m_files.append(url);
        added = true;
    }
    if (added) {
        emit filesChanged();
        emit stateChanged();
    }
}

void FileTray::cancelUploadsOf(const QUrl& url) {
    if (!m_uploader)
        return;
    if (const auto it = m_single.constFind(url); it != m_single.cend()) {
        // The ticket is copied and the entry erased before the cancel, because the upload's
        // callback removes the same URL from m_single and would otherwise leave the iterator
        // dangling.
        const UploadTicket ticket = *it;
        m_single.erase(it);
        m_uploader->cancel(ticket);
    }
    for (auto& [id, batch] : m_batches) {
        // Only the file a batch is sending right now has a ticket to cancel. One still waiting is
        // skipped by runBatch() once it is no longer in m_files.
        if (batch.ticket && batch.next < batch.images.size() && batch.images[batch.next] == url) {
            // The batch goes on with its next file once the cancel has reported back.
            m_uploader->cancel(*batch.ticket);
            // The loop must not go on: the callback of the cancel runs runBatch(), which may erase
            // this batch from the map being walked.
            break;
        }
    }
}

void FileTray::remove(const QUrl& url) {
    // Out of the files first, so that a batch that moves on past it cannot pick it again.
    const bool inFiles = m_files.removeAll(url) > 0;
    const bool inSelection = m_selection.remove(url);
    cancelUploadsOf(url);
    if (inFiles)
        emit filesChanged();
    if (inSelection)
        emit selectionChanged();
    // Comes after the cancel, whose callback leaves the status alone, so this is what drops an
    // "uploading" mark.
    setUpload(url, std::nullopt);
    if (inFiles || inSelection)
        emit stateChanged();
}

void FileTray::clear() {
    // Batches go first, so that cancelling their current file does not start the next.
    const auto batches = std::exchange(m_batches, {});
    if (m_uploader) {
        for (const auto& [id, batch] : batches) {
            if (batch.ticket)
                m_uploader->cancel(*batch.ticket);
        }
        for (UploadTicket ticket : std::exchange(m_single, {}))
            m_uploader->cancel(ticket);
    }
    // Noted before the lists are emptied, so that all three are already clear when the first
    // signal goes out and only real changes are announced.
    const bool hadFiles = !m_files.isEmpty();
    const bool hadSelection = !m_selection.isEmpty();
    const bool hadUploads = !m_uploads.isEmpty();
    m_files.clear();
    m_selection.clear();
    m_uploads.clear();
    if (hadFiles)
        emit filesChanged();
    if (hadSelection)
        emit selectionChanged();
    if (hadUploads)
        emit uploadsChanged();
    if (hadFiles || hadSelection)
        emit stateChanged();
}

void FileTray::removeSelected() {
    // A copy, because the cancels and signals below run other code while the URLs are still
    // needed.
    const QSet<QUrl> snapshot = m_selection;
    if (snapshot.isEmpty())
        return;
    const qsizetype before = m_files.size();
    // All files leave before the first cancel. With A and B selected in a batch of A, B and C,
    // cancelling A then moves the batch straight on to C instead of starting B.
    m_files.removeIf([&snapshot](const QUrl& url) { return snapshot.contains(url); });
    for (const QUrl& url : snapshot)
        cancelUploadsOf(url);
    bool uploadsChanged = false;
    for (const QUrl& url : snapshot)
        uploadsChanged = m_uploads.remove(url) || uploadsChanged;
    m_selection.clear();
    if (m_files.size() != before)
        emit filesChanged();
    emit selectionChanged();
    if (uploadsChanged)
        emit this->uploadsChanged();
    emit stateChanged();
}

void FileTray::toggleSelect(const QUrl& url) {
    // remove() returns false when the URL was not selected, and only then is it inserted.
    if (!m_selection.remove(url))
        m_selection.insert(url);
    emit selectionChanged();
    emit stateChanged();
}

void FileTray::setSelection(const QSet<QUrl>& selection) {
    if (m_selection == selection)
        return;
    m_selection = selection;
    emit selectionChanged();
    emit stateChanged();
}

void FileTray::selectAll() {
    setSelection(QSet<QUrl>(m_files.cbegin(), m_files.cend()));
}

void FileTray::deselectAll() {
    setSelection({});
}

// Without a status the entry is forgotten, which uploadStatus() then reports as idle. Setting the
// status a file already has emits nothing.
void FileTray::setUpload(const QUrl& url, std::optional<UploadStatus> status) {
    if (!status) {
        if (m_uploads.remove(url)) {
            emit uploadsChanged();
            emit stateChanged();
        }
        return;
    }
    const auto it = m_uploads.constFind(url);
    if (it != m_uploads.cend() && *it == *status)
        return;
    m_uploads.insert(url, *status);
    emit uploadsChanged();
    emit stateChanged();
}

void FileTray::copyToPasteboard(const QString& text) {
    if (m_pasteboard)
        m_pasteboard->setText(text);
}

void FileTray::copyLink(const QUrl& url) {
    const UploadStatus status = uploadStatus(url);
    if (status.isDone())
        copyToPasteboard(status.link);
}

// Uploads one image and copies its link once done. A file already uploaded has its link copied
// again without a new upload, and one being uploaded is left alone; after a failure the call tries
// again.
void FileTray::upload(const QUrl& url) {
    if (!isImage(url))
        return;
    const UploadStatus status = uploadStatus(url);
    if (status.isUploading())
        return;
    if (status.isDone()) {
        copyToPasteboard(status.link);
        return;
    }
    if (!m_uploader)
        return;
    // Marked before the upload starts, so that a second call for the same file stops at the check
    // above.
    setUpload(url, UploadStatus::uploading());
    const UploadTicket ticket =
        m_uploader->upload(url.toLocalFile(), {}, [this, url](const UploadResult& result) {
            m_single.remove(url);
            if (const auto* link = std::get_if<QString>(&result)) {
                setUpload(url, UploadStatus::done(*link));
                copyToPasteboard(*link);
                return;
            }
            const auto& error = std::get<UploadError>(result);
            // The status is left to whoever cancelled: remove(), removeSelected() and clear() drop
            // it themselves.
            if (error.kind == UploadError::Kind::cancelled)
                return;
            setUpload(url, UploadStatus::failed());
            qCInfo(lcFileTray).noquote()
                << QStringLiteral("FileTray.upload: tải lên thất bại — ") + error.description();
        });
    // Relies on the result arriving after upload() has returned: a callback run earlier would find
    // no entry to remove, and this line would then keep a ticket that is already finished.
    m_single.insert(url, ticket);
}

void FileTray::uploadSelected() {
    QList<QUrl> images;
    for (const QUrl& url : selectedOrdered()) {
        if (isImage(url))
            images.append(url);
    }
    if (images.isEmpty() || !m_uploader)
        return;
    // Files that wait their turn are marked as uploading too, although the batch sends one at a
    // time. Finished ones keep their status, so that runBatch() can reuse their links.
    for (const QUrl& url : images) {
        const UploadStatus status = uploadStatus(url);
        if (!status.isUploading() && !status.isDone())
            setUpload(url, UploadStatus::uploading());
    }
    const quint64 id = m_nextBatch++;
    m_batches.emplace(id, Batch{images, 0, {}, std::nullopt});
    runBatch(id);
}

// Takes a batch forward to its next file that needs sending, starts that upload and returns; the
// callback calls it again. Once no file is left, the batch is erased and its links are copied
// together. If A was already uploaded, B fails and C succeeds, the pasteboard gets the links of A
// and C on two lines.
void FileTray::runBatch(quint64 id) {
    auto it = m_batches.find(id);
    if (it == m_batches.end())
        return;
    Batch& batch = it->second;
    while (batch.next < batch.images.size()) {
        const QUrl url = batch.images[batch.next];
        if (!m_files.contains(url)) {
            ++batch.next; // removed from the tray meanwhile
            continue;
        }
        const UploadStatus status = uploadStatus(url);
        // Uploaded before the batch began, or by another upload since: its link joins the others
        // without sending the file again.
        if (status.isDone()) {
            batch.links.append(status.link);
            ++batch.next;
            continue;
        }
        batch.ticket =
            m_uploader->upload(url.toLocalFile(), {}, [this, id, url](const UploadResult& result) {
                // Looked up again by id, since clear() or the destructor may have taken the
                // batches away while the upload ran.
                auto it = m_batches.find(id);
                if (it == m_batches.end())
                    return;
                Batch& batch = it->second;
                // The ticket is spent and the index moves on before runBatch() is called again;
                // otherwise the same file would be picked once more, or a finished ticket could be
                // cancelled.
                batch.ticket.reset();
                ++batch.next;
                if (const auto* link = std::get_if<QString>(&result)) {
                    setUpload(url, UploadStatus::done(*link));
                    batch.links.append(*link);
                } else if (const auto& error = std::get<UploadError>(result);
                           error.kind != UploadError::Kind::cancelled) {
                    setUpload(url, UploadStatus::failed());
                    qCInfo(lcFileTray).noquote()
                        << QStringLiteral("FileTray.uploadSelected: ") + url.fileName() +
                               QStringLiteral(" thất bại — ") + error.description();
                }
                // A cancelled file was removed from the tray: the batch goes on without it.
                runBatch(id);
            });
        return;
    }
    // Copied out first, because erasing the entry destroys the batch that `batch` refers to.
    const QStringList links = batch.links;
    m_batches.erase(it);
    // When no file gave a link, the pasteboard keeps what it had.
    if (!links.isEmpty())
        copyToPasteboard(links.join(QLatin1Char('\n')));
}

// ---- the strip's rows ----------------------------------------------------------------

TrayCardsModel::TrayCardsModel(FileTray& tray) : m_tray(tray) {
    // The model keeps its own copy of the list, so that its rows change only between the begin and
    // end calls of syncRows(), as Qt's models require.
    m_rows = tray.files();
    connect(&tray, &FileTray::filesChanged, this, &TrayCardsModel::syncRows);
    connect(&tray, &FileTray::selectionChanged, this, [this] { refresh({SelectedRole}); });
    connect(&tray, &FileTray::hoveredUrlChanged, this, [this] { refresh({HoveredRole}); });
    connect(&tray, &FileTray::uploadsChanged, this, [this] {
        refresh({UploadingRole, UploadedRole, FailedRole, LinkRole});
    });
}

// Brings the rows in line with the files in small steps, so that a view can keep the cards that
// stay. From rows A, B, C to files A, C, D, it removes row 1 and then inserts D as row 2.
void TrayCardsModel::syncRows() {
    const QList<QUrl>& files = m_tray.files();
    // Rows leave where their file left; new files are only ever appended.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        // Walking from the back keeps the indexes still to be visited valid after a removal.
        if (!files.contains(m_rows[i])) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }
    // What is left should now be the start of the file list. If the order differs, single steps
    // cannot describe the change and the whole model is reset.
    if (m_rows != files.mid(0, m_rows.size())) {
        beginResetModel();
        m_rows = files;
        endResetModel();
        return;
    }
    if (files.size() > m_rows.size()) {
        beginInsertRows({}, int(m_rows.size()), int(files.size() - 1));
        m_rows = files;
        endInsertRows();
    }
}

void TrayCardsModel::refresh(const QList<int>& roles) {
    // Without rows, index(0) would be invalid and there would be no range to announce.
    if (m_rows.isEmpty())
        return;
    // Covers every row, since the signals do not say which file changed; naming the roles limits
    // what a view has to read again.
    emit dataChanged(index(0), index(int(m_rows.size() - 1)), roles);
}

int TrayCardsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrayCardsModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid indexes and rows out of range before m_rows.at(), which requires a valid
    // position.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QUrl& url = m_rows.at(index.row());
    const UploadStatus status = m_tray.uploadStatus(url);
    switch (role) {
    case UrlRole:
        return url;
    case NameRole:
    case Qt::DisplayRole:
        return url.fileName();
    case SelectedRole:
        return m_tray.selection().contains(url);
    case HoveredRole:
        // With nothing hovered the optional is empty and compares unequal to any URL.
        return m_tray.hoveredUrl() == url;
    case UploadingRole:
        return status.isUploading();
    case UploadedRole:
        return status.isDone();
    case FailedRole:
        return status.isFailed();
    case LinkRole:
        return status.link;
    case ImageRole:
        return FileTray::isImage(url);
    default:
        return {};
    }
}

QHash<int, QByteArray> TrayCardsModel::roleNames() const {
    // These are the names by which QML delegates reach the roles, so renaming one breaks the
    // bindings that use it. The map replaces Qt's default names rather than adding to them.
    return {{UrlRole, "url"},         {NameRole, "fileName"},       {SelectedRole, "selected"},
            {HoveredRole, "hovered"}, {UploadingRole, "uploading"}, {UploadedRole, "uploaded"},
            {FailedRole, "failed"},   {LinkRole, "link"},           {ImageRole, "image"}};
}

} // namespace nimbrel
