// Every stored choice the island's views read reaches its own look on screen: each case of
// the artwork style and source, the visualiser, the background, the compact slots, the GIF
// quality and the status corner's items, set in the settings the way the settings window
// sets them and found in the island that the shell's own view model drives.
#include "tests/Shell/IslandViewFixture.h"

#include <QImage>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include <functional>

namespace nimbrel::test {
namespace {

class IslandChoices : public IslandViewFixture {
protected:
    // Objects of the C++ type `className` under `root`, in the visual tree.
    static QList<QQuickItem*> itemsOfClass(QQuickItem* root, const char* className) {
        QList<QQuickItem*> found;
        if (QByteArray(root->metaObject()->className()) == className)
            found.append(root);
        for (QQuickItem* child : root->childItems())
            found += itemsOfClass(child, className);
        return found;
    }
    // The item called `name` under `root` in the visual tree (a Repeater's items have no
    // QObject parent to be found through).
    static QQuickItem* named(QQuickItem* root, const char* name) {
        if (root->objectName() == QLatin1String(name))
            return root;
        for (QQuickItem* child : root->childItems())
            if (QQuickItem* found = named(child, name))
                return found;
        return nullptr;
    }
    // The name of a view: a stand-in's label, else its QML type's name.
    static QString label(const QQuickItem* view) {
        if (!view)
            return {};
        const QVariant placeholder = view->property("label");
        if (placeholder.isValid())
            return placeholder.toString();
        const QString type = QString::fromLatin1(view->metaObject()->className());
        const qsizetype cut = type.indexOf(QLatin1String("_QML"));
        return cut > 0 ? type.left(cut) : type;
    }
    static QQuickItem* loaded(QQuickItem* root, const char* loader) {
        QQuickItem* item = named(root, loader);
        return item ? item->property("item").value<QQuickItem*>() : nullptr;
    }
    // The artwork of the closed island's music row.
    static QQuickItem* compactArtwork(QQuickItem* root) {
        QQuickItem* layer = named(root, "musicLayer");
        const QList<QQuickItem*> art =
            layer ? itemsOfClass(layer, "nimbrel::ArtworkItem") : QList<QQuickItem*>();
        return art.isEmpty() ? nullptr : art.front();
    }
};

// The compact island's rounded corner (7/30 of the artwork's edge) and a circle's.
constexpr double kCompactCorner = -1;
constexpr double kHalf = -2;

struct Choice {
    std::string name; // enumeration and case
    std::function<void(Settings&)> set;
    // The island's state the choice shows in: closed with music playing, closed and quiet,
    // or open on the nook.
    enum class Island { compactMusic, quiet, open } island;
    std::function<::testing::AssertionResult(QQuickItem* root)> looks;
};

template <typename E> std::string caseName(E value) {
    return std::string(QMetaEnum::fromType<E>().enumName()) +
           "::" + QMetaEnum::fromType<E>().valueToKey(int(value));
}

::testing::AssertionResult expect(bool ok, const QString& seen) {
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << seen.toStdString();
}

TEST_F(IslandChoices, EveryStoredChoiceReachesItsOwnLook) {
    std::vector<Choice> choices;

    // Artwork style: the disc, the rounded thumbnail, the circle, the square.
    struct StyleLook {
        ArtworkStyle style;
        const char* look;
        double corner; // kCompactCorner, kHalf or the corner itself
        bool curved;
    };
    for (const StyleLook& s :
         {StyleLook{ArtworkStyle::vinyl, "vinyl", 0, true},
          StyleLook{ArtworkStyle::thumbnail, "thumbnail", kCompactCorner, false},
          StyleLook{ArtworkStyle::circle, "thumbnail", kHalf, true},
          StyleLook{ArtworkStyle::square, "thumbnail", 0, false}}) {
        choices.push_back(
            {caseName(s.style), [s](Settings& settings) { settings.setArtworkStyle(s.style); },
             Choice::Island::compactMusic,
             [s](QQuickItem* root) {
                 QQuickItem* art = compactArtwork(root);
                 if (!art)
                     return ::testing::AssertionFailure() << "no artwork";
                 const QString look = art->property("look").toString();
                 const double corner = art->property("corner").toDouble();
                 const bool curved = art->property("curved").toBool();
                 const double edge = art->width();
                 const double wanted = s.corner == kCompactCorner ? edge * 7 / 30
                                       : s.corner == kHalf        ? edge / 2
                                                                  : s.corner;
                 return expect(
                     look == QLatin1String(s.look) && qFuzzyCompare(corner + 1, wanted + 1) &&
                         curved == s.curved,
                     QStringLiteral("%1, corner %2, curved %3").arg(look).arg(corner).arg(curved));
             }});
    }
    // Artwork source: the track's own picture, or a disc of the gallery in its place.
    for (const ArtworkSource source : allCases<ArtworkSource>()) {
        choices.push_back({caseName(source),
                           [source](Settings& settings) { settings.setArtworkSource(source); },
                           Choice::Island::compactMusic,
                           [source](QQuickItem* root) {
                               QQuickItem* art = compactArtwork(root);
                               if (!art)
                                   return ::testing::AssertionFailure() << "no artwork";
                               const bool gallery = art->property("fullArt").toBool();
                               return expect(gallery == (source == ArtworkSource::gallery),
                                             QStringLiteral("gallery disc %1").arg(gallery));
                           }});
    }
    // Visualiser: each kind its own view beside the notch, none for none.
    const std::pair<VisualizerType, const char*> visualizers[] = {
        {VisualizerType::spectrograph, "EqualizerView"},
        {VisualizerType::waves, "WaveView"},
        {VisualizerType::circle, "VibratingCircleView"},
        {VisualizerType::dots, "DotsView"},
        {VisualizerType::clock, "MiniClockView"},
        {VisualizerType::battery, "MiniBatteryView"},
        {VisualizerType::gif, "GIFView"},
        {VisualizerType::pet, "PetVisualizerView"},
        {VisualizerType::none, ""},
    };
    for (const auto& [type, view] : visualizers) {
        choices.push_back({caseName(type),
                           [type](Settings& settings) {
                               settings.setCompactVisualizer(type);
                               settings.setGifPath(QStringLiteral("/nonexistent/dance.gif"));
                           },
                           Choice::Island::compactMusic,
                           [view](QQuickItem* root) {
                               QQuickItem* shown = loaded(root, "visualizer");
                               // The GIF sits in a clipping frame of its own.
                               if (shown && !label(shown).endsWith(QLatin1String("View")) &&
                                   !shown->childItems().isEmpty())
                                   shown = shown->childItems().front();
                               return expect(label(shown) == QLatin1String(view), label(shown));
                           }});
    }
    // GIF quality: hard pixel edges or smoothed.
    for (const GifQuality quality : allCases<GifQuality>()) {
        choices.push_back({caseName(quality),
                           [quality](Settings& settings) {
                               settings.setCompactVisualizer(VisualizerType::gif);
                               settings.setGifPath(QStringLiteral("/nonexistent/dance.gif"));
                               settings.setGifQuality(quality);
                           },
                           Choice::Island::compactMusic,
                           [quality](QQuickItem* root) {
                               QQuickItem* image = named(root, "gifImage");
                               if (!image)
                                   return ::testing::AssertionFailure() << "no GIF";
                               const bool smooth = image->smooth();
                               return expect(smooth == (quality == GifQuality::interpolated),
                                             QStringLiteral("smooth %1").arg(smooth));
                           }});
    }
    // Background: each kind its body and rim. The weather, season and video kinds paint
    // as the solid one until their skies and scenes exist.
    struct BackgroundLook {
        IslandBackground kind;
        int fills;
        bool hairline;
        int glowColors; // 0: no glow rim
        bool glass;
        const char* scene; // the painted scene over the body: none, weather or season
    };
    for (const BackgroundLook& b :
         {BackgroundLook{IslandBackground::solid, 1, false, 0, false, ""},
          BackgroundLook{IslandBackground::classic, 2, true, 0, false, ""},
          BackgroundLook{IslandBackground::neon, 1, false, 2, false, ""},
          BackgroundLook{IslandBackground::led, 1, false, 8, false, ""},
          BackgroundLook{IslandBackground::liquidGlass, 1, false, 0, true, ""},
          BackgroundLook{IslandBackground::weather, 0, false, 0, false, "weather"},
          BackgroundLook{IslandBackground::season, 0, false, 0, false, "season"},
          BackgroundLook{IslandBackground::video, 1, false, 0, false, ""}}) {
        choices.push_back(
            {caseName(b.kind), [b](Settings& settings) { settings.setIslandBackground(b.kind); },
             Choice::Island::open,
             [b](QQuickItem* root) {
                 QQuickItem* body = named(root, "body");
                 QQuickItem* glow = named(root, "glowRim");
                 QQuickItem* glass = named(root, "glassRim");
                 if (!body || !glow || !glass)
                     return ::testing::AssertionFailure() << "no background";
                 const int fills = int(body->property("fillColors").toList().size());
                 const bool hairline = body->property("hairline").toBool();
                 const int glowColors =
                     glow->isVisible() ? int(glow->property("colors").toList().size()) : 0;
                 QString scene;
                 if (QQuickItem* loader = named(root, "scene");
                     loader && loader->property("active").toBool()) {
                     const auto* item = loader->property("item").value<QObject*>();
                     scene = !item                                      ? QStringLiteral("?")
                             : item->property("code").isValid()         ? QStringLiteral("weather")
                             : item->property("season").isValid()       ? QStringLiteral("season")
                                                                        : QStringLiteral("?");
                 }
                 return expect(fills == b.fills && hairline == b.hairline &&
                                   glowColors == b.glowColors && glass->isVisible() == b.glass &&
                                   scene == QLatin1String(b.scene),
                               QStringLiteral("fills %1, hairline %2, glow %3, glass %4, scene %5")
                                   .arg(fills)
                                   .arg(hairline)
                                   .arg(glowColors)
                                   .arg(glass->isVisible())
                                   .arg(scene));
             }});
    }
    // Compact slots: each its own view at the leading side of a quiet closed island.
    const std::pair<CompactSlot, const char*> slotViews[] = {
        {CompactSlot::none, ""},
        {CompactSlot::clock, "MiniClockView"},
        {CompactSlot::battery, "MiniBatteryView"},
        {CompactSlot::weather, "MiniWeatherView"},
        {CompactSlot::water, "MiniWaterView"},
        {CompactSlot::ticker, "MiniTickerView"},
        {CompactSlot::systemMonitor, "MiniSystemMonitorView"},
    };
    for (const auto& [slot, view] : slotViews) {
        choices.push_back({caseName(slot),
                           [slot](Settings& settings) {
                               settings.setCompactSlotLeft(slot);
                               settings.setCompactSlotRight(CompactSlot::clock);
                           },
                           Choice::Island::quiet,
                           [view](QQuickItem* root) {
                               QQuickItem* shown = loaded(root, "leftSlot");
                               return expect(label(shown) == QLatin1String(view), label(shown));
                           }});
    }
    // Status corner: each item alone shows its own view.
    const std::pair<StatusItem, const char*> items[] = {
        {StatusItem::date, "dateText"},         {StatusItem::clock, "clockText"},
        {StatusItem::battery, "batteryButton"}, {StatusItem::bluetooth, "bluetoothButton"},
        {StatusItem::water, "waterButton"},
    };
    for (const auto& [item, view] : items) {
        choices.push_back(
            {caseName(item), [item](Settings& settings) { settings.setStatusOrder({item}); },
             Choice::Island::open,
             [view](QQuickItem* root) {
                 QQuickItem* corner = named(root, "topRightCluster");
                 QStringList shown;
                 for (const char* name : {"dateText", "clockText", "batteryButton",
                                          "bluetoothButton", "waterButton"}) {
                     QQuickItem* found = corner ? named(corner, name) : nullptr;
                     if (found && found->isVisible())
                         shown << QLatin1String(name);
                 }
                 return expect(shown == QStringList{QLatin1String(view)}, shown.join(u','));
             }});
    }

    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        QmlLoadTest qml;
        m_view.reset();
        IslandViewFixture::window.reset();
        replaceSettings(pristine());
        c.set(*settings);
        QQuickItem* root = showRoot(qml);
        ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
        music.setTrack(c.island == Choice::Island::quiet ? QString() : QStringLiteral("Song"), true,
                       200, 20);
        music.setArtwork(cover);
        emit events.changed();
        island().setHovering(c.island == Choice::Island::open);
        // The layers' fades and the island's springs play out.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                grab();
                return c.looks(root);
            },
            60000));
        EXPECT_TRUE(c.looks(root));
        EXPECT_TRUE(qml.noWarnings());
        root->setParentItem(nullptr);
    }
}

} // namespace
} // namespace nimbrel::test
