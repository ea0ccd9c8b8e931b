#include "app/Settings/SettingsStore.h"

#include "app/Settings/SettingsCodecs.h"
#include "platform/Storage/UserDefaults.h"

#include <QThread>

#include <cmath>
#include <vector>

namespace nimbrel::SettingsStore {
namespace {

using namespace SettingsCodecs;

// One setting of the table: whether and how it is written into the document, and how a
// stored value is applied.
struct Entry {
    const char* key;
    bool stored;
    void (*save)(const Settings&, QVariantMap&);
    // Applies the stored value when it is of the accepted kind.
    void (*load)(Settings&, const QVariant&, const LoadContext&);
};

#define NIMBREL_SETTINGS_ENTRY(Type, name, setter, defaultValue, codec)                            \
    Entry{#name, codec::stored,                                                                    \
          [](const Settings& s, QVariantMap& doc) {                                                \
              doc.insert(QStringLiteral(#name), codec::encode(s.name()));                          \
          },                                                                                       \
          [](Settings& s, const QVariant& stored, const LoadContext& context) {                    \
              if (const auto value = codec::decode<Type>(stored, context))                         \
                  s.setter(*value);                                                                \
          }},

const Entry kBeforeWaterDate[] = {NIMBREL_SETTINGS_BEFORE_WATER_DATE(NIMBREL_SETTINGS_ENTRY)};
const Entry kAfterWaterDate[] = {NIMBREL_SETTINGS_AFTER_WATER_DATE(NIMBREL_SETTINGS_ENTRY)};

// The water day is stored like a setting, as seconds since 1970, but assigned silently:
// it is not published.
const Entry kWaterConsumedDate{
    "waterConsumedDate", true,
    [](const Settings& s, QVariantMap& doc) {
        doc.insert(QStringLiteral("waterConsumedDate"),
                   double(s.waterConsumedDate().toMSecsSinceEpoch()) / 1000.0);
    },
    [](Settings& s, const QVariant& stored, const LoadContext&) {
        const auto seconds = realNumber(stored);
        if (seconds && std::isfinite(*seconds) && std::abs(*seconds) < 1e14)
            s.setWaterConsumedDate(
                QDateTime::fromMSecsSinceEpoch(std::llround(*seconds * 1000.0), QTimeZone::utc()));
    }};

// The switches that are applied together right after "qcHudColor", in this order.
constexpr const char* kLateSwitches[] = {
    "aquariumEnabled", "mirrorEnabled",    "pokemonCatchPopupEnabled", "pokemonWidgetEnabled",
    "pokemonEnabled",  "translateEnabled", "focusToolEnabled"};

bool isLateSwitch(const char* key) {
    for (const char* late : kLateSwitches)
        if (qstrcmp(late, key) == 0)
            return true;
    return false;
}

const Entry* entryNamed(const char* key) {
    for (const Entry& e : kBeforeWaterDate)
        if (qstrcmp(e.key, key) == 0)
            return &e;
    for (const Entry& e : kAfterWaterDate)
        if (qstrcmp(e.key, key) == 0)
            return &e;
    return nullptr;
}

// The stored entries in the loader's order: declaration order, with the late switches
// moved behind "qcHudColor". A null entry marks the grid migration, right after "gridPages".
const std::vector<const Entry*>& loadOrder() {
    static const std::vector<const Entry*> order = [] {
        std::vector<const Entry*> out;
        auto add = [&out](const Entry& e) {
            if (!e.stored || isLateSwitch(e.key))
                return;
            out.push_back(&e);
            if (qstrcmp(e.key, "gridPages") == 0)
                out.push_back(nullptr);
            if (qstrcmp(e.key, "qcHudColor") == 0)
                for (const char* late : kLateSwitches)
                    out.push_back(entryNamed(late));
        };
        for (const Entry& e : kBeforeWaterDate)
            add(e);
        out.push_back(&kWaterConsumedDate);
        for (const Entry& e : kAfterWaterDate)
            add(e);
        return out;
    }();
    return order;
}

// A document written before the game had a grid tile gets one, on a page of its own.
void migrateGrid(Settings& settings, const QVariantMap& document, const LoadContext& context) {
    if (document.contains(QStringLiteral("pokemonWidgetEnabled")))
        return;
    if (settings.placedGridWidgets().contains(NookWidget::pokemon))
        return;
    GridPages pages = settings.gridPages();
    if (pages.isEmpty())
        return;
    pages.append(
        GridPage{IslandTile{context.newId(), NookWidget::pokemon, TileSize::square, 0, 0}});
    settings.setGridPages(pages);
}

} // namespace

QVariantMap document(const Settings& settings) {
    QVariantMap doc;
    for (const Entry* e : loadOrder())
        if (e)
            e->save(settings, doc);
    return doc;
}

void save(const Settings& settings, UserDefaults& defaults) {
    Q_ASSERT(QThread::currentThread() == settings.thread());
    defaults.setValue(documentKey, document(settings));
}

void load(Settings& settings, const UserDefaults& defaults) {
    const QVariant stored = defaults.value(documentKey);
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    apply(settings, stored.toMap());
}

void apply(Settings& settings, const QVariantMap& document) {
    const SettingsEnvironment& env = settings.environment();
    const LoadContext context{env.equalizerAvailable ? env.equalizerAvailable() : false, env.newId,
                              Settings::standardBlue()};
    for (const Entry* e : loadOrder()) {
        if (!e) {
            migrateGrid(settings, document, context);
            continue;
        }
        const auto it = document.constFind(QLatin1StringView(e->key));
        if (it != document.cend())
            e->load(settings, *it, context);
    }
}

QStringList storedKeys() {
    QStringList keys;
    for (const Entry* e : loadOrder())
        if (e)
            keys.append(QLatin1StringView(e->key));
    return keys;
}

} // namespace nimbrel::SettingsStore
