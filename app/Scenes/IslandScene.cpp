/*
 * Holds the island's fixed table of video scenes and answers lookups on it. The program's own
 * scenes and the table rows are merged into one list, and the slug index and the library
 * description are both derived from that list, so they cannot disagree about which scenes exist.
 * Each of the three is built on first use and then stays unchanged for the rest of the run.
 */
#include "app/Scenes/IslandScene.h"

#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneLog.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/Config.h"

#include <QHash>

namespace nimbrel::IslandScenes {

namespace {

// Plain C strings and a double let the whole table be constexpr; catalog() makes the QStrings
// later. An anchor left out of a row would become 0, the top edge, not the 0.38 that IslandScene
// defaults to, so every row has to spell it out.
struct Row {
    // Keep it to ASCII: catalog() reads these bytes as Latin-1, so a UTF-8 letter outside ASCII
    // would turn into two or more wrong characters and the slug would no longer match.
    const char* slug;
    // Read as UTF-8, unlike the slug. Lookups go by slug, so a changed title leaves stored choices
    // intact.
    const char* name;
    // A fraction of the picture's height, not pixels: in a picture 1000 pixels high, 0.38 puts the
    // centre of interest 380 pixels from the top and 1.0 puts it on the bottom edge.
    double anchorY;
};

// The slugs are the scene files' names on the host and the stored selection: never rename
// one. The titles are ours.
constexpr Row kRows[] = {
    {"2b-midnight-bloom", "Midnight Bloom", 0.1},
    {"quillfen-lazy-river", "Lazy River", 0.38},
    {"quillfen-lilypad-ride", "Lilypad Ride", 0.5},
    {"quillfen-terrarium", "Quiet Hours", 0.38},
    {"albedos-paradise", "Soft Static", 0.14},
    {"alone-under-neon-sakura", "Alone under Neon Sakura", 0.38},
    {"anime", "Lantern Glow", 0.2},
    {"anime-boy-and-dragon", "Boy and Dragon", 0.7},
    {"anime-girl-in-the-deep-blue", "Girl in the Deep Blue", 0.38},
    {"anime-girl-near-mountains", "Girl near Mountains", 0.36},
    {"anime-girl-with-gun", "Girl at Arms", 0.34},
    {"ayanami-rei-beneath-blue-light", "Blue Light", 0.1},
    {"blue-haired-blind-girl", "Blue Haired Girl", 0.57},
    {"bojji-ranking-of-kings", "Distant Shore", 0.38},
    {"calm-blue-lake", "Calm Blue Lake", 0.38},
    {"castle-in-the-blue-sky", "Castle Above Blue Skies", 0.48},
    {"celestial-veil", "Paper Moon", 0.2},
    {"chinese-anime-girl", "Night Bus", 0.42},
    {"chisa-neon-rainfall", "Neon Rainfall", 0.09},
    {"coffee-shop", "Coffee Shop", 0.38},
    {"corgi-adventure", "Corgi Adventure", 0.38},
    {"corgi-and-dolphin", "Corgi and Dolphin", 0.6},
    {"corgi-at-bus-stop", "Corgi at Bus Stop", 0.8},
    {"corgi-flying-balloon", "Corgi Flying Balloon", 0.8},
    {"corgi-fun", "Corgi Fun", 0.38},
    {"corgi-in-the-sun", "Corgi in the Sun", 0.38},
    {"corgi-sleeping", "Corgi Sleeping", 0.38},
    {"cozy-campfire-by-quillfen", "Cozy Campfire", 0.55},
    {"crimson-butterfly-nightfall", "Butterfly Nightfall", 0.38},
    {"crown-of-thorns", "Crown of Thorns", 0.42},
    {"crownpeak-village", "Late Tide", 0.8},
    {"cute-corgi", "Cute Corgi", 0.6},
    {"cute-frogs", "Cute Frogs", 0.38},
    {"cute-lillie-at-the-beach-pokemon", "Day at the Beach", 0.22},
    {"denias-reverie", "Velvet Rain", 0.18},
    {"doraemon-nature-adventure", "Peaceable Kingdom", 0.85},
    {"emily-in-the-cyberpunk-city", "Cyberpunk City", 0.38},
    {"end-of-daylight", "The Fighting Temeraire", 1.0},
    {"endless-summer-horizon", "Endless Summer Horizon", 0.5},
    {"evelyn", "Slow Orbit", 0.29},
    {"fantasy-flute-sunset-scene", "Fantasy Flute Sunset Scene", 0.13},
    {"fearless-zoro", "Amber Hall", 0.26},
    {"fireflies", "Fireflies", 0.38},
    {"fireworks", "Fireworks", 0.38},
    {"fishing-frogs", "Fishing Frogs", 0.38},
    {"floating-city-dreams", "Floating City Dreams", 0.51},
    {"floating-dog", "Floating Dog", 0.38},
    {"flower-meadow-cottage", "Flower Meadow Cottage", 0.5},
    {"flowers", "Flowers", 0.38},
    {"furry-lofi-study", "Lofi Study", 0.38},
    {"girl-and-the-infinite-sky", "Girl and the Infinite Sky", 0.78},
    {"girl-bathed-in-blue-flowers", "Girl Bathed in Blue Flowers", 0.45},
    {"girl-blue-eyes", "Girl Blue Eyes", 0.16},
    {"girl-in-gaming-room", "Girl in Gaming Room", 0.42},
    {"girl-seaside", "Girl Seaside", 0.25},
    {"girl-stands-in-field", "Girl Stands in Field", 0.19},
    {"girl-swimming-with-fish", "Girl Swimming with Fish", 0.8},
    {"glitch-queen-awakens", "Glass Harbor", 0.38},
    {"gojo-blue-eyes-jjk", "Blue Eyes", 0.38},
    {"gojo-hollow-eyes", "Hollow Eyes", 0.38},
    {"gojo-satoru-eye-being-covered-by-his-white-hair-jujutsu-kaisen", "Silver Reed", 0.1},
    {"goku-ultra-instinct_2", "Window Light", 0.37},
    {"hatsune-miku-neon-pop", "Neon Pop", 0.38},
    {"hatsune-miku-star-eyes", "Star Eyes", 0.38},
    {"hiyuki-silent-storm", "Silent Storm", 0.38},
    {"house-on-water", "House on Water", 0.38},
    {"howl-and-sophie-flower-field", "Flower Field", 0.55},
    {"hydrangeas-rain", "Hydrangeas Rain", 0.38},
    {"iku-and-tenshi-touhou", "Cloud Ferry", 0.38},
    {"into-blue", "Into Blue", 0.38},
    {"itachi-sharingan-red-moon", "Red Moon", 0.38},
    {"itachi-shillouette-in-front-of-the-red-moon", "Silhouette and Red Moon", 0.38},
    {"itachi-uchiha", "Echo Valley", 0.41},
    {"jingliu-eclipse-of-the-moon", "Eclipse of the Moon", 0.38},
    {"jinu-kpop-demon-hunters", "Ink Garden", 0.3},
    {"kakashi-hatake-naruto", "Warm Current", 0.38},
    {"kasumizawa-miyu-blue-archive", "Pale Comet", 0.38},
    {"lake-by-snowy-peaks", "Lake by Snowy Peaks", 0.38},
    {"lake-near-forest-hills", "Lake near Forest Hills", 0.38},
    {"landscape-sea-ships", "Landscape Sea Ships", 0.38},
    {"large-oak", "Large Oak", 0.38},
    {"little-monster-of-langlang-mountain", "Little Mountain Monster", 0.38},
    {"liv-limpidity-punishing-gray-raven", "Hidden Pier", 0.38},
    {"lost-in-spaces-embrace", "Lost in Spaces Embrace", 0.2},
    {"lucy-neon-reverie", "Boulevard at Night", 0.02},
    {"lucy-wuthering-waves", "Low Sun", 0.28},
    {"madara-uchiha-naruto", "Still Water", 0.38},
    {"mahoraga-behind-megumi", "Falling Petals", 0.5},
    {"master-of-water-form", "Water Form", 0.05},
    {"midnight-skyline", "Midnight Skyline", 0.08},
    {"miyabi-zzz", "Moth Light", 0.28},
    {"monkey-d-luffy-straw-hat2", "Rooftop Wind", 0.38},
    {"moon", "Moon", 0.49},
    {"moon-cat", "Moon Cat", 0.2},
    {"moonlit-blade-of-the-white-dragon", "Harbor Lights", 0.38},
    {"mount-fuji", "Mount Fuji", 0.38},
    {"mountain-horizon", "Mountain Horizon", 0.8},
    {"moving-castle-above-clouds", "Walking Fortress Above Clouds", 0.42},
    {"moving-castle-mountains", "Walking Fortress Mountains", 0.45},
    {"mystic-ghost-forest", "Mystic Ghost Forest", 0.38},
    {"naruto-lofi", "Open Field", 0.14},
    {"oni-mask-girl", "Oni Mask Girl", 0.38},
    {"onomichi-wind", "Onomichi Wind", 0.54},
    {"orange-train-at-sunset", "Orange Train at Sunset", 0.38},
    {"photographer-with-weasel", "Photographer with Weasel", 0.38},
    {"purple-sunset2", "Tall Grass", 0.8},
    {"rivendell-landscape", "Cold Spark", 0.38},
    {"sailor-moon", "Blue Hour", 0.38},
    {"sandrone-genshin-impact", "Dim Arcade", 0.67},
    {"satsuki-and-totoro", "Deep Teal", 0.25},
    {"serious-girl", "Night Market", 0.38},
    {"shadow-cut-reverie", "Shadow Cut Reverie", 0.38},
    {"shadow-king-sung-jin-woo", "Shadow Crown", 0.38},
    {"sister-of-crimson-faith", "Hollow Moon", 0.24},
    {"small-house-in-forest", "Small House in Forest", 0.8},
    {"snowfall-girl", "Snowfall Girl", 0.38},
    {"spring-blossom-town", "Spring Blossom Town", 0.38},
    {"starry-night-kitty", "The Starry Night", 0.38},
    {"straw-hat-luffy", "Copper Dusk", 0.38},
    {"suguru-geto-smile", "Fern Path", 0.24},
    {"sunset-kimi-no-na-wa", "Twilight Wilderness", 0.01},
    {"sunset-over-lake", "Sunset over Lake", 0.38},
    {"tanjiro-in-akazas-eye", "Morning Mist", 0.1},
    {"tanjiro-water-dragon", "Shallow Bay", 0.18},
    {"the-end-of-summer", "End of Summer", 0.21},
    {"totoro-at-the-bus-stop", "Bus Stop", 0.42},
    {"totoro-forest-rain", "Forest Rain", 0.4},
    {"totoro-in-the-dark", "Iron Bloom", 0.42},
    {"totoro-in-the-sunlight", "Lost Signal", 0.58},
    {"totoro-on-top-of-a-tree", "Treetop", 0.38},
    {"totoro-starry-night", "Starlit Treetop", 0.42},
    {"totoro-watching-stars", "Watching Stars", 0.65},
    {"vagabon-orvath", "Dream Circuit", 0.01},
    {"vagabond-path-of-blades", "Path of Blades", 0.6},
    {"velvet-afterglow", "Velvet Afterglow", 0.5},
    {"waiting-with-stars", "Waiting with Stars", 0.8},
    {"waterfall-and-fireflies-landscape", "Waterfall and Fireflies Landscape", 0.38},
    {"wicked-grace", "Snowlit Road", 0.39},
    {"winter-wanderer-xayah", "Winter Wanderer", 0.48},
    {"with-blue-sky", "Blue Sky", 0.6},
    {"wooloo-pokemon", "Stone Bridge", 0.28},
    {"xayah-moonlit-lol", "Rust and Gold", 0.1},
    {"yumi-on-the-roof", "Kite Season", 0.38},
    {"yuta-okkotsu-curse-spirit", "Curse Spirit", 0.38},
    {"zenitsu-demon-slayer", "Drift", 0.38},
    {"zenitsu-white", "Afterglow", 0.38},
    {"zenitsu-yellow", "Inkwell", 0.38},
};

} // namespace

// The order counts beyond the picker: IslandSceneStore::defaultSlug() takes the first bundled
// scene it meets here. The six own scenes hold positions 0 to 5 and "2b-midnight-bloom" sits at 6.
// The reference stays valid until the program ends, and the list must not change after the first
// call, because find() keeps positions into it.
const QList<IslandScene>& catalog() {
    // C++ runs this initialiser once, on the first call, even if several threads arrive together.
    static const QList<IslandScene> scenes = [] {
        QList<IslandScene> out;
        // Ours first: they come with the program.
        for (const OwnScene& own : OwnScenes::all())
            out.append({own.slug, own.name, own.anchorY});
        // Slugs are not checked against those already added, so a row must not repeat one, not
        // even an own scene's: the list would hold both, while find() would return only the later.
        for (const Row& row : kRows)
            out.append({QString::fromLatin1(row.slug), QString::fromUtf8(row.name), row.anchorY});
        return out;
    }();
    return scenes;
}

// Goes through a hash instead of walking the list, so the cost does not grow with the catalogue.
// The match is exact, case included: "moon" is found, "Moon" is not. An empty or unknown slug
// gives nullopt; otherwise the caller gets its own copy of the scene.
std::optional<IslandScene> find(const QString& slug) {
    // Maps a slug to its position in catalog(), so the scene data is not held twice. For example,
    // "nimbrel-night-rain" maps to 0.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> out;
        for (qsizetype i = 0; i < catalog().size(); ++i)
            out.insert(catalog().at(i).slug, i);
        return out;
    }();
    const auto it = index.find(slug);
    if (it == index.end())
        return std::nullopt;
    // The position needs no range check, because the list does not shrink or reorder once it is
    // built.
    return catalog().at(*it);
}

// IslandSceneStore tests stored and chosen slugs with this and also hands it to its download cache
// as a function, so a change of signature reaches there too.
bool isKnown(const QString& slug) {
    return find(slug).has_value();
}

const SceneLibrary& library() {
    static const SceneLibrary island = [] {
        QList<SceneLibrary::Entry> entries;
        for (const IslandScene& scene : catalog())
            entries.append({scene.slug, scene.name, scene.anchorY});
        // Designated initialisers have to follow the order in which SceneLibrary declares its
        // fields, or this does not compile. The remote folder, suffix, local folder name and
        // selection key repeat texts in IslandSceneStore; change them together, or the two would
        // use different files or different stored choices.
        return SceneLibrary{
            .catalogue = entries,
            .remoteFolder = QStringLiteral("island-v1/"),
            .suffix = QStringLiteral(".mov"),
            .selectionKey = QString::fromLatin1(kSelectionKey),
            .usualSlug = QString::fromLatin1(kDefaultSlug),
            .log = &lcScenes,
            .unplayableWarning = "⚠️ Scenes: the file of",
            .folderName = QStringLiteral("island-scenes"),
            .configuredBase = QUrl(QString::fromLatin1(Config::kIslandSceneBase)),
            .maxBytes = Config::kIslandSceneMaxBytes,
            .timeout = Config::kIslandSceneTimeout,
        };
    }();
    return island;
}

} // namespace nimbrel::IslandScenes
