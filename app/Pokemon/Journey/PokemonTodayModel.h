#pragma once

#include "PokemonKit/PokemonGoals.h"
#include "PokemonKit/PokemonSpecies.h"
#include "app/Pokemon/Store/PokemonStoreViewModel.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace nimbrel {

// The daily journal's texts, from one day's summary.
namespace PokemonToday {
// The recap picture shows at most this many species; the journal on screen at most 1025.
inline constexpr int kRecapSpecies = 60;
inline constexpr int kScreenSpecies = 1025;
// The recap is 600 points wide (a 560-point journal padded by 20) drawn at twice the scale.
inline constexpr int kRecapWidthPoints = 600;
inline constexpr int kRecapScale = 2;
// No recap taller than this is drawn, whatever the content asks for.
inline constexpr int kRecapMaxHeightPoints = 2400;

struct Item {
    Q_GADGET
    Q_PROPERTY(int speciesID READ speciesNumber)
    Q_PROPERTY(QString caption MEMBER caption)
    QML_VALUE_TYPE(todayItem)

public:
    qint64 speciesID = 0;
    QString caption; // "Pikachu ×3"
    int speciesNumber() const { return int(speciesID); }
    bool operator==(const Item&) const = default;
};

struct Lines {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString day MEMBER day)
    Q_PROPERTY(QString saveText MEMBER saveText)
    Q_PROPERTY(QString caught MEMBER caught)
    Q_PROPERTY(QString newSpecies MEMBER newSpecies)
    Q_PROPERTY(QString shiny MEMBER shiny)
    Q_PROPERTY(QString startHint MEMBER startHint)
    Q_PROPERTY(QList<nimbrel::PokemonToday::Item> items MEMBER items)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString albums MEMBER albums)
    QML_VALUE_TYPE(todayLines)

public:
    QString title;
    QString day;
    QString saveText;   // the save button's, set by the view's model
    QString caught;     // "3 caught"
    QString newSpecies; // "2 new species"
    QString shiny;      // "1 Shiny"
    QString startHint;  // empty once something was caught
    QList<Item> items;  // by ascending species id, cut for the picture
    QString note;       // "Showing 60/75 species in this image.", the picture only
    QString albums;     // "Album rewards claimed: …", empty without a claim

    bool operator==(const Lines&) const = default;
};

Lines lines(const PokemonDailySummary& summary, const PokemonCatalog& catalog, bool exporting);
// "pokemon-2026-06-01.png" for the day of `now`.
QString recapFileName(PokemonDate now, const PokemonCalendar& calendar);
} // namespace PokemonToday

// What the today view shows, and the day recap: rendered into a PNG when asked, kept while the
// save dialog is open, then written atomically where the player chose. Failures go to the
// store's errorMessage. Main thread only.
class PokemonTodayModel : public nimbrel::PokemonStoreViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool exporting READ exporting WRITE setExporting NOTIFY revisionChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit PokemonTodayModel(QObject* parent = nullptr);

    bool exporting() const { return m_exporting; }
    void setExporting(bool exporting);
    int revision() const { return m_revision; }

    // Empty without a store.
    Q_INVOKABLE nimbrel::PokemonToday::Lines view() const;

    // Draws the recap of today and keeps it for saveTodayImage; answers the proposed file
    // name, or nothing with the render message in the store's errorMessage.
    Q_INVOKABLE QString exportTodayImage();
    // Writes the kept recap to the chosen local file; a failure is reported through the
    // store's errorMessage and leaves any older file as it was.
    Q_INVOKABLE void saveTodayImage(const QUrl& destination);
    // The dialog was closed without a choice: the kept recap goes, nothing is said.
    Q_INVOKABLE void cancelExport();
    bool hasPendingImage() const { return !m_pendingPng.isEmpty(); }

    // How the recap is drawn; the default renders PokemonTodayRecap.qml off screen. Tests
    // pass one that fails.
    using Renderer = std::function<QImage(PokemonStore& store)>;
    void setRenderer(Renderer renderer) { m_renderer = std::move(renderer); }
    static QImage renderRecap(PokemonStore& store);

signals:
    void revisionChanged();

private:
    void bump();

    bool m_exporting = false;
    int m_revision = 0;
    QByteArray m_pendingPng;
    Renderer m_renderer;
};

} // namespace nimbrel
