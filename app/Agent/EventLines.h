#pragma once

#include "app/Agent/AgentModels.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace nimbrel {

using AgentEventHandler = std::function<void(const AgentEvent&)>;

// Longest event line either end accepts. Real events are a few hundred bytes; the cap keeps a
// runaway writer from growing the receiver's memory without bound.
inline constexpr std::size_t kMaxEventLineBytes = 1 << 20;

// Splits a stream of bytes into event lines as they arrive. Blank lines and lines that do
// not decode are skipped; a line over the cap is dropped whole, and the next line is read
// normally. A carriage return before the line feed is JSON white space and harmless.
class EventLineSplitter {
public:
    explicit EventLineSplitter(AgentEventHandler onEvent,
                               std::size_t maxLineBytes = kMaxEventLineBytes)
        : m_onEvent(std::move(onEvent)), m_maxLineBytes(maxLineBytes) {}

    void feed(std::string_view bytes);
    // The end of the stream: a last line needs no line feed.
    void finish();

private:
    void deliverLine();

    AgentEventHandler m_onEvent;
    std::size_t m_maxLineBytes;
    std::string m_line;
    bool m_discarding = false;
};

// The whole-buffer form, used for queue files.
void decodeEventLines(std::string_view bytes, const AgentEventHandler& onEvent);

} // namespace nimbrel
