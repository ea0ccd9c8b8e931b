/*
 * Reads a gift file under a size cap, and supplies the name for such a file and the message for a
 * gift error. Reading returns nothing on failure, without saying why; errorText looks up the key
 * that errorKey chooses.
 */
#include "app/Pokemon/Gifts/PokemonGiftFile.h"

#include "app/Localization/L10n.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel::giftfile {

std::optional<QByteArray> readStrict(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The regular-file check below then turns both
    // away.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on every return that follows, early or not.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxBytes)
        return std::nullopt;
    // The size can change after fstat: read one byte past the cap to notice a grown file.
    QByteArray bytes(kMaxBytes + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        // A read may deliver less than asked, so the loop goes on until end of file or a full
        // buffer.
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > kMaxBytes)
        return std::nullopt;
    bytes.truncate(total);
    return bytes;
}

// For species 25 this gives "pokemon-25-", the gift's id in capitals without braces, a dot and the
// extension.
QString fileName(const PokemonGift& gift) {
    return QStringLiteral("pokemon-%1-%2.%3")
        .arg(gift.pokemon.speciesID)
        .arg(gift.id.toString(QUuid::WithoutBraces).toUpper(), QLatin1String(kExtension));
}

QString errorKey(PokemonGiftError::Code code) {
    using C = PokemonGiftError::Code;
    // The default also covers a code that matches no case.
    const char* name = "invalidFile";
    switch (code) {
    case C::invalidFile:
        break;
    case C::wrongRecipient:
        name = "wrongRecipient";
        break;
    case C::ownGift:
        name = "ownGift";
        break;
    case C::alreadyReceived:
        name = "alreadyReceived";
        break;
    case C::generationLocked:
        name = "generationLocked";
        break;
    case C::noSpare:
        // The same words as the detail sheet's help beside its give button.
        return QStringLiteral("pokemonViews.detail.giveHelp");
    case C::invalidRecipient:
        name = "invalidRecipient";
        break;
    case C::storageFull:
        name = "storageFull";
        break;
    }
    return QStringLiteral("pokemonViews.gift.error.") + QLatin1String(name);
}

QString errorText(PokemonGiftError::Code code) {
    return L(errorKey(code));
}

} // namespace nimbrel::giftfile
