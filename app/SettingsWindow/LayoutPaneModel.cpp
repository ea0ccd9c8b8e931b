/*
 * Turns the stored widget order, switches and page size into lists a view can show, and writes the
 * user's changes to order and page size back. enabledWidgets() filters the stored order through
 * isEnabled(); enabledRows() and move() both index into that filtered list, so the two must stay
 * in step. The page chosen for the miniature is held in m_previewPage and may lie outside the
 * pages, so shownPage() clamps it on reading and settingsUpdated() pulls it back when the page
 * count changes.
 */
#include "app/SettingsWindow/LayoutPaneModel.h"

#include <algorithm>

namespace nimbrel {

LayoutPaneModel::LayoutPaneModel(QObject* parent) : SettingsBound(parent) {}

void LayoutPaneModel::setSection(Section section) {
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

QString LayoutPaneModel::symbol(NookWidget widget) {
    switch (widget) {
    case NookWidget::pokemon:
        return QStringLiteral("circle.inset.filled");
    case NookWidget::music:
        return QStringLiteral("music.note");
    case NookWidget::clock:
        return QStringLiteral("clock");
    case NookWidget::weather:
        return QStringLiteral("cloud.sun");
    case NookWidget::quickLinks:
        return QStringLiteral("square.grid.2x2.fill");
    case NookWidget::water:
        return QStringLiteral("drop.fill");
    case NookWidget::agentMonitor:
        return QStringLiteral("cpu");
    case NookWidget::ticker:
        return QStringLiteral("chart.line.uptrend.xyaxis");
    case NookWidget::systemMonitor:
        return QStringLiteral("chart.bar.xaxis");
    }
    // Reached only by a value outside the listed cases; with no default label, compilers can warn
    // when a new widget is not handled.
    return {};
}

bool LayoutPaneModel::isEnabled(NookWidget widget) const {
    const Settings* s = settings();
    if (!s)
        return false;
    switch (widget) {
    case NookWidget::pokemon:
        return s->pokemonEnabled() && s->pokemonWidgetEnabled();
    case NookWidget::music:
        return s->musicEnabled();
    case NookWidget::clock:
        return s->clockEnabled();
    case NookWidget::weather:
        return s->weatherEnabled();
    case NookWidget::quickLinks:
        return s->quickLinksEnabled();
    case NookWidget::water:
        return s->waterWidgetEnabled();
    case NookWidget::agentMonitor:
        return s->agentMonitorEnabled();
    case NookWidget::ticker:
        return s->tickerEnabled();
    case NookWidget::systemMonitor:
        return s->systemMonitorEnabled();
    }
    return false;
}

NookWidgetList LayoutPaneModel::enabledWidgets() const {
    NookWidgetList out;
    if (!settings())
        return out;
    for (NookWidget widget : settings()->nookOrder()) {
        if (isEnabled(widget))
            out.append(widget);
    }
    return out;
}

QVariantList LayoutPaneModel::enabledRows() const {
    QVariantList out;
    for (NookWidget widget : enabledWidgets())
        out.append(QVariantMap{{QStringLiteral("id"), int(widget)},
                               {QStringLiteral("label"), localizedName(widget)}});
    return out;
}

QVariantList LayoutPaneModel::pages() const {
    QVariantList out;
    if (!settings())
        return out;
    for (const NookWidgetList& page : settings()->nookPages()) {
        QVariantList widgets;
        for (NookWidget widget : page)
            widgets.append(QVariantMap{{QStringLiteral("symbol"), symbol(widget)},
                                       {QStringLiteral("label"), localizedName(widget)}});
        // The explicit QVariant keeps the page as one nested entry; appending the bare list would
        // pick the overload that splices its widgets into out.
        out.append(QVariant(widgets));
    }
    return out;
}

int LayoutPaneModel::pageCount() const {
    return settings() ? int(settings()->nookPages().size()) : 0;
}

int LayoutPaneModel::shownPage() const {
    return std::clamp(m_previewPage, 0, std::max(pageCount() - 1, 0));
}

int LayoutPaneModel::nookPerPage() const {
    // A stored value outside 1 to 3 is reported as the nearest bound, whereas setNookPerPage()
    // ignores such a request.
    return settings() ? int(std::clamp<qint64>(settings()->nookPerPage(), 1, 3)) : 3;
}

void LayoutPaneModel::settingsUpdated() {
    // When the number of pages changes, the chosen page is kept within the new count.
    const int count = std::max(pageCount(), 1);
    if (count == m_lastPageCount)
        return;
    m_lastPageCount = count;
    const int page = std::min(count - 1, std::max(m_previewPage, 0));
    // With page index 2 chosen of three pages, a drop to two pages gives min(1, 2) = 1. shownPage
    // notifies through pageChanged(), not changed(), so the signal has to be sent here.
    if (page != m_previewPage) {
        m_previewPage = page;
        emit pageChanged();
    }
}

void LayoutPaneModel::move(int from, int to) {
    if (!settings())
        return;
    NookWidgetList order = enabledWidgets();
    if (from < 0 || from >= order.size())
        return;
    const NookWidget moved = order.takeAt(from);
    // The target is an index after removal, so the clamp uses the shortened list. Stored A, D, B,
    // C with D disabled: move(0, 2) takes A out of A, B, C, inserts it at 2 and stores B, C, A, D.
    order.insert(std::clamp<qsizetype>(to, 0, order.size()), moved);
    for (NookWidget widget : settings()->nookOrder()) {
        if (!isEnabled(widget))
            order.append(widget);
    }
    settings()->setNookOrder(order);
}

void LayoutPaneModel::setNookPerPage(int perPage) {
    if (settings() && perPage >= 1 && perPage <= 3)
        settings()->setNookPerPage(perPage);
}

void LayoutPaneModel::showPage(int page) {
    if (page == m_previewPage)
        return;
    m_previewPage = page;
    emit pageChanged();
}

void LayoutPaneModel::endPageDrag(qreal translation, qreal width) {
    const int shown = shownPage();
    const qreal threshold = 0.2 * width;
    int page = shown;
    // A negative translation goes forward. For a width of 200 the threshold is 40: -41 turns the
    // page, -40 does not. With no pages the limit is 0 rather than -1.
    if (translation < -threshold)
        page = std::min(shown + 1, std::max(pageCount() - 1, 0));
    else if (translation > threshold)
        page = std::max(shown - 1, 0);
    showPage(page);
}

} // namespace nimbrel
