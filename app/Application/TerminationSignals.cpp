/*
 * Turns the first SIGTERM, SIGINT or SIGHUP into a byte in a pipe, which a socket notifier reads
 * in the event loop and passes on as a Qt signal. The same first signal wakes a watchdog thread,
 * which ends the process once the grace period has run out. The pipe, semaphore and atomics belong
 * to the process and are set up once, by the first object made; a later object shares them and
 * replaces only the grace period.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace nimbrel {
namespace {

std::once_flag g_installed;
// Still -1 when the pipe could not be made; the constructor then sets up no notifier.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_count{0};
std::atomic<int> g_first{0};
std::atomic<long long> g_graceMs{TerminationSignals::kGracePeriod.count()};
// Posted by the first signal; the watchdog thread waits on it.
sem_t g_armed;
// The handler posts the semaphore only when this is true, so it never touches one that was not
// initialised.
std::atomic<bool> g_watchdog{false};

static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

void writeAll(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Uses _exit because exit would run static destructors, which could hang on whatever is stuck.
// SIGTERM (15) gives status 143.
[[noreturn]] void endNow(const char* line, std::size_t size, int sig) {
    writeAll(line, size);
    ::_exit(128 + sig);
}

void onSignal(int sig) {
    // Async-signal-safe only: atomics, write, sem_post and _exit.
    const int savedErrno = errno;
    // fetch_add returns the old count, so exactly one delivery sees 0 even when two threads take
    // signals at once.
    if (g_count.fetch_add(1) == 0) {
        // Stored before the post, so the watchdog finds the number when it wakes.
        g_first.store(sig);
        const unsigned char byte = static_cast<unsigned char>(sig);
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
        if (g_watchdog.load())
            ::sem_post(&g_armed);
    } else if (sig != SIGHUP) {
        static constexpr char head[] = "App: \xE2\x9A\xA0\xEF\xB8\x8F signal ";
        static constexpr char tail[] = " again while quitting; exiting at once\n";
        // Both sizeof values include a terminating zero that is not copied, so the line fits with
        // two digits for the signal.
        char line[sizeof head + 2 + sizeof tail];
        std::size_t size = 0;
        for (char c : head)
            if (c != '\0')
                line[size++] = c;
        if (sig >= 10)
            line[size++] = char('0' + (sig / 10) % 10);
        line[size++] = char('0' + sig % 10);
        for (char c : tail)
            if (c != '\0')
                line[size++] = c;
        endNow(line, size, sig);
    }
    // The interrupted code may be about to read errno, which write can change.
    errno = savedErrno;
}

void* watchdog(void*) {
    // The signals go to the other threads: this one only waits.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (::sem_wait(&g_armed) != 0) {
    }
    const long long graceMs = g_graceMs.load();
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    // 1500 ms becomes 1 s and 500000000 ns; the carry below keeps the nanoseconds under a full
    // second, as clock_nanosleep requires.
    deadline.tv_sec += static_cast<time_t>(graceMs / 1000);
    deadline.tv_nsec += static_cast<long>((graceMs % 1000) * 1000000);
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000;
    }
    // The deadline is absolute, so a restarted sleep does not lengthen the grace period.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    const int sig = g_first.load();
    char line[128];
    const int size = std::snprintf(line, sizeof line,
                                   "App: \xE2\x9A\xA0\xEF\xB8\x8F still quitting %g s after signal "
                                   "%d; exiting at once\n",
                                   double(graceMs) / 1000.0, sig);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure.
    endNow(line, size > 0 ? std::min(std::size_t(size), sizeof line - 1) : 0, sig);
}

void install() {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (::sem_init(&g_armed, 0, 0) == 0) {
        pthread_attr_t attr;
        ::pthread_attr_init(&attr);
        ::pthread_attr_setstacksize(&attr, 64 * 1024);
        ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        g_watchdog.store(::pthread_create(&thread, &attr, watchdog, nullptr) == 0);
        ::pthread_attr_destroy(&attr);
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    // Installed last, so the first signal caught finds the pipe and the watchdog ready.
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent, std::chrono::milliseconds grace)
    : QObject(parent) {
    g_graceMs.store(grace.count());
    std::call_once(g_installed, install);
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Empties the pipe; its read end does not block, so the loop ends when no byte is left.
        while (::read(g_pipe[0], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
}

TerminationSignals::~TerminationSignals() = default;

int TerminationSignals::received() {
    return g_count.load();
}

} // namespace nimbrel
