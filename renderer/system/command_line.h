#pragma once

#include <string>
#include <vector>

namespace Quill::Render
{
// The program's arguments, without its name, as UTF-8 whatever the system's code page;
// where the terminal needs telling, it is set to show the UTF-8 the renderer prints.
std::vector<std::string> startCommandLine (int argc, char* argv[]);

// The working folder's name as the system gives it, as UTF-8 where it converts (always on
// Windows, whose names are UTF-16).
std::string workingFolderBytes();
} // namespace Quill::Render
