#pragma once

#include "platform/Screens/ScreenSource.h"

namespace nimbrel {

// A settable screen list for tests; setScreens() reports the change at once.
class FakeScreenSource final : public ScreenSource {
    Q_OBJECT
public:
    using ScreenSource::ScreenSource;

    QList<ScreenInfo> screens() const override { return m_screens; }
    ScreenSpace space() const override { return m_space; }

    void setSpace(ScreenSpace space) { m_space = space; }
    void setScreens(QList<ScreenInfo> screens) {
        m_screens = std::move(screens);
        emit screensChanged();
    }

    // A plain screen (no notch) of the given upward frame.
    static ScreenInfo plain(const QString& name, const QRectF& frame) {
        ScreenInfo info;
        info.name = name;
        info.frame = frame;
        return info;
    }

private:
    QList<ScreenInfo> m_screens;
    ScreenSpace m_space;
};

} // namespace nimbrel
