// nbsmc: the root helper. Run through sudo; it takes nothing but its command line from the
// caller, and the only machine it looks at is this one, from "/".
#include "nbsmc/ChildStarter.h"
#include "nbsmc/SystemBackend.h"
#include "nbsmc/Tool.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// With a standard stream closed by the caller, the next file we open would take its number
// and our output would land in it; a kernel attribute must never be that file.
void openStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
                _exit(1);
        }
    }
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    openStandardStreams();
    clearenv();
    // An ignored SIGCHLD, inherited from the caller, would make the wait for a child fail.
    signal(SIGCHLD, SIG_DFL);

    const std::vector<std::string> args(argv, argv + argc);
    nimbrel::nbsmc::SystemBackend backend("/");
    nimbrel::nbsmc::SpawnChildStarter children;
    // Collected and written once at the end, so a message reaches the caller in one write
    // and after anything a child printed.
    std::ostringstream out;
    std::ostringstream err;
    const int status = nimbrel::nbsmc::runTool(args, backend, children, out, err);
    writeAll(STDOUT_FILENO, out.str());
    writeAll(STDERR_FILENO, err.str());
    return status;
}
