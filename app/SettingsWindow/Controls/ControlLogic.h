#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// How a segment of the pill switcher or a row with a hover fill is drawn.
class ControlLooks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A new selection (a tab of the window, a segment of a pill switcher) comes in with a
    // spring of response 0.5 s and damping 0.85: how long it plays (ms) and its curve, as
    // Easing.BezierSpline takes it.
    Q_PROPERTY(int selectionDuration READ selectionDuration CONSTANT)
    Q_PROPERTY(QVariantList selectionCurve READ selectionCurve CONSTANT)
    // The pointer's tint comes and goes with an ease-out of 0.12 s (ms).
    Q_PROPERTY(int hoverDuration READ hoverDuration CONSTANT)
    // The room a fill-width pill switcher's title keeps on either side (px).
    Q_PROPERTY(qreal segmentTitleInset READ segmentTitleInset CONSTANT)

public:
    enum Look { Plain, Hovered, Selected };
    Q_ENUM(Look)

    static ControlLooks* create(QQmlEngine*, QJSEngine*);

    static int selectionDuration();
    static QVariantList selectionCurve();
    static int hoverDuration() { return 120; }
    // The selection spring's response (s) and damping fraction.
    static constexpr double kSelectionResponse = 0.5;
    static constexpr double kSelectionDamping = 0.85;

    // The fill behind a row: the accent when selected (whatever the pointer does), a faint
    // tint while hovered only when hover feedback is enabled, else nothing.
    Q_INVOKABLE static int hoverFill(bool selected, bool enabled, bool hovered);

    // The look of the pill switcher's segment of `tag` while `selection` is selected and
    // `hovered` is under the pointer: the hovered look never shows on the selected segment.
    Q_INVOKABLE static int segmentLook(const QVariant& tag, const QVariant& selection,
                                       const QVariant& hovered);
    // The width of one of `count` segments of a pill switcher `available` wide. With
    // `fillWidth` the segments share the width, less the bar's padding of 2 on each side,
    // equally; otherwise a segment is its title's width plus 14 on each side.
    Q_INVOKABLE static qreal segmentWidth(qreal available, int count, qreal titleWidth,
                                          bool fillWidth);
    // The one title size (px) of a fill-width pill switcher whose segments are
    // `segmentWidth` wide and whose widest title is `widestAt12` wide at 12 px: 12, or less
    // (not below 9) so that title keeps kSegmentTitleInset clear on either side. Every
    // segment takes it, so the titles of one switcher read alike.
    Q_INVOKABLE static int segmentTitleSize(qreal segmentWidth, qreal widestAt12);
    static constexpr qreal kSegmentTitleInset = 6;
    static qreal segmentTitleInset() { return kSegmentTitleInset; }

private:
    using QObject::QObject;
};

// The state of one pill switcher: which segment is hovered, and what a tap does. The
// selection belongs to the switcher's creator, who binds it into `selection` and writes it
// when `activated` arrives; the creator's own reaction to a change follows in the same
// handler, after the write.
class PillSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QVariant hovered READ hovered NOTIFY hoveredChanged)

public:
    using QObject::QObject;

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& selection);
    QVariant hovered() const { return m_hovered; }

    // A single click on the segment of `tag`: activated(tag) when that is not the
    // selection; nothing otherwise. Answers whether it asked for a change.
    Q_INVOKABLE bool tap(const QVariant& tag);
    // The pointer entered or left the segment of `tag`. Leaving clears the hover only when it
    // is still this segment's, so a late exit never clears the neighbour the pointer entered.
    Q_INVOKABLE void enter(const QVariant& tag);
    Q_INVOKABLE void leave(const QVariant& tag);
    // ControlLooks::segmentLook() of the segment of `tag` now.
    Q_INVOKABLE int look(const QVariant& tag) const;

signals:
    void selectionChanged();
    void hoveredChanged();
    void activated(const QVariant& tag);

private:
    QVariant m_selection;
    QVariant m_hovered;
};

} // namespace nimbrel
