#pragma once

#include "platform/Screens/ScreenSource.h"

#include <QTimer>

namespace nimbrel {

// Screens from QGuiApplication. Additions, removals and geometry changes are gathered for a
// short quiet period and reported as one screensChanged().
class QtScreenSource final : public ScreenSource {
    Q_OBJECT
public:
    explicit QtScreenSource(QObject* parent = nullptr);

    QList<ScreenInfo> screens() const override;
    ScreenSpace space() const override;

    static constexpr int kQuietMs = 150;

private:
    void watch(QScreen* screen);
    void noteChange();

    QTimer m_quiet;
};

} // namespace nimbrel
