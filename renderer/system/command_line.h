#pragma once

#include <string>
#include <vector>

namespace Quill::Render
{
// The program's arguments, without its name, as UTF-8 whatever the system's code page;
// where the terminal needs telling, it is set to show the UTF-8 the renderer prints.
std::vector<std::string> startCommandLine (int argc, char* argv[]);
} // namespace Quill::Render
