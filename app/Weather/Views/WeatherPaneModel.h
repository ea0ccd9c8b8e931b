#pragma once

#include "app/Settings/SettingsBound.h"

#include <QColor>
#include <QString>
#include <QVariantList>

namespace nimbrel {

// The weather pane's rules: the preview tile with fixed sample values (the code is the
// test code in test mode, else 2, drawn by day or night), which metric lines it shows and
// in which order, its background, and the switch that makes the weather the whole island's
// background and gives the previous background back when it is switched off.
class WeatherPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int previewCode READ previewCode NOTIFY changed)
    Q_PROPERTY(bool previewDay READ previewDay NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY changed)
    Q_PROPERTY(QString condition READ condition NOTIFY changed)
    Q_PROPERTY(QString location READ location NOTIFY changed)
    // Maps {symbol, color, text}, only the shown ones, in the preview's order.
    Q_PROPERTY(QVariantList metrics READ metrics NOTIFY changed)
    Q_PROPERTY(bool tileBackground READ tileBackground NOTIFY changed)
    Q_PROPERTY(bool tileSky READ tileSky NOTIFY changed)
    Q_PROPERTY(bool islandWeatherBG READ islandWeatherBG WRITE setIslandWeatherBG NOTIFY changed)

public:
    // The code the preview shows outside test mode (few clouds).
    static constexpr int samplePreviewCode = 2;

    using SettingsBound::SettingsBound;

    int previewCode() const;
    // The test day in test mode; otherwise whether the hour of now, in the user's calendar,
    // is 6 to 17.
    bool previewDay() const;
    QString symbol() const;
    QColor symbolColor() const;
    QString condition() const;
    QString location() const;
    QVariantList metrics() const;
    bool tileBackground() const;
    bool tileSky() const;
    bool islandWeatherBG() const;
    void setIslandWeatherBG(bool on);
};

} // namespace nimbrel
