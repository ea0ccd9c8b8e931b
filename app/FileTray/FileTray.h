#pragma once

#include "app/FileTray/TrayCardRegistry.h"
#include "app/FileTray/UploadStatus.h"
#include "app/FileTray/Uploader.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace nimbrel {

class Pasteboard;
class TrayCardsModel;

// The file tray: an in-memory shelf of references to files the user parked on the island or
// that arrived as screenshots, in the order they came, with the selection, each file's
// upload state, whether a drag out is under way and which card the pointer is over. Never
// copies, moves, deletes or saves anything; it is empty at every start. Uploads go through
// the uploader and their links to the pasteboard. Main thread only.
class FileTray : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Not final: Qt 6.4 derives from a type that can be made without arguments even where
    // it is uncreatable.
    QML_UNCREATABLE("The tray is made by the application")
    Q_PROPERTY(QList<QUrl> files READ files NOTIFY filesChanged)
    Q_PROPERTY(int count READ count NOTIFY filesChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY stateChanged)
    // At least one file, and every file selected.
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY stateChanged)
    Q_PROPERTY(bool selectionHasImage READ selectionHasImage NOTIFY stateChanged)
    // Files are being dragged out of the tray; the island stays open meanwhile.
    Q_PROPERTY(bool draggingOut READ draggingOut WRITE setDraggingOut NOTIFY draggingOutChanged)
    // The file whose card the pointer is over; an empty URL for none.
    Q_PROPERTY(QUrl hoveredUrl READ hoveredUrlValue NOTIFY hoveredUrlChanged)
    // One row per file for the strip's cards.
    Q_PROPERTY(QAbstractItemModel* cards READ cards CONSTANT)

public:
    // Without an uploader nothing uploads; without a pasteboard no link is copied.
    explicit FileTray(Uploader* uploader = nullptr, Pasteboard* pasteboard = nullptr,
                      QObject* parent = nullptr);
    ~FileTray() override;

    const QList<QUrl>& files() const { return m_files; }
    int count() const { return int(m_files.size()); }
    const QSet<QUrl>& selection() const { return m_selection; }
    int selectionCount() const { return int(m_selection.size()); }
    bool allSelected() const;
    // The members of files() that are selected, in tray order.
    QList<QUrl> selectedOrdered() const;
    bool selectionHasImage() const;
    // A file's upload state; idle when it has no entry.
    UploadStatus uploadStatus(const QUrl& url) const;
    const QHash<QUrl, UploadStatus>& uploads() const { return m_uploads; }
    bool draggingOut() const { return m_draggingOut; }
    void setDraggingOut(bool value);
    std::optional<QUrl> hoveredUrl() const { return m_hovered; }
    QUrl hoveredUrlValue() const { return m_hovered.value_or(QUrl()); }
    void setHoveredUrl(std::optional<QUrl> url);
    TrayCardRegistry& cardRegistry() { return m_registry; }
    QAbstractItemModel* cards() const;

    // Appends every local file not yet in the tray, in the given order (a duplicate inside
    // the list counts once, at its first place).
    Q_INVOKABLE void add(const QList<QUrl>& urls);
    // Removes the file from the files, the selection and the uploads; an upload of it that
    // is running is cancelled and leaves no trace.
    Q_INVOKABLE void remove(const QUrl& url);
    // Empties the tray and cancels every upload.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void removeSelected();
    Q_INVOKABLE void toggleSelect(const QUrl& url);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselectAll();
    void setSelection(const QSet<QUrl>& selection);
    // Uploads one image (anything else is ignored): nothing while it uploads, only copies
    // the link again once it has one, else uploads it and copies the new link.
    Q_INVOKABLE void upload(const QUrl& url);
    // Uploads the selected images one after another, in tray order, and copies the links
    // of the batch, one per line, when it ends.
    Q_INVOKABLE void uploadSelected();
    // Puts a done file's link on the pasteboard; nothing for other files.
    Q_INVOKABLE void copyLink(const QUrl& url);

    // True when the file's name gives an image type (the file is not opened).
    static bool isImage(const QUrl& url);

signals:
    void filesChanged();
    void selectionChanged();
    void uploadsChanged();
    // Any of the derived counts may have changed.
    void stateChanged();
    void draggingOutChanged();
    void hoveredUrlChanged();

private:
    struct Batch {
        QList<QUrl> images;
        qsizetype next = 0;
        QStringList links;
        std::optional<UploadTicket> ticket;
    };

    void setUpload(const QUrl& url, std::optional<UploadStatus> status);
    void cancelUploadsOf(const QUrl& url);
    void runBatch(quint64 id);
    void copyToPasteboard(const QString& text);

    Uploader* m_uploader;
    Pasteboard* m_pasteboard;
    QList<QUrl> m_files;
    QHash<QUrl, UploadStatus> m_uploads;
    QSet<QUrl> m_selection;
    bool m_draggingOut = false;
    TrayCardRegistry m_registry;
    std::optional<QUrl> m_hovered;
    QHash<QUrl, UploadTicket> m_single;
    std::map<quint64, Batch> m_batches;
    quint64 m_nextBatch = 1;
    TrayCardsModel* m_cards;
};

// The strip's rows: one per tray file, in tray order, with the card's flags.
class TrayCardsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        NameRole,
        SelectedRole,
        HoveredRole,
        UploadingRole,
        UploadedRole,
        FailedRole,
        LinkRole,
        ImageRole,
    };

    explicit TrayCardsModel(FileTray& tray);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void syncRows();
    void refresh(const QList<int>& roles);

    FileTray& m_tray;
    QList<QUrl> m_rows;
};

} // namespace nimbrel
