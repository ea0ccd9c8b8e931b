#pragma once

#include "app/Settings/SettingsBound.h"

#include <QString>
#include <QVariantList>

namespace nimbrel {

// The General tab's live mock of the island: the collapsed and the expanded island scaled
// down to `availW`, the compact slots, the mock weather and the four read-outs. It reads the
// settings and writes nothing.
class GeneralPreviewModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal availW READ availW WRITE setAvailW NOTIFY changed)
    Q_PROPERTY(bool compactPreview READ compactPreview NOTIFY changed)
    Q_PROPERTY(qreal collapsedDisplayWidth READ collapsedDisplayWidth NOTIFY changed)
    Q_PROPERTY(qreal collapsedScale READ collapsedScale NOTIFY changed)
    Q_PROPERTY(qreal collapsedBoxHeight READ collapsedBoxHeight NOTIFY changed)
    Q_PROPERTY(qreal expandedWidth READ expandedWidth NOTIFY changed)
    Q_PROPERTY(qreal expandedScale READ expandedScale NOTIFY changed)
    Q_PROPERTY(qreal expandedBoxHeight READ expandedBoxHeight NOTIFY changed)
    Q_PROPERTY(int mockWeatherCode READ mockWeatherCode NOTIFY changed)
    Q_PROPERTY(bool mockDaytime READ mockDaytime NOTIFY changed)
    // The names of the compact slots' views, empty for none.
    Q_PROPERTY(QString leftSlotView READ leftSlotView NOTIFY changed)
    Q_PROPERTY(QString rightSlotView READ rightSlotView NOTIFY changed)
    // The four read-outs: maps {labelKey, value}.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    // The width and height read-outs alone, for the size sliders beside the preview: a slider
    // says what the preview says.
    Q_PROPERTY(QString widthText READ widthText NOTIFY changed)
    Q_PROPERTY(QString heightText READ heightText NOTIFY changed)
    // The expanded mock's miniature of the nook's first page: maps {symbol, label}.
    Q_PROPERTY(QVariantList nookPage READ nookPage NOTIFY changed)

public:
    // The expanded island's height in list mode.
    static constexpr double expandedHeight = 216;
    static constexpr double collapsedScaleCap = 0.62;
    static constexpr double expandedScaleCap = 0.46;
    // Screen left below each mock island.
    static constexpr double screenBelow = 28;

    using SettingsBound::SettingsBound;

    qreal availW() const { return m_availW; }
    void setAvailW(qreal width);

    bool compactPreview() const;
    qreal collapsedDisplayWidth() const;
    qreal collapsedScale() const;
    qreal collapsedBoxHeight() const;
    qreal expandedWidth() const;
    qreal expandedScale() const;
    qreal expandedBoxHeight() const;
    int mockWeatherCode() const;
    bool mockDaytime() const;
    QString leftSlotView() const;
    QString rightSlotView() const;
    QVariantList stats() const;
    QString widthText() const;
    QString heightText() const;
    QVariantList nookPage() const;

    // The weather a mock island shows: the weather test's when it is on, else code 2 (partly
    // cloudy) by day from 06:00 to 17:59 of the user's calendar and by night otherwise.
    static int mockWeatherCode(const Settings& settings);
    static bool mockDaytime(const Settings& settings);

private:
    qreal m_availW = 252;
};

} // namespace nimbrel
