// The store's gift exchange: the gift state the sheet shows, opening a gift file, creating
// and accepting gifts, and writing a sent gift's file into the outbox beside the save file.
#include "app/Pokemon/Gifts/PokemonGiftFile.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "app/Pokemon/Store/PokemonStore.h"
#include "platform/Storage/AtomicFile.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <stdexcept>

namespace nimbrel {

namespace {
// Puts the shared prefix before `key`, so words("created") carries the key
// "pokemonViews.gift.created". Nothing is looked up here, so a mistyped key shows only when the
// text is read.
PokemonWords words(const char* key, QStringList args = {}) {
    return PokemonWords::of(QStringLiteral("pokemonViews.gift.") + QLatin1String(key),
                            std::move(args));
}
PokemonWords refusal(PokemonGiftError::Code code) {
    return PokemonWords::of(giftfile::errorKey(code));
}
} // namespace

void PokemonStore::setShowingGifts(bool showing) {
    if (m_showingGifts == showing)
        return;
    m_showingGifts = showing;
    emit showingGiftsChanged();
}

// Gives the views a map with the same two keys that setGiftingPokemon() reads, or an invalid
// QVariant when no Pokémon is chosen, which that setter takes back as "none".
QVariant PokemonStore::giftingPokemon() const {
    if (!m_giftingPokemon)
        return {};
    return QVariantMap{{QStringLiteral("speciesID"), int(m_giftingPokemon->speciesID)},
                       {QStringLiteral("shiny"), m_giftingPokemon->shiny}};
}

// A value that holds no "speciesID" clears the choice; null from QML falls under this, since its
// map is empty. A missing "shiny" reads as false.
void PokemonStore::setGiftingPokemon(const QVariant& pokemon) {
    const QVariantMap map = pokemon.toMap();
    if (!map.contains(QStringLiteral("speciesID"))) {
        setGiftingIdentity(std::nullopt);
        return;
    }
    setGiftingIdentity(PokemonIdentity{map.value(QStringLiteral("speciesID")).toLongLong(),
                                       map.value(QStringLiteral("shiny")).toBool()});
}

// The views' setter, closeGifts() and previewGiftFile() all change the choice through here, so the
// signal goes out only on a real change.
void PokemonStore::setGiftingIdentity(std::optional<PokemonIdentity> pokemon) {
    if (m_giftingPokemon == pokemon)
        return;
    m_giftingPokemon = pokemon;
    emit giftingPokemonChanged();
}

// Compares key, arguments and fixed text, not the text displayed. Setting the notice that already
// stands therefore announces nothing.
void PokemonStore::setGiftNotice(std::optional<PokemonWords> words) {
    if (m_giftNotice == words)
        return;
    m_giftNotice = std::move(words);
    emit giftNoticeChanged();
}

// Empty text removes the notice instead of showing an empty one; other text is kept as fixed words
// that do not follow the language.
void PokemonStore::setGiftNoticeText(const QString& text) {
    setGiftNotice(text.isEmpty() ? std::nullopt
                                 : std::optional<PokemonWords>(PokemonWords::fixed(text)));
}

QString PokemonStore::pendingGiftID() const {
    return m_pendingGift ? m_pendingGift->id.toString(QUuid::WithoutBraces).toUpper() : QString();
}

void PokemonStore::setDesktopHooks(DesktopHooks hooks) {
    m_desktop = std::move(hooks);
}

// Leaves the pending gift and the notice as they are; previewGiftFile() replaces both when the
// next file is opened.
void PokemonStore::closeGifts() {
    setShowingGifts(false);
    setGiftingIdentity(std::nullopt);
}

// Clears what the sheet showed before the file is read, so after a refusal no earlier gift is left
// for acceptPendingGift() to take. The progress is not touched here: the gift only becomes
// pending.
void PokemonStore::previewGiftFile(const QString& path) {
    if (m_pendingGift) {
        m_pendingGift.reset();
        emit pendingGiftChanged();
    }
    setShowingGifts(true);
    setGiftingIdentity(std::nullopt);
    setGiftNotice(std::nullopt);

    const std::optional<QByteArray> bytes = giftfile::readStrict(path);
    std::optional<PokemonGift> gift;
    if (bytes) {
        try {
            // Decoding and validation against the catalogue both report failure by throwing. Every
            // standard exception ends as "no gift", the same outcome as an unreadable file, so the
            // user sees one message for all three.
            gift = PokemonGift::decode(*bytes).validated(m_catalog);
        } catch (const std::exception&) {
            gift.reset();
        }
    }
    if (!gift) {
        // The path is the user's own; the log says only that a file was refused.
        qCInfo(lcPokemon, "Pokemon: a gift file was refused");
        setErrorMessage(refusal(PokemonGiftError::Code::invalidFile));
        return;
    }
    qCInfo(lcPokemon, "Pokemon: a gift file is shown for preview");
    m_pendingGift = *gift;
    emit pendingGiftChanged();
}

// A URL that is not a local file is passed on as an empty path, so nothing is fetched, yet the
// earlier preview is still cleared and the sheet still opens.
void PokemonStore::previewGiftUrl(const QUrl& url) {
    previewGiftFile(url.isLocalFile() ? url.toLocalFile() : QString());
}

std::optional<PokemonGift> PokemonStore::createPokemonGift(const PokemonIdentity& pokemon,
                                                           const QString& recipient) {
    // Nothing is attempted while the game is off or its storage is unhealthy, and no error is set
    // for it here.
    if (!m_enabled || !m_storageHealthy)
        return std::nullopt;
    // The change is made on a copy. If createGift() throws or the save fails, m_progress still
    // holds the state from before, so a half-made gift never shows.
    PokemonProgress copy = m_progress;
    PokemonGift gift;
    try {
        gift = copy.createGift(pokemon, recipient, m_catalog, now(), *m_uuids);
    } catch (const PokemonGiftError& error) {
        // A gift error brings a code that selects its own message; other exceptions get the
        // general save error.
        setErrorMessage(refusal(error.code()));
        return std::nullopt;
    } catch (const std::exception&) {
        setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.saveError")));
        return std::nullopt;
    }
    // Saving comes before publishing. The other way round, a failed write would leave the views
    // showing a gift that is gone at the next start.
    if (!save(copy))
        return std::nullopt;
    publishProgress(std::move(copy));
    qCInfo(lcPokemon, "Pokemon: a gift was created");
    setGiftNotice(words("created"));
    return gift;
}

bool PokemonStore::acceptPokemonGift(const PokemonGift& gift) {
    if (!m_enabled || !m_storageHealthy)
        return false;
    // Follows the same course as createPokemonGift(): change a copy, save it, then publish. A
    // refused or unsaved gift leaves the progress as it was and stays pending.
    PokemonProgress copy = m_progress;
    try {
        copy.receiveGift(gift, m_catalog, now());
    } catch (const PokemonGiftError& error) {
        setErrorMessage(refusal(error.code()));
        return false;
    } catch (const std::exception&) {
        setErrorMessage(PokemonWords::of(QStringLiteral("pokemon.saveError")));
        return false;
    }
    if (!save(copy))
        return false;
    publishProgress(std::move(copy));
    qCInfo(lcPokemon, "Pokemon: a gift was accepted");
    m_pendingGift.reset();
    emit pendingGiftChanged();
    const PokemonSpecies* s = species(gift.pokemon.speciesID);
    QString name = s ? s->name : QStringLiteral("Pokémon");
    if (gift.pokemon.shiny)
        name += QStringLiteral(" ✦ Shiny");
    setGiftNotice(words("received", {name}));
    return true;
}

// Returns a plain path, not a URL, and writes the file anew at each call. Failures come as
// exceptions, for a gift outside the sent list as well as for a folder or file that cannot be
// written, so callers must catch.
QString PokemonStore::giftFileURL(const PokemonGift& gift) {
    if (!m_progress.gifts.sent.contains(gift))
        throw PokemonGiftError(PokemonGiftError::Code::invalidFile);
    // The outbox lies in the save file's own folder: for a save at /data/game/save.json it is a
    // folder directly under /data/game. mkpath() also succeeds when it already exists.
    const QString folder = QFileInfo(m_file).absolutePath() + QLatin1Char('/') +
                           QLatin1String(giftfile::kOutboxFolder);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("outbox folder");
    const QString path = folder + QLatin1Char('/') + giftfile::fileName(gift);
    const auto written = writeFileAtomically(path, gift.encode());
    if (!written.ok)
        throw std::runtime_error(describe(written).toStdString());
    return path;
}

// The outbox file is written first, even when the destination turns out to be empty. A cancelled
// dialog therefore still leaves the gift's file in the outbox, with neither notice nor error.
void PokemonStore::saveGiftFile(const PokemonGift& gift, const QString& destination) {
    const PokemonWords failed = words("saveFailed");
    QString outbox;
    try {
        outbox = giftFileURL(gift);
    } catch (const std::exception& error) {
        qCWarning(lcPokemon, "⚠️ Pokemon: the gift file was not written (%s)", error.what());
        setErrorMessage(failed);
        return;
    }
    if (destination.isEmpty())
        return; // the save dialog was cancelled
    // The destination gets the bytes read back from the outbox, not a second encoding, so both
    // files hold the same content.
    const std::optional<QByteArray> bytes = giftfile::readStrict(outbox);
    // If the read failed, a default result stands in for the write; the test below looks at
    // `bytes` first, so that result's own state does not matter.
    const auto written = bytes ? writeFileAtomically(destination, *bytes) : atomic::WriteResult{};
    if (!bytes || !written.ok) {
        qCWarning(lcPokemon, "⚠️ Pokemon: the gift file copy was not written");
        setErrorMessage(failed);
        return;
    }
    setGiftNotice(words("saved"));
}

void PokemonStore::showGiftInFolder(const PokemonGift& gift) {
    QString outbox;
    try {
        outbox = giftFileURL(gift);
    } catch (const std::exception& error) {
        qCWarning(lcPokemon, "⚠️ Pokemon: the gift file was not written (%s)", error.what());
        setErrorMessage(words("prepareFailed"));
        return;
    }
    // The hook is handed the file itself, while the system fallback opens the folder that holds
    // it.
    if (m_desktop.revealFile)
        m_desktop.revealFile(outbox);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(outbox).absolutePath()));
    setGiftNotice(words("folderShown"));
}

// Asks in advance whether a gift could be received, without changing the progress or setting the
// store's error. An empty optional means no objection; otherwise the reason comes back as finished
// text for the view.
std::optional<QString> PokemonStore::receiveIssue(const PokemonGift& gift) const {
    try {
        m_progress.checkGift(gift, m_catalog);
    } catch (const PokemonGiftError& error) {
        return giftfile::errorText(error.code());
    } catch (const std::exception&) {
        return giftfile::errorText(PokemonGiftError::Code::invalidFile);
    }
    return std::nullopt;
}

// The pointer leads into the progress's own list and is good only until that list changes or the
// progress is replaced. Callers that go on to act on the gift take a copy first.
const PokemonGift* PokemonStore::sentGift(const QString& giftID) const {
    // QUuid reads the ID in either letter case, with or without braces. Text that is no UUID
    // becomes the null ID, which matches no gift with a real one.
    const QUuid id(giftID);
    for (const PokemonGift& gift : m_progress.gifts.sent) {
        if (gift.id == id)
            return &gift;
    }
    return nullptr;
}

// The view learns only whether it worked; the reason for a refusal is in the store's error
// message.
bool PokemonStore::createGiftFor(int speciesID, bool shiny, const QString& recipient) {
    return createPokemonGift({speciesID, shiny}, recipient).has_value();
}

void PokemonStore::acceptPendingGift() {
    if (m_pendingGift)
        acceptPokemonGift(*m_pendingGift);
}

// With a hook set, its return value decides whether the notice appears. The system clipboard
// reports no result, so handing it the text counts as copied.
void PokemonStore::copyPlayerCode() {
    const QString code = m_progress.gifts.playerCode;
    bool copied = false;
    if (m_desktop.copyText) {
        copied = m_desktop.copyText(code);
    } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(code);
        copied = true;
    }
    if (copied)
        setGiftNotice(words("codeCopied"));
}

void PokemonStore::saveGiftFileTo(const QString& giftID, const QUrl& destination) {
    if (const PokemonGift* gift = sentGift(giftID)) {
        // saveGiftFile() sets notices and errors, which run connected slots; a copy stays valid
        // even if one of them changes the sent list.
        const PokemonGift copy = *gift;
        // A destination that is not a local file becomes an empty path and is treated like a
        // cancelled dialog.
        saveGiftFile(copy, destination.isLocalFile() ? destination.toLocalFile() : QString());
    }
}

void PokemonStore::showGiftFileInFolder(const QString& giftID) {
    if (const PokemonGift* gift = sentGift(giftID)) {
        const PokemonGift copy = *gift;
        showGiftInFolder(copy);
    }
}

} // namespace nimbrel
