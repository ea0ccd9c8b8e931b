#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace nimbrel {

// Enumerations whose cases are stored by a raw value. Each such enumeration specialises
// RawValues<E> with a `table`: its cases in declaration order with their raw values, UTF-8
// text for text-valued ones (precomposed, exactly as stored) or whole numbers.
//
//   template <> struct RawValues<Fruit> {
//       static constexpr std::array table{RawCase<Fruit>{Fruit::apple, "Táo"}, …};
//   };
template <typename E> struct RawValues;

template <typename E> struct RawCase {
    E value;
    std::string_view raw;
};

template <typename E> struct IntRawCase {
    E value;
    int raw;
};

// An enumeration described by a RawValues<E> table.
template <typename E>
concept HasRawValues = requires {
    RawValues<E>::table;
};

namespace detail {
template <typename E> const QList<QString>& rawTexts() {
    static const QList<QString> texts = [] {
        QList<QString> out;
        for (const auto& entry : RawValues<E>::table)
            out.append(QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size())));
        return out;
    }();
    return texts;
}
} // namespace detail

// Every case in declaration order.
template <HasRawValues E> QList<E> allCases() {
    QList<E> out;
    for (const auto& entry : RawValues<E>::table)
        out.append(entry.value);
    return out;
}

// The raw text of a text-valued case.
template <HasRawValues E> QString rawValue(E value) {
    const auto& table = RawValues<E>::table;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].value == value)
            return detail::rawTexts<E>().at(qsizetype(i));
    return {};
}

// The case whose raw text equals `text` up to Unicode canonical equivalence (a decomposed
// "Đồng hồ" decodes like the precomposed one); no case folding and no trimming.
template <HasRawValues E> std::optional<E> fromRawValue(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    const auto& table = RawValues<E>::table;
    const auto& texts = detail::rawTexts<E>();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (texts.at(qsizetype(i)) == composed)
            return table[i].value;
    return std::nullopt;
}

// Whole-number raw values.
template <HasRawValues E> int intRawValue(E value) {
    for (const auto& entry : RawValues<E>::table)
        if (entry.value == value)
            return entry.raw;
    return 0;
}

template <HasRawValues E> std::optional<E> fromIntRawValue(long long raw) {
    for (const auto& entry : RawValues<E>::table)
        if (entry.raw == raw)
            return entry.value;
    return std::nullopt;
}

} // namespace nimbrel
