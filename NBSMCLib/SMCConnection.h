#pragma once

#include "NBSMCLib/SMCParam.h"

#include <optional>

namespace nimbrel {

// One open connection to whatever answers SMC commands. A connection lives for one
// operation: the SMC functions open one, run their one or two commands, and drop it, and the
// destructor releases whatever the connection holds.
class SMCConnection {
public:
    virtual ~SMCConnection() = default;

    // Runs one command. None when the transport itself fails; otherwise the answer record,
    // whose result byte tells whether the controller accepted the command.
    virtual std::optional<SMCParam> call(const SMCParam& request) = 0;
};

} // namespace nimbrel
