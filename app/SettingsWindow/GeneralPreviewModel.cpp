/*
 * Computes, from the bound settings and the width the view offers, the numbers and texts a scaled
 * mock of the island is drawn from. Nothing but m_availW is kept here: the getters recompute from
 * settings() on each call and build on one another, from width to scale to box height. Settings
 * may be absent, and the getters then fall back to fixed or empty values.
 */
#include "app/SettingsWindow/GeneralPreviewModel.h"

#include "app/Island/Looks/IslandLooks.h"
#include "app/SettingsWindow/LayoutPaneModel.h"
#include "platform/Time/Clock.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// The whole part of a read-out, truncated toward zero; a value that is not a number
// reads as a dash.
QString truncated(double value, const QString& suffix) {
    if (!std::isfinite(value))
        return QStringLiteral("–") + suffix;
    // Adding 0.0 turns negative zero into plain zero: -0.4 truncates to -0.0 and would otherwise
    // print with a minus sign.
    return QString::number(std::trunc(value) + 0.0, 'f', 0) + suffix;
}

} // namespace

void GeneralPreviewModel::setAvailW(qreal width) {
    // The properties all notify through changed(), so an unchanged width returns early rather than
    // re-evaluating all their bindings.
    if (width == m_availW)
        return;
    m_availW = width;
    emit changed();
}

bool GeneralPreviewModel::compactPreview() const {
    const Settings* s = settings();
    return s && s->compactIslandEnabled() &&
           (s->compactSlotLeft() != CompactSlot::none ||
            s->compactSlotRight() != CompactSlot::none);
}

qreal GeneralPreviewModel::collapsedDisplayWidth() const {
    const Settings* s = settings();
    if (!s)
        return 0;
    return compactPreview() ? s->collapsedWidth() + s->compactExtend() : s->collapsedWidth();
}

qreal GeneralPreviewModel::collapsedScale() const {
    const qreal width = collapsedDisplayWidth();
    // The mock shrinks to fit but never grows past the cap. With 252 available, a width of 600
    // gives 0.42, while 300 would give 0.84 and is held at 0.62. The zero check covers absent
    // settings and avoids a division by zero.
    return width > 0 ? std::min(m_availW / width, collapsedScaleCap) : collapsedScaleCap;
}

qreal GeneralPreviewModel::collapsedBoxHeight() const {
    const Settings* s = settings();
    return s ? collapsedScale() * s->collapsedHeight() + screenBelow : screenBelow;
}

qreal GeneralPreviewModel::expandedWidth() const {
    return settings() ? settings()->expandedWidth() : 0;
}

qreal GeneralPreviewModel::expandedScale() const {
    const qreal width = expandedWidth();
    return width > 0 ? std::min(m_availW / width, expandedScaleCap) : expandedScaleCap;
}

qreal GeneralPreviewModel::expandedBoxHeight() const {
    // The margin is added after scaling, so it stays 28 at any width; at the cap the sum is 0.46 *
    // 216 + 28 = 127.36.
    return expandedScale() * expandedHeight + screenBelow;
}

int GeneralPreviewModel::mockWeatherCode(const Settings& s) {
    return s.weatherTestMode() ? int(s.weatherTestCode()) : 2;
}

bool GeneralPreviewModel::mockDaytime(const Settings& s) {
    if (s.weatherTestMode())
        return s.weatherTestDay();
    const SettingsEnvironment& env = s.environment();
    const int hour = env.clock->now().toTimeZone(env.timeZone).time().hour();
    return hour >= 6 && hour <= 17;
}

int GeneralPreviewModel::mockWeatherCode() const {
    return settings() ? mockWeatherCode(*settings()) : 2;
}

bool GeneralPreviewModel::mockDaytime() const {
    return settings() ? mockDaytime(*settings()) : true;
}

QString GeneralPreviewModel::leftSlotView() const {
    // compactPreview() is true only when settings exist, which is what allows the dereference
    // here.
    return compactPreview() ? IslandLooks::slotViewName(settings()->compactSlotLeft()) : QString();
}

QString GeneralPreviewModel::rightSlotView() const {
    return compactPreview() ? IslandLooks::slotViewName(settings()->compactSlotRight()) : QString();
}

QVariantList GeneralPreviewModel::stats() const {
    const Settings* s = settings();
    if (!s)
        return {};
    const QString px = QStringLiteral(" px");
    auto row = [](const char* key, const QString& value) {
        return QVariantMap{{QStringLiteral("labelKey"), QString::fromLatin1(key)},
                           {QStringLiteral("value"), value}};
    };
    // widthText() and heightText() pick entries 0 and 1 by position, so the first two rows must
    // keep their places.
    return {
        // The width the island really has: the compact slots widen it.
        row("general.widthCollapsed", truncated(collapsedDisplayWidth(), px)),
        row("general.heightCollapsed", truncated(s->collapsedHeight(), px)),
        row("general.previewExpanded", truncated(s->expandedWidth(), px)),
        row("general.previewOpacity", truncated(s->opacity() * 100, QStringLiteral("%"))),
    };
}

QString GeneralPreviewModel::widthText() const {
    // Without settings the list is empty; value(0) then yields an invalid variant and the text
    // comes out empty.
    return stats().value(0).toMap().value(QStringLiteral("value")).toString();
}

QString GeneralPreviewModel::heightText() const {
    return stats().value(1).toMap().value(QStringLiteral("value")).toString();
}

QVariantList GeneralPreviewModel::nookPage() const {
    QVariantList out;
    if (!settings())
        return out;
    const auto pages = settings()->nookPages();
    // first() must not be called on an empty list.
    if (pages.isEmpty())
        return out;
    // What the Layout tab's miniature shows of the same page.
    for (NookWidget widget : pages.first())
        out.append(QVariantMap{{QStringLiteral("symbol"), LayoutPaneModel::symbol(widget)},
                               {QStringLiteral("label"), localizedName(widget)}});
    return out;
}

} // namespace nimbrel
