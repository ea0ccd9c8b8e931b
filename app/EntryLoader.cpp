/*
 * Finds the application library relative to the running executable, loads it and calls its entry
 * function, while the hook command is run from here without that library. runApplication chains
 * executableDir and appLibraryPath, then passes argc and argv on unchanged. If a step fails, it
 * prints one line on standard error and returns 1.
 */
#include "EntryLoader.h"

#include "app/Agent/HookCommand.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace nimbrel::entry {

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the returned length is what bounds the string built
    // below.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    // "/opt/n/bin/Nimbrel" gives "/opt/n/bin", from which appLibraryPath makes
    // "/opt/n/bin/../lib/nimbrel/libnimbrel-app.so".
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string appLibraryPath(const std::string& exeDir) {
    return exeDir + "/../lib/nimbrel/" + kAppLibraryName;
}

bool isHookInvocation(int argc, char** argv) {
    return argc > 1 && argv[1] && std::strcmp(argv[1], "hook") == 0;
}

int runHook(int argc, char** argv) {
    std::vector<std::string> args;
    // Index 0 is the program and index 1 the word "hook", so the hook's own arguments start at 2.
    for (int i = 2; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return runHookCommand(args);
}

int runApplication(int argc, char** argv) {
    const std::string dir = executableDir();
    if (dir.empty()) {
        std::fprintf(stderr, "Nimbrel: cannot locate its own executable\n");
        return 1;
    }
    const std::string lib = appLibraryPath(dir);
    // RTLD_NOW: a broken installation fails here with a message, not later mid-run.
    void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Nimbrel: cannot load the application library: %s\n", ::dlerror());
        return 1;
    }
    using AppMain = int (*)(int, char**);
    auto appMain = reinterpret_cast<AppMain>(::dlsym(handle, kAppMainSymbol));
    if (!appMain) {
        std::fprintf(stderr, "Nimbrel: %s is missing %s\n", lib.c_str(), kAppMainSymbol);
        return 1;
    }
    // The library stays loaded until the process ends: Qt's statics outlive main.
    return appMain(argc, argv);
}

} // namespace nimbrel::entry
