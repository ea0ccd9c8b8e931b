#pragma once

#include <string>
#include <vector>

namespace nimbrel::nbsmc {

struct ChildExit {
    bool started = false;
    // The child's exit status, or 128 plus the signal that ended it.
    int status = 0;
    // Why it could not be started (an errno value).
    int error = 0;
};

// Starts a program and waits for it to end.
class ChildStarter {
public:
    virtual ~ChildStarter() = default;

    // `program` is an absolute path. The child shares our standard streams, so its output
    // comes out before anything the helper prints afterwards.
    virtual ChildExit run(const std::string& program,
                          const std::vector<std::string>& arguments) = 0;
};

// Starts children directly with posix_spawn: no shell, no search path, an empty environment,
// default signal handling.
class SpawnChildStarter final : public ChildStarter {
public:
    ChildExit run(const std::string& program, const std::vector<std::string>& arguments) override;
};

} // namespace nimbrel::nbsmc
