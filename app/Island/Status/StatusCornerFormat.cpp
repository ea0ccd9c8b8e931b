/*
 * Turns settings, a moment and a battery reading into the texts, symbol names and item list of the
 * status corner. The functions keep no state: the time, the language or locale and the time zone
 * come in as arguments, so the caller decides which moment a text stands for. Date and time
 * patterns are left to DateTimeText.
 */
#include "app/Island/Status/StatusCornerFormat.h"

#include "app/Localization/DateTimeText.h"

#include <QTimeZone>

namespace nimbrel::StatusCornerFormat {

QLocale localeFor(AppLang lang) {
    return DateTimeText::locale(lang);
}

QString timeFormat(bool clock24Hour, bool showSeconds) {
    return DateTimeText::timePattern(clock24Hour, showSeconds);
}

QString capitalizeWords(const QString& text, const QLocale& locale) {
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            // White space is copied as it stands, so runs of several spaces survive.
            result.append(text.at(i++));
            continue;
        }
        // The character at i is not white space, so end finishes beyond i and the outer loop moves
        // on with each word.
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        // The first letter may be a surrogate pair.
        const qsizetype firstLength = text.at(i).isHighSurrogate() && i + 1 < end ? 2 : 1;
        result.append(locale.toUpper(text.mid(i, firstLength)));
        result.append(locale.toLower(text.mid(i + firstLength, end - i - firstLength)));
        i = end;
    }
    return result;
}

QString dateText(const QDateTime& moment, AppLang lang) {
    return DateTimeText::shortDateText(moment, lang);
}

QString clockText(const QDateTime& moment, const QLocale& locale, bool clock24Hour,
                  bool showSeconds) {
    return locale.toString(moment, timeFormat(clock24Hour, showSeconds));
}

QString batterySymbol(const BatteryReading& reading) {
    // Charging wins over the level: a battery at 5 % on the charger gets the bolt, not the empty
    // symbol.
    if (reading.charging)
        return QStringLiteral("battery.100.bolt");
    const int p = reading.percent;
    // The limits lie halfway between the pictured levels, rounded up, so the nearest picture is
    // chosen: 12 gives 0, 13 gives 25, 87 gives 75 and 88 gives 100.
    if (p < 13)
        return QStringLiteral("battery.0");
    if (p < 38)
        return QStringLiteral("battery.25");
    if (p < 63)
        return QStringLiteral("battery.50");
    if (p < 88)
        return QStringLiteral("battery.75");
    return QStringLiteral("battery.100");
}

QString batteryText(const BatteryReading& reading) {
    return QString::number(reading.percent) + u'%';
}

StatusItemList visibleItems(const StatusItemList& order, const ItemSwitches& switches,
                            bool hasBattery) {
    StatusItemList visible;
    for (const StatusItem item : order) {
        bool shown = false;
        switch (item) {
        case StatusItem::date:
            shown = switches.date;
            break;
        case StatusItem::clock:
            shown = switches.clock;
            break;
        case StatusItem::battery:
            shown = switches.battery && hasBattery;
            break;
        case StatusItem::bluetooth:
            shown = switches.bluetooth;
            break;
        case StatusItem::water:
            shown = switches.water;
            break;
        }
        // The first mention decides the place: clock, date, clock becomes clock, date.
        if (shown && !visible.contains(item))
            visible.append(item);
    }
    return visible;
}

qint64 waterConsumedToday(qint64 storedML, const QDateTime& storedDate, const QDateTime& now,
                          const QTimeZone& timeZone) {
    if (!storedDate.isValid())
        return 0;
    // Both moments are moved to the same zone before their dates are compared. It is the calendar
    // day that counts, not the time passed: a drink logged at 23:50 is gone from the total at
    // 00:10.
    const bool today = storedDate.toTimeZone(timeZone).date() == now.toTimeZone(timeZone).date();
    return today ? storedML : 0;
}

double waterFraction(qint64 consumedML, qint64 goalML) {
    // The test also keeps a zero or negative goal out of the division. Converting first avoids
    // integer division: 1500 of 2000 gives 0.75, not 0.
    return goalML > 0 ? double(consumedML) / double(goalML) : 0.0;
}

QString waterText(qint64 consumedML) {
    return QString::number(consumedML) + QStringLiteral("ml");
}

} // namespace nimbrel::StatusCornerFormat
