#pragma once

#include "app/Settings/SettingsBound.h"
#include "app/Settings/SettingsValues.h"

#include <QColor>
#include <QString>
#include <QVariantList>

namespace nimbrel {

// The labels of the clock's options, shared by every pane that offers them: a key looked
// up in the interface language, or a fixed text ("LED", "Neon") that reads the same in all.
namespace ClockOptionLabels {
QString style(ClockStyle style);
QString digital(DigitalTheme theme);
QString analog(AnalogTheme theme);
} // namespace ClockOptionLabels

// The clock pane's rules: the face and theme pickers (the theme picker is the shown face's
// own, and each face keeps its theme), which sections and controls are usable, the colour
// section's footer, and the colour the preview clock takes while it follows the music.
class ClockPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    // Picker rows: maps {value, label}, every case in declaration order.
    Q_PROPERTY(QVariantList styles READ styles NOTIFY changed)
    Q_PROPERTY(QVariantList themes READ themes NOTIFY changed)
    Q_PROPERTY(int styleValue READ styleValue NOTIFY changed)
    // The stored theme of the shown face, as its place in `themes`.
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY changed)
    Q_PROPERTY(bool clockSectionsEnabled READ clockSectionsEnabled NOTIFY changed)
    Q_PROPERTY(bool colorWellEnabled READ colorWellEnabled NOTIFY changed)
    Q_PROPERTY(QString colorFooterKey READ colorFooterKey NOTIFY changed)
    Q_PROPERTY(QColor clockColor READ clockColor NOTIFY changed)
    // The demo artwork's colour: what a preview without music shows when synced.
    Q_PROPERTY(QColor previewColor READ previewColor CONSTANT)

public:
    using SettingsBound::SettingsBound;

    QVariantList styles() const;
    QVariantList themes() const;
    int styleValue() const;
    int themeIndex() const;
    bool clockSectionsEnabled() const;
    bool colorWellEnabled() const;
    QString colorFooterKey() const;
    QColor clockColor() const;
    QColor previewColor() const;

    Q_INVOKABLE void setStyle(int style);
    // Writes the theme of the shown face only.
    Q_INVOKABLE void setThemeIndex(int index);
    // The colour well has no opacity: whatever alpha a picker returns is dropped.
    Q_INVOKABLE void setClockColor(const QColor& color);
};

} // namespace nimbrel
