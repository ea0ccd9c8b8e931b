#include "tests/Layout/LayoutCheck.h"

#include "platform/Icons/Fonts.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QJSValue>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace nimbrel::test::layout {
namespace {

// Below a pixel and a half, two boxes only touch (rounding, antialiased edges).
constexpr double kSlack = 1.5;
// Items drawn fainter than this are on their way in or out, not shown.
constexpr double kShown = 0.05;

const QRectF kEverywhere(-1e6, -1e6, 2e6, 2e6);

bool isA(const QObject* object, const char* className) {
    return object->inherits(className);
}

// A text item, drawn from a string: Text and its subclasses (Label, the icon glyphs).
bool isText(const QQuickItem* item) {
    return isA(item, "QQuickText");
}
// Editable text: a field or an area, also a control.
bool isTextInput(const QQuickItem* item) {
    return isA(item, "QQuickTextInput") || isA(item, "QQuickTextEdit");
}

// The controls of Qt Quick Controls that take input. Scroll bars, panes and pages are
// controls too, but lie over or around content by design.
bool isStockControl(const QQuickItem* item) {
    static const char* const kinds[] = {
        "QQuickAbstractButton", "QQuickSlider", "QQuickRangeSlider", "QQuickSpinBox",
        "QQuickComboBox",       "QQuickDial",   "QQuickTumbler"};
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [item](const char* kind) { return isA(item, kind); });
}

bool acceptsButtons(const QObject* area) {
    return area->property("acceptedButtons").toInt() != 0;
}

bool hasTapHandler(const QQuickItem* item) {
    for (const QObject* child : item->children()) {
        if (isA(child, "QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    return false;
}

// Whether `item` is drawn at all, and where (scene coordinates), before any clip.
std::optional<QRectF> paintedRect(const QQuickItem* item) {
    if (item->width() <= 0 && item->height() <= 0 && !isText(item))
        return std::nullopt;
    if (isText(item)) {
        if (item->property("text").toString().trimmed().isEmpty())
            return std::nullopt;
        return item->mapRectToScene(item->boundingRect());
    }
    if (isTextInput(item))
        return sceneRect(item);
    if (isA(item, "QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        const QObject* border = item->property("border").value<QObject*>();
        // The pen's own default (1 px of opaque black) is drawn only once a colour is set;
        // that cannot be read back, and no view here sets plain black.
        const QColor edge = border ? border->property("color").value<QColor>() : QColor();
        const bool edged = border && border->property("width").toReal() > 0 && edge.alpha() > 0 &&
                           edge != QColor(Qt::black);
        const QJSValue gradient = item->property("gradient").value<QJSValue>();
        const bool graded = !gradient.isUndefined() && !gradient.isNull();
        if (color.alpha() == 0 && !edged && !graded)
            return std::nullopt;
        return sceneRect(item);
    }
    if (isA(item, "QQuickImageBase")) {
        // 1 = Image.Ready
        if (item->property("status").toInt() != 1)
            return std::nullopt;
        const QVariant pw = item->property("paintedWidth");
        const QVariant ph = item->property("paintedHeight");
        if (pw.isValid() && ph.isValid()) {
            const double w = std::min(pw.toReal(), item->width());
            const double h = std::min(ph.toReal(), item->height());
            // Centred unless aligned otherwise (1 left, 2 right, 4 centre; 32 top, 64 bottom).
            const int ha = item->property("horizontalAlignment").toInt();
            const int va = item->property("verticalAlignment").toInt();
            const double x = ha == 1 ? 0 : ha == 2 ? item->width() - w : (item->width() - w) / 2;
            const double y = va == 32   ? 0
                             : va == 64 ? item->height() - h
                                        : (item->height() - h) / 2;
            return item->mapRectToScene(QRectF(x, y, w, h));
        }
        return sceneRect(item);
    }
    if (item->flags() & QQuickItem::ItemHasContents)
        return sceneRect(item);
    return std::nullopt;
}

bool isIconGlyph(const QQuickItem* text) {
    static const QString family = Fonts::iconFamily();
    return !family.isEmpty() && text->property("font").value<QFont>().family() == family;
}

// What one visited item is, as the checks need it.
struct Node {
    QQuickItem* item = nullptr;
    QRectF box;        // its own box
    QRectF clip;       // what every clip above it leaves (scene)
    QRectF fixedClip;  // the same without the scrolling axes of scrollers
    QRectF holderClip; // the clips below its holder only
    QQuickItem* holder = nullptr;
    double opacity = 1;
    bool scrolls = false; // inside a scrolling line (a marquee)
    bool shadow = false;  // part of a drop shadow, which falls past its item by design
    std::optional<QRectF> painted;
};

struct Walk {
    const Scene& scene;
    std::vector<Node> nodes;
    QHash<const QQuickItem*, size_t> index;

    void visit(QQuickItem* item, const Node& above) {
        if (!item->isVisible())
            return;
        Node node = above;
        node.item = item;
        node.opacity = above.opacity * item->opacity();
        if (node.opacity < kShown)
            return;
        node.box = sceneRect(item);
        const bool holds = item == scene.root || (scene.isHolder && scene.isHolder(item));
        if (holds) {
            node.holder = item;
            node.holderClip = kEverywhere;
        }
        node.painted = paintedRect(item);
        if (typeName(item) == QLatin1String("MarqueeText"))
            node.scrolls = true;
        if (typeName(item).endsWith(QLatin1String("Shadow")))
            node.shadow = true;
        index.insert(item, nodes.size());
        nodes.push_back(node);

        Node below = node;
        below.painted.reset();
        if (item->clip()) {
            below.clip &= node.box;
            // A holder's own clip hides what spills from it; the spill is still a fault.
            if (!holds)
                below.holderClip &= node.box;
            if (isA(item, "QQuickFlickable")) {
                QRectF kept = node.box;
                if (item->property("contentHeight").toReal() > item->height() + 0.5)
                    kept = QRectF(kept.x(), kEverywhere.y(), kept.width(), kEverywhere.height());
                if (item->property("contentWidth").toReal() > item->width() + 0.5)
                    kept = QRectF(kEverywhere.x(), kept.y(), kEverywhere.width(), kept.height());
                below.fixedClip &= kept;
                // What scrolls into the list's view passes every clip above it too.
                if (kept.height() == kEverywhere.height())
                    below.fixedClip.setRect(below.fixedClip.x(), kEverywhere.y(),
                                            below.fixedClip.width(), kEverywhere.height());
                if (kept.width() == kEverywhere.width())
                    below.fixedClip.setRect(kEverywhere.x(), below.fixedClip.y(),
                                            kEverywhere.width(), below.fixedClip.height());
            } else {
                below.fixedClip &= node.box;
            }
        }
        for (QQuickItem* child : item->childItems())
            visit(child, below);
    }

    bool isAncestor(const QQuickItem* ancestor, const QQuickItem* item) const {
        for (const QQuickItem* p = item; p; p = p->parentItem()) {
            if (p == ancestor)
                return true;
        }
        return false;
    }
};

QString px(double v) {
    return QString::number(std::round(v * 10) / 10);
}

QString quoted(const QString& text) {
    QString one = text.simplified();
    if (one.size() > 40)
        one = one.left(39) + QChar(0x2026);
    return QLatin1Char('"') + one + QLatin1Char('"');
}

// How far `inner` reaches past `outer`, side by side.
QString overreach(const QRectF& inner, const QRectF& outer) {
    QStringList sides;
    if (inner.left() < outer.left() - kSlack)
        sides << QStringLiteral("%1 px left").arg(px(outer.left() - inner.left()));
    if (inner.right() > outer.right() + kSlack)
        sides << QStringLiteral("%1 px right").arg(px(inner.right() - outer.right()));
    if (inner.top() < outer.top() - kSlack)
        sides << QStringLiteral("%1 px above").arg(px(outer.top() - inner.top()));
    if (inner.bottom() > outer.bottom() + kSlack)
        sides << QStringLiteral("%1 px below").arg(px(inner.bottom() - outer.bottom()));
    return sides.join(QStringLiteral(", "));
}

double linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(QRgb c) {
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

QRgb over(const QColor& top, double alpha, QRgb under) {
    const auto mix = [alpha](int a, int b) {
        return int(std::lround(a * alpha + b * (1 - alpha)));
    };
    return qRgb(mix(top.red(), qRed(under)), mix(top.green(), qGreen(under)),
                mix(top.blue(), qBlue(under)));
}

// The colour under a text: the commonest colour of the frame's pixels in and just around
// its box, leaving out the pixels of the text's own colour.
std::optional<QRgb> backdrop(const QImage& frame, const QRectF& scene, const QColor& ink,
                             double alpha) {
    const double dpr = frame.devicePixelRatio();
    const QRect area =
        QRectF(scene.topLeft() * dpr, scene.size() * dpr).toAlignedRect().adjusted(-2, -2, 2, 2) &
        frame.rect();
    if (area.width() < 3 || area.height() < 3)
        return std::nullopt;
    struct Bucket {
        int count = 0;
        qint64 r = 0, g = 0, b = 0;
    };
    std::map<int, Bucket> buckets;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = line[x];
            const int key = (qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | (qBlue(p) >> 3);
            Bucket& bucket = buckets[key];
            ++bucket.count;
            bucket.r += qRed(p);
            bucket.g += qGreen(p);
            bucket.b += qBlue(p);
        }
    }
    std::vector<const Bucket*> ranked;
    for (const auto& [key, bucket] : buckets)
        ranked.push_back(&bucket);
    std::sort(ranked.begin(), ranked.end(),
              [](const Bucket* a, const Bucket* b) { return a->count > b->count; });
    for (const Bucket* bucket : ranked) {
        const QRgb mean = qRgb(int(bucket->r / bucket->count), int(bucket->g / bucket->count),
                               int(bucket->b / bucket->count));
        const int distance = std::abs(qRed(mean) - ink.red()) +
                             std::abs(qGreen(mean) - ink.green()) +
                             std::abs(qBlue(mean) - ink.blue());
        if (alpha > 0.5 && distance < 30)
            continue; // the text itself
        return mean;
    }
    return std::nullopt;
}

} // namespace

QString kindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::truncated:
        return QStringLiteral("truncated");
    case FindingKind::outside:
        return QStringLiteral("outside");
    case FindingKind::overlap:
        return QStringLiteral("overlap");
    case FindingKind::contrast:
        break;
    }
    return QStringLiteral("contrast");
}

QString Finding::toString() const {
    QString line =
        QStringLiteral("[%1] %2 · %3 · %4 · %5").arg(kindName(kind), view, language, size, item);
    if (!other.isEmpty())
        line += QStringLiteral(" × ") + other;
    return line + QStringLiteral(": ") + detail;
}

double contrastRatio(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString typeName(const QObject* item) {
    QString name = QString::fromLatin1(item->metaObject()->className());
    // A QML file's type: "Name_QMLTYPE_12", an inline component "Name_QML_3".
    static const QRegularExpression qml(QStringLiteral("^(\\w+?)_QML(TYPE)?_\\d+$"));
    if (const auto m = qml.match(name); m.hasMatch())
        return m.captured(1);
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

QString itemName(const QQuickItem* item) {
    QStringList path;
    for (const QQuickItem* p = item; p; p = p->parentItem()) {
        if (!p->objectName().isEmpty()) {
            path.prepend(p->objectName());
            break;
        }
        const QString type = typeName(p);
        // Plain boxes and loaders say nothing of what they hold.
        if (p == item || (type != QLatin1String("Item") && type != QLatin1String("Loader") &&
                          type != QLatin1String("Column") && type != QLatin1String("Row") &&
                          type != QLatin1String("RootItem")))
            path.prepend(type);
    }
    return path.join(QLatin1Char('/'));
}

QList<QQuickItem*> visualItems(QQuickItem* root) {
    QList<QQuickItem*> items{root};
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    return items;
}

QRectF sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QList<Finding> check(const Scene& scene) {
    QList<Finding> found;
    if (!scene.root)
        return found;
    Walk walk{scene, {}, {}};
    Node top;
    top.clip = kEverywhere;
    top.fixedClip = kEverywhere;
    top.holderClip = kEverywhere;
    top.holder = scene.root;
    // The root's own clip and opacity count; what holds the root does not.
    walk.visit(scene.root, top);

    const auto finding = [&](FindingKind kind, const QQuickItem* item, QString detail,
                             const QQuickItem* other = nullptr) {
        found.append(Finding{kind, scene.view, scene.language, scene.size, itemName(item),
                             other ? itemName(other) : QString(), std::move(detail)});
    };

    // Cut texts, and anything drawn past its holder.
    for (const Node& node : walk.nodes) {
        if (!node.painted)
            continue;
        // A list's rows out of view are still laid out: they count as if scrolled to.
        if (isText(node.item) && !node.scrolls && !(*node.painted & node.fixedClip).isEmpty()) {
            const QString text = node.item->property("text").toString();
            QRectF room = node.fixedClip;
            if (node.item->clip())
                room &= node.box;
            if (node.item->property("truncated").toBool()) {
                finding(FindingKind::truncated, node.item,
                        QStringLiteral("%1 elided in %2 × %3 px")
                            .arg(quoted(text), px(node.box.width()), px(node.box.height())));
            } else if (const QString cut = overreach(*node.painted, room); !cut.isEmpty()) {
                finding(FindingKind::truncated, node.item,
                        QStringLiteral("%1 cut (%2)").arg(quoted(text), cut));
            }
        }
        // A field that only shows a value (a combo box's) is cut when the value is wider.
        if (isTextInput(node.item) && node.item->property("readOnly").toBool() &&
            !(*node.painted & node.fixedClip).isEmpty() &&
            node.item->property("contentWidth").toReal() > node.item->width() + kSlack) {
            finding(FindingKind::truncated, node.item,
                    QStringLiteral("%1 cut to %2 px (needs %3)")
                        .arg(quoted(node.item->property("text").toString()), px(node.item->width()),
                             px(node.item->property("contentWidth").toReal())));
        }
        const QRectF drawn = *node.painted & node.holderClip;
        if (drawn.isEmpty() || node.shadow)
            continue;
        const QRectF holder = sceneRect(node.holder);
        if (const QString past = overreach(drawn, holder); !past.isEmpty()) {
            finding(FindingKind::outside, node.item,
                    QStringLiteral("reaches %1 of %2").arg(past, itemName(node.holder)));
        }
    }

    // Texts and controls on top of each other.
    struct Piece {
        const Node* node;
        const QQuickItem* owner; // the control's visible box, or the text itself
        QRectF rect;
    };
    std::vector<Piece> pieces;
    QSet<const QQuickItem*> owners;
    for (const Node& node : walk.nodes) {
        const QQuickItem* owner = nullptr;
        QRectF rect;
        if (isText(node.item) && node.painted) {
            owner = node.item;
            rect = *node.painted;
        } else if (isTextInput(node.item) || isStockControl(node.item) ||
                   node.item->objectName() == QLatin1String("artwork")) {
            // An album's artwork is a picture no text may cover.
            owner = node.item;
        } else if ((isA(node.item, "QQuickMouseArea") && node.item->isEnabled() &&
                    acceptsButtons(node.item)) ||
                   hasTapHandler(node.item)) {
            owner = node.item;
        }
        // A control over the whole of its parent (or past it, for an easier hit) is the
        // parent's hit area or background: it stands for the parent.
        if (owner && !isText(node.item)) {
            for (const QQuickItem* parent = owner->parentItem();
                 parent && parent != scene.root && !(scene.isHolder && scene.isHolder(parent)) &&
                 sceneRect(owner).adjusted(-1, -1, 1, 1).contains(sceneRect(parent));
                 parent = owner->parentItem())
                owner = parent;
        }
        if (!owner || owner == scene.root || (scene.isHolder && scene.isHolder(owner)))
            continue;
        if (!isText(node.item)) {
            if (owners.contains(owner))
                continue;
            owners.insert(owner);
            const auto at = walk.index.find(owner);
            const Node& ownerNode = at != walk.index.end() ? walk.nodes[*at] : node;
            rect = sceneRect(owner) & ownerNode.clip;
        } else {
            rect &= node.clip;
        }
        if (rect.width() > kSlack && rect.height() > kSlack)
            pieces.push_back({&node, owner, rect});
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            const QRectF both = a.rect & b.rect;
            if (both.width() <= kSlack || both.height() <= kSlack)
                continue;
            if (walk.isAncestor(a.owner, b.owner) || walk.isAncestor(b.owner, a.owner))
                continue;
            finding(FindingKind::overlap, a.owner,
                    QStringLiteral("%1 × %2 px in common%3")
                        .arg(px(both.width()), px(both.height()),
                             isText(a.node->item)
                                 ? QStringLiteral(" (") +
                                       quoted(a.node->item->property("text").toString()) +
                                       QLatin1Char(')')
                                 : QString()),
                    b.owner);
        }
    }

    // Text against what lies under it.
    if (!scene.frame.isNull()) {
        QImage frame = scene.frame.convertToFormat(QImage::Format_RGB32);
        frame.setDevicePixelRatio(scene.frame.devicePixelRatio());
        for (const Node& node : walk.nodes) {
            // Fields too: a spin box's or a combo box's value is a text input.
            const bool field = isTextInput(node.item) &&
                               !node.item->property("text").toString().trimmed().isEmpty();
            if (!(isText(node.item) || field) || !node.painted)
                continue;
            QRectF shown = *node.painted & node.clip;
            if (field) {
                // Only the text's own lines, not the field's empty rest.
                const QRectF lines(
                    node.box.x(), node.box.y(),
                    std::min(node.box.width(), node.item->property("contentWidth").toReal()),
                    std::min(node.box.height(), node.item->property("contentHeight").toReal()));
                const int ha = node.item->property("horizontalAlignment").toInt();
                const double dx = ha == Qt::AlignRight     ? node.box.width() - lines.width()
                                  : ha == Qt::AlignHCenter ? (node.box.width() - lines.width()) / 2
                                                           : 0;
                const int va = node.item->property("verticalAlignment").toInt();
                const double dy = va == Qt::AlignBottom ? node.box.height() - lines.height()
                                  : va == Qt::AlignVCenter
                                      ? (node.box.height() - lines.height()) / 2
                                      : 0;
                shown = lines.translated(dx, dy) & node.clip;
            }
            if (shown.width() < 2 || shown.height() < 2)
                continue;
            const QColor ink = node.item->property("color").value<QColor>();
            const double alpha = ink.alphaF() * node.opacity;
            const auto under = backdrop(frame, shown, ink, alpha);
            if (!under)
                continue;
            const QRgb drawn = over(ink, alpha, *under);
            const double ratio = contrastRatio(drawn, *under);
            const QFont font = node.item->property("font").value<QFont>();
            const int size = QFontInfo(font).pixelSize();
            const bool icon = isIconGlyph(node.item);
            const bool large = size >= 24 || (size >= 18.66 && font.weight() >= QFont::Bold);
            const bool disabled = !node.item->isEnabled();
            const double needed = (icon || large || disabled) ? 3.0 : 4.5;
            if (ratio + 1e-6 < needed) {
                finding(FindingKind::contrast, node.item,
                        QStringLiteral("%1 %2:1 (needs %3:1): %4 on %5")
                            .arg(icon ? QStringLiteral("glyph")
                                      : quoted(node.item->property("text").toString()),
                                 QString::number(ratio, 'f', 2), QString::number(needed, 'f', 1),
                                 QColor(drawn).name(), QColor(*under).name()));
            }
        }
    }
    return found;
}

} // namespace nimbrel::test::layout
