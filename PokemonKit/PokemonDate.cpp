#include "PokemonKit/PokemonDate.h"

#include <cmath>

namespace nimbrel {

namespace {
// 2001-01-01 00:00:00 UTC in milliseconds since 1970.
constexpr qint64 kReferenceMSecs = 978307200000LL;
// QDateTime's own range is larger, but this keeps the arithmetic far from overflow.
constexpr double kMaxAbsMSecs = 1e17;
} // namespace

PokemonDate PokemonDate::fromDateTime(const QDateTime& moment) {
    if (!moment.isValid())
        return PokemonDate(std::nan(""));
    return PokemonDate(static_cast<double>(moment.toMSecsSinceEpoch() - kReferenceMSecs) / 1000.0);
}

QDateTime PokemonDate::toDateTime() const {
    const double ms = std::floor(m_seconds * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxAbsMSecs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms) + kReferenceMSecs,
                                          QTimeZone::utc());
}

bool PokemonDate::isFinite() const {
    return std::isfinite(m_seconds);
}

QDate PokemonCalendar::day(PokemonDate moment) const {
    const QDateTime utc = moment.toDateTime();
    if (!utc.isValid())
        return {};
    // A zone the system could not name still has days: those of UTC.
    return m_zone.isValid() ? utc.toTimeZone(m_zone).date() : utc.date();
}

} // namespace nimbrel
