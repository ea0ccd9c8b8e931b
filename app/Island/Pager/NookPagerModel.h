#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace nimbrel {

// A slide's clean-up runs this long after its step: by then the pager's spring has settled.
inline constexpr std::chrono::milliseconds kNookPagerCleanupDelay{460};
// A drag further than this share of the width pages on release.
inline constexpr double kNookPagerDragThreshold = 0.2;
// The pointer moves this far before the strip follows it.
inline constexpr double kNookPagerDragStart = 10;
// The pager's spring.
inline constexpr double kNookPagerSpringResponse = 0.42;
inline constexpr double kNookPagerSpringDamping = 0.58;

// How one page's cell looks at a fractional strip position.
struct NookCellLook {
    bool hidden = false;
    double distance = 0; // 0 centred … 1 one page or more away
    double scale = 1;
    double opacity = 1;
    double blur = 0; // radius
    double z = 1;

    friend bool operator==(const NookCellLook&, const NookCellLook&) = default;
};

// The state of the paged nook (NookPager.qml): which page shows, the running slide, the
// drag, and how every page's cell looks. The page belongs to the caller (it is stored in
// the settings): the view sets `page`, and every change the pager makes itself is
// announced by pageEdited() so the caller writes it back.
//
// A slide counts generations: every real step bumps `transitionGen` and schedules a
// clean-up; only the clean-up of the newest step (and only if no drag started since)
// ends the slide, so a quick series of steps keeps the first step's starting page in
// `fromPage` and the pages in between stay hidden until the last step has settled.
class NookPagerModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount WRITE setPageCount NOTIFY pageCountChanged)
    // The width the pager is offered; one page is this wide.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int fromPage READ fromPage NOTIFY fromPageChanged)
    // 0 while no slide runs.
    Q_PROPERTY(int transitionGen READ transitionGen NOTIFY transitionGenChanged)
    Q_PROPERTY(qreal dragOffset READ dragOffset NOTIFY dragOffsetChanged)
    // Fractional page under the centre: page − dragOffset / max(1, width).
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)
    // Horizontal offset of the strip: dragOffset − page × width.
    Q_PROPERTY(qreal stripOffset READ stripOffset NOTIFY stripOffsetChanged)
    // Whether the latest change of `position` is to be played with the pager's spring
    // (steps, releases, list changes) or followed at once (dragging, the first clamp).
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)
    // The position the view shows right now (its animated copy of `position`); the cells
    // are computed for it, so they shrink, fade and blur along with the slide.
    Q_PROPERTY(
        qreal shownPosition READ shownPosition WRITE setShownPosition NOTIFY shownPositionChanged)
    // The strip's offset for shownPosition.
    Q_PROPERTY(qreal shownOffset READ shownOffset NOTIFY shownOffsetChanged)
    // One map per page at shownPosition: hidden, distance, scale, opacity, blur, z (the
    // cell's look), blurred (a blur is drawn), onScreen (any of it inside the frame),
    // current (the page's dot is the wide one).
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
    Q_PROPERTY(qreal dragStart READ dragStart CONSTANT)
    Q_PROPERTY(double springResponse READ springResponse CONSTANT)
    Q_PROPERTY(double springDamping READ springDamping CONSTANT)

public:
    explicit NookPagerModel(QObject* parent = nullptr);
    explicit NookPagerModel(Scheduler& scheduler, QObject* parent = nullptr);
    ~NookPagerModel() override;

    int page() const { return m_page; }
    // The caller's value; never announced through pageEdited().
    void setPage(int page);
    int pageCount() const { return m_pageCount; }
    void setPageCount(int count);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    int fromPage() const { return m_fromPage; }
    int transitionGen() const { return m_transitionGen; }
    qreal dragOffset() const { return m_dragOffset; }
    qreal position() const;
    qreal stripOffset() const { return m_dragOffset - m_page * m_width; }
    bool animated() const { return m_animated; }
    qreal shownPosition() const;
    void setShownPosition(qreal position);
    QVariantList cells() const;
    static qreal dragStart() { return kNookPagerDragStart; }
    static double springResponse() { return kNookPagerSpringResponse; }
    static double springDamping() { return kNookPagerSpringDamping; }

    // Pages a multi-page slide passes over: strictly between fromPage and page.
    Q_INVOKABLE bool isHidden(int index) const;
    // Cell `index` with the strip at fractional page `position`.
    NookCellLook look(int index, double position) const;
    qreal shownOffset() const { return -shownPosition() * m_width; }
    // The widgets of one page as the page row builds them: {widget, compact}, compact when
    // the widget shares its page.
    Q_INVOKABLE static QVariantList rowEntries(const QVariantList& widgets);

    // Moves by `step` pages, clamped to the list. False when the page stays (no pages, a
    // step of 0, or a clamp back onto the current page): then nothing changes at all.
    Q_INVOKABLE bool go(int step);
    // A page's dot was clicked.
    Q_INVOKABLE bool goTo(int index) { return go(index - m_page); }
    // The drag moved: its horizontal translation from where it started.
    Q_INVOKABLE void dragChanged(qreal translation);
    // The drag ended with this translation.
    Q_INVOKABLE void dragEnded(qreal translation);
    // The pager came on screen: a stored page past the list is brought back at once.
    Q_INVOKABLE void appear();

    void setScheduler(Scheduler& scheduler);

    void classBegin() override {}
    void componentComplete() override { appear(); }

signals:
    // The pager changed the page itself; the caller stores it.
    void pageEdited(int page);

    void pageChanged();
    void pageCountChanged();
    void widthChanged();
    void fromPageChanged();
    void transitionGenChanged();
    void dragOffsetChanged();
    void positionChanged();
    void stripOffsetChanged();
    void animatedChanged();
    void shownPositionChanged();
    void shownOffsetChanged();
    void cellsChanged();

private:
    // Applies a change of the page, offset, slide or width and announces what moved.
    // `animated` is set first, so the view knows how to play the move when it sees it.
    struct State {
        int page;
        int fromPage;
        int transitionGen;
        qreal dragOffset;
        qreal width;
        int pageCount;
    };
    State state() const;
    void apply(const State& next, bool animated);
    void setAnimated(bool animated);
    // Moves to `page` because of the pager itself, and tells the caller.
    void editPage(int page, bool animated);

    Scheduler* m_scheduler;
    int m_page = 0;
    int m_pageCount = 0;
    qreal m_width = 0;
    int m_fromPage = 0;
    int m_transitionGen = 0;
    qreal m_dragOffset = 0;
    bool m_animated = false;
    bool m_appeared = false;
    bool m_shownPositionSet = false;
    qreal m_shownPosition = 0;
    ScopedTask m_cleanup;
};

} // namespace nimbrel
