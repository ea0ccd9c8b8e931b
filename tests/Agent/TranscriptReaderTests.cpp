// Transcript reading: titles, the latest answer, incremental token counts, Codex rollouts.
#include "app/Agent/TranscriptReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace nimbrel;

namespace {

class Transcripts : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so the reader sees the full contents on return.
    std::string write(const QString& name, const QByteArray& contents, bool append = false) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(
            f.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
        return path.toStdString();
    }
    // Text goes into the JSON unescaped here and in assistant(), so it must hold no quotes or
    // backslashes.
    static QByteArray user(const QString& text) {
        return R"({"type":"user","message":{"role":"user","content":")" + text.toUtf8() + "\"}}\n";
    }
    static QByteArray assistant(const QString& text) {
        return R"({"type":"assistant","message":{"model":"opus","content":[{"type":"text","text":")" +
               text.toUtf8() + "\"}]}}\n";
    }
    static QByteArray usage(int in, int out) {
        return QStringLiteral(
                   R"({"type":"assistant","message":{"usage":{"input_tokens":%1,"output_tokens":%2}}})")
                   .arg(in)
                   .arg(out)
                   .toUtf8() +
               "\n";
    }
    QTemporaryDir dir;
    // The reader keeps cached titles and read positions between calls; the fixture is built anew
    // for every test, so none of that carries over.
    TranscriptReader reader{QDir::tempPath().toStdString()};
};

} // namespace

TEST_F(Transcripts, SummaryWinsAndIsCachedUserTitleIsNot) {
    // The summary comes after the user line and still wins, so the search does not end at the
    // first title it could use.
    const std::string path = write("a.jsonl", user("  rename the button  ") + "{\"type\":\"x\"}\n" +
                                                  R"({"type":"summary","summary":"Button rename"})"
                                                  "\n");
    EXPECT_EQ(reader.title(path), "Button rename");
    write("a.jsonl", "");
    EXPECT_EQ(reader.title(path), "Button rename") << "cached, the file is not read again";

    const std::string plain = write("b.jsonl", user("  rename the button  "));
    EXPECT_EQ(reader.title(plain), "rename the button");
    write("b.jsonl",
          R"({"type":"summary","summary":"Later"})"
          "\n",
          true);
    EXPECT_EQ(reader.title(plain), "Later") << "a user title is not cached";
}

TEST_F(Transcripts, TitleSkipsMarkupAndStopsAtFirstUsableUserLine) {
    // The command line is skipped for its markup, the image block for having no text; "second"
    // shows that the first usable text is kept, trimmed.
    const std::string path = write(
        "c.jsonl",
        user("<command-name>/clear</command-name>") +
            R"({"type":"user","message":{"content":[{"type":"image"},{"type":"text","text":"  first real  "}]}})"
            "\n" +
            user("second"));
    EXPECT_EQ(reader.title(path), "first real");
    EXPECT_EQ(reader.title(dir.filePath("missing.jsonl").toStdString()), std::nullopt);
}

TEST_F(Transcripts, TitleAndAnswerCuts) {
    const QString hundred = QString(100, u'é');
    const std::string path = write("d.jsonl", user(hundred) + assistant(QString(1000, u'a')));
    // Titles are cut by character, not byte: 60 of these letters are 120 bytes in UTF-8, and a cut
    // at 60 bytes would leave 30.
    EXPECT_EQ(QString::fromStdString(*reader.title(path)), QString(60, u'é'));
    EXPECT_EQ(reader.latestAssistantText(path)->size(), 400u);
}

TEST_F(Transcripts, LatestAnswerSkipsToolOnlyLines) {
    // Seen from the end, the broken line, the user line and the tool call give no answer text, so
    // the question before them is the answer. The tool call names no model either, so "opus" also
    // comes from the earlier line.
    const std::string path = write(
        "e.jsonl",
        assistant("Shall I run the tests?") +
            R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Bash"}]}})"
            "\n" +
            user("x") + "not json\n");
    EXPECT_EQ(reader.latestAssistantText(path), "Shall I run the tests?");
    EXPECT_EQ(reader.latestAssistantModel(path), "opus");
}

TEST_F(Transcripts, AnswerIsFoundWhenTheTailCutsAMultiByteCharacter) {
    // The tail starts inside "é"; the cut first line is skipped rather than spoiling the read.
    // One of the two paddings puts the cut inside a two-byte character.
    for (const QString& pad : {QString(), QStringLiteral("x")}) {
        const QByteArray filler = user(pad + QString(70000, u'é'));
        const std::string path = write("f.jsonl", filler + assistant("Done."));
        EXPECT_EQ(reader.latestAssistantText(path), "Done.");
    }
}

TEST_F(Transcripts, TokensCountOnlyCompleteNewLines) {
    // 10 + 5 + 7 + 3 = 25; the last line has no line feed yet and is left for a later count.
    const std::string path = write("g.jsonl", usage(10, 5) + usage(7, 3) + R"({"type":"assi)");
    EXPECT_EQ(reader.newUsageTokens(path), 25);
    EXPECT_EQ(reader.newUsageTokens(path), 0);
    // The rest of the split line arrives. It parses only if the count resumes at that line's
    // start, not at the old end of the file: 1 + 1 = 2.
    write("g.jsonl",
          R"(stant","message":{"usage":{"input_tokens":1,"output_tokens":1}}})"
          "\n",
          true);
    EXPECT_EQ(reader.newUsageTokens(path), 2);
    // Replaced by a shorter file: counted again from the start.
    write("g.jsonl", usage(4, 4));
    EXPECT_EQ(reader.newUsageTokens(path), 8);
    EXPECT_EQ(reader.newUsageTokens(dir.filePath("none").toStdString()), std::nullopt);
}

// Each count reads at most one pass of the file, from where the last one stopped; a line
// longer than the line limit is passed over without being held, and never read again.
TEST_F(Transcripts, TokensAreCountedInBoundedPassesAndLongLinesArePassedOver) {
    TranscriptReader small(QDir::tempPath().toStdString(), {4096, 1024});
    QByteArray lines;
    while (lines.size() < 10000)
        lines += usage(1, 2);
    const int counted = static_cast<int>(lines.count('\n')) * 3;
    // Over 3000 bytes with no line feed, against a line limit of 1024; its 1000 tokens would show
    // in the sum if the line were counted.
    const QByteArray longLine = "{\"type\":\"assistant\",\"message\":{\"usage\":"
                                "{\"input_tokens\":1000,\"output_tokens\":0},\"x\":\"" +
                                QByteArray(3000, 'x');
    const std::string path = write("long.jsonl", lines + longLine);
    std::int64_t sum = 0;
    std::uint64_t read = small.bytesRead();
    for (int pass = 0; pass < 5; ++pass) {
        sum += small.newUsageTokens(path).value_or(-1);
        EXPECT_LE(small.bytesRead() - read, 4096u) << "pass " << pass;
        read = small.bytesRead();
    }
    EXPECT_EQ(sum, counted);
    EXPECT_EQ(small.newUsageTokens(path), 0);
    EXPECT_EQ(small.bytesRead(), read) << "the long line's start is not read again";
    // The long line ends; the lines after it count again.
    write("long.jsonl", "\"}}\n" + usage(5, 5), true);
    EXPECT_EQ(small.newUsageTokens(path), 10);
}

// A huge transcript without a line feed is read once, a pass at a time, not again on every
// count.
TEST_F(Transcripts, FileWithoutLineFeedsIsReadOnlyOnce) {
    TranscriptReader small(QDir::tempPath().toStdString(), {1 << 20, 64 << 10});
    const std::string path = write("flat.jsonl", {});
    ASSERT_EQ(::truncate(path.c_str(), 8 << 20), 0); // sparse: zeros, no line feed
    // At 1 MiB a pass the 8 MiB take eight passes; the last two must read nothing for the total to
    // stay at 8 MiB.
    for (int pass = 0; pass < 10; ++pass)
        EXPECT_EQ(small.newUsageTokens(path), 0);
    EXPECT_EQ(small.bytesRead(), 8u << 20);
}

TEST_F(Transcripts, CodexTokensSubtractCachedInput) {
    const auto line = [](int in, int cached, int out) {
        return QStringLiteral(
                   R"({"payload":{"info":{"last_token_usage":{"input_tokens":%1,"cached_input_tokens":%2,"output_tokens":%3}}}})")
                   .arg(in)
                   .arg(cached)
                   .arg(out)
                   .toUtf8() +
               "\n";
    };
    // 100 - 80 + 5 = 25. In the second line more is cached than read in, so the difference counts
    // as 0, not -10: 0 + 5 = 5, and 30 in all.
    const std::string path = write("r.jsonl", line(100, 80, 5) + line(10, 20, 5));
    EXPECT_EQ(reader.newCodexUsageTokens(path), 30);
}

TEST_F(Transcripts, TranscriptThatIsAFifoIsNotWaitedOn) {
    const std::string fifo = dir.filePath("pipe.jsonl").toStdString();
    // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(reader.title(fifo), std::nullopt);
    EXPECT_EQ(reader.latestAssistantText(fifo), std::nullopt);
    EXPECT_EQ(reader.newUsageTokens(fifo), std::nullopt);
}

TEST(CodexRollout, ByIdThenByWorkingFolderNewestFirst) {
    QTemporaryDir home;
    TranscriptReader reader(home.path().toStdString());
    const QString sessions = home.path() + "/.codex/sessions/2026/12/16";
    QDir().mkpath(sessions);
    const auto make = [&](const QString& name, const QByteArray& cwd, long mtime) {
        const QString path = sessions + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"payload":{"cwd":")" + cwd + "\"}}\n");
        f.close();
        utimbuf times{mtime, mtime};
        ::utime(path.toLocal8Bit().constData(), &times);
        return path.toStdString();
    };
    // The oldest file, and in another folder, so only the id can select it.
    const std::string byId =
        make("rollout-2026-0a1b2c3d-1111-2222-3333-444455556666.jsonl", "/elsewhere", 100);
    make("rollout-old.jsonl", "/w/p", 200);
    const std::string newest = make("rollout-new.jsonl", "/w/p/", 300);
    // The newest file of all, but without the rollout- prefix it must not be picked.
    make("notes.jsonl", "/w/p", 400);

    EXPECT_EQ(reader.codexRolloutPath("0a1b2c3d-1111-2222-3333-444455556666", "/w/p"), byId);
    // An unknown id falls back on the folder; a trailing slash makes no difference, so /w/p and
    // /w/p/ both match and the newer file, at 300, wins.
    EXPECT_EQ(reader.codexRolloutPath("unrelated-id-0000", "/w/p/"), newest);
    // A short or empty id must not match every file name.
    EXPECT_EQ(reader.codexRolloutPath("", std::nullopt), std::nullopt);
    // "o" occurs in every rollout file name, and with no folder given there is nothing to fall
    // back on.
    EXPECT_EQ(reader.codexRolloutPath("o", std::nullopt), std::nullopt);
}
