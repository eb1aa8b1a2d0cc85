#pragma once

#include <functional>

// Ends the program with an exit code: the event loop stops at once and main returns the code.
// Tests replace the ending so the process lives on and the code can be checked.
namespace ProcessExit {

void exit(int code);
// Replaces the ending; an empty function restores the real one.
void setHook(std::function<void(int)> hook);

}  // namespace ProcessExit
