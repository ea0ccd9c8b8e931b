#include "app/Island/Pager/NookPagerModel.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

NookPagerModel::NookPagerModel(QObject* parent) : NookPagerModel(Scheduler::main(), parent) {}

NookPagerModel::NookPagerModel(Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(&scheduler) {}

NookPagerModel::~NookPagerModel() = default;

void NookPagerModel::setScheduler(Scheduler& scheduler) {
    m_cleanup.cancel();
    m_scheduler = &scheduler;
}

qreal NookPagerModel::position() const {
    return m_page - m_dragOffset / std::max<qreal>(1, m_width);
}

QVariantList NookPagerModel::rowEntries(const QVariantList& widgets) {
    QVariantList entries;
    entries.reserve(widgets.size());
    const bool compact = widgets.size() >= 2;
    for (const QVariant& widget : widgets)
        entries.append(
            QVariantMap{{QStringLiteral("widget"), widget}, {QStringLiteral("compact"), compact}});
    return entries;
}

bool NookPagerModel::isHidden(int index) const {
    return std::min(m_page, m_fromPage) < index && index < std::max(m_page, m_fromPage);
}

NookCellLook NookPagerModel::look(int index, double position) const {
    NookCellLook look;
    look.hidden = isHidden(index);
    look.distance = std::min(1.0, std::abs(index - position));
    look.scale = 1 - 0.14 * look.distance;
    look.opacity = look.hidden ? 0 : 1 - 0.62 * look.distance;
    look.blur = 1.8 * look.distance;
    look.z = 1 - look.distance;
    return look;
}

QVariantList NookPagerModel::cells() const {
    QVariantList cells;
    cells.reserve(m_pageCount);
    const double shown = shownPosition();
    for (int i = 0; i < m_pageCount; ++i) {
        const NookCellLook cell = look(i, shown);
        cells.append(
            QVariantMap{{QStringLiteral("hidden"), cell.hidden},
                        {QStringLiteral("distance"), cell.distance},
                        {QStringLiteral("scale"), cell.scale},
                        {QStringLiteral("opacity"), cell.opacity},
                        {QStringLiteral("blur"), cell.blur},
                        {QStringLiteral("z"), cell.z},
                        // Off to the side a page is wholly outside the frame:
                        // not drawn, and no blur layer is kept for it.
                        {QStringLiteral("onScreen"), cell.distance < 1},
                        {QStringLiteral("blurred"), cell.distance > 0 && cell.distance < 1},
                        {QStringLiteral("current"), i == m_page}});
    }
    return cells;
}

void NookPagerModel::setShownPosition(qreal position) {
    if (m_shownPositionSet && m_shownPosition == position)
        return;
    m_shownPositionSet = true;
    m_shownPosition = position;
    emit shownPositionChanged();
    emit shownOffsetChanged();
    emit cellsChanged();
}

qreal NookPagerModel::shownPosition() const {
    // Until a view shows the pager, it shows where it is.
    return m_shownPositionSet ? m_shownPosition : position();
}

NookPagerModel::State NookPagerModel::state() const {
    return {m_page, m_fromPage, m_transitionGen, m_dragOffset, m_width, m_pageCount};
}

void NookPagerModel::setAnimated(bool animated) {
    if (m_animated == animated)
        return;
    m_animated = animated;
    emit animatedChanged();
}

void NookPagerModel::apply(const State& next, bool animated) {
    const State before = state();
    const qreal positionBefore = position();
    const qreal offsetBefore = stripOffset();
    const qreal shownOffsetBefore = shownOffset();
    const bool hiddenBefore = before.page != before.fromPage;
    m_page = next.page;
    m_fromPage = next.fromPage;
    m_transitionGen = next.transitionGen;
    m_dragOffset = next.dragOffset;
    m_width = next.width;
    m_pageCount = next.pageCount;
    // An idle pager keeps fromPage on the page: whatever moved the page while no slide
    // ran (the caller, the list shrinking), no page may stay hidden afterwards.
    if (m_transitionGen == 0)
        m_fromPage = m_page;

    if (position() != positionBefore)
        setAnimated(animated);
    if (m_page != before.page)
        emit pageChanged();
    if (m_pageCount != before.pageCount)
        emit pageCountChanged();
    if (m_width != before.width)
        emit widthChanged();
    if (m_fromPage != before.fromPage)
        emit fromPageChanged();
    if (m_transitionGen != before.transitionGen)
        emit transitionGenChanged();
    if (m_dragOffset != before.dragOffset)
        emit dragOffsetChanged();
    if (position() != positionBefore)
        emit positionChanged();
    if (stripOffset() != offsetBefore)
        emit stripOffsetChanged();
    if (shownOffset() != shownOffsetBefore)
        emit shownOffsetChanged();
    const bool hiddenAfter = m_page != m_fromPage;
    const bool cellsMoved = m_pageCount != before.pageCount || m_page != before.page ||
                            hiddenBefore || hiddenAfter ||
                            (!m_shownPositionSet && position() != positionBefore);
    if (cellsMoved)
        emit cellsChanged();
}

void NookPagerModel::editPage(int page, bool animated) {
    State next = state();
    next.page = page;
    apply(next, animated);
    emit pageEdited(m_page);
}

void NookPagerModel::setPage(int page) {
    if (page == m_page)
        return;
    State next = state();
    next.page = page;
    // Once on screen, a page set from outside (another island stepping the shared page)
    // slides like a step; before that it is only where the pager starts.
    apply(next, m_appeared);
}

void NookPagerModel::setPageCount(int count) {
    count = std::max(0, count);
    if (count == m_pageCount)
        return;
    State next = state();
    next.pageCount = count;
    apply(next, m_animated);
    // A shorter list that no longer holds the page springs to its new last page.
    if (m_appeared && m_page > count - 1)
        editPage(std::max(count - 1, 0), true);
}

void NookPagerModel::setWidth(qreal width) {
    width = std::max<qreal>(0, width);
    if (width == m_width)
        return;
    State next = state();
    next.width = width;
    // A new width is followed at once: only the page moves with the spring.
    apply(next, false);
}

void NookPagerModel::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_page >= m_pageCount)
        editPage(std::max(m_pageCount - 1, 0), false);
}

bool NookPagerModel::go(int step) {
    if (m_pageCount == 0)
        return false;
    const int clamped = std::clamp(m_page + step, 0, m_pageCount - 1);
    if (clamped == m_page)
        return false;
    State next = state();
    if (next.transitionGen == 0)
        next.fromPage = m_page;
    next.transitionGen += 1;
    next.page = clamped;
    next.dragOffset = 0;
    const int generation = next.transitionGen;
    apply(next, true);
    emit pageEdited(m_page);
    m_cleanup =
        ScopedTask(*m_scheduler, m_scheduler->after(kNookPagerCleanupDelay, [this, generation] {
            if (m_transitionGen != generation)
                return;
            State idle = state();
            idle.transitionGen = 0;
            idle.fromPage = m_page;
            apply(idle, m_animated);
        }));
    return true;
}

void NookPagerModel::dragChanged(qreal translation) {
    State next = state();
    // A slide in progress is abandoned: its clean-up will find another generation.
    next.fromPage = m_page;
    next.transitionGen = 0;
    next.dragOffset = std::clamp(translation, -m_width, m_width);
    apply(next, false);
}

void NookPagerModel::dragEnded(qreal translation) {
    const double threshold = kNookPagerDragThreshold * m_width;
    bool moved = false;
    if (translation < -threshold)
        moved = go(+1);
    else if (translation > threshold)
        moved = go(-1);
    // A release short of the threshold, or past the first or last page, springs back; the
    // strip never stays pulled aside.
    if (!moved && m_dragOffset != 0) {
        State next = state();
        next.dragOffset = 0;
        apply(next, true);
    }
}

} // namespace nimbrel
