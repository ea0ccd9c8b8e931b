// Quick links: what a link text opens, the shortcuts folder (listing, files left out, names
// with spaces and bytes that are not UTF-8, run by absolute path without a shell), the brand
// table, a button's choice between shortcut and address, and the pane's list edits.
#include "app/Localization/CurrentLanguage.h"
#include "app/Tools/QuickLinks/QuickLinkActions.h"
#include "app/Tools/QuickLinks/QuickLinksModels.h"
#include "platform/Process/FakeProcessRunner.h"
#include "tests/Settings/SettingsFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace nimbrel {
namespace {

// Checks quick links from the text typed to the request made, without opening or starting
// anything: addresses go to lambdas that record them and programs to a fake runner whose calls are
// inspected. Shortcut files are real ones in temporary folders, since listing depends on names and
// permission bits. The store lists in the background, so tests call reload() or the pane's
// appear() and wait for loading() to end before reading names. The pane model writes its edits to
// the settings, and tests read the link list from there again after an edit.
TEST(QuickLinkUrl, TrimsAndAddsTheWebSchemeWhereNoneIsNamed) {
    const struct {
        const char* text;
        const char* url; // empty: nothing opens
    } rows[] = {
        {"  example.com/a b\t", "https://example.com/a%20b"},
        {"https://example.com", "https://example.com"},
        {"spotify://track/1", "spotify://track/1"},
        {"mailto:me@example.com", "https://mailto:me@example.com"}, // no "://": made a web address
        {"", ""},
        {" \t ", ""},
        {"https://", ""},
        {"://nothing", ""},
        {"1ab://x", ""},
    };
    for (const auto& row : rows) {
        const auto url = quickLinkUrl(QString::fromUtf8(row.text));
        // An empty `url` means the function must return no value at all. In the other branch,
        // value_or turns a missing result into a failed comparison instead of a read of an empty
        // optional, and FullyEncoded keeps the space in "a b" visible as %20.
        if (*row.url == '\0')
            EXPECT_FALSE(url) << row.text << " -> " << url->toString().toStdString();
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(QUrl::FullyEncoded), QString::fromUtf8(row.url))
                << row.text;
    }
    // The list is shared by both calls: blank text must return false and never reach the opener,
    // so only the first address may end up in it.
    QList<QUrl> opened;
    EXPECT_TRUE(openQuickLink(QStringLiteral("kde.org"), [&](const QUrl& u) {
        opened << u;
        return true;
    }));
    EXPECT_FALSE(openQuickLink(QStringLiteral("  "), [&](const QUrl& u) {
        opened << u;
        return true;
    }));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://kde.org"))});
}

class ShortcutsFolder : public ::testing::Test {
protected:
    // Takes raw bytes and uses POSIX open so that a name that is not UTF-8 reaches the disk
    // unchanged. A failed ASSERT leaves only this helper, not the calling test.
    void add(const QByteArray& name, bool executable) {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        // The execute bits are what separates a shortcut from an ordinary file here; 0644 has
        // none.
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, executable ? 0755 : 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, "#!/bin/sh\n", 10), 10);
        ::close(fd);
    }
    QTemporaryDir dir;
};

TEST_F(ShortcutsFolder, ListsExecutableFilesByName) {
    add("Morning", true);
    add("Focus time", true);
    add("it's \"quoted\"", true);
    add("notes.txt", false);
    add(".hidden", true);
    // The bytes 0xff and 0xfe never occur in valid UTF-8. Such a name is expected to be missing
    // from the list.
    add("bad\xff\xfename", true);
    // Directories normally carry execute bits too, so testing permissions alone would let this one
    // in.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The order is case-sensitive: "Morning" precedes "it's", as capitals sort before small
    // letters. Ignoring case would swap the two.
    EXPECT_EQ(SystemShortcuts::list(dir.path()),
              (QStringList{QStringLiteral("Focus time"), QStringLiteral("Morning"),
                           QStringLiteral("it's \"quoted\"")}));
    // A folder that does not exist counts as an empty one.
    EXPECT_EQ(SystemShortcuts::list(dir.path() + QStringLiteral("/missing")), QStringList());
}

TEST_F(ShortcutsFolder, RunsTheListedFileByItsPathAndNothingElse) {
    add("Focus time", true);
    add("notes.txt", false);
    FakeProcessRunner runner;
    EXPECT_TRUE(SystemShortcuts::run(runner, dir.path(), QStringLiteral("Focus time")));
    // One name lacks the execute bit, one does not exist, "../Focus time" and "a/b" contain a
    // separator, and "" and "." would resolve to the folder itself. "../Focus time" must fail
    // although its last part is a listed name.
    for (const char* name : {"notes.txt", "../Focus time", "missing", "", ".", "a/b"})
        EXPECT_FALSE(SystemShortcuts::run(runner, dir.path(), QString::fromUtf8(name))) << name;
    // Exactly one call shows that the refused names started nothing, and the assertion guards the
    // front() calls below.
    ASSERT_EQ(runner.calls().size(), 1u);
    // The path is passed whole as the program with no arguments, so the space in the name needs no
    // quoting.
    EXPECT_EQ(runner.calls().front().request.program, dir.path() + QStringLiteral("/Focus time"));
    EXPECT_TRUE(runner.calls().front().request.arguments.isEmpty());
}

TEST_F(ShortcutsFolder, StoreListsOnceAtATime) {
    add("Morning", true);
    ShortcutsStore store(dir.path());
    QSignalSpy loading(&store, &ShortcutsStore::loadingChanged);
    store.reload();
    // Arrives while the first listing is still under way and must be absorbed by it; a second
    // listing would add its own on and off signals.
    store.reload();
    EXPECT_TRUE(store.loading());
    // Waiting runs the event loop, which lets the finished listing be delivered. The 60 seconds
    // are only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.loading(); }, 60000));
    EXPECT_EQ(store.names(), QStringList{QStringLiteral("Morning")});
    EXPECT_EQ(loading.count(), 2) << "one listing: on, then off";
}

TEST(QuickLinkBrand, FirstMatchingRowWins) {
    // The decomposed row spells its vowels as base letters plus combining marks, so it matches
    // only if text is normalised before comparison. "my fb page" shows that a key may stand inside
    // longer text.
    const struct {
        const char* text;
        const char* symbol; // empty: no guess
    } rows[] = {
        {"YouTube Music", "play.rectangle.fill"},
        {"Bản đồ", "map.fill"},
        {"Ba\xcc\x89n \xc4\x91o\xcc\x82\xcc\x80", "map.fill"}, // the same, decomposed
        {"Gmail", "envelope.fill"},
        {"Notes", "note.text"},
        {"my fb page", "f.square.fill"},
        {"xyz", ""},
    };
    for (const auto& row : rows) {
        const auto guess = QuickLinkBrand::guess(QString::fromUtf8(row.text));
        EXPECT_EQ(guess ? guess->symbol : QString(), QString::fromUtf8(row.symbol)) << row.text;
    }
    EXPECT_EQ(QuickLinkBrand::guess(QStringLiteral("YouTube"))->color,
              QColor::fromRgbF(1, 0.13, 0.13));
}

class QuickLinkButtons : public test::SettingsFixture {
protected:
    // The folder does not exist, so no shortcut named in these tests can be found; addresses land
    // in `opened`.
    QuickLinkLauncher launcher{[this](const QUrl& url) {
                                   opened << url;
                                   return true;
                               },
                               runner, QStringLiteral("/nonexistent-shortcuts")};
    FakeProcessRunner runner;
    QList<QUrl> opened;
};

TEST_F(QuickLinkButtons, RowsCutLinksInOrder) {
    QuickLinkList links;
    for (int i = 0; i < 7; ++i)
        links.append({QUuid::createUuid(), QString::number(i), {}, {}, Qt::red, std::nullopt});
    const QVariant value = QVariant::fromValue(links);
    // Seven links at five a row give rows of 5 and 2.
    const QVariantList rows = launcher.rows(value, 5);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toList().size(), 5);
    EXPECT_EQ(rows[1].toList().size(), 2);
    // The index counts through the whole list, not within the row: the second entry of the second
    // row is 5 + 1 = 6.
    EXPECT_EQ(rows[1].toList()[1].toMap()[QStringLiteral("index")].toInt(), 6);
    EXPECT_EQ(rows[0].toList()[0].toMap()[QStringLiteral("symbol")].toString(),
              QStringLiteral("link"))
        << "an empty symbol draws the link symbol";
    // Zero per row is treated as one, giving seven rows of a single link instead of a division by
    // zero or an endless cut.
    EXPECT_EQ(launcher.rows(value, 0).size(), 7);
    EXPECT_EQ(launcher.rows(value, 1).size(), 7);
}

TEST_F(QuickLinkButtons, AShortcutNameWinsOverTheAddress) {
    // The last field is a present but empty shortcut name, which has to count as none; the address
    // opens.
    QuickLink link{QUuid::createUuid(),
                   QStringLiteral("x"),
                   QStringLiteral("example.com"),
                   {},
                   Qt::red,
                   QString()};
    launcher.activate(link);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com"))});
    // No such shortcut exists in the launcher's folder, so this also shows that a shortcut that
    // cannot run does not fall back to the address.
    link.shortcutName = QStringLiteral("Morning");
    launcher.activate(link);
    EXPECT_EQ(opened.size(), 1) << "a link with a shortcut never opens its address";
}

TEST_F(QuickLinkButtons, PaneAddsShortcutsWithPaletteColoursAndRemovesByIdentity) {
    auto settings = live();
    settings->setLanguage(AppLang::en);
    QTemporaryDir dir;
    // The files stay empty, since listing goes by permissions and not content. "Maps" is there for
    // its brand symbol.
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Maps"}) {
        QFile f(dir.path() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ShortcutsStore store(dir.path());
    QuickLinksPaneModel pane;
    pane.setSettings(settings.get());
    pane.setShortcutsObject(&store);
    EXPECT_EQ(pane.previewLinks().size(), 3) << "samples while there are no links";
    EXPECT_EQ(pane.emptyNote(), QStringLiteral("No shortcuts found"));
    // The listing starts here; until then the pane has nothing to offer, hence the note above.
    pane.appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.loading(); }, 60000));
    ASSERT_EQ(pane.available().size(), 5);

    const QList<QColor> palette = QuickLinksPaneModel::palette();
    // A new link takes the palette colour at the current link count: 0, 1, then 2.
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        pane.addShortcut(QString::fromLatin1(name));
    QuickLinkList links = settings->quickLinks();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].color, palette[0]);
    EXPECT_EQ(links[1].color, palette[1]);
    EXPECT_EQ(links[2].color, palette[2]);
    EXPECT_EQ(links[1].shortcutName, QStringLiteral("Beta"));
    EXPECT_TRUE(links[1].url.isEmpty());
    // Shortcuts that already have a link are no longer offered: 5 - 3 = 2.
    EXPECT_EQ(pane.available().size(), 2);

    // Removing Beta leaves two links, so Delta takes palette[2], the colour Gamma already has.
    // Colours follow the count and are not kept unique.
    pane.removeLink(links[1].id.toString());
    pane.addShortcut(QStringLiteral("Delta"));
    links = settings->quickLinks();
    EXPECT_EQ(links.last().color, palette[2]) << "two links before the addition";
    pane.addShortcut(QStringLiteral("Maps"));
    EXPECT_EQ(settings->quickLinks().last().symbol, QStringLiteral("map.fill"));
    // Alpha, Gamma, Delta and Maps: once real links exist, the samples are gone from the preview.
    EXPECT_EQ(pane.previewLinks().size(), 4);

    pane.setLinkColor(links.first().id.toString(), Qt::yellow);
    EXPECT_EQ(settings->quickLinks().first().color, QColor(Qt::yellow));

    // Twenty steps overshoot on purpose; the value has to stop at its upper limit of 10.
    for (int i = 0; i < 20; ++i)
        pane.stepPerRow(1);
    EXPECT_EQ(settings->quickLinksPerRow(), 10);
    EXPECT_EQ(pane.perRowText(), QStringLiteral("Max per row: 10"));
}

} // namespace
} // namespace nimbrel
