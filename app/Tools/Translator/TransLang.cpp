/*
 * Holds the translator's fixed language table and turns its codes into flags and localized names.
 * Lookups go through `by()`, which also answers unknown codes, so callers get a usable entry for a
 * stored code the table lacks. Names are looked up again at each call through a second table of
 * text keys, joined to the first by code.
 */
#include "app/Tools/Translator/TransLang.h"

#include "app/Localization/L10n.h"

#include <QVariantMap>

namespace nimbrel {

namespace {

// Two regional-indicator letters make a flag.
QString flagOf(const char country[3]) {
    // Needs two capital letters A to Z, each moved by its distance from A: "VN" gives 0x1F1E6 + 21
    // and 0x1F1E6 + 13.
    QString flag;
    for (int i = 0; i < 2; ++i)
        flag += QString::fromUcs4(
            std::array<char32_t, 1>{0x1F1E6 + char32_t(country[i] - 'A')}.data(), 1);
    return flag;
}

const QString kGlobe = QString::fromUcs4(std::array<char32_t, 1>{0x1F310}.data(), 1);

struct Keyed {
    const char* code;
    const char* key;
};
// The codes must match those of `TransLang::all()` exactly; one without a key here shows its
// Vietnamese name instead.
constexpr Keyed kKeys[] = {
    {"auto", "translate.langAuto"}, {"vi", "translate.langVi"}, {"en", "translate.langEn"},
    {"zh-CN", "translate.langZh"},  {"ja", "translate.langJa"}, {"ko", "translate.langKo"},
    {"fr", "translate.langFr"},     {"de", "translate.langDe"}, {"es", "translate.langEs"},
    {"pt", "translate.langPt"},     {"ru", "translate.langRu"}, {"th", "translate.langTh"},
};

} // namespace

const QList<TransLang>& TransLang::all() {
    static const QList<TransLang> table{
        {QStringLiteral("auto"), QStringLiteral("Tự nhận diện"), kGlobe},
        {QStringLiteral("vi"), QStringLiteral("Tiếng Việt"), flagOf("VN")},
        {QStringLiteral("en"), QStringLiteral("Tiếng Anh"), flagOf("GB")},
        {QStringLiteral("zh-CN"), QStringLiteral("Tiếng Trung"), flagOf("CN")},
        {QStringLiteral("ja"), QStringLiteral("Tiếng Nhật"), flagOf("JP")},
        {QStringLiteral("ko"), QStringLiteral("Tiếng Hàn"), flagOf("KR")},
        {QStringLiteral("fr"), QStringLiteral("Tiếng Pháp"), flagOf("FR")},
        {QStringLiteral("de"), QStringLiteral("Tiếng Đức"), flagOf("DE")},
        {QStringLiteral("es"), QStringLiteral("Tiếng Tây Ban Nha"), flagOf("ES")},
        {QStringLiteral("pt"), QStringLiteral("Tiếng Bồ Đào Nha"), flagOf("BR")},
        {QStringLiteral("ru"), QStringLiteral("Tiếng Nga"), flagOf("RU")},
        {QStringLiteral("th"), QStringLiteral("Tiếng Thái"), flagOf("TH")},
    };
    return table;
}

// The match is exact and case-sensitive: "zh-cn" misses "zh-CN" and comes back as an entry named
// "zh-cn" with the globe.
TransLang TransLang::by(const QString& code) {
    for (const TransLang& lang : all()) {
        if (lang.code == code)
            return lang;
    }
    return {code, code, kGlobe};
}

QString TransLang::localizedName() const {
    for (const Keyed& k : kKeys) {
        if (code == QLatin1String(k.code))
            return L(QString::fromLatin1(k.key));
    }
    return name;
}

// Menu order is table order, so a view can rely on "auto" being first when it is included.
QVariantList TransLangs::entries(bool includeAuto) const {
    QVariantList out;
    for (const TransLang& lang : TransLang::all()) {
        if (!includeAuto && lang.code == QLatin1String("auto"))
            continue;
        const QString name = lang.localizedName();
        out.append(QVariantMap{{QStringLiteral("code"), lang.code},
                               {QStringLiteral("flag"), lang.flag},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("text"), lang.flag + QStringLiteral("  ") + name}});
    }
    return out;
}

} // namespace nimbrel
