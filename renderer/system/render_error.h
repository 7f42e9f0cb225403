#pragma once

#include <stdexcept>

namespace Quill::Render
{
// Something the user asked for cannot be done (a missing file, an unknown name, a value
// that does not parse): one line on standard error and exit status 2.
struct BadInput : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reading or writing failed part-way through a render: exit status 1.
struct RenderFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The user stopped the render (Ctrl-C).
struct Interrupted : std::runtime_error
{
    Interrupted()
        : std::runtime_error ("interrupted")
    {
    }
};

namespace ExitStatus
{
    inline constexpr int ok = 0;
    inline constexpr int failure = 1;
    inline constexpr int badInput = 2;
    inline constexpr int interrupted = 130; // what shells report for SIGINT
} // namespace ExitStatus
} // namespace Quill::Render
