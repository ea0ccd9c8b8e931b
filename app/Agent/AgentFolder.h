#pragma once

#include <string>

namespace nimbrel {

// Why the agents' channel (the socket's folder and the queue folder) must not be used, or
// an empty string when it may. A folder that another user owns or can write to may hold
// their listener or their queue files: the hook command then sends nothing and the
// application neither reads the queue nor listens there. Folders that do not exist yet are
// fine: they are made private to the user when first needed.
std::string agentChannelProblem(const std::string& socketPath, const std::string& queueDir);

} // namespace nimbrel
