// The XDND drag pasteboard against a drag source of our own: a second X client that owns
// XdndSelection and answers text/uri-list from its own thread, as another application
// would while the island waits for it.

#include "platform/IslandWindow/DragPasteboard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Another application that drags: it takes XdndSelection at the start of each drag and
// keeps it afterwards, as XDND sources do.
class FakeDragSource {
public:
    enum class Answer { Files, Refuse, Silent };

    FakeDragSource() : m_c(xcb_connect(nullptr, nullptr)) {
        m_selection = intern(m_c, "XdndSelection");
        m_uriList = intern(m_c, "text/uri-list");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(m_c);
        if (::pipe(m_stop) != 0)
            m_stop[0] = m_stop[1] = -1;
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeDragSource() {
        if (m_stop[1] >= 0)
            (void)!::write(m_stop[1], "x", 1);
        m_thread.join();
        ::close(m_stop[0]);
        ::close(m_stop[1]);
        xcb_disconnect(m_c);
    }

    // Starts a drag carrying `uriList`; returns once the server has the new owner.
    void beginDrag(QByteArray uriList, Answer answer = Answer::Files) {
        {
            const std::lock_guard lock(m_mutex);
            m_payload = std::move(uriList);
            m_answer = answer;
        }
        xcb_set_selection_owner(m_c, m_window, m_selection, XCB_CURRENT_TIME);
        XcbPtr<xcb_get_selection_owner_reply_t> sync(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr));
    }
    int requests() const { return m_requests; }

private:
    void serve() {
        pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) >= 0 && !(fds[1].revents & POLLIN)) {
            while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_c)}) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    answer(*reinterpret_cast<xcb_selection_request_event_t*>(event.get()));
            }
            if (xcb_connection_has_error(m_c))
                return;
        }
    }

    void answer(const xcb_selection_request_event_t& request) {
        if (request.selection != m_selection)
            return;
        ++m_requests;
        QByteArray payload;
        Answer answer;
        {
            const std::lock_guard lock(m_mutex);
            payload = m_payload;
            answer = m_answer;
        }
        if (answer == Answer::Silent)
            return;
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_ATOM_NONE;
        if (answer == Answer::Files && request.target == m_uriList) {
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                m_uriList, 8, static_cast<uint32_t>(payload.size()),
                                payload.constData());
            notify.property = request.property;
        }
        xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    xcb_atom_t m_selection;
    xcb_atom_t m_uriList;
    xcb_window_t m_window;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
    std::mutex m_mutex;
    QByteArray m_payload;
    Answer m_answer = Answer::Files;
    std::atomic<int> m_requests{0};
};

QStringList files(const QList<QUrl>& urls) {
    QStringList out;
    for (const QUrl& url : urls)
        out.append(url.toLocalFile());
    return out;
}

// Generous: a loaded machine must not turn a prompt answer into a timeout.
constexpr auto kPatient = 2000ms;

class X11DragPasteboard : public ::testing::Test {
protected:
    void SetUp() override {
        m_pasteboard = createX11DragPasteboard(Clock::system(), kPatient);
        ASSERT_NE(m_pasteboard, nullptr);
    }
    FakeDragSource m_source;
    std::unique_ptr<DragPasteboard> m_pasteboard;
};

TEST_F(X11DragPasteboard, ReadsEachDragOnceUntilItEnds) {
    m_source.beginDrag("file:///tmp/shot.png\r\nfile:///tmp/My%20Notes.txt\r\n");
    for (int motion = 0; motion < 5; ++motion)
        EXPECT_EQ(files(m_pasteboard->fileUrls()),
                  (QStringList{"/tmp/shot.png", "/tmp/My Notes.txt"}));
    EXPECT_EQ(m_source.requests(), 1) << "one conversion per drag, not one per motion";

    m_pasteboard->endDrag();
    m_source.beginDrag("file:///tmp/report.pdf\r\n");
    EXPECT_EQ(files(m_pasteboard->fileUrls()), QStringList{"/tmp/report.pdf"});
    EXPECT_EQ(m_source.requests(), 2);
}

// XDND sources keep the selection after their drag. A later drag that is no XDND drag at
// all (moving a window, selecting text) must not see the old files.
TEST_F(X11DragPasteboard, AnEndedDragIsNotReadAgain) {
    m_source.beginDrag("file:///tmp/shot.png\r\n");
    ASSERT_FALSE(m_pasteboard->fileUrls().isEmpty());
    m_pasteboard->endDrag();

    EXPECT_TRUE(m_pasteboard->fileUrls().isEmpty());
    EXPECT_EQ(m_source.requests(), 1);
}

TEST(X11DragPasteboardStart, AnOwnerFromBeforeTheStartIsAnOldDrag) {
    FakeDragSource source;
    source.beginDrag("file:///tmp/shot.png\r\n");
    const auto pasteboard = createX11DragPasteboard(Clock::system(), kPatient);
    ASSERT_NE(pasteboard, nullptr);
    EXPECT_TRUE(pasteboard->fileUrls().isEmpty());
    EXPECT_EQ(source.requests(), 0);
}

struct AnswerCase {
    const char* name;
    FakeDragSource::Answer answer;
    QByteArray payload;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class X11DragAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Whatever the source does wrong, the answer is "no files", and it is kept for the rest of
// the drag so that a silent source costs the wait once, not on every motion.
TEST_P(X11DragAnswers, WithoutFilesGiveNothingOnce) {
    const AnswerCase& c = GetParam();
    FakeDragSource source;
    const auto pasteboard = createX11DragPasteboard(Clock::system(), 100ms);
    ASSERT_NE(pasteboard, nullptr);
    source.beginDrag(c.payload, c.answer);
    EXPECT_TRUE(pasteboard->fileUrls().isEmpty());
    EXPECT_TRUE(pasteboard->fileUrls().isEmpty());
    // The source counts on its own thread, which a loaded machine may run late.
    for (int i = 0; i < 200 && source.requests() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(source.requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, X11DragAnswers,
    ::testing::Values(AnswerCase{"Refuses", FakeDragSource::Answer::Refuse, {}},
                      AnswerCase{"NeverAnswers", FakeDragSource::Answer::Silent, {}},
                      AnswerCase{"WebLinksOnly", FakeDragSource::Answer::Files,
                                 "https://example.com/a.png\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag of very many files: the list is read up to 64 KiB and only whole lines count.
TEST_F(X11DragPasteboard, ReadsAtMost64KiBOfWholeLines) {
    QByteArray list;
    QStringList sent;
    for (int i = 0; list.size() < 100 * 1024; ++i) {
        const QString name = QStringLiteral("/tmp/a-rather-long-file-name-%1.png").arg(i);
        sent.append(name);
        list += "file://" + name.toUtf8() + "\r\n";
    }
    m_source.beginDrag(list);
    const QStringList got = files(m_pasteboard->fileUrls());
    ASSERT_FALSE(got.isEmpty());
    EXPECT_LT(got.size(), sent.size());
    EXPECT_EQ(got, sent.mid(0, got.size()));
    qsizetype bytes = 0;
    for (const QString& name : got)
        bytes += QByteArray("file://" + name.toUtf8() + "\r\n").size();
    EXPECT_LE(bytes, 64 * 1024);
}

} // namespace
