/*
 * Gives the tile grid's QML views their data. IslandGridBoard turns the stored pages into
 * rectangles for the page shown: a change in the settings runs rebuild(), which refills the cached
 * fields and then emits changed(), while go() and swipe() write only the stored page. GridRules
 * turns the ints that QML passes into enums, hands the work to TileContent, GridQuickLinks,
 * GridWater or the weather helpers, and packs grouped results into maps.
 */
#include "app/Grid/Views/GridModels.h"

#include "app/Grid/GridGeometry.h"
#include "app/Grid/GridTiles.h"
#include "app/Grid/Views/TileContent.h"
#include "app/Settings/Settings.h"
#include "app/Water/WaterTheme.h"
#include "app/Weather/WeatherController.h"
#include "app/Weather/WeatherData.h"
#include "app/Weather/WeatherViewLogic.h"
#include "platform/Time/Clock.h"

#include <QQmlEngine>
#include <QThread>

#include <algorithm>

namespace nimbrel {

namespace {

// Works only for enums that count up from 0 without gaps and whose last enumerator is passed as
// last. A value of -1 or last + 1 gives nullopt instead of an invalid enum.
template <typename E> std::optional<E> enumFrom(int value, E last) {
    if (value < 0 || value > int(last))
        return std::nullopt;
    return E(value);
}

std::optional<TileSize> sizeFrom(int value) {
    return enumFrom(value, TileSize::full);
}

} // namespace

// ---- IslandGridBoard ------------------------------------------------------------------------

IslandGridBoard::IslandGridBoard(QObject* parent) : QObject(parent) {}

Settings* IslandGridBoard::settings() const {
    return m_settings.data();
}

// The old connection is cut first, or a replaced Settings object would go on triggering rebuilds.
// settingsChanged() goes out before the rebuild, so its listeners still see the previous tiles. A
// null pointer empties the board.
void IslandGridBoard::setSettings(Settings* s) {
    if (s == m_settings)
        return;
    disconnect(m_connection);
    m_settings = s;
    if (m_settings)
        m_connection = connect(m_settings, &Settings::changed, this, &IslandGridBoard::rebuild);
    emit settingsChanged();
    rebuild();
}

int IslandGridBoard::pageCount() const {
    return m_pageCount;
}

int IslandGridBoard::currentPage() const {
    return m_current;
}

QVariantList IslandGridBoard::tiles() const {
    return m_tiles;
}

qreal IslandGridBoard::boardWidth() const {
    return m_boardWidth;
}

qreal IslandGridBoard::boardHeight() const {
    return m_boardHeight;
}

// Starts from an empty board, so null settings or no non-empty page leaves zero sizes and no
// tiles.
void IslandGridBoard::rebuild() {
    m_tiles.clear();
    m_boardWidth = m_boardHeight = 0;
    m_pageCount = 0;
    m_current = 0;
    if (m_settings) {
        const GridPages pages = m_settings->nonEmptyGridPages();
        m_pageCount = int(pages.size());
        if (m_pageCount > 0) {
            // Only the shown page is limited here: a stored page 5 with 3 pages shows page 2,
            // while the setting stays 5 until clamp() runs.
            m_current = int(std::clamp<qint64>(m_settings->gridIslandPage(), 0, m_pageCount - 1));
            const GridPage& page = pages.at(m_current);
            const auto board = GridGeometry::layoutBoard(page, m_settings->gridColumnWidths(page),
                                                         m_settings->islandGridRowH(page),
                                                         Settings::gridBoundCells(page).rows);
            m_boardWidth = board.size.width();
            m_boardHeight = board.size.height();
            for (qsizetype i = 0; i < page.size(); ++i) {
                const QRectF r = board.tiles.at(i);
                m_tiles.append(QVariantMap{{"widget", int(page.at(i).widget)},
                                           {"size", int(page.at(i).size)},
                                           {"x", r.x()},
                                           {"y", r.y()},
                                           {"w", r.width()},
                                           {"h", r.height()}});
            }
        }
    }
    emit changed();
    // The page count changed: bring the stored page back into range.
    if (m_pageCount != m_lastPageCount) {
        // Recorded before clamp(), because clamp() may write to the settings: should that write
        // bring control back into rebuild(), the counts already match and no second clamp starts.
        m_lastPageCount = m_pageCount;
        if (m_pageCount > 0)
            clamp();
    }
}

// True means a new page was stored. The comparison is with the stored page, not the shown one:
// with 5 stored and 3 pages, go(2) writes 2 and returns true. A target equal to the stored page
// returns false without a write.
bool IslandGridBoard::go(int index) {
    if (!m_settings || m_pageCount == 0)
        return false;
    const int target = std::clamp(index, 0, m_pageCount - 1);
    if (target == m_settings->gridIslandPage())
        return false;
    m_settings->setGridIslandPage(target);
    return true;
}

// Steps from the shown page, which is in range even when the stored one is not. On the last page a
// step of +1 is limited back to it.
bool IslandGridBoard::swipe(int step) {
    return go(m_current + step);
}

void IslandGridBoard::clamp() {
    if (!m_settings || m_pageCount == 0)
        return;
    const qint64 target =
        std::clamp<qint64>(m_settings->gridIslandPage(), 0, std::max(m_pageCount - 1, 0));
    if (target != m_settings->gridIslandPage())
        m_settings->setGridIslandPage(target);
}

// ---- GridRules ------------------------------------------------------------------------------

GridRules::GridRules(QObject* parent) : QObject(parent) {}

// One object serves all engines. C++ ownership keeps an engine from deleting it, which would leave
// the static pointer dangling for the next caller. The assertion, active in debug builds, holds
// callers to the object's thread.
GridRules* GridRules::create(QQmlEngine*, QJSEngine*) {
    static GridRules* shared = [] {
        auto* rules = new GridRules;
        QJSEngine::setObjectOwnership(rules, QJSEngine::CppOwnership);
        return rules;
    }();
    Q_ASSERT(QThread::currentThread() == shared->thread());
    return shared;
}

// Returns -1 when either number is outside its enum; the other methods that take a size number
// fall back to the small tile instead.
int GridRules::viewFor(int widget, int size, bool hasTrack, bool hasWeather) const {
    const auto w = enumFrom(widget, NookWidget::systemMonitor);
    const auto s = sizeFrom(size);
    if (!w || !s)
        return -1;
    return int(TileContent::viewFor(*w, *s, hasTrack, hasWeather));
}

bool GridRules::isReduced(int size) const {
    return TileContent::isReduced(sizeFrom(size).value_or(TileSize::small));
}

qreal GridRules::padding(int size) const {
    return TileContent::padding(sizeFrom(size).value_or(TileSize::small));
}

qreal GridRules::tileIconSize(int size) const {
    return sizeFrom(size).value_or(TileSize::small) == TileSize::small ? 22 : 26;
}

qreal GridRules::musicArtSide(qreal w, qreal h) const {
    return TileContent::musicArtSide(w, h);
}

// An absent side becomes an invalid QVariant, which QML sees as undefined, so a view can tell it
// from a side of 0.
QVariant GridRules::musicPlayerArtSize(qreal h, bool fitArtToHeight) const {
    const auto side = TileContent::musicPlayerArtSize(h, fitArtToHeight);
    return side ? QVariant(*side) : QVariant();
}

bool GridRules::musicPlayerCompact(int size) const {
    return TileContent::musicPlayerCompact(sizeFrom(size).value_or(TileSize::small));
}

QColor GridRules::clockTint(Settings* s, const QString& trackTitle,
                            const QColor& artworkColor) const {
    if (!s)
        return Qt::white;
    return TileContent::clockTint(s->clockColorSyncMusic(), trackTitle, artworkColor,
                                  s->clockColorCustom(), s->clockColor());
}

// Without settings the choices are circle and no names; they still pass through TileContent
// together with the tile size.
QVariantMap GridRules::linksOptions(Settings* s, int size) const {
    const TileSize tile = sizeFrom(size).value_or(TileSize::small);
    const QuickLinksTheme chosen = s ? s->quickLinksTheme() : QuickLinksTheme::circle;
    return {{"theme", int(TileContent::linksTheme(tile, chosen))},
            {"showName", TileContent::linksShowName(tile, s && s->quickLinksShowName())},
            {"compact", TileContent::isReduced(tile)}};
}

QVariantMap GridRules::linksPaging(int linkCount, qreal w, qreal h, int theme, bool compact,
                                   bool showName) const {
    const GridQuickLinks::Metrics m{
        enumFrom(theme, QuickLinksTheme::minimal).value_or(QuickLinksTheme::circle), compact,
        showName};
    const auto p = GridQuickLinks::paging(linkCount, w, h, m);
    return {{"perRow", p.perRow}, {"paged", p.paged},           {"perPage", p.perPage},
            {"pages", p.pages},   {"dotsBeside", p.dotsBeside}, {"dots", p.dots}};
}

int GridRules::linksShownPage(int page, int pages) const {
    return GridQuickLinks::shownPage(page, pages);
}

int GridRules::linksFirstDot(int shownPage, int pages, int dots) const {
    return GridQuickLinks::firstDot(shownPage, pages, dots);
}

// The upper limit comes first: target 3 of 3 pages gives 2, and with 0 pages the limit of -1 is
// raised to 0.
int GridRules::linksGoPage(int target, int pages) const {
    return GridQuickLinks::goPage(target, pages);
}

int GridRules::linksDragStep(qreal dx, qreal dy) const {
    return GridQuickLinks::dragStep(dx, dy);
}

// Without settings or a clock the map shows nothing drunk of a goal of 1, not 0, and has no amount
// or spacedAmount. Otherwise 500 of 2000 ml today gives fraction 0.25, percent 25, "500/2000ml"
// and "500 / 2000 ml".
QVariantMap GridRules::water(Settings* s) const {
    if (!s || !s->environment().clock)
        return {{"consumed", 0},
                {"goal", 1},
                {"fraction", 0.0},
                {"percent", 0},
                {"accent", waterAccent(WaterTheme::ocean)}};
    const auto p =
        GridWater::progress(s->waterConsumedML(), s->waterConsumedDate(), s->waterDailyGoalML(),
                            s->environment().clock->now(), s->environment().timeZone);
    return {{"consumed", p.consumed},
            {"goal", p.goal},
            {"fraction", p.fraction},
            {"percent", p.percent},
            {"accent", waterAccent(s->waterTheme())},
            {"amount", QStringLiteral("%1/%2ml").arg(p.consumed).arg(p.goal)},
            {"spacedAmount", QStringLiteral("%1 / %2 ml").arg(p.consumed).arg(p.goal)}};
}

QVariantMap GridRules::waterLayout(bool wide, qreal w, qreal h) const {
    const auto l = wide ? GridWater::wideLayout(h) : GridWater::tallLayout(w, h);
    return {{"vesselW", l.vesselW}, {"vesselH", l.vesselH}, {"buttonSide", l.buttonSide}};
}

// Null, an object of another class and a controller with no reading yet all give just hasData
// false, so a view must check that key before the others.
QVariantMap GridRules::weather(QObject* weather) const {
    const auto* controller = qobject_cast<WeatherController*>(weather);
    if (!controller || !controller->hasNow())
        return {{"hasData", false}};
    const WeatherNow& now = *controller->now();
    const QString symbol = WeatherCode::symbol(now.code, now.isDay);
    return {{"hasData", true},
            {"symbol", symbol},
            {"symbolColor", WeatherCode::symbolColor(symbol)},
            {"temperature", WeatherViewLogic::temperatureText(now.tempC)},
            {"condition", WeatherCode::text(now.code)}};
}

} // namespace nimbrel
