// corvane-lv2-description DSP_TTL [--output-only LABEL]... [--manifest]
// Corrects JUCE's generated dsp.ttl in place (see lv2_description.h), and with --manifest
// the manifest.ttl beside it from the ui.ttl there; run after JUCE's LV2 helper in the build.
#include "lv2_description.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace
{
// Binary mode keeps line endings as they are, which matters because the corrections compare whole
// lines. A failure is reported here, so callers only need to return.
std::optional<std::string> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
    {
        std::cerr << "corvane-lv2-description: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A build that stops half way must not leave a cut-off description behind.
bool replaceFile (const std::string& path, const std::string& text)
{
    // In the same directory as the target, so the rename does not have to cross file systems.
    const auto temporary = path + ".tmp";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors of buffered writes, such as a full disk; a failed open is
        // caught here too. The enclosing block closes the stream before the rename.
        if (! out.flush())
        {
            std::cerr << "corvane-lv2-description: cannot write " << temporary << "\n";
            return false;
        }
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::cerr << "corvane-lv2-description: cannot replace " << path << "\n";
        return false;
    }
    return true;
}

// "build/dsp.ttl" with "manifest.ttl" gives "build/manifest.ttl"; a path without a slash gives the
// bare name.
std::string besideOf (const std::string& path, const std::string& name)
{
    const auto slash = path.rfind ('/');
    return slash == std::string::npos ? name : path.substr (0, slash + 1) + name;
}
} // namespace

// Returns 2 for wrong usage, 1 when reading, correcting or writing fails, and 0 on success.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: corvane-lv2-description DSP_TTL [--output-only LABEL]... [--manifest]\n";
        return 2;
    }
    const std::string path = argv[1];
    Quill::Lv2Description::Changes changes;
    bool manifest = false;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        // Without a label after it, the option falls through to the unknown-option error.
        if (option == "--output-only" && i + 1 < argc)
        {
            changes.outputOnly.push_back (argv[++i]);
        }
        else if (option == "--manifest")
        {
            manifest = true;
        }
        else
        {
            std::cerr << "corvane-lv2-description: unknown option " << option << "\n";
            return 2;
        }
    }

    const auto original = readFile (path);
    if (! original)
        return 1;

    try
    {
        Quill::Lv2Description::Report report;
        // The corrected text is complete before replaceFile opens anything, so an Error leaves the
        // file as it was.
        if (! replaceFile (path, Quill::Lv2Description::correct (*original, changes, &report)))
            return 1;
        std::cout << "LV2 description: " << report.scalePointsMoved << " scale points moved into their ranges, "
                  << report.parametersMadeOutputOnly << " parameters made output-only, " << report.sideChainPorts
                  << " side-chain inputs marked\n";

        if (manifest)
        {
            const auto manifestPath = besideOf (path, "manifest.ttl");
            const auto manifestTtl = readFile (manifestPath);
            // Read before either result is tested, so that two unreadable files are both reported.
            // dsp.ttl has already been replaced by now and stays so if this part fails.
            const auto uiTtl = readFile (besideOf (path, "ui.ttl"));
            if (! manifestTtl || ! uiTtl
                || ! replaceFile (manifestPath, Quill::Lv2Description::repeatUiFeatures (*manifestTtl, *uiTtl)))
                return 1;
        }
    }
    catch (const Quill::Lv2Description::Error& error)
    {
        std::cerr << "corvane-lv2-description: " << path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
