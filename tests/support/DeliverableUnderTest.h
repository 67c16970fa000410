#pragma once

// Which copy of a deliverable a test host loads: the one built in this tree (the path the build hands the program),
// unless the environment variable of the same name points at another copy, as the install tests do to load the
// installed one with the same hosts.

#include <cstdlib>
#include <string>

namespace testsupport
{
inline std::string deliverablePath (const char* variable, const char* builtPath)
{
    const char* chosen = std::getenv (variable);
    return chosen != nullptr && *chosen != '\0' ? chosen : builtPath;
}
} // namespace testsupport
