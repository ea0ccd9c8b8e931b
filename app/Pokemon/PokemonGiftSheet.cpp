// What the gift sheet shows, derived from the record each time it is read: its texts in the
// interface language, the spare variants, the previewed gift and the outbox.
#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/PokemonStore.h"

#include <algorithm>

namespace nimbrel {

namespace {
bool vietnamese() {
    return currentAppLang() == AppLang::vi;
}
QString pick(bool vi, const char* viText, const char* enText) {
    return QString::fromUtf8(vi ? viText : enText);
}
QString displayName(const PokemonStore& store, const PokemonIdentity& pokemon) {
    const PokemonSpecies* s = store.species(pokemon.speciesID);
    return s ? s->name : QStringLiteral("Pokémon");
}
// The variants of the catch records with a copy to spare, in catch-record order.
QList<PokemonIdentity> spareVariants(const PokemonProgress& progress) {
    QList<PokemonIdentity> out;
    for (const PokemonCatch& c : progress.caught) {
        if (progress.ownedCount(c.pokemon) >= 2 && !out.contains(c.pokemon))
            out.append(c.pokemon);
    }
    return out;
}
QVariantMap variantMap(const PokemonIdentity& pokemon) {
    return {{QStringLiteral("speciesID"), int(pokemon.speciesID)},
            {QStringLiteral("shiny"), pokemon.shiny}};
}
} // namespace

int PokemonStore::giftInitialPage(int initialPage) const {
    if (initialPage >= 0)
        return initialPage;
    if (m_pendingGift)
        return 1;
    return m_giftingPokemon ? 0 : 1;
}

QVariantMap PokemonStore::giftInitialSelection() const {
    if (m_giftingPokemon)
        return variantMap(*m_giftingPokemon);
    const QList<PokemonIdentity> spares = spareVariants(m_progress);
    return spares.isEmpty() ? QVariantMap() : variantMap(spares.first());
}

QVariantMap PokemonStore::giftSelection(int speciesID, bool shiny) const {
    const bool vi = vietnamese();
    const PokemonIdentity pokemon{speciesID, shiny};
    const qint64 remaining = std::max<qint64>(0, m_progress.ownedCount(pokemon) - 1);
    return {{QStringLiteral("remaining"),
             pick(vi, "Tặng 1 bản · còn lại ", "Give 1 copy · remaining ") +
                 QString::number(remaining)},
            {QStringLiteral("owned"), int(m_progress.ownedCount(pokemon))}};
}

bool PokemonStore::canCreateGift(int speciesID, bool shiny, const QString& recipient) const {
    if (!m_enabled || m_progress.ownedCount({speciesID, shiny}) < 2)
        return false;
    const std::optional<QString> code = PokemonGifting::normalizedCode(recipient);
    return code && *code != m_progress.gifts.playerCode;
}

QVariantMap PokemonStore::giftSheet() const {
    const bool vi = vietnamese();
    const PokemonProgress& p = m_progress;
    QVariantMap out;
    auto text = [&](const char* key, const char* viText, const char* enText) {
        out.insert(QString::fromLatin1(key), pick(vi, viText, enText));
    };
    out.insert(QStringLiteral("back"), L(QStringLiteral("pokemon.back")));
    text("title", "Quà Pokémon", "Pokémon gifts");
    text("yourCode", "Mã của bạn", "Your code");
    out.insert(QStringLiteral("playerCode"), p.gifts.playerCode);
    text("copy", "Sao chép", "Copy");
    text("give", "Tặng", "Give");
    text("receive", "Nhận", "Receive");
    out.insert(QStringLiteral("outbox"), pick(vi, "Đã tạo", "Outbox") + QStringLiteral(" (") +
                                             QString::number(p.gifts.sent.size()) +
                                             QLatin1Char(')'));
    out.insert(QStringLiteral("enabled"), m_enabled);
    text("enableHint", "Bật game Pokémon trong cài đặt để tặng hoặc nhận.",
         "Enable the Pokémon game in Settings to give or receive gifts.");
    out.insert(QStringLiteral("trustHelp"), L(QStringLiteral("pokemonGifts.trusted")));

    // Give page.
    text("noSpare", "Cần ít nhất 2 bản cùng dạng để tặng; luôn giữ lại 1 bản.",
         "You need two copies of the same variant to gift one; one copy always stays.");
    text("askCode", "Xin mã người nhận từ mục Quà trên máy bạn của bạn.",
         "Ask your friend for their code from the Gifts screen.");
    text("spareTitle", "Pokémon dư", "Spare Pokémon");
    text("recipientPlaceholder", "Dán mã người nhận PK-…", "Paste recipient code PK-…");
    text("variantKept", "Tặng đúng dạng thường/Shiny. Đá Mega không đi kèm.",
         "Normal/Shiny variant is preserved. Mega Stones are not included.");
    text("deductNote",
         "Tạo quà sẽ trừ 1 Pokémon ngay. Có thể lưu lại cùng gói trong Đã tạo bao nhiêu lần "
         "tùy ý; không thu hồi hay hoàn bản đã tạo.",
         "Creating the gift deducts one Pokémon now. Save the same file again from Outbox as "
         "often as you need. Created gifts cannot be reclaimed or refunded.");
    text("create", "Tạo quà · tặng 1 Pokémon", "Create gift · give 1 Pokémon");
    QList<PokemonIdentity> spares = spareVariants(p);
    std::stable_sort(spares.begin(), spares.end(),
                     [](const PokemonIdentity& a, const PokemonIdentity& b) {
                         return a.speciesID < b.speciesID;
                     });
    QVariantList spareList;
    for (const PokemonIdentity& pokemon : spares) {
        QVariantMap entry = variantMap(pokemon);
        QString label = displayName(*this, pokemon);
        if (pokemon.shiny)
            label += QStringLiteral(" ✦ Shiny");
        label += QStringLiteral(" · ×") + QString::number(p.ownedCount(pokemon));
        entry.insert(QStringLiteral("text"), label);
        spareList.append(entry);
    }
    out.insert(QStringLiteral("spares"), spareList);

    // Receive page.
    text("open", "Mở file quà .pokegift…", "Open .pokegift file…");
    text("receiveHint",
         "Mở file quà từ trình quản lý tệp hoặc chọn file ở đây. Cả hai máy cần bản game hỗ "
         "trợ tặng Pokémon.",
         "Open a gift file from your file manager, or select it here. Both computers need a "
         "game version supporting Pokémon gifts.");
    text("accept", "Nhận Pokémon", "Receive Pokémon");
    out.insert(QStringLiteral("hasPending"), m_pendingGift.has_value());
    if (m_pendingGift) {
        const PokemonGift& g = *m_pendingGift;
        QVariantMap pending = variantMap(g.pokemon);
        QString name = displayName(*this, g.pokemon);
        if (g.pokemon.shiny)
            name += QStringLiteral(" ✦ Shiny");
        pending.insert(QStringLiteral("name"), name);
        pending.insert(QStringLiteral("from"), pick(vi, "Từ ", "From ") + g.sender);
        const std::optional<QString> issue = receiveIssue(g);
        pending.insert(QStringLiteral("issue"), issue.value_or(QString()));
        pending.insert(QStringLiteral("canAccept"), m_enabled && !issue);
        out.insert(QStringLiteral("pending"), pending);
    }
    const qsizetype received = p.gifts.received.size();
    out.insert(QStringLiteral("receivedLine"),
               received == 0
                   ? QString()
                   : pick(vi, "Đã nhận ", "Received ") + QString::number(received) +
                         QLatin1Char(' ') +
                         pick(vi, "gói quà",
                              pluralCategory(AppLang::en, double(received)) == PluralCategory::one
                                  ? "gift"
                                  : "gifts"));

    // Outbox page, newest first.
    text("noneSent", "Chưa có quà đã tạo.", "No gifts created yet.");
    text("saveFile", "Lưu file…", "Save file…");
    text("showInFolder", "Mở thư mục", "Show in folder");
    QVariantList sent;
    for (auto it = p.gifts.sent.crbegin(); it != p.gifts.sent.crend(); ++it) {
        QVariantMap row = variantMap(it->pokemon);
        QString name = displayName(*this, it->pokemon);
        if (it->pokemon.shiny)
            name += QStringLiteral(" ✦");
        row.insert(QStringLiteral("id"), it->id.toString(QUuid::WithoutBraces).toUpper());
        row.insert(QStringLiteral("name"), name);
        row.insert(QStringLiteral("recipient"), it->recipient);
        sent.append(row);
    }
    out.insert(QStringLiteral("sent"), sent);
    return out;
}

} // namespace nimbrel
