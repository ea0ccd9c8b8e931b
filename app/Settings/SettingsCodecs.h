#pragma once

// How each kind of setting is written into the settings document and read back. Every
// codec has `stored`, `encode(value) -> QVariant` and `decode<T>(stored, context) ->
// optional<T>`; a decode that gives nothing leaves the setting as it is. Reading is
// forgiving but exact about kinds: a truth value also accepts the numbers 0 and 1, an
// integer accepts a whole real, a real accepts an integer it represents exactly, and
// nothing turns a number into text or text into a number.

#include "app/Settings/LayoutBounds.h"
#include "app/Settings/Settings.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace nimbrel::SettingsCodecs {

struct LoadContext {
    bool equalizerAvailable = false;
    std::function<QUuid()> newId;
    QColor standardBlue;
};

std::optional<bool> truthValue(const QVariant& value);
std::optional<qint64> wholeNumber(const QVariant& value);
std::optional<double> realNumber(const QVariant& value);
std::optional<QString> text(const QVariant& value);
// The smaller of the value and `hi`, then the larger of that and `lo`: NaN comes out as hi.
double clamp(double value, double lo, double hi);

QVariant encodeColor(const QColor& color);
std::optional<QColor> decodeColor(const QVariant& value);

struct NotStored {
    static constexpr bool stored = false;
    template <typename T> static QVariant encode(const T&) { return {}; }
    template <typename T> static std::optional<T> decode(const QVariant&, const LoadContext&) {
        return {};
    }
};

struct Bool {
    static constexpr bool stored = true;
    static QVariant encode(bool value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return truthValue(v);
    }
};

struct Integer {
    static constexpr bool stored = true;
    static QVariant encode(qint64 value) { return qlonglong(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return wholeNumber(v);
    }
};

struct Real {
    static constexpr bool stored = true;
    static QVariant encode(double value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return realNumber(v);
    }
};

struct Text {
    static constexpr bool stored = true;
    static QVariant encode(const QString& value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return text(v);
    }
};

// Enumerations by their raw text, compared up to canonical equivalence.
struct Enum {
    static constexpr bool stored = true;
    template <typename T> static QVariant encode(T value) { return rawValue(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto raw = text(v);
        return raw ? fromRawValue<T>(*raw) : std::nullopt;
    }
};

// The interface language by its exact, case-sensitive code.
struct Language {
    static constexpr bool stored = true;
    static QVariant encode(AppLang value) { return value.rawValue(); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto raw = text(v);
        return raw ? AppLang::fromRawValue(*raw) : std::nullopt;
    }
};

// A 16-bit key code: only 0 … 65535 has a place in the model.
struct KeyCode {
    static constexpr bool stored = true;
    static QVariant encode(quint16 value) { return qlonglong(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto n = wholeNumber(v);
        if (!n || *n < 0 || *n > 65535)
            return std::nullopt;
        return T(*n);
    }
};

// An unsigned modifier mask, stored as the signed integer of the same bits. A negative
// stored value (a mask with the top bit set) has no place in the model and is refused.
struct ModifierMask {
    static constexpr bool stored = true;
    static QVariant encode(quint64 value) { return qlonglong(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto n = wholeNumber(v);
        if (!n || *n < 0)
            return std::nullopt;
        return T(*n);
    }
};

struct NookPerPage {
    static constexpr bool stored = true;
    static QVariant encode(qint64 value) { return qlonglong(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto n = wholeNumber(v);
        return n ? std::optional<T>(std::clamp<qint64>(*n, 1, 3)) : std::nullopt;
    }
};

// An ordered list of enumeration cases: unknown texts dropped, a repeated case kept only
// the first time, and the missing cases appended in declaration order, so the list holds
// every case exactly once.
struct OrderList {
    static constexpr bool stored = true;
    template <typename T> static QVariant encode(const T& list) {
        QVariantList out;
        for (const auto& value : list)
            out.append(rawValue(value));
        return out;
    }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        using E = typename T::value_type;
        if (v.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        T out;
        for (const QVariant& item : v.toList()) {
            const auto raw = text(item);
            if (!raw)
                return std::nullopt;
            if (const auto value = fromRawValue<E>(*raw); value && !out.contains(*value))
                out.append(*value);
        }
        for (E value : allCases<E>())
            if (!out.contains(value))
                out.append(value);
        return out;
    }
};

struct Color {
    static constexpr bool stored = true;
    static QVariant encode(const QColor& value) { return encodeColor(value); }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return decodeColor(v);
    }
};

struct GridPagesCodec {
    static constexpr bool stored = true;
    static QVariant encode(const GridPages& pages);
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext& c) {
        return decodePages(v, c);
    }
    static std::optional<GridPages> decodePages(const QVariant& value, const LoadContext& context);
};

struct QuickLinksCodec {
    static constexpr bool stored = true;
    static QVariant encode(const QuickLinkList& links);
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext& c) {
        return decodeLinks(v, c);
    }
    static std::optional<QuickLinkList> decodeLinks(const QVariant& value,
                                                    const LoadContext& context);
};

// A stored true counts only where the equaliser can run here.
struct EqEnabled {
    static constexpr bool stored = true;
    static QVariant encode(bool value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext& c) {
        const auto on = truthValue(v);
        return on ? std::optional<T>(*on && c.equalizerAvailable) : std::nullopt;
    }
};

// Ten band gains in dB, each within ±12; a shorter list is padded with 0, a longer cut.
struct EqGains {
    static constexpr bool stored = true;
    static QVariant encode(const RealList& gains);
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return decodeGains(v);
    }
    static std::optional<RealList> decodeGains(const QVariant& value);
};

template <double Lo, double Hi> struct ClampedReal {
    static constexpr bool stored = true;
    static QVariant encode(double value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto n = realNumber(v);
        return n ? std::optional<T>(clamp(*n, Lo, Hi)) : std::nullopt;
    }
};
using ClampedGainDb = ClampedReal<-12.0, 12.0>;
using ClampedBalance = ClampedReal<-1.0, 1.0>;
using ClampedWidth = ClampedReal<0.0, 2.0>;
// The layout lengths, within what a screen can show (the bound every size derived from them
// is held to, LayoutBounds) and, for the closed island, no smaller than its start-up minimum:
// a stored length beyond them would otherwise be read, kept and saved as it stands.
using PanelWidthRange = ClampedReal<-LayoutBounds::kMaxLength, LayoutBounds::kMaxLength>;
using CollapsedLengthRange = ClampedReal<Settings::minCollapsedLength, LayoutBounds::kMaxLength>;
using CompactExtendRange = ClampedReal<0.0, LayoutBounds::kMaxLength>;
// The island background's opacity, a fraction.
using OpacityRange = ClampedReal<0.0, 1.0>;
// The other reals that the settings' own controls set, within the ranges those controls
// offer: a stored value beyond them was never written by this program.
using VinylSpinRange = ClampedReal<0.0, 3.0>;
using GifScaleRange = ClampedReal<0.3, 3.0>;
using PetScaleRange = ClampedReal<0.5, 1.5>;
using PetSpeedRange = ClampedReal<0.25, 1.75>;
using FractionRange = ClampedReal<0.0, 1.0>;

// Per-application volumes, each within 0 … 2.
struct AppVolumes {
    static constexpr bool stored = true;
    static QVariant encode(const RealMap& volumes);
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return decodeVolumes(v);
    }
    static std::optional<RealMap> decodeVolumes(const QVariant& value);
};

// Only the three styles the indicator knows.
struct HudStyle {
    static constexpr bool stored = true;
    static QVariant encode(const QString& value) { return value; }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        const auto style = text(v);
        if (style && (*style == u"pill" || *style == u"bars" || *style == u"slim"))
            return style;
        return std::nullopt;
    }
};

struct TextList {
    static constexpr bool stored = true;
    static QVariant encode(const QStringList& list) {
        return QVariant(QVariantList(list.begin(), list.end()));
    }
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return decodeTexts(v);
    }
    static std::optional<QStringList> decodeTexts(const QVariant& value);
};

struct TextMapCodec {
    static constexpr bool stored = true;
    static QVariant encode(const TextMap& map);
    template <typename T> static std::optional<T> decode(const QVariant& v, const LoadContext&) {
        return decodeMap(v);
    }
    static std::optional<TextMap> decodeMap(const QVariant& value);
};

} // namespace nimbrel::SettingsCodecs
