/*
 * Feeds a clock settings pane from the stored settings and writes the user's picks back. Values
 * are read from settings() at each call and nothing is cached. The theme functions first ask which
 * face is stored, so the same index stands for an analog theme or a digital one. Picker rows come
 * in allCases order and the setters take a place in that order. Without settings the readers fall
 * back to the digital face, index 0, disabled controls or white, and the setters do nothing.
 */
#include "app/Weather/Views/ClockPaneModel.h"

#include "app/Drawing/DemoArt.h"
#include "app/Localization/L10n.h"

namespace nimbrel {

namespace ClockOptionLabels {

QString style(ClockStyle style) {
    switch (style) {
    case ClockStyle::digital:
        return L(QStringLiteral("config.clock.digital"));
    case ClockStyle::analog:
        return L(QStringLiteral("config.clock.analog"));
    }
    // Reached when the value matches no listed case, and gives an empty label. With no default
    // branch, the compiler can warn when a new case lacks its label.
    return {};
}

QString digital(DigitalTheme theme) {
    switch (theme) {
    case DigitalTheme::classic:
        return L(QStringLiteral("config.digital.classic"));
    case DigitalTheme::led:
        return QStringLiteral("LED");
    case DigitalTheme::serif:
        return L(QStringLiteral("config.digital.serif"));
    case DigitalTheme::minimal:
        return L(QStringLiteral("config.digital.minimal"));
    case DigitalTheme::neon:
        return QStringLiteral("Neon");
    }
    return {};
}

QString analog(AnalogTheme theme) {
    switch (theme) {
    case AnalogTheme::classic:
        return L(QStringLiteral("config.analog.classic"));
    case AnalogTheme::minimal:
        return L(QStringLiteral("config.analog.minimal"));
    case AnalogTheme::modern:
        return L(QStringLiteral("config.analog.modern"));
    case AnalogTheme::bold:
        return L(QStringLiteral("config.analog.bold"));
    }
    return {};
}

} // namespace ClockOptionLabels

namespace {

QVariantMap option(int value, const QString& label) {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// Missing settings count as the digital face, in step with the fallback in styleValue(), so the
// two pickers agree.
bool analogShown(const Settings* settings) {
    return settings && settings->clockStyle() == ClockStyle::analog;
}

} // namespace

QVariantList ClockPaneModel::styles() const {
    QVariantList out;
    for (ClockStyle style : allCases<ClockStyle>())
        out.append(option(int(style), ClockOptionLabels::style(style)));
    return out;
}

QVariantList ClockPaneModel::themes() const {
    QVariantList out;
    if (analogShown(settings())) {
        for (AnalogTheme theme : allCases<AnalogTheme>())
            out.append(option(int(theme), ClockOptionLabels::analog(theme)));
    } else {
        for (DigitalTheme theme : allCases<DigitalTheme>())
            out.append(option(int(theme), ClockOptionLabels::digital(theme)));
    }
    return out;
}

int ClockPaneModel::styleValue() const {
    return settings() ? int(settings()->clockStyle()) : int(ClockStyle::digital);
}

int ClockPaneModel::themeIndex() const {
    // Without settings themes() lists the digital themes, and 0 is their first row.
    if (!settings())
        return 0;
    // Cases are listed in declaration order, so a case's place is its value.
    return analogShown(settings()) ? int(settings()->analogTheme())
                                   : int(settings()->digitalTheme());
}

bool ClockPaneModel::clockSectionsEnabled() const {
    return settings() && settings()->clockEnabled();
}

bool ClockPaneModel::colorWellEnabled() const {
    return settings() && settings()->clockColorCustom();
}

QString ClockPaneModel::colorFooterKey() const {
    return settings() && settings()->clockColorSyncMusic()
               ? QStringLiteral("widgets.clock.colorFooterSync")
               : QStringLiteral("widgets.clock.colorFooterCustom");
}

QColor ClockPaneModel::clockColor() const {
    return settings() ? settings()->clockColor() : QColor(Qt::white);
}

QColor ClockPaneModel::previewColor() const {
    return DemoArt::coverColor();
}

void ClockPaneModel::setStyle(int style) {
    // A place from QML is checked against the list instead of being cast, so no value outside the
    // enum reaches the settings: with two styles, -1 and 2 are both ignored.
    const QList<ClockStyle> cases = allCases<ClockStyle>();
    if (!settings() || style < 0 || style >= cases.size())
        return;
    settings()->setClockStyle(cases.at(style));
}

void ClockPaneModel::setThemeIndex(int index) {
    // Just the lower bound is tested here, because the upper one depends on the shown face: index
    // 4 fits the five digital themes but is past the end of the four analog ones, and then the
    // stored theme stays.
    if (!settings() || index < 0)
        return;
    if (analogShown(settings())) {
        const QList<AnalogTheme> cases = allCases<AnalogTheme>();
        if (index < cases.size())
            settings()->setAnalogTheme(cases.at(index));
    } else {
        const QList<DigitalTheme> cases = allCases<DigitalTheme>();
        if (index < cases.size())
            settings()->setDigitalTheme(cases.at(index));
    }
}

void ClockPaneModel::setClockColor(const QColor& color) {
    // An invalid colour leaves the stored one alone. A valid one is first brought to RGB, so a
    // colour picked as HSV is stored in the same form as the others.
    if (!settings() || !color.isValid())
        return;
    QColor opaque = color.toRgb();
    opaque.setAlphaF(1.0);
    settings()->setClockColor(opaque);
}

} // namespace nimbrel
