#include "nbsmc/ChildStarter.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

namespace nimbrel::nbsmc {

ChildExit SpawnChildStarter::run(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    ChildExit result;
    if (program.empty() || program.front() != '/') {
        result.error = EINVAL;
        return result;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // We run as root on behalf of a user: nothing of the caller's environment reaches a child.
    char* const environment[] = {nullptr};

    // Whatever mask or ignored signals we inherited are not passed on.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environment);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        result.error = spawned;
        return result;
    }

    int wstatus = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &wstatus, 0);
    } while (waited < 0 && errno == EINTR);
    result.started = true;
    // Not knowing how the child ended, count it as a program that did not run properly.
    if (waited < 0)
        result.status = 127;
    else if (WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        result.status = 128 + WTERMSIG(wstatus);
    return result;
}

} // namespace nimbrel::nbsmc
