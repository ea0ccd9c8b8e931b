#pragma once

#include "app/Localization/AppLang.h"
#include "app/Settings/QuickLink.h"
#include "app/Settings/SettingsEnvironment.h"
#include "app/Settings/SettingsTable.h"
#include "app/Settings/SettingsValues.h"
#include "app/Settings/Values/GridPage.h"
#include "app/Settings/Values/StatusItem.h"
#include "app/Settings/Values/TickerCurrency.h"
#include "app/Settings/Values/WaterValues.h"
#include "app/Settings/Values/WeatherValues.h"
#include "platform/Time/Scheduler.h"

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>

namespace nimbrel {

using RealList = QList<double>;
using RealMap = QMap<QString, double>;
using TextMap = QMap<QString, QString>;

#define NIMBREL_DECLARE_SETTING(Type, name, setter, defaultValue, codec)                           \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                              \
public:                                                                                            \
    const Type& name() const {                                                                     \
        return m_##name;                                                                           \
    }                                                                                              \
    void setter(const Type& value);                                                                \
    Q_SIGNAL void name##Changed();                                                                 \
                                                                                                   \
private:                                                                                           \
    Type m_##name{};

// The application's one settings model: every user setting of the island, its widgets and
// its tools, observable property by property, saved as one document 1.2 s after the last
// change. The published settings are declared by SettingsTable.h.
//
// Every assignment announces itself, also one that stores the value already held: first
// aboutToChange(), then the new value is stored, then the property's own signal and
// changed(). Main thread only.
class Settings final : public QObject {
    Q_OBJECT
    NIMBREL_SETTINGS(NIMBREL_DECLARE_SETTING)

    Q_PROPERTY(qreal panelHeight READ panelHeightValue CONSTANT)
    Q_PROPERTY(qreal calcPanelHeight READ calcPanelHeightValue CONSTANT)
    Q_PROPERTY(qreal aquariumPanelHeight READ aquariumPanelHeightValue CONSTANT)
    Q_PROPERTY(qreal mirrorPanelHeight READ mirrorPanelHeightValue CONSTANT)
    Q_PROPERTY(qreal pokemonPanelHeight READ pokemonPanelHeightValue CONSTANT)
    Q_PROPERTY(qreal eqPanelHeight READ eqPanelHeightValue CONSTANT)

    // Derived values that views bind to; they follow changed().
    Q_PROPERTY(qreal expandedWidth READ expandedWidth NOTIFY changed)
    Q_PROPERTY(qreal maxExpandedWidth READ maxExpandedWidth NOTIFY changed)
    Q_PROPERTY(qreal nookTopBarFloor READ nookTopBarFloor NOTIFY changed)
    Q_PROPERTY(QVariantList enabledNook READ enabledNookVariant NOTIFY changed)
    Q_PROPERTY(QVariantList nookPages READ nookPagesVariant NOTIFY changed)
    Q_PROPERTY(QSizeF islandExpandedSize READ islandExpandedSize NOTIFY changed)
    Q_PROPERTY(qreal islandMaxExpandedWidth READ islandMaxExpandedWidth NOTIFY changed)
    Q_PROPERTY(qreal islandGridPanelHeight READ islandGridPanelHeight NOTIFY changed)
    Q_PROPERTY(bool islandGlowAngular READ islandGlowAngular NOTIFY changed)
    Q_PROPERTY(bool weatherNeeded READ weatherNeeded NOTIFY changed)
    Q_PROPERTY(bool islandWantsParticles READ islandWantsParticles NOTIFY changed)
    Q_PROPERTY(QString effectiveScreenshotFolder READ effectiveScreenshotFolder NOTIFY changed)
    // The translator's target: the chosen `translateTo`, or, while none is chosen (empty), the
    // interface language's code.
    Q_PROPERTY(QString translateTarget READ translateTarget NOTIFY changed)
    Q_PROPERTY(qint64 waterDrinksPerDay READ waterDrinksPerDay NOTIFY changed)
    Q_PROPERTY(nimbrel::Season resolvedSeason READ resolvedSeason NOTIFY changed)

public:
    // Marker for the pristine defaults object of reset to defaults.
    struct Template {};

    // Grid constants (points).
    static constexpr double islandGridHPad = 98;
    static constexpr double islandGridColWMin = 56;
    // Heights of the expanded island per content (points).
    static constexpr double panelHeight = 216;
    static constexpr double calcPanelHeight = 500;
    static constexpr double aquariumPanelHeight = 360;
    static constexpr double mirrorPanelHeight = 360;
    static constexpr double pokemonPanelHeight = 520;
    static constexpr double eqPanelHeight = 380;
    // The smallest collapsed height (and width) the island is started with.
    static constexpr double minCollapsedLength = 21;
    static constexpr std::chrono::milliseconds saveDelay{1200};
    // The fixed blue of the second effect colour and of quick links without a colour.
    static QColor standardBlue();

    // A live instance: defaults, then the stored document, then the start-up fix-ups; it
    // sets the interface language and saves itself after every burst of changes.
    explicit Settings(SettingsEnvironment env, QObject* parent = nullptr);
    // A pristine defaults object: no document read, interface language untouched, never
    // saves by itself.
    Settings(Template, SettingsEnvironment env, QObject* parent = nullptr);
    ~Settings() override;

    const SettingsEnvironment& environment() const { return m_env; }
    bool isLive() const { return m_live; }

    // The day the water count belongs to. Stored, but not published: assigning it
    // announces nothing and schedules no save.
    QDateTime waterConsumedDate() const { return m_waterConsumedDate; }
    void setWaterConsumedDate(const QDateTime& date) { m_waterConsumedDate = date; }

    // Writes the document now (termination). A template instance writes nothing.
    void saveNow();
    // Stored settings back to their defaults, the unstored ones kept.
    Q_INVOKABLE void resetToDefaults();
    // Tell views that an outside fact behind the derived values changed (agent activity,
    // screens, a new day).
    void refreshDerived() { emit changed(); }

    // ---- island and nook geometry --------------------------------------------------------
    NookWidgetList enabledNook() const;
    QList<NookWidgetList> nookPages() const;
    double expandedWidth() const;
    // The same on another floor for the top bar.
    double expandedWidth(double floor) const;
    double maxExpandedWidth() const;
    double nookTopBarFloor() const;
    // The least width of the top bar while `pane` shows: the nook's header holds every
    // switched-on tool tab, a tool pane's only the nook's tab and its own, the Bluetooth
    // pane's the nook's tab alone (the header shows just those).
    double topBarFloor(PanelTab pane) const;
    // Width of one nook widget (also the grid's column demand).
    double nookWidgetWidth(NookWidget widget) const;

    GridPages nonEmptyGridPages() const;
    GridPage currentGridPage() const;
    QSet<NookWidget> placedGridWidgets() const;
    struct Cells {
        qint64 cols = 1;
        qint64 rows = 1;
        friend bool operator==(const Cells&, const Cells&) = default;
    };
    static Cells gridBoundCells(const GridPage& page);
    QList<double> gridColumnWidths(const GridPage& page) const;
    double gridContentWidth(const GridPage& page) const;
    double islandGridRowH(const GridPage& page) const;
    double islandGridPanelHeight() const;
    QSizeF islandExpandedSize() const;
    // The same while `pane` shows, on its top bar's floor (topBarFloor): the tray and
    // Bluetooth panes take the nook's size without the room of tabs their header hides.
    QSizeF islandExpandedSize(PanelTab pane) const;
    double islandMaxExpandedWidth() const;
    static GridPages defaultGridPages(const std::function<QUuid()>& newId = QUuid::createUuid);

    // ---- colours, season, weather, folders, water ---------------------------------------
    QList<QColor> islandGlowColors(const std::optional<QColor>& musicColor) const;
    bool islandGlowAngular() const;
    // The island's custom colour: the music colour (black without one) when it follows the
    // music, else the picked colour.
    QColor islandPickedColor(const std::optional<QColor>& musicColor) const;
    QList<QColor> effectColors(const QColor& musicColor) const;
    // The companion colour of two-colour glows and gradients.
    static QColor shade(const QColor& color);
    Season resolvedSeason() const;
    bool weatherNeeded() const;
    bool islandWantsParticles() const;
    QString translateTarget() const;
    QString effectiveScreenshotFolder() const;
    // Where screenshots land on this desktop: <Pictures>/Screenshots when it exists, else
    // Pictures when it exists, else the Desktop.
    static QString systemScreenshotFolder(const Paths& paths);
    // The places systemScreenshotFolder() chooses from, best first.
    static QStringList systemScreenshotFolders(const Paths& paths);
    Q_INVOKABLE void logWaterDrink();
    Q_INVOKABLE void removeWaterDrink();
    // Whether the stored water count belongs to today (otherwise the views show 0).
    bool waterCountIsToday() const { return isToday(m_waterConsumedDate); }
    qint64 waterDrinksPerDay() const;

    Q_INVOKABLE QVariantList effectColorsFor(const QColor& musicColor) const;
    // `musicColor` may be undefined when no music colour is known.
    Q_INVOKABLE QVariantList islandGlowColorsFor(const QVariant& musicColor) const;

signals:
    // Before any published setting is stored.
    void aboutToChange();
    // After any published setting was stored.
    void changed();

private:
    void assignDefaults();
    void applyStartupFixups();
    void scheduleSave();
    bool isToday(const QDateTime& moment) const;
    QDateTime now() const;
    double notchClearanceWidth(double withoutNotch) const;
    double pageWidth(const NookWidgetList& page) const;
    double widthForPage(const NookWidgetList& page, double floor) const;
    double gridPageWidth(const GridPage& page, double floor) const;
    QVariantList enabledNookVariant() const;
    QVariantList nookPagesVariant() const;
    static qreal panelHeightValue() { return panelHeight; }
    static qreal calcPanelHeightValue() { return calcPanelHeight; }
    static qreal aquariumPanelHeightValue() { return aquariumPanelHeight; }
    static qreal mirrorPanelHeightValue() { return mirrorPanelHeight; }
    static qreal pokemonPanelHeightValue() { return pokemonPanelHeight; }
    static qreal eqPanelHeightValue() { return eqPanelHeight; }

    // Defaults that are computed.
    static AppLang systemDefaultLanguage();
    static NookWidgetList allCasesInDefaultNookOrder();
    static QStringList defaultTickerCoins();

    template <typename T> void afterAssign(const T&) {}
    void afterAssign(const AppLang& language);

    SettingsEnvironment m_env;
    bool m_live = false;
    QDateTime m_waterConsumedDate;
    ScopedTask m_pendingSave;
};

// Whether a tool tab's feature is switched on. The aquarium tab never counts.
bool isEnabled(ToolTab tab, const Settings& settings);

} // namespace nimbrel
