#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <compare>

namespace nimbrel {

// A moment as the save record stores it: seconds since 2001-01-01 00:00:00 UTC, as a double
// with its fraction. Keeping the double itself (rather than a QDateTime, which holds whole
// milliseconds) makes every date read from a save write back bit for bit.
class PokemonDate {
public:
    constexpr PokemonDate() = default;
    constexpr explicit PokemonDate(double secondsSinceReference)
        : m_seconds(secondsSinceReference) {}

    // 1 January of the year 1, 00:00 UTC, as the reckoning of that time counts it (the Julian
    // calendar, two days before the proleptic Gregorian 0001-01-01). Written as the literal
    // on purpose: computing it through QDate would give the Gregorian day instead, and saves
    // store this exact number.
    static constexpr PokemonDate distantPast() { return PokemonDate(-63114076800.0); }

    // Whole milliseconds of `moment`; an invalid QDateTime gives a date that is not finite.
    static PokemonDate fromDateTime(const QDateTime& moment);
    // The moment in UTC, rounded down to the millisecond; invalid when the date is not finite
    // or beyond what QDateTime holds.
    QDateTime toDateTime() const;

    constexpr double secondsSinceReference() const { return m_seconds; }
    bool isFinite() const;
    constexpr PokemonDate addingSeconds(double seconds) const {
        return PokemonDate(m_seconds + seconds);
    }

    // Ordered as the numbers are (a date that is not a number is unordered).
    constexpr auto operator<=>(const PokemonDate&) const = default;

private:
    double m_seconds = 0;
};

// The calendar that cuts time into days for day keys: the Gregorian calendar in one time
// zone. The caller passes the user's zone (QTimeZone::systemTimeZone()); tests pass a fixed
// one, so the library itself never consults the environment.
class PokemonCalendar {
public:
    explicit PokemonCalendar(QTimeZone zone) : m_zone(std::move(zone)) {}
    static PokemonCalendar utc() { return PokemonCalendar(QTimeZone::utc()); }
    static PokemonCalendar fixedOffset(int secondsEastOfUtc) {
        return PokemonCalendar(QTimeZone(secondsEastOfUtc));
    }

    const QTimeZone& zone() const { return m_zone; }
    // The local day of `moment`; invalid when the date cannot be placed.
    QDate day(PokemonDate moment) const;

private:
    QTimeZone m_zone;
};

} // namespace nimbrel
