#include "tests/PokemonKit/support/PokemonTestDoubles.h"

#include <QDateTime>

namespace nimbrel::test {

QUuid SequentialUuidSource::next() {
    ++m_issued;
    const quint64 n = m_next++;
    // The number shows in the first group too, so that player codes made from these
    // identifiers (their first 16 digits) differ as well.
    return QUuid(static_cast<uint>(n), 0, 0, static_cast<uchar>(n >> 56),
                 static_cast<uchar>(n >> 48), static_cast<uchar>(n >> 40),
                 static_cast<uchar>(n >> 32), static_cast<uchar>(n >> 24),
                 static_cast<uchar>(n >> 16), static_cast<uchar>(n >> 8), static_cast<uchar>(n));
}

PokemonDate utcDate(int year, int month, int day, int hour, int minute, int second) {
    return PokemonDate::fromDateTime(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

} // namespace nimbrel::test
