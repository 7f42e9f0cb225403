// corvane-lv2-description LIBRARY
// Writes dsp.ttl, manifest.ttl and ui.ttl beside the LV2 bundle's library from the plug-in's parameter table,
// programs and buses, over what JUCE's LV2 helper wrote there; run after that helper in the build.
#include "corvane_presets.h"
#include "corvane_processor.h"
#include "lv2_description.h"
#include "parameter_table.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace
{
namespace D = Quill::Lv2Description;

D::Parameter fromRow (const Quill::CorvaneParameterInfo& row)
{
    D::Parameter p;
    p.id = p.label = row.name;
    p.defaultValue = row.defaultValue;
    for (const char* choice : row.choices)
        if (choice != nullptr)
            p.choices.emplace_back (choice);
    if (! p.choices.empty())
        p.maximum = (double) p.choices.size() - 1.0;
    return p;
}

// JUCE names its bus properties' type only for processors.
template <typename Layouts>
std::vector<D::Bus> buses (const Layouts& layouts)
{
    std::vector<D::Bus> result;
    for (const auto& bus : layouts)
        result.push_back ({ bus.busName.toStdString(), bus.defaultLayout.size() });
    return result;
}

D::Plugin corvane (const std::string& binary)
{
    D::Plugin plugin;
    plugin.uri = JucePlugin_LV2URI;
    plugin.name = JucePlugin_Name;
    plugin.description = JucePlugin_Desc;
    plugin.maker = JucePlugin_Manufacturer;
    plugin.homepage = JucePlugin_ManufacturerWebsite;
    plugin.email = JucePlugin_ManufacturerEmail;
    plugin.version = JucePlugin_VersionString;
    plugin.binary = binary;
    plugin.kind = "CompressorPlugin"; // hosts file it with the dynamics processors
    for (const auto& row : Quill::corvaneParameters)
        plugin.parameters.push_back (fromRow (row));
    D::Parameter meter;
    meter.id = meter.label = Quill::gainReductionMeterName;
    meter.writable = false; // the plug-in reports it; a host that wrote it would be overwritten each block
    plugin.parameters.push_back (meter);
    for (const auto& preset : Quill::corvanePresets)
        plugin.programs.emplace_back (preset.name);
    const auto layout = Quill::CorvaneProcessor::createBuses();
    plugin.inputs = buses (layout.inputLayouts);
    plugin.outputs = buses (layout.outputLayouts);
    return plugin;
}

// A build that stops half way must not leave a cut-off description behind.
bool replaceFile (const std::string& path, const std::string& text)
{
    const auto temporary = path + ".tmp";
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << text;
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
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvane-lv2-description LIBRARY\n";
        return 2;
    }
    const std::string library = argv[1];
    const auto slash = library.rfind ('/');
    const auto folder = slash == std::string::npos ? std::string() : library.substr (0, slash + 1);
    const auto plugin = corvane (library.substr (folder.size()));
    const bool written = replaceFile (folder + "dsp.ttl", D::dspTtl (plugin))
        && replaceFile (folder + "manifest.ttl", D::manifestTtl (plugin))
        && replaceFile (folder + "ui.ttl", D::uiTtl (plugin));
    return written ? 0 : 1;
}
