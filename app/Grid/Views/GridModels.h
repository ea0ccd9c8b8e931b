#pragma once

#include "app/Grid/Views/TileContent.h"
#include "app/Settings/Values/GridPage.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

class Settings;

// The island grid's current page laid out as a board: the page in range, the tiles'
// rectangles and the board's size, from the settings' grid geometry. The page itself is
// the settings' gridIslandPage, shared by every island window.
class IslandGridBoard : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/Settings/Settings.h")
    QML_ELEMENT
    Q_PROPERTY(nimbrel::Settings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    // One entry per tile, in page order: widget, size (enum values) and x, y, w, h.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(qreal boardWidth READ boardWidth NOTIFY changed)
    Q_PROPERTY(qreal boardHeight READ boardHeight NOTIFY changed)

public:
    explicit IslandGridBoard(QObject* parent = nullptr);

    Settings* settings() const;
    void setSettings(Settings* settings);

    int pageCount() const;
    // gridIslandPage limited to the pages there are.
    int currentPage() const;
    QVariantList tiles() const;
    qreal boardWidth() const;
    qreal boardHeight() const;

    // Goes to a page (limited to the pages there are); true when the page changed, so the
    // view animates only real changes.
    Q_INVOKABLE bool go(int index);
    // A trackpad swipe of one page either way.
    Q_INVOKABLE bool swipe(int step);
    // Writes the page back into range after the page count changed; no animation.
    Q_INVOKABLE void clamp();

signals:
    void settingsChanged();
    void changed();

private:
    void rebuild();

    QPointer<Settings> m_settings;
    QMetaObject::Connection m_connection;
    int m_pageCount = 0;
    int m_lastPageCount = -1;
    int m_current = 0;
    QVariantList m_tiles;
    qreal m_boardWidth = 0;
    qreal m_boardHeight = 0;
};

// The rules of the tile contents, the quick-links tile and the water tile, for the views.
class GridRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit GridRules(QObject* parent = nullptr);
    static GridRules* create(QQmlEngine*, QJSEngine*);

    // A TileView value.
    Q_INVOKABLE int viewFor(int widget, int size, bool hasTrack, bool hasWeather) const;
    Q_INVOKABLE bool isReduced(int size) const;
    Q_INVOKABLE qreal padding(int size) const;
    // The symbol of a tile with nothing to show yet.
    Q_INVOKABLE qreal tileIconSize(int size) const;
    Q_INVOKABLE qreal musicArtSide(qreal w, qreal h) const;
    // A number, or undefined to let the player choose.
    Q_INVOKABLE QVariant musicPlayerArtSize(qreal h, bool fitArtToHeight) const;
    Q_INVOKABLE bool musicPlayerCompact(int size) const;
    Q_INVOKABLE QColor clockTint(nimbrel::Settings* settings, const QString& trackTitle,
                                 const QColor& artworkColor) const;
    // Arguments of the quick-links grid: theme, showName, compact.
    Q_INVOKABLE QVariantMap linksOptions(nimbrel::Settings* settings, int size) const;
    // perRow, paged, perPage, pages.
    Q_INVOKABLE QVariantMap linksPaging(int linkCount, qreal w, qreal h, int theme, bool compact,
                                        bool showName) const;
    Q_INVOKABLE int linksShownPage(int page, int pages) const;
    // The page the first of `dots` page dots stands for (GridQuickLinks::firstDot).
    Q_INVOKABLE int linksFirstDot(int shownPage, int pages, int dots) const;
    Q_INVOKABLE int linksGoPage(int target, int pages) const;
    Q_INVOKABLE int linksDragStep(qreal dx, qreal dy) const;
    // consumed, goal, fraction, percent, amount ("900/2000ml"), spacedAmount ("900 / 2000 ml").
    Q_INVOKABLE QVariantMap water(nimbrel::Settings* settings) const;
    // vesselW, vesselH, buttonSide.
    Q_INVOKABLE QVariantMap waterLayout(bool wide, qreal w, qreal h) const;
    // hasData, symbol, symbolColor, temperature, condition.
    Q_INVOKABLE QVariantMap weather(QObject* weather) const;
};

} // namespace nimbrel
