#pragma once

#include "app/Settings/SettingsValues.h"
#include "platform/Storage/RawValue.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <array>
#include <functional>
#include <optional>

namespace nimbrel {

// The island grid's pages as the settings store them: tile sizes, tiles, and the placement
// rules that keep a stored page valid (the settings apply them when they load and rearrange
// pages). The board geometry and the tiles' own rules are in app/Grid.
namespace GridValues {
Q_NAMESPACE

// Sizes of a grid tile. The raw value is the case name.
enum class TileSize { small, wide, square, medium, large, full };
Q_ENUM_NS(TileSize)

} // namespace GridValues

using GridValues::TileSize;

template <> struct RawValues<TileSize> {
    static constexpr std::array table{
        RawCase<TileSize>{TileSize::small, "small"},
        RawCase<TileSize>{TileSize::wide, "wide"},
        RawCase<TileSize>{TileSize::square, "square"},
        RawCase<TileSize>{TileSize::medium, "medium"},
        RawCase<TileSize>{TileSize::large, "large"},
        RawCase<TileSize>{TileSize::full, "full"},
    };
};

// Column and row spans: 1×1, 2×1, 2×2, 3×2, 4×2, 6×2.
constexpr int tileCols(TileSize size) {
    constexpr std::array cols{1, 2, 2, 3, 4, 6};
    return cols[std::size_t(size)];
}
constexpr int tileRows(TileSize size) {
    return size == TileSize::small || size == TileSize::wide ? 1 : 2;
}
constexpr int tileArea(TileSize size) {
    return tileCols(size) * tileRows(size);
}

// One tile of a grid page: which widget, how big, and the cell of its top-left corner on
// the page of 6 columns by 2 rows. Equality compares the id too.
struct IslandTile {
    Q_GADGET
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(nimbrel::NookWidget widget MEMBER widget)
    Q_PROPERTY(nimbrel::TileSize size MEMBER size)
    Q_PROPERTY(qint64 col MEMBER col)
    Q_PROPERTY(qint64 row MEMBER row)

public:
    QUuid id;
    NookWidget widget = NookWidget::music;
    TileSize size = TileSize::small;
    qint64 col = 0;
    qint64 row = 0;

    friend bool operator==(const IslandTile&, const IslandTile&) = default;
};

using GridPage = QList<IslandTile>;
using GridPages = QList<GridPage>;

// The sizes a widget may take, in the order that breaks ties when clamping.
QList<TileSize> allowedSizes(NookWidget widget);
// The size a widget takes when asked for `requested`: the request when allowed, else the
// allowed size of the largest area not above it, else the first allowed size.
TileSize clampTileSize(NookWidget widget, TileSize requested);

namespace GridLayout {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 2;

struct Rect {
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Every tile inside the 6 × 2 page and no cell covered twice. An empty page is valid.
bool isValid(const GridPage& page);

// Re-places every tile, in list order, at the first free position for its size (rows top
// to bottom, columns left to right). A tile that fits nowhere keeps its place and covers
// nothing, so the page can stay invalid; only col and row change.
void normalize(GridPage& page);

// Repairs a page that is not valid: normalises it, and moves the tiles that normalising
// could not place onto pages of their own after it, so no tile is left overlapping
// another. A valid page comes back unchanged, alone.
GridPages repairPage(GridPage page);

} // namespace GridLayout

} // namespace nimbrel
