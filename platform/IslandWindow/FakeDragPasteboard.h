#pragma once

#include "platform/IslandWindow/DragPasteboard.h"

namespace nimbrel {

// A DragPasteboard set by hand; it counts reads and drag ends so a test can check that a
// drag is read once per event and ended on release.
class FakeDragPasteboard final : public DragPasteboard {
public:
    void setFileUrls(QList<QUrl> urls) { m_urls = std::move(urls); }

    QList<QUrl> fileUrls() override {
        ++m_reads;
        return m_urls;
    }
    // A real drag ends with the button release; the next one starts empty.
    void endDrag() override {
        ++m_ends;
        m_urls.clear();
    }

    int reads() const { return m_reads; }
    int ends() const { return m_ends; }

private:
    QList<QUrl> m_urls;
    int m_reads = 0;
    int m_ends = 0;
};

} // namespace nimbrel
