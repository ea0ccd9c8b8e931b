#pragma once

// The help a control shows while the pointer rests on it, as the program draws it: its own
// dark tip (IslandTip), not the toolkit's light-yellow box, inside the control's window.

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace nimbrel::test {

// The tip of `control` once it has opened (the pointer resting on it); null when none opens.
inline QObject* openedTip(QQuickItem* control) {
    QObject* tip = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            for (QObject* candidate : control->findChildren<QObject*>())
                if (candidate->inherits("QQuickToolTip"))
                    tip = candidate;
            return tip && tip->property("opened").toBool();
        },
        60000);
    return opened ? tip : nullptr;
}

inline void expectOwnTip(QQuickItem* control) {
    ASSERT_TRUE(control && control->window());
    QQuickWindow* window = control->window();
    // From outside it: a move to where the pointer already is would be no move at all.
    const QPointF centre =
        control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
    ASSERT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(centre))
        << "the control is in the window's view";
    QTest::mouseMove(window, QPoint(1, 1));
    QTest::mouseMove(window, centre.toPoint());
    QObject* tip = openedTip(control);
    ASSERT_TRUE(tip) << "a help text of the program's own";
    EXPECT_TRUE(QString::fromLatin1(tip->metaObject()->className()).startsWith(u"IslandTip"));
    auto* background = tip->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    EXPECT_LT(background->property("color").value<QColor>().lightness(), 80);
    const QRectF drawn(background->mapToScene(QPointF(0, 0)),
                       QSizeF(background->width(), background->height()));
    EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(drawn))
        << "the tip stays in the window";
    // Away again, so the next control's tip is the only one open.
    QTest::mouseMove(window, QPoint(1, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 60000));
}

} // namespace nimbrel::test
