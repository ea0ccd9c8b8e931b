#pragma once

#include "app/Pets/PetCatalog.h"
#include "app/Pets/PetPack.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

class TarnwickNet;
class UserDefaults;

// The one model of the desktop pets: the catalogue, the packs installed in the pets folder
// and their sliced form, downloads in flight and failed, and which pack (and which of its
// clips) is the island pet and which the music pet. Main thread only.
class PetStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    Q_PROPERTY(QString musicSelected READ musicSelected NOTIFY changed)
    Q_PROPERTY(QStringList packIds READ packIds NOTIFY changed)
    Q_PROPERTY(int installedCount READ installedCount NOTIFY changed)
    Q_PROPERTY(bool hasSelectedPack READ hasSelectedPack NOTIFY changed)
    Q_PROPERTY(bool catalogEmpty READ catalogEmpty CONSTANT)
    // The id of musicSelectedPack(): the music pet, else the island pet; empty for none.
    Q_PROPERTY(QString musicPackId READ musicPackId NOTIFY changed)
    // One line per pack in the pets folder that cannot be used ("Name: why"), in the
    // interface language.
    Q_PROPERTY(QStringList refusalNotes READ refusalNotes NOTIFY changed)
public:
    struct Deps {
        UserDefaults& defaults;
        QString dir; // the pets folder
        QList<PetCatalogEntry> catalog;
        TarnwickNet* net = nullptr; // none: downloads fail
    };
    static constexpr qint64 kMaxPackJsonBytes = 256 * 1024;

    explicit PetStore(Deps deps, QObject* parent = nullptr);
    ~PetStore() override;

    // The process's store: the pets folder in the application data, the bundled catalogue,
    // the standard user defaults. Made on first use.
    static PetStore& shared();
    // The fetcher of the shared store's downloads (and of the thumbnails).
    static TarnwickNet* sharedNet();
    static PetStore* create(QQmlEngine*, QJSEngine*);

    const QList<PetCatalogEntry>& catalog() const { return m_catalog; }
    const QList<PetPack>& packs() const { return m_packs; }
    const QSet<QString>& installed() const { return m_installed; }
    const QSet<QString>& downloading() const { return m_downloading; }
    const QSet<QString>& failed() const { return m_failed; }
    // Packs that cannot be used and why, by id (their folder's name): installed ones whose
    // pet.json was refused at start or whose sheet was refused when sliced, and downloads,
    // which are also in failed(). An installed one stays in installed(), and stays chosen
    // when it was, but never reaches packs().
    const QMap<QString, PetRefusal>& refused() const { return m_refused; }
    QString selected() const { return m_selected; }
    QString musicSelected() const { return m_musicSelected; }
    const QMap<QString, int>& clipChoice() const { return m_clipChoice; }
    const QMap<QString, int>& musicClipChoice() const { return m_musicClipChoice; }
    QString dir() const { return m_dir; }
    QStringList pendingDirs() const { return m_pendingDirs; }

    const PetPack* selectedPack() const;
    const PetPack* musicSelectedPack() const;
    const PetPack* pack(const QString& id) const;
    std::optional<PetCatalogEntry> entry(const QString& slug) const;
    QList<PetCatalogEntry> curated() const;

    Q_INVOKABLE int clipIndex(const QString& slug, bool forMusic) const;
    Q_INVOKABLE void setClip(int index, const QString& slug, bool forMusic);
    PetFrames frames(const PetPack& pack, bool forMusic) const;
    Q_INVOKABLE void select(const QString& slug, bool forMusic);
    Q_INVOKABLE void remove(const QString& slug);
    Q_INVOKABLE void loadPending();
    Q_INVOKABLE void download(const QString& slug, bool forMusic);

    // For the views: the chosen clip of the role's pet (island or music), the clips of a
    // pack, its title, and the states of a catalogue slug.
    Q_INVOKABLE nimbrel::PetClip roleClip(bool forMusic) const;
    Q_INVOKABLE nimbrel::PetClip chosenClip(const QString& id, bool forMusic) const;
    Q_INVOKABLE nimbrel::PetClip clip(const QString& id, int index) const;
    Q_INVOKABLE int clipCount(const QString& id) const;
    Q_INVOKABLE QString displayName(const QString& id) const;
    Q_INVOKABLE QString title(const QString& id) const;
    Q_INVOKABLE bool isInstalled(const QString& slug) const { return m_installed.contains(slug); }
    Q_INVOKABLE bool isDownloading(const QString& slug) const {
        return m_downloading.contains(slug);
    }
    Q_INVOKABLE bool isFailed(const QString& slug) const { return m_failed.contains(slug); }
    Q_INVOKABLE bool hasRolePack(bool forMusic) const;
    Q_INVOKABLE QString roleSelection(bool forMusic) const;
    // Why the pack `slug` is not used, in the interface language; empty unless refused.
    Q_INVOKABLE QString refusalText(const QString& slug) const;
    static QString describe(PetRefusal refusal);
    QStringList refusalNotes() const;

    int revision() const { return m_revision; }
    QStringList packIds() const;
    int installedCount() const { return int(m_installed.size()); }
    bool hasSelectedPack() const { return selectedPack() != nullptr; }
    bool catalogEmpty() const { return m_catalog.isEmpty(); }
    QString musicPackId() const {
        const PetPack* p = musicSelectedPack();
        return p ? p->id : QString();
    }

signals:
    void changed();

private:
    void reload();
    void load(const QStringList& dirs);
    void publish(const QList<PetPack>& packs, const QMap<QString, PetRefusal>& refused);
    void setSelected(const QString& slug);
    void setMusicSelected(const QString& slug);
    void storeClipChoice(bool forMusic);
    void finishDownload(const QString& slug, bool forMusic, bool ok);
    void fetchPack(const PetCatalogEntry& entry, const QString& destDir,
                   std::function<void(bool)> done);
    void touch();

    UserDefaults& m_defaults;
    TarnwickNet* m_net;
    QString m_dir;
    QList<PetCatalogEntry> m_catalog;
    QList<PetPack> m_packs;
    QSet<QString> m_installed;
    QSet<QString> m_downloading;
    QSet<QString> m_failed;
    QMap<QString, PetRefusal> m_refused;
    QString m_selected;
    QString m_musicSelected;
    QMap<QString, int> m_clipChoice;
    QMap<QString, int> m_musicClipChoice;
    QStringList m_pendingDirs;
    int m_revision = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace nimbrel
