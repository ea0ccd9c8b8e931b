/*
 * Converts settings values to plain QVariant lists and maps and back, matching stored values by
 * their exact QVariant type. The scalar readers settle which kinds of number or text pass, and the
 * decoders of lists and maps build on them. A wrong outer shape gives nullopt; beyond that, grid
 * pages and links drop only the entry at fault, while gains, volumes and texts refuse the whole
 * value. Ids are not written, so tiles and links take new ones from the LoadContext, whose newId
 * must be callable.
 */
#include "app/Settings/SettingsCodecs.h"

#include <cmath>

namespace nimbrel::SettingsCodecs {
namespace {

// One more than the largest qint64. That largest value itself rounds up to this as a double, so
// upper bounds are compared with a strict `<`.
constexpr double kTwoTo63 = 9223372036854775808.0;

// ULongLong is left out because its upper half does not fit qint64; wholeNumber checks it
// separately.
bool isIntegerType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isRealType(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Bool does not count as a number, so a colour component stored as true is refused.
bool isNumber(const QVariant& value) {
    return isIntegerType(value) || isRealType(value) || value.typeId() == QMetaType::ULongLong;
}

// All or nothing: one item that `accepts` turns down refuses the whole list. An empty list passes,
// and callers must tell it apart from nullopt.
std::optional<QVariantList> listOf(const QVariant& value, bool (*accepts)(const QVariant&)) {
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QVariantList list = value.toList();
    for (const QVariant& item : list)
        if (!accepts(item))
            return std::nullopt;
    return list;
}

bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap;
}
bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList;
}
bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

} // namespace

// Numbers other than 0 and 1 give nothing: 1.0 reads as true, 2 and 0.5 are refused.
std::optional<bool> truthValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (!isNumber(value))
        return std::nullopt;
    const double n = value.toDouble();
    if (n == 0)
        return false;
    if (n == 1)
        return true;
    return std::nullopt;
}

std::optional<qint64> wholeNumber(const QVariant& value) {
    if (isIntegerType(value))
        return value.toLongLong();
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong n = value.toULongLong();
        return n <= qulonglong(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(qint64(n))
                   : std::nullopt;
    }
    if (isRealType(value)) {
        const double d = value.toDouble();
        // The range is checked before the cast, since converting a double outside qint64 is
        // undefined. 3.0 gives 3; 3.5, NaN and infinities give nothing. The lower bound is
        // inclusive because -2^63 is itself a qint64.
        if (std::isfinite(d) && std::floor(d) == d && d >= -kTwoTo63 && d < kTwoTo63)
            return qint64(d);
    }
    return std::nullopt;
}

// Reals pass unchanged, even NaN and infinities, so a caller that needs a range has to clamp the
// result.
std::optional<double> realNumber(const QVariant& value) {
    if (isRealType(value))
        return value.toDouble();
    if (const auto n = wholeNumber(value)) {
        // Only integers that a double holds exactly.
        const double d = double(*n);
        // The round trip finds integers that lost digits: 9007199254740993 becomes
        // 9007199254740992 as a double and is refused. The bound comes first because the largest
        // qint64 rounds to 2^63, which cannot be cast back.
        if (d < kTwoTo63 && qint64(d) == *n)
            return d;
    }
    return std::nullopt;
}

std::optional<QString> text(const QVariant& value) {
    if (!isText(value))
        return std::nullopt;
    return value.toString();
}

double clamp(double value, double lo, double hi) {
    // Comparisons with NaN are false, so without this test std::min and std::max would hand the
    // NaN on.
    if (std::isnan(value))
        return hi;
    return std::max(std::min(value, hi), lo);
}

// QColor keeps 16 bits per component, so 0.5 is held as 32768 / 65535. The document gets
// the shortest decimal that reads back to the same 16 bits (0.5, not 0.500008), so stored
// colours stay readable and a save and load reproduces the colour exactly.
double shortestComponent(quint16 held) {
    // Tries one decimal more each time until QColor's own conversion gives `held` again. For 8738,
    // 0.1333 reads back as 8736 but 0.13333 as 8738, so 0.13333 is stored. Testing through red
    // serves all four components, which share the same 16-bit scale.
    for (int digits = 1; digits <= 6; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double candidate = std::round(double(held) / 65535.0 * scale) / scale;
        if (QColor::fromRgbF(float(candidate), 0, 0).rgba64().red() == held)
            return candidate;
    }
    return double(held) / 65535.0;
}

QVariant encodeColor(const QColor& color) {
    QColor c = color;
    // An invalid colour is stored as opaque white, so the document still holds four components.
    if (!c.isValid())
        return QVariantList{1.0, 1.0, 1.0, 1.0};
    // Other models such as HSV are converted first, because the document holds only red, green,
    // blue and alpha.
    if (c.spec() != QColor::Rgb && c.spec() != QColor::ExtendedRgb)
        c = c.toRgb();
    // Extended components may lie outside 0 … 1, which 16 bits cannot express, so they are written
    // as real numbers without shortening.
    if (c.spec() == QColor::ExtendedRgb)
        return QVariantList{double(c.redF()), double(c.greenF()), double(c.blueF()),
                            double(c.alphaF())};
    const QRgba64 held = c.rgba64();
    return QVariantList{shortestComponent(held.red()), shortestComponent(held.green()),
                        shortestComponent(held.blue()), shortestComponent(held.alpha())};
}

// Needs exactly four numbers, in the order encodeColor writes them; a list without alpha is
// refused.
std::optional<QColor> decodeColor(const QVariant& value) {
    const auto list = listOf(value, isNumber);
    if (!list || list->size() != 4)
        return std::nullopt;
    // Components are taken as they are, also outside 0 … 1 (an extended-range colour).
    return QColor::fromRgbF(float(list->at(0).toDouble()), float(list->at(1).toDouble()),
                            float(list->at(2).toDouble()), float(list->at(3).toDouble()));
}

QVariant GridPagesCodec::encode(const GridPages& pages) {
    QVariantList out;
    for (const GridPage& page : pages) {
        QVariantList tiles;
        for (const IslandTile& tile : page)
            tiles.append(QVariantMap{{QStringLiteral("w"), rawValue(tile.widget)},
                                     {QStringLiteral("s"), rawValue(tile.size)},
                                     {QStringLiteral("c"), qlonglong(tile.col)},
                                     {QStringLiteral("r"), qlonglong(tile.row)}});
        // The explicit QVariant keeps the page as one nested element; appending the bare list
        // would add its tiles to `out` one by one and lose the page borders.
        out.append(QVariant(tiles));
    }
    return out;
}

std::optional<GridPages> GridPagesCodec::decodePages(const QVariant& value,
                                                     const LoadContext& context) {
    // The shape is checked for all pages before any is built: one page that is not a list of maps
    // refuses the whole value. Faults inside a tile's map cost only that tile.
    const auto pages = listOf(value, [](const QVariant& page) {
        return isList(page) && listOf(page, isMap).has_value();
    });
    if (!pages)
        return std::nullopt;
    GridPages out;
    for (const QVariant& storedPage : *pages) {
        GridPage page;
        for (const QVariant& item : storedPage.toList()) {
            const QVariantMap map = item.toMap();
            const auto widgetText = text(map.value(QStringLiteral("w")));
            const auto sizeText = text(map.value(QStringLiteral("s")));
            if (!widgetText || !sizeText)
                continue;
            const std::optional<NookWidget> widget = fromRawValue<NookWidget>(*widgetText);
            const std::optional<TileSize> size = fromRawValue<TileSize>(*sizeText);
            if (!widget.has_value() || !size.has_value())
                continue;
            IslandTile tile;
            tile.id = context.newId();
            tile.widget = widget.value();
            tile.size = clampTileSize(widget.value(), size.value());
            // A missing or non-whole position becomes 0 and the tile is kept, so several tiles can
            // land on the same cell until repairPage below sorts them out.
            tile.col = wholeNumber(map.value(QStringLiteral("c"))).value_or(0);
            tile.row = wholeNumber(map.value(QStringLiteral("r"))).value_or(0);
            page.append(tile);
        }
        // A page keeps its place even when none of its tiles survived. Tiles that cannot be
        // placed move to pages of their own instead of overlapping others.
        out.append(GridLayout::repairPage(page));
    }
    return out;
}

QVariant QuickLinksCodec::encode(const QuickLinkList& links) {
    QVariantList out;
    for (const QuickLink& link : links) {
        QVariantMap map{{QStringLiteral("name"), link.name},
                        {QStringLiteral("url"), link.url},
                        {QStringLiteral("symbol"), link.symbol},
                        {QStringLiteral("color"), encodeColor(link.color)}};
        // The key is written only when there is a name, so a link without one reads back without
        // one.
        if (link.shortcutName)
            map.insert(QStringLiteral("shortcutName"), *link.shortcutName);
        out.append(map);
    }
    return out;
}

std::optional<QuickLinkList> QuickLinksCodec::decodeLinks(const QVariant& value,
                                                          const LoadContext& context) {
    const auto links = listOf(value, isMap);
    if (!links)
        return std::nullopt;
    QuickLinkList out;
    for (const QVariant& item : *links) {
        const QVariantMap map = item.toMap();
        const auto name = text(map.value(QStringLiteral("name")));
        const auto url = text(map.value(QStringLiteral("url")));
        const auto symbol = text(map.value(QStringLiteral("symbol")));
        // These three texts are required, though they may be empty. A missing key yields an
        // invalid QVariant, which text() refuses just like a wrong type.
        if (!name || !url || !symbol)
            continue;
        QuickLink link;
        link.id = context.newId();
        link.name = *name;
        link.url = *url;
        link.symbol = *symbol;
        // A bad colour or shortcut name does not cost the link: the colour falls back to the
        // context's blue, the shortcut name to none.
        link.color = decodeColor(map.value(QStringLiteral("color"))).value_or(context.standardBlue);
        link.shortcutName = text(map.value(QStringLiteral("shortcutName")));
        out.append(link);
    }
    return out;
}

QVariant EqGains::encode(const RealList& gains) {
    QVariantList out;
    for (double gain : gains)
        out.append(gain);
    return out;
}

std::optional<RealList> EqGains::decodeGains(const QVariant& value) {
    // Tests with realNumber rather than isNumber, so that the dereference in the loop below holds
    // for every item.
    const auto list = listOf(value, [](const QVariant& v) { return realNumber(v).has_value(); });
    if (!list)
        return std::nullopt;
    RealList gains;
    for (const QVariant& item : *list)
        gains.append(clamp(*realNumber(item), -12, 12));
    if (gains.size() != 10) {
        // Appending ten zeros and cutting to ten covers both cases: 3 gains grow to 13 and end as
        // those 3 plus 7 zeros, while 12 grow to 22 and keep their first 10.
        gains.append(RealList(10, 0.0));
        gains.resize(10);
    }
    return gains;
}

// Copied into a QVariantMap because decodeVolumes accepts no other map type.
QVariant AppVolumes::encode(const RealMap& volumes) {
    QVariantMap out;
    for (auto it = volumes.begin(); it != volumes.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

std::optional<RealMap> AppVolumes::decodeVolumes(const QVariant& value) {
    if (!isMap(value))
        return std::nullopt;
    const QVariantMap map = value.toMap();
    RealMap out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto volume = realNumber(it.value());
        // One value that is not a number discards all volumes, whereas a number out of range is
        // only clamped: 2.5 becomes 2.
        if (!volume)
            return std::nullopt;
        out.insert(it.key(), clamp(*volume, 0, 2));
    }
    return out;
}

// An empty stored list gives an empty list, not nullopt, so a list that was cleared stays cleared
// after loading.
std::optional<QStringList> TextList::decodeTexts(const QVariant& value) {
    const auto list = listOf(value, isText);
    if (!list)
        return std::nullopt;
    QStringList out;
    for (const QVariant& item : *list)
        out.append(item.toString());
    return out;
}

QVariant TextMapCodec::encode(const TextMap& map) {
    QVariantMap out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

std::optional<TextMap> TextMapCodec::decodeMap(const QVariant& value) {
    if (!isMap(value))
        return std::nullopt;
    const QVariantMap map = value.toMap();
    TextMap out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A single value that is not text refuses the whole map, so no partly read map reaches the
        // setting.
        if (!isText(it.value()))
            return std::nullopt;
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace nimbrel::SettingsCodecs
