#include "app/Agent/AgentFolder.h"

#include "platform/Storage/PrivateFolder.h"

namespace nimbrel {

namespace {

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string agentChannelProblem(const std::string& socketPath, const std::string& queueDir) {
    for (const std::string& folder : {parentOf(socketPath), parentOf(queueDir), queueDir}) {
        // Others may read what is there (the application closes the folder at its start);
        // they must not be able to place anything in it.
        const FolderCheck check = checkPrivateFolder(folder, kWritableByOthers);
        if (!check.ok() && check.verdict != FolderCheck::Verdict::missing)
            return folder + ": " + check.problem();
    }
    return {};
}

} // namespace nimbrel
