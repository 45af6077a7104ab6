// pellaro-clip's command line, callable in-process (tests) as well as from main().
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace clip_tool {

// Exit codes: 0 done (check: playable), 1 check found the clip unplayable, 2 bad arguments or
// an input that cannot be read or parsed.
constexpr int kExitOk = 0;
constexpr int kExitUnplayable = 1;
constexpr int kExitError = 2;

// args: the arguments after the program name.
int runClipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace clip_tool
