#pragma once

#include "PokemonKit/PokemonDate.h"
#include "PokemonKit/PokemonRandom.h"
#include "tests/PokemonKit/support/PokemonTestPrinters.h"

#include <QUuid>

namespace nimbrel::test {

// Identifiers 00000001-0000-0000-0000-000000000001, 00000002-...-000000000002, ... in order.
class SequentialUuidSource final : public UuidSource {
public:
    explicit SequentialUuidSource(quint64 first = 1) : m_next(first) {}
    QUuid next() override;
    quint64 issued() const { return m_issued; }

private:
    quint64 m_next;
    quint64 m_issued = 0;
};

// Day keys in UTC, and in a zone five and a half hours east of it (a half-hour offset shows
// any rounding to whole hours).
inline PokemonCalendar utcCalendar() {
    return PokemonCalendar::utc();
}
inline PokemonCalendar eastCalendar() {
    return PokemonCalendar::fixedOffset(5 * 3600 + 30 * 60);
}

// A date from a UTC wall time.
PokemonDate utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace nimbrel::test
