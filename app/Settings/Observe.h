#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace nimbrel {

struct ObserveOptions {
    // Leave out the value current at subscription; report only later changes.
    bool skipInitial = false;
    // Report a value only when it differs from the last one reported.
    bool dropDuplicates = false;
};

// "The current value now, then every change": calls `callback` with the property's value
// at once (unless skipInitial), then after every emission of `signal`. The subscription
// ends when `context` or `source` is destroyed, or when the returned connection is
// disconnected. Used with the settings, e.g.
//
//   observe(&settings, &Settings::pokemonEnabled, &Settings::pokemonEnabledChanged, this,
//           [this](bool on) { … });
template <typename Source, typename Getter, typename Signal, typename Callback>
QMetaObject::Connection observe(const Source* source, Getter getter, Signal signal,
                                const QObject* context, Callback callback,
                                ObserveOptions options = {}) {
    using Value = std::decay_t<std::invoke_result_t<Getter, const Source*>>;
    struct State {
        std::optional<Value> last;
    };
    auto state = std::make_shared<State>();
    auto deliver = [source, getter, callback = std::move(callback), options, state]() mutable {
        Value value = std::invoke(getter, source);
        if (options.dropDuplicates) {
            if (state->last && *state->last == value)
                return;
            state->last = value;
        }
        callback(value);
    };
    if (options.skipInitial) {
        if (options.dropDuplicates)
            state->last = std::invoke(getter, source);
    } else {
        deliver();
    }
    return QObject::connect(source, signal, context, std::move(deliver));
}

} // namespace nimbrel
