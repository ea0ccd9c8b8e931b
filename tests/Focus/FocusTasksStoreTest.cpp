/*
 * Checks the focus room's task list: adding, ticking, removing and clearing tasks, and how the
 * list is kept in the user defaults. Changes go through a store and the tests then read back its
 * tasks, the stored value or the number of writes. A second store on the same defaults plays the
 * part of a restart. The fixture hands out numbered ids, so a task can be named by the order in
 * which it was added.
 */
#include "app/Focus/FocusTasksStore.h"
#include "platform/Storage/UserDefaults.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using nimbrel::FocusTask;
using nimbrel::FocusTasksStore;

namespace {

class FocusTasksStoreTest : public ::testing::Test {
protected:
    nimbrel::MemoryUserDefaults defaults;
    // Counts on across all the stores of one test, so a store made after a "restart" does not hand
    // out an id already in the list.
    int nextId = 0;

    // The id maker refers to this fixture, so a store must not outlive it. The first task added
    // gets ID-1.
    std::unique_ptr<FocusTasksStore> makeStore() {
        return std::make_unique<FocusTasksStore>(
            defaults, [this] { return QStringLiteral("ID-%1").arg(++nextId); });
    }
    QStringList titles(const FocusTasksStore& store) const {
        QStringList out;
        for (const FocusTask& task : store.tasks())
            out << task.title;
        return out;
    }
};

TEST_F(FocusTasksStoreTest, AddTrimsTitlesAndIgnoresEmptyOnes) {
    auto store = makeStore();
    struct Case {
        QString typed;
        QStringList after;
    };
    // Each row starts from the list the row before it left, so the blank entries must leave "Read
    // chapter 3" as it was.
    const Case cases[] = {
        {"  Read chapter 3 \n", {"Read chapter 3"}},
        {"", {"Read chapter 3"}},
        {"   \n\t", {"Read chapter 3"}},
        {"Write notes", {"Read chapter 3", "Write notes"}},
    };
    for (const Case& c : cases) {
        const int writes = defaults.writeCount();
        store->add(c.typed);
        EXPECT_EQ(titles(*store), c.after) << c.typed.toStdString();
        // A blank title must not even rewrite the same list.
        EXPECT_EQ(defaults.writeCount() > writes, !c.typed.trimmed().isEmpty());
    }
}

TEST_F(FocusTasksStoreTest, TheSameTextTwiceGivesTwoTasks) {
    auto store = makeStore();
    store->add("Stretch");
    store->add("Stretch");
    ASSERT_EQ(store->tasks().size(), 2u);
    // Tasks are toggled and removed by id, so equal ids would make one tap hit both.
    EXPECT_NE(store->tasks()[0].id, store->tasks()[1].id);
}

TEST(FocusTasksStoreIds, DefaultIdsAreUpperCaseUuids) {
    nimbrel::MemoryUserDefaults defaults;
    FocusTasksStore store(defaults);
    store.add("a");
    store.add("b");
    // The anchors and upper-case digits matter: QUuid's default text has braces and lower-case
    // letters and would not match.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    for (const FocusTask& task : store.tasks())
        EXPECT_TRUE(uuid.match(task.id).hasMatch()) << task.id.toStdString();
    EXPECT_NE(store.tasks()[0].id, store.tasks()[1].id);
}

TEST_F(FocusTasksStoreTest, ToggleFlipsAndAnUnknownIdWritesNothing) {
    auto store = makeStore();
    store->add("a");
    const QString id = store->tasks()[0].id;
    store->toggle(id);
    EXPECT_TRUE(store->tasks()[0].done);
    EXPECT_TRUE(store->hasDone());
    store->toggle(id);
    EXPECT_FALSE(store->tasks()[0].done);
    // Taken after the real toggles, so that only the unknown id is measured.
    const int writes = defaults.writeCount();
    QSignalSpy spy(store.get(), &FocusTasksStore::tasksChanged);
    store->toggle("nope");
    EXPECT_EQ(defaults.writeCount(), writes);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FocusTasksStoreTest, RemoveAndClearDoneKeepTheOthersInOrder) {
    auto store = makeStore();
    for (const char* title : {"a", "b", "c", "d", "e"})
        store->add(title);
    // Ticks a and c, then removes e. Clearing the done ones leaves b and d, which shows that gaps
    // at the front and in the middle close without reordering.
    store->toggle("ID-1");
    store->toggle("ID-3");
    store->remove("ID-5");
    EXPECT_EQ(titles(*store), (QStringList{"a", "b", "c", "d"}));
    store->clearDone();
    EXPECT_EQ(titles(*store), (QStringList{"b", "d"}));
    EXPECT_FALSE(store->hasDone());
}

TEST_F(FocusTasksStoreTest, ListOrderAndTicksSurviveARestart) {
    {
        auto store = makeStore();
        store->add("first");
        store->add("second");
        store->toggle("ID-2");
    }
    // Checks the stored form itself: lists saved by earlier runs have these keys, so renaming one
    // would make them unreadable.
    const QVariantList stored = defaults.value(FocusTasksStore::kKey).toList();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].toMap(),
              (QVariantMap{{"id", "ID-2"}, {"title", "second"}, {"done", true}}));
    // Has nothing but the defaults to go by, since the first store is gone.
    auto again = makeStore();
    EXPECT_EQ(again->tasks(),
              (std::vector<FocusTask>{{"ID-1", "first", false}, {"ID-2", "second", true}}));
}

TEST_F(FocusTasksStoreTest, UnreadableStoredListsStartEmptyAndAreReplaced) {
    // A valid entry, put beside broken ones to show that one bad entry discards the whole list and
    // not just itself.
    const QVariantMap good{{"id", "X"}, {"title", "t"}, {"done", false}};
    const QVariant cases[] = {
        QVariant("not a list"),
        QVariantList{QVariantMap{{"id", "X"}, {"title", "t"}}},                     // no "done"
        QVariantList{good, QVariantMap{{"id", "Y"}, {"title", 3}, {"done", true}}}, // bad kind
        QVariantList{good, QVariant("string entry")},
    };
    for (const QVariant& stored : cases) {
        defaults.setValue(FocusTasksStore::kKey, stored);
        auto store = makeStore();
        EXPECT_TRUE(store->tasks().empty());
        store->add("fresh");
        // A count of 1 means the valid old entry was not brought back: the new list takes the
        // place of the unreadable one.
        EXPECT_EQ(FocusTasksStore::decode(defaults.value(FocusTasksStore::kKey))->size(), 1u);
    }
}

TEST_F(FocusTasksStoreTest, ViewListCarriesTheThreeMembers) {
    auto store = makeStore();
    store->add("a");
    // The view gets plain variant maps, so it reads members by name and a misspelt key would give
    // an empty value, not an error.
    const QVariantList view = store->tasksForView();
    ASSERT_EQ(view.size(), 1);
    EXPECT_EQ(view[0].toMap().value("title").toString(), "a");
    EXPECT_FALSE(view[0].toMap().value("done").toBool());
}

} // namespace
