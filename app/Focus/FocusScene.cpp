/*
 * Builds one ordered list of scenes, the program's own followed by a fixed table, and answers the
 * other questions from it: the slugs, the lookup by slug and the settings handed to the shared
 * scene library code. The list, the lookup index and the library description are function-local
 * statics, each built at its first use and unchanged afterwards. The index and the description
 * call catalog() while they are being built, so the list exists before anything derived from it,
 * whichever function is called first. A scene's position is shared knowledge: the index stores it,
 * and the card model uses it as the row number.
 */
#include "app/Focus/FocusScene.h"

#include "app/Focus/FocusLog.h"
#include "app/Scenes/OwnScenes.h"
#include "app/Scenes/SceneStore.h"
#include "platform/Storage/Config.h"

#include <QHash>

namespace nimbrel::FocusScenes {

namespace {

// Holds plain pointers to literals, so the table is a compile-time constant and no strings are
// built until catalog() first runs. The slug must stay plain ASCII because it is read as Latin-1,
// while the name is read as UTF-8.
struct Row {
    const char* slug;
    const char* name;
};

// The slugs are the scene files' names on the host and the stored selection: never rename
// one. The names are shown when the interface language has no text for the scene.
constexpr Row kRows[] = {
    {"alone-under-neon-sakura", "Sakura neon"},
    {"anime-girl-in-the-deep-blue", "Cô gái biển xanh"},
    {"anime-girl-with-gun", "Cô gái cầm súng"},
    {"bojji-ranking-of-kings", "Bờ Xa"},
    {"calm-blue-lake", "Hồ xanh tĩnh"},
    {"celestial-veil", "Màn thiên hà"},
    {"chisa-neon-rainfall", "Mưa Neon"},
    {"crownpeak-village", "Làng Crownpeak"},
    {"doraemon-nature-adventure", "Vương Quốc Bình Yên"},
    {"emily-in-the-cyberpunk-city", "Thành Phố Neon"},
    {"endless-summer-horizon", "Chân trời hè"},
    {"girl-and-the-infinite-sky", "Bầu trời vô tận"},
    {"girl-in-gaming-room", "Phòng game"},
    {"girl-seaside", "Cô gái bên biển"},
    {"girl-stands-in-field", "Cánh đồng"},
    {"house-on-water", "Nhà trên nước"},
    {"lake-by-snowy-peaks", "Hồ núi tuyết"},
    {"landscape-sea-ships", "Biển và thuyền"},
    {"moon-cat", "Mèo trăng"},
    {"mystic-ghost-forest", "Rừng sương"},
    {"oni-mask-girl", "Mặt nạ Oni"},
    {"onomichi-wind", "Gió Onomichi"},
    {"orange-train-at-sunset", "Tàu hoàng hôn"},
    {"rivendell-landscape", "Tia Lạnh"},
    {"snowfall-girl", "Cô gái tuyết rơi"},
    {"spring-blossom-town", "Phố hoa xuân"},
    {"starry-night-kitty", "Mèo đêm sao"},
    {"sunset-kimi-no-na-wa", "Hoàng hôn Your Name"},
    {"the-end-of-summer", "Cuối hạ"},
    {"waterfall-and-fireflies-landscape", "Thác & đom đóm"},
    {"yumi-on-the-roof", "Mùa Diều"},
    {"2b-midnight-bloom", "Hoa Nửa Đêm"},
    {"quillfen-lazy-river", "Suối Lười"},
    {"quillfen-lilypad-ride", "Lá Sen"},
    {"quillfen-terrarium", "Vườn Kính"},
    {"albedos-paradise", "Nhiễu Êm"},
    {"anime-boy-and-dragon", "Rồng Thiêng"},
    {"anime-girl-near-mountains", "Non Xa"},
    {"ayanami-rei-beneath-blue-light", "Ánh Lam"},
    {"blue-haired-blind-girl", "Tóc Lam"},
    {"chinese-anime-girl", "Cổ Phong"},
    {"coffee-shop", "Góc Quán"},
    {"corgi-adventure", "Corgi Phiêu"},
    {"corgi-and-dolphin", "Corgi Cá"},
    {"corgi-at-bus-stop", "Corgi Chờ"},
    {"corgi-flying-balloon", "Corgi Bay"},
    {"corgi-fun", "Corgi Vui"},
    {"corgi-in-the-sun", "Corgi Nắng"},
    {"corgi-sleeping", "Corgi Ngủ"},
    {"cozy-campfire-by-quillfen", "Lửa Trại"},
    {"crimson-butterfly-nightfall", "Bướm Huyết"},
    {"cute-corgi", "Corgi Xinh"},
    {"cute-frogs", "Ếch Con"},
    {"cute-lillie-at-the-beach-pokemon", "Ngày Ở Biển"},
    {"denias-reverie", "Mưa Nhung"},
    {"end-of-daylight", "Tàn Ngày"},
    {"evelyn", "Quỹ Đạo Chậm"},
    {"fantasy-flute-sunset-scene", "Sáo Chiều"},
    {"fearless-zoro", "Sảnh Hổ Phách"},
    {"fireflies", "Đom Đóm"},
    {"fishing-frogs", "Ếch Câu"},
    {"floating-city-dreams", "Thành Nổi"},
    {"floating-dog", "Cún Bay"},
    {"furry-lofi-study", "Góc Học"},
    {"girl-bathed-in-blue-flowers", "Hoa Lam"},
    {"girl-blue-eyes", "Mắt Biếc"},
    {"girl-swimming-with-fish", "Cùng Cá"},
    {"glitch-queen-awakens", "Nhiễu Loạn"},
    {"gojo-blue-eyes-jjk", "Mắt Biếc Lam"},
    {"gojo-hollow-eyes", "Mắt Trống"},
    {"gojo-satoru-eye-being-covered-by-his-white-hair-jujutsu-kaisen", "Lau Bạc"},
    {"goku-ultra-instinct_2", "Nắng Bên Cửa"},
    {"hatsune-miku-neon-pop", "Neon Pop"},
    {"hatsune-miku-star-eyes", "Mắt Sao"},
    {"hiyuki-silent-storm", "Bão Lặng"},
    {"hydrangeas-rain", "Cẩm Tú"},
    {"iku-and-tenshi-touhou", "Đò Mây"},
    {"into-blue", "Sắc Lam"},
    {"itachi-sharingan-red-moon", "Trăng Đỏ"},
    {"itachi-shillouette-in-front-of-the-red-moon", "Bóng Trước Trăng Đỏ"},
    {"itachi-uchiha", "Thung Vọng"},
    {"jingliu-eclipse-of-the-moon", "Nguyệt Thực"},
    {"jinu-kpop-demon-hunters", "Vườn Mực"},
    {"kakashi-hatake-naruto", "Dòng Ấm"},
    {"kasumizawa-miyu-blue-archive", "Sao Chổi Nhạt"},
    {"lake-near-forest-hills", "Hồ Rừng"},
    {"large-oak", "Cổ Thụ"},
    {"little-monster-of-langlang-mountain", "Tiểu Quái"},
    {"liv-limpidity-punishing-gray-raven", "Bến Khuất"},
    {"lost-in-spaces-embrace", "Lạc Trời"},
    {"lucy-neon-reverie", "Đại Lộ Đêm"},
    {"lucy-wuthering-waves", "Nắng Thấp"},
    {"madara-uchiha-naruto", "Nước Lặng"},
    {"mahoraga-behind-megumi", "Cánh Hoa Rơi"},
    {"master-of-water-form", "Thủy Pháp"},
    {"midnight-skyline", "Phố Khuya"},
    {"miyabi-zzz", "Ánh Bướm Đêm"},
    {"monkey-d-luffy-straw-hat2", "Gió Sân Thượng"},
    {"moonlit-blade-of-the-white-dragon", "Bạch Long"},
    {"mount-fuji", "Phú Sĩ"},
    {"mountain-horizon", "Non Ngàn"},
    {"naruto-lofi", "Cánh Đồng"},
    {"photographer-with-weasel", "Thợ Ảnh"},
    {"purple-sunset2", "Chiều Tím"},
    {"sailor-moon", "Giờ Xanh"},
    {"sandrone-genshin-impact", "Khu Vòm Tối"},
    {"serious-girl", "Lạnh Lùng"},
    {"shadow-cut-reverie", "Bóng Mơ"},
    {"shadow-king-sung-jin-woo", "Vương Miện Bóng"},
    {"sister-of-crimson-faith", "Nữ Tu"},
    {"small-house-in-forest", "Nhà Rừng"},
    {"straw-hat-luffy", "Hoàng Hôn Đồng"},
    {"suguru-geto-smile", "Lối Dương Xỉ"},
    {"sunset-over-lake", "Hồ Chiều"},
    {"tanjiro-in-akazas-eye", "Sương Sớm"},
    {"tanjiro-water-dragon", "Vịnh Cạn"},
    {"totoro-on-top-of-a-tree", "Ngọn Cây"},
    {"vagabon-orvath", "Mạch Mơ"},
    {"vagabond-path-of-blades", "Kiếm Đạo"},
    {"velvet-afterglow", "Ráng Nhung"},
    {"waiting-with-stars", "Chờ Sao"},
    {"wicked-grace", "Tà Mị"},
    {"winter-wanderer-xayah", "Lữ Khách Mùa Đông"},
    {"with-blue-sky", "Trời Xanh"},
    {"wooloo-pokemon", "Cầu Đá"},
    {"xayah-moonlit-lol", "Gỉ Và Vàng"},
    {"yuta-okkotsu-curse-spirit", "Linh Hồn Bị Nguyền"},
    {"zenitsu-demon-slayer", "Trôi"},
    {"zenitsu-white", "Dư Quang"},
    {"zenitsu-yellow", "Lọ Mực"},
    {"castle-in-the-blue-sky", "Lâu Đài Trời Xanh"},
    {"crown-of-thorns", "Vòng Gai"},
    {"flower-meadow-cottage", "Nhà Đồng Hoa"},
    {"howl-and-sophie-flower-field", "Đồi Hoa Gió"},
    {"moving-castle-above-clouds", "Lâu Đài Mây"},
    {"moving-castle-mountains", "Lâu Đài Núi"},
    {"satsuki-and-totoro", "Xanh Mòng Két"},
    {"totoro-at-the-bus-stop", "Bến Xe Mưa"},
    {"totoro-forest-rain", "Mưa Rừng"},
    {"totoro-in-the-dark", "Hoa Sắt"},
    {"totoro-in-the-sunlight", "Tín Hiệu Lạc"},
    {"totoro-starry-night", "Ngọn Cây Đầy Sao"},
    {"totoro-watching-stars", "Ngắm Ngân Hà"},
};

} // namespace

// The returned reference stays valid until the program ends, and so do references to its elements,
// since nothing changes the list after it is built. The card model relies on this when it keeps a
// reference to a scene while it fills in a role.
const QList<FocusScene>& catalog() {
    static const QList<FocusScene> scenes = [] {
        QList<FocusScene> out;
        // One allocation holds both parts. The array's size is unsigned, so it is converted to the
        // signed type of QList sizes before the two are added.
        out.reserve(OwnScenes::all().size() + qsizetype(std::size(kRows)));
        // Ours first: they come with the program.
        for (const OwnScene& own : OwnScenes::all())
            out.append({own.slug, own.name});
        // The two fields need different decoders. The "Hồ" of "Hồ xanh tĩnh" takes four bytes in
        // UTF-8, one for H and three for the accented letter; reading it as Latin-1 would give
        // four characters instead of two.
        for (const Row& row : kRows)
            out.append({QString::fromLatin1(row.slug), QString::fromUtf8(row.name)});
        return out;
    }();
    return scenes;
}

// Makes a new list at each call, in catalogue order. The store asks for it once, when it sets up
// its download cache.
QStringList slugs() {
    QStringList out;
    for (const FocusScene& scene : catalog())
        out.append(scene.slug);
    return out;
}

// Looks the slug up in a hash instead of walking the list, and returns a copy of the scene, or
// nullopt for a slug outside the catalogue. The match is exact, including upper and lower case.
std::optional<FocusScene> find(const QString& slug) {
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> out;
        const auto& scenes = catalog();
        // A slug must occur only once across the own scenes and the table. Inserting an existing
        // key replaces its value, so with a duplicate at positions 2 and 40 the lookup would
        // answer with 40 while the list still showed both.
        for (qsizetype i = 0; i < scenes.size(); ++i)
            out.insert(scenes[i].slug, i);
        return out;
    }();
    const auto it = index.find(slug);
    if (it == index.end())
        return std::nullopt;
    // The position was taken from this same unchanging list, so it is within range.
    return catalog().at(it.value());
}

// The gate for slugs that come from outside the catalogue: the store tests the stored selection
// and each tapped slug with it, and also passes it to the download cache. A slug becomes part of a
// file name and of an address, so the test belongs before any such use.
bool isKnown(const QString& slug) {
    return find(slug).has_value();
}

// Describes the room's scenes as data for the shared scene library code. The remote folder, the
// suffix, the local folder name and the limits are also given to the cache by FocusSceneStore, so
// a change to one of them has to be made in both places for the two to name the same files.
const SceneLibrary& library() {
    // Designated initializers must follow the order in which SceneLibrary declares its members, so
    // a new setting goes in at its declared place and not simply at the end.
    static const SceneLibrary room{
        .catalogue =
            [] {
                // The library has its own entry type, so the scenes are copied over one by one.
                // The copy keeps catalogue order, own scenes first, and is made once, along with
                // the static around it.
                QList<SceneLibrary::Entry> entries;
                for (const FocusScene& scene : catalog())
                    entries.append({scene.slug, scene.name});
                return entries;
            }(),
        .remoteFolder = QStringLiteral("releases/download/focus-4k-v1/"),
        .suffix = QStringLiteral(".mp4"),
        .selectionKey = QString::fromLatin1(kSelectionKey),
        // Nothing is chosen until the user taps a card or the first download lands.
        .landedBecomesChoice = false,
        .refetchUnplayable = false,
        // Made when the room first opens: its folder is looked through then.
        .tidiesWhenMade = true,
        .log = &lcFocus,
        .unplayableWarning = "⚠️ Focus: the scene file of",
        .folderName = QStringLiteral("focus-scenes"),
        .configuredBase = QUrl(QString::fromLatin1(Config::kFocusSceneBase)),
        .maxBytes = Config::kFocusSceneMaxBytes,
        .timeout = Config::kFocusSceneTimeout,
    };
    return room;
}

} // namespace nimbrel::FocusScenes
