/*
 * Reassembles event lines from byte chunks that may break anywhere: the unfinished tail waits in
 * m_line until a later feed() or finish() completes it.
 */
#include "app/Agent/EventLines.h"

namespace nimbrel {

void EventLineSplitter::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::string_view part = bytes.substr(0, newline);
        if (!m_discarding) {
            // Tested before appending, so m_line never outgrows the cap. With a cap of 10, 8 bytes
            // held and a part of 3 drop the line, and m_discarding then swallows its remaining
            // bytes up to the next line feed.
            if (m_line.size() + part.size() > m_maxLineBytes) {
                m_discarding = true;
                m_line.clear();
                m_line.shrink_to_fit();
            } else {
                m_line.append(part);
            }
        }
        if (newline == std::string_view::npos)
            return;
        if (m_discarding)
            m_discarding = false;
        else
            deliverLine();
        bytes.remove_prefix(newline + 1);
    }
}

void EventLineSplitter::finish() {
    if (!m_discarding)
        deliverLine();
    m_discarding = false;
    m_line.clear();
}

void EventLineSplitter::deliverLine() {
    if (!m_line.empty() && m_line.find_first_not_of(" \t\r") != std::string::npos)
        if (auto event = decodeEvent(m_line))
            m_onEvent(*event);
    m_line.clear();
}

void decodeEventLines(std::string_view bytes, const AgentEventHandler& onEvent) {
    EventLineSplitter splitter(onEvent);
    splitter.feed(bytes);
    splitter.finish();
}

} // namespace nimbrel
