/*
 * Reads a gift file from disk under a size cap, builds the file name of a gift, and words gift
 * errors in Vietnamese or English. The functions share no state; a read that fails gives no bytes
 * and no reason, so the caller has to choose the error text.
 */
#include "app/Pokemon/PokemonGiftFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbrel::giftfile {

std::optional<QByteArray> readStrict(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // QFile's encoding turns the QString into the byte path that the system call expects.
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal. O_CLOEXEC stops the descriptor from
    // leaking into programs started later.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Type and size are checked on the open descriptor, not on the path, so they describe the very
    // file that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxBytes)
        return std::nullopt;
    // The size can change after fstat: read one byte past the cap to notice a grown file.
    QByteArray bytes(kMaxBytes + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        // One read may return fewer bytes than asked for, so the loop goes on from total until the
        // buffer is full or the file ends.
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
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
    // Cuts off the part of the uninitialized buffer that no read filled.
    bytes.truncate(total);
    return bytes;
}

// Species 25 gives "pokemon-25-", then the gift's UUID in capitals without braces, then the
// extension.
QString fileName(const PokemonGift& gift) {
    return QStringLiteral("pokemon-%1-%2.%3")
        .arg(gift.pokemon.speciesID)
        .arg(gift.id.toString(QUuid::WithoutBraces).toUpper(), QLatin1String(kExtension));
}

QString errorText(PokemonGiftError::Code code, bool vi) {
    using C = PokemonGiftError::Code;
    // invalidFile leaves the switch and takes the general text at the end, as would a value
    // outside the enum.
    switch (code) {
    case C::invalidFile:
        break;
    case C::wrongRecipient:
        return vi ? QStringLiteral("Quà này dành cho mã người nhận khác.")
                  : QStringLiteral("This gift belongs to a different player code.");
    case C::ownGift:
        return vi ? QStringLiteral("Bạn không thể nhận lại quà do mình tạo.")
                  : QStringLiteral("You cannot redeem your own gift.");
    case C::alreadyReceived:
        return vi ? QStringLiteral("Bạn đã nhận gói quà này rồi.")
                  : QStringLiteral("You already received this gift.");
    case C::generationLocked:
        return vi ? QStringLiteral("Cần mở Gen của Pokémon này trước khi nhận. Hãy giữ file quà.")
                  : QStringLiteral(
                        "Unlock this Pokémon's generation first. Keep the gift file for later.");
    case C::noSpare:
        return vi ? QStringLiteral("Cần ít nhất 2 bản cùng dạng để tặng; luôn giữ lại 1 bản.")
                  : QStringLiteral("You need two copies of the same variant to gift one; one "
                                   "copy always stays.");
    case C::invalidRecipient:
        return vi ? QStringLiteral("Nhập mã người nhận hợp lệ, khác mã của bạn.")
                  : QStringLiteral("Enter a valid recipient code different from yours.");
    case C::storageFull:
        return vi ? QStringLiteral("Lịch sử quà đã đạt giới hạn 1.000 gói.")
                  : QStringLiteral("The gift history has reached its 1,000-gift limit.");
    }
    return vi ? QStringLiteral("File quà không hợp lệ hoặc cần bản game mới hơn.")
              : QStringLiteral("Invalid gift file, or a newer game version is required.");
}

} // namespace nimbrel::giftfile
