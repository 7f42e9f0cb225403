// corvane-lv2-description DSP_TTL [--output-only LABEL]...
// Corrects JUCE's generated dsp.ttl in place (see lv2_description.h); run after JUCE's
// LV2 helper in the build.
#include "lv2_description.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: corvane-lv2-description DSP_TTL [--output-only LABEL]...\n";
        return 2;
    }
    const std::string path = argv[1];
    Quill::Lv2Description::Changes changes;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--output-only" && i + 1 < argc)
        {
            changes.outputOnly.push_back (argv[++i]);
        }
        else
        {
            std::cerr << "corvane-lv2-description: unknown option " << option << "\n";
            return 2;
        }
    }

    std::ifstream in (path, std::ios::binary);
    if (! in)
    {
        std::cerr << "corvane-lv2-description: cannot read " << path << "\n";
        return 1;
    }
    std::stringstream original;
    original << in.rdbuf();
    in.close();

    try
    {
        Quill::Lv2Description::Report report;
        const auto corrected = Quill::Lv2Description::correct (original.str(), changes, &report);

        // A build that stops half way must not leave a cut-off description behind.
        const auto temporary = path + ".tmp";
        {
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out << corrected;
            if (! out.flush())
            {
                std::cerr << "corvane-lv2-description: cannot write " << temporary << "\n";
                return 1;
            }
        }
        if (std::rename (temporary.c_str(), path.c_str()) != 0)
        {
            std::cerr << "corvane-lv2-description: cannot replace " << path << "\n";
            return 1;
        }
        std::cout << "LV2 description: " << report.scalePointsMoved << " scale points moved into their ranges, "
                  << report.parametersMadeOutputOnly << " parameters made output-only, " << report.sideChainPorts
                  << " side-chain inputs marked\n";
    }
    catch (const Quill::Lv2Description::Error& error)
    {
        std::cerr << "corvane-lv2-description: " << path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
