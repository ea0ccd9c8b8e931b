/*
 * Builds the daily journal's texts and exports the same day as a PNG. A day's summary becomes
 * display lines, which the QML view reads again whenever the revision moves. Export runs in two
 * steps: exportTodayImage() draws and encodes the picture, holds the bytes and answers a file
 * name, then either saveTodayImage() writes them or cancelExport() drops them. The held bytes are
 * the only state shared between the steps, and a failure in either one is logged and put into the
 * store's error message.
 */
#include "app/Pokemon/Journey/PokemonTodayModel.h"

#include "app/Localization/CurrentLanguage.h"
#include "app/Localization/L10n.h"
#include "app/Pokemon/Controls/PokemonViewLogic.h"
#include "app/Pokemon/Store/PokemonLog.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Snapshot/ItemSnapshot.h"
#include "platform/Storage/AtomicFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace nimbrel {

namespace {

// The key is appended to a fixed prefix, so "title" looks up "pokemonViews.today.title".
QString text(const char* key) {
    return L(QStringLiteral("pokemonViews.today.") + QLatin1String(key));
}

const QUrl kRecapView(QStringLiteral("qrc:/qt/qml/Nimbrel/Pokemon/Journey/PokemonTodayRecap.qml"));

} // namespace

namespace PokemonToday {

// Depends only on its arguments and the current language. The save button's text is left empty for
// view() to fill.
Lines lines(const PokemonDailySummary& summary, const PokemonCatalog& catalog, bool exporting) {
    Lines out;
    out.title = text("title");
    out.day = summary.day;
    out.caught = L(QStringLiteral("pokemonViews.today.caught"), {summary.catches});
    out.newSpecies =
        L(QStringLiteral("pokemonViews.today.newSpecies"), {qint64(summary.newSpecies.size())});
    out.shiny = QString::number(summary.shiny) + QStringLiteral(" Shiny");
    if (summary.catches == 0)
        out.startHint = text("startHint");

    // QMap keeps its keys ascending, which is the grid's order.
    const qsizetype total = summary.species.size();
    // With 75 species the picture gets min(75, 60) = 60 items while the screen gets all 75.
    const qsizetype shown = std::min<qsizetype>(total, exporting ? kRecapSpecies : kScreenSpecies);
    for (auto it = summary.species.cbegin(); it != summary.species.cend(); ++it) {
        if (out.items.size() >= shown)
            break;
        // A species the catalog does not know still gets its item, captioned with the generic name
        // and its count, so the list and the total agree.
        const PokemonSpecies* s = findSpecies(catalog, it.key());
        out.items.append({it.key(), (s ? s->name : QStringLiteral("Pokémon")) +
                                        QStringLiteral(" ×") + QString::number(it.value())});
    }
    // Only a picture that was really cut carries the note: 61 species bring it, exactly 60 do not.
    if (exporting && total > kRecapSpecies)
        out.note = L(QStringLiteral("pokemonViews.today.note"), {qint64(total)});

    if (!summary.albums.empty()) {
        // Listed by raw value (alphabetical), not in the albums' declaration order.
        QList<PokemonAlbum> albums(summary.albums.cbegin(), summary.albums.cend());
        // Sorted by raw value so that the titles come out in the same order whatever order the
        // summary's container yields.
        std::sort(albums.begin(), albums.end(),
                  [](PokemonAlbum a, PokemonAlbum b) { return rawValue(a) < rawValue(b); });
        QStringList titles;
        for (const PokemonAlbum album : albums)
            titles.append(albumTitle(album));
        out.albums =
            L(QStringLiteral("pokemonViews.albumsClaimed"), {titles.join(QStringLiteral(", "))});
    }
    return out;
}

QString recapFileName(PokemonDate now, const PokemonCalendar& calendar) {
    return QStringLiteral("pokemon-") + PokemonProgress::summaryDay(now, calendar) +
           QStringLiteral(".png");
}

} // namespace PokemonToday

PokemonTodayModel::PokemonTodayModel(QObject* parent)
    : PokemonStoreViewModel({&PokemonStore::progressChanged}, parent),
      m_renderer(&PokemonTodayModel::renderRecap) {
    connect(this, &PokemonStoreViewModel::changed, this, &PokemonTodayModel::bump);
}

// The early return keeps an unchanged value from raising the revision and making every binding
// read again.
void PokemonTodayModel::setExporting(bool exporting) {
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    bump();
}

// Raises the number before the signal, so a handler reading `revision` already sees the new one.
void PokemonTodayModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

PokemonToday::Lines PokemonTodayModel::view() const {
    if (!store())
        return {};
    const PokemonDailySummary summary =
        store()->progress().todaySummary(store()->now(), store()->calendar());
    PokemonToday::Lines l = PokemonToday::lines(summary, store()->catalog(), m_exporting);
    l.saveText = text("save");
    return l;
}

// Loads the recap view in an engine of its own and draws it off screen. The engine is declared
// before the root object, so the root is destroyed first. A null image tells the caller that it
// failed.
QImage PokemonTodayModel::renderRecap(PokemonStore& store) {
    QQmlEngine engine;
    registerQmlModules(engine);
    QQmlComponent component(&engine, kRecapView);
    // The picture is drawn at twice the point size in device pixels, whatever the screen's
    // own scale is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Dividing the recap scale by this ratio cancels the screen's own scaling: at 1.5 the view
    // gets 2 / 1.5 ≈ 1.33, and 1.33 × 1.5 gives 2 device pixels per point again. Without a screen
    // the ratio counts as 1.
    const double ratio = screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
    std::unique_ptr<QObject> root(
        component.isReady()
            ? component.createWithInitialProperties(
                  {{QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)},
                   {QStringLiteral("pixelScale"), PokemonToday::kRecapScale / ratio},
                   {QStringLiteral("maxHeight"), PokemonToday::kRecapMaxHeightPoints}})
            : nullptr);
    // Only a borrowed pointer, since `root` keeps ownership. It is null when the component was not
    // ready, creation failed or the root is not a visual item, so one check covers all three.
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        qCWarning(lcPokemon, "⚠️ Pokémon.recap: the view did not load: %s",
                  qPrintable(component.errorString()));
        return {};
    }
    // Positioners settle their size only when the scene is first laid out; a second pass
    // draws the picture at the size the first one revealed.
    const QSizeF before(item->implicitWidth(), item->implicitHeight());
    QImage image = ItemSnapshot::render(*item, Qt::black);
    if (!image.isNull() && QSizeF(item->implicitWidth(), item->implicitHeight()) != before)
        image = ItemSnapshot::render(*item, Qt::black);
    // 600 points × 2 = 1200 pixels. A picture of another width, as rounding at a fractional ratio
    // can give, is scaled to this one with its proportions kept.
    const int width = PokemonToday::kRecapWidthPoints * PokemonToday::kRecapScale;
    if (!image.isNull() && image.width() != width)
        image = image.scaledToWidth(width, Qt::SmoothTransformation);
    return image;
}

QString PokemonTodayModel::exportTodayImage() {
    if (!store())
        return {};
    // Dropped before drawing, so that a failed export cannot leave an earlier picture behind for
    // the next save.
    m_pendingPng.clear();
    const QImage image = m_renderer ? m_renderer(*store()) : QImage();
    // 2400 points × 2 = 4800 pixels; a picture of exactly that height still passes.
    const int maxHeight = PokemonToday::kRecapMaxHeightPoints * PokemonToday::kRecapScale;
    QByteArray png;
    QBuffer buffer(&png);
    // The order matters: the image is checked before the buffer is opened, and the buffer must be
    // open before save() can encode into it.
    if (image.isNull() || image.height() > maxHeight || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG")) {
        qCWarning(lcPokemon, "⚠️ Pokémon.recap: the picture could not be made");
        store()->setErrorMessage(
            PokemonWords::of(QStringLiteral("pokemonViews.today.renderFailed")));
        return {};
    }
    // Kept only after encoding succeeded, so hasPendingImage() is never true for a half-made
    // picture.
    m_pendingPng = png;
    return PokemonToday::recapFileName(store()->now(), store()->calendar());
}

void PokemonTodayModel::saveTodayImage(const QUrl& destination) {
    // Takes the bytes out at once, so they are gone whatever happens next: a second call does
    // nothing, and a retry after a failed write needs a new export.
    const QByteArray png = std::exchange(m_pendingPng, {});
    if (!store() || png.isEmpty())
        return;
    atomic::WriteOptions options;
    // Octal: the owner may read and write the picture, everyone else may read it.
    options.mode = 0644;
    const QString path = destination.isLocalFile() ? destination.toLocalFile() : QString();
    // A destination that is not a local file leaves the path empty; nothing is written then, and
    // the branch below reports it like a failed write.
    const auto written =
        path.isEmpty() ? atomic::WriteResult{} : writeFileAtomically(path, png, options);
    if (path.isEmpty() || !written) {
        qCWarning(lcPokemon, "⚠️ Pokémon.recap: not saved: %s",
                  path.isEmpty() ? "not a local file" : qPrintable(describe(written)));
        store()->setErrorMessage(PokemonWords::of(QStringLiteral("pokemonViews.today.saveFailed")));
        return;
    }
    qCInfo(lcPokemon, "Pokémon.recap: saved (%lld bytes)", qlonglong(png.size()));
}

// Without this the encoded picture would stay in memory, and a later save could still write it.
void PokemonTodayModel::cancelExport() {
    m_pendingPng.clear();
}

} // namespace nimbrel
