/*
 * Turns a Plugin record into the three Turtle texts of an LV2 bundle, each returned as one string;
 * writing them to disk is left to the caller. The dsp.ttl text is built in pieces: prefixes, one
 * statement per parameter, one per bus, then the plug-in's own statement, which refers back to the
 * names those used. The texts agree because shared names come from one place: uiUri for the UI,
 * parameterName for parameters. Port numbers pass from helper to helper as a running index. The
 * helpers append fragments that are not valid Turtle alone, so their order and their closing
 * punctuation belong together.
 */
#include "lv2_description.h"

#include <charconv>
#include <sstream>

namespace Quill::Lv2Description
{
namespace
{
    // The prefix block is split in two because the plug: prefix between the halves holds the
    // plug-in's own URI, known when dspTtl runs. A prefix has to be declared before the first
    // statement that uses it.
    const char* const dspPrefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                                    "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                                    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                                    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                                    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                    "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
                                    "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                                    "@prefix param: <http://lv2plug.in/ns/ext/parameters#> .\n"
                                    "@prefix patch: <http://lv2plug.in/ns/ext/patch#> .\n"
                                    "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n";
    const char* const dspPrefixesAfterPlug = "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                                             "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                             "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                             "@prefix rsz:   <http://lv2plug.in/ns/ext/resize-port#> .\n"
                                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                             "@prefix time:  <http://lv2plug.in/ns/ext/time#> .\n"
                                             "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                                             "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
                                             "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n";

    // Shortest text that reads back as the same double: whole numbers without a point.
    std::string number (double value)
    {
        // The shortest form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so 32 leave room. to_chars writes no terminating null, hence
        // the string is built from the two pointers. It also ignores the locale, which could
        // otherwise put a comma for the point: 0.5 gives "0.5" and 1.0 gives "1".
        char buffer[32];
        const auto end = std::to_chars (buffer, buffer + sizeof buffer, value).ptr;
        return std::string (buffer, end);
    }

    // The plug-in's statement, the manifest and ui.ttl must name the UI by the same URI, or a host
    // could not join them; hence one function for the three.
    std::string uiUri (const Plugin& plugin)
    {
        return plugin.uri + ":UI";
    }

    // A part of the version counted from its end: "3.0.0" gives minor 0 (2), micro 0 (1).
    int versionPart (const std::string& version, int fromBack)
    {
        // "3.1.4" splits into "3", "1" and "4"; asked for 2 from the back it gives 1, asked for 1
        // it gives 4. An empty version has no parts and gives 0.
        std::vector<std::string> parts;
        std::stringstream in (version);
        for (std::string part; std::getline (in, part, '.');)
            parts.push_back (part);
        // Without this check the unsigned subtraction below would wrap and index far outside the
        // vector.
        if ((int) parts.size() < fromBack)
            return 0;
        return std::atoi (parts[parts.size() - (size_t) fromBack].c_str());
    }

    // The subject's name comes from parameterName, as it does in writeParameterList, so that the
    // patch:writable and patch:readable entries point at this statement.
    void writeParameter (std::ostream& os, const Parameter& p)
    {
        // The last line is left without its punctuation: either the scale points follow after a
        // semicolon, or the full stop at the end closes the statement.
        os << "plug:" << parameterName (p.id) << "\n"
           << "\ta lv2:Parameter ;\n"
           << "\trdfs:label \"" << p.label << "\" ;\n"
           << "\trdfs:range atom:Float ;\n"
           << "\tlv2:default " << number (p.defaultValue) << " ;\n"
           << "\tlv2:minimum " << number (p.minimum) << " ;\n"
           << "\tlv2:maximum " << number (p.maximum);
        // A list with fewer than two texts offers no choice and is written as a plain float range.
        if (p.choices.size() >= 2)
        {
            os << "\t ;\n\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint ";
            // Scale points are counted up from the minimum: three choices with minimum 0 get the
            // values 0, 1 and 2, so the maximum has to be 2 for the last to be in range. The comma
            // goes before every entry but the first, as Turtle allows none after the last.
            for (size_t i = 0; i < p.choices.size(); ++i)
                os << (i != 0 ? ", " : "") << "[\n"
                   << "\t\trdfs:label \"" << p.choices[i] << "\" ;\n"
                   << "\t\trdf:value " << number (p.minimum + (double) i) << " ;\n"
                   << "\t]";
        }
        os << " .\n\n";
    }

    // Groups are numbered from 1 in bus order: the second input bus becomes plug:input_group_2.
    // writeAudioPorts builds the same names for pg:group, so a change of base or numbering has to
    // be made in both.
    void writeGroups (std::ostream& os, const std::vector<Bus>& buses, bool input)
    {
        const std::string base = input ? "input_group_" : "output_group_";
        for (size_t i = 0; i < buses.size(); ++i)
            os << "plug:" << base << i + 1 << "\n"
               << "\ta pg:" << (input ? "InputGroup" : "OutputGroup") << " ;\n"
               << "\tlv2:name \"" << buses[i].name << "\" ;\n"
               << "\tlv2:symbol \"" << base << i + 1 << "\" .\n\n";
    }

    // Writes one predicate with a comma-separated list of parameters. With writableOnly set,
    // parameters the plug-in merely reports are left out.
    void writeParameterList (std::ostream& os, const Plugin& plugin, const char* predicate, bool writableOnly)
    {
        bool first = true;
        for (const auto& p : plugin.parameters)
        {
            if (writableOnly && ! p.writable)
                continue;
            // The predicate is written with the first parameter that passes the filter, not with
            // the first in the table, so a skipped entry at the front does no harm.
            os << (first ? std::string ("\tpatch:") + predicate : std::string (" ,"))
               << "\n\t\tplug:" << parameterName (p.id);
            first = false;
        }
        // If nothing passed the filter, nothing was written, and a lone semicolon here would
        // follow no predicate.
        if (! first)
            os << " ;\n";
    }

    // Writes one port per channel, beginning at the given index, and returns the next free index.
    // Each port starts inside a bracket opened earlier and ends by opening the next, so another
    // port must follow; writeControlPorts supplies it.
    int writeAudioPorts (std::ostream& os, const std::vector<Bus>& buses, bool input, int index)
    {
        const std::string group = input ? "input_group_" : "output_group_";
        int channel = 0;
        for (size_t b = 0; b < buses.size(); ++b)
        {
            // Two counters run on across buses while c starts again in each: with a stereo main
            // input and a mono side chain, the side chain's port is audio_in_3 with index 2, but
            // belongs to input_group_2.
            for (int c = 0; c < buses[b].channels; ++c, ++channel, ++index)
            {
                os << "\t\ta lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
                   << "\t\tlv2:index " << index << " ;\n"
                   << "\t\tlv2:symbol \"" << (input ? "audio_in_" : "audio_out_") << channel + 1 << "\" ;\n"
                   << "\t\tlv2:name \"" << (input ? "Audio In " : "Audio Out ") << channel + 1 << "\" ;\n"
                   << "\t\tpg:group plug:" << group << b + 1 << " ;\n";
                // Bus 0 is the main input; this relies on the caller listing it first.
                if (input && b > 0)
                    os << "\t\tlv2:portProperty lv2:isSideChain ;\n";
                // Two channels are named left, then right. Any other count gets center for each
                // channel, which fits the mono bus that Bus allows beside stereo.
                if (buses[b].channels == 2)
                    os << "\t\tlv2:designation <http://lv2plug.in/ns/ext/port-groups#" << (c == 0 ? "left" : "right")
                       << "> ;\n";
                else
                    os << "\t\tlv2:designation <http://lv2plug.in/ns/ext/port-groups#center> ;\n";
                // Closes this port and opens the bracket of the next one, be it audio or the atom
                // input.
                os << "\t] , [\n";
            }
        }
        return index;
    }

    // The wrapper's atom ports take every parameter's patch:Set in one block, with room to spare.
    size_t atomBufferSize (const Plugin& plugin)
    {
        // Ten parameters give 10 * 72 + 8192 = 8912 bytes. Both atom ports announce this size, and
        // it grows with the parameter table.
        return plugin.parameters.size() * 72 + 8192;
    }

    // Completes the port list: the first line fills the bracket left open by the last audio port,
    // or by the plug-in's statement if there are no audio ports, and the last line closes the
    // list. The five ports take index to index + 4, so after five audio ports (0 to 4) the atom
    // input is 5 and enabled is 9.
    void writeControlPorts (std::ostream& os, const Plugin& plugin, int index)
    {
        const auto size = atomBufferSize (plugin);
        os << "\t\ta lv2:InputPort , atom:AtomPort ;\n"
           << "\t\trsz:minimumSize " << size << " ;\n"
           << "\t\tatom:bufferType atom:Sequence ;\n"
           << "\t\tatom:supports\n"
           << "\t\t\tpatch:Message ,\n"
           << "\t\t\ttime:Position ;\n"
           << "\t\tlv2:designation lv2:control ;\n"
           << "\t\tlv2:index " << index << " ;\n"
           << "\t\tlv2:symbol \"in\" ;\n"
           << "\t\tlv2:name \"In\" ;\n"
           << "\t] , [\n"
           << "\t\ta lv2:OutputPort , atom:AtomPort ;\n"
           << "\t\trsz:minimumSize " << size << " ;\n"
           << "\t\tatom:bufferType atom:Sequence ;\n"
           << "\t\tatom:supports\n"
           << "\t\t\tpatch:Message ;\n"
           << "\t\tlv2:designation lv2:control ;\n"
           << "\t\tlv2:index " << index + 1 << " ;\n"
           << "\t\tlv2:symbol \"out\" ;\n"
           << "\t\tlv2:name \"Out\" ;\n"
           << "\t] , [\n"
           << "\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
           << "\t\tlv2:designation lv2:latency ;\n"
           << "\t\tlv2:symbol \"latency\" ;\n"
           << "\t\tlv2:name \"Latency\" ;\n"
           << "\t\tlv2:index " << index + 2 << " ;\n"
           << "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , pprop:notOnGUI ;\n"
           << "\t\tunits:unit units:frame ;\n"
           << "\t] , [\n"
           << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
           << "\t\tlv2:designation lv2:freeWheeling ;\n"
           << "\t\tlv2:symbol \"freeWheeling\" ;\n"
           << "\t\tlv2:name \"Free Wheeling\" ;\n"
           << "\t\tlv2:default 0.0 ;\n"
           << "\t\tlv2:minimum 0.0 ;\n"
           << "\t\tlv2:maximum 1.0 ;\n"
           << "\t\tlv2:index " << index + 3 << " ;\n"
           << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
           << "\t] , [\n"
           << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
           << "\t\tlv2:designation lv2:enabled ;\n"
           << "\t\tlv2:symbol \"enabled\" ;\n"
           << "\t\tlv2:name \"Enabled\" ;\n"
           << "\t\tlv2:default 1.0 ;\n"
           << "\t\tlv2:minimum 0.0 ;\n"
           << "\t\tlv2:maximum 1.0 ;\n"
           << "\t\tlv2:index " << index + 4 << " ;\n"
           << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
           << "\t] ;\n";
    }

    // One long Turtle statement about the plug-in's URI: every fragment up to the last ends in a
    // semicolon or leaves a bracket open, so a new property has to go before the final line, which
    // ends with the full stop.
    void writePluginStatement (std::ostream& os, const Plugin& plugin)
    {
        // A kind of "CompressorPlugin" gives "a lv2:CompressorPlugin , lv2:Plugin"; an empty one
        // gives the general class alone.
        os << "<" << plugin.uri << ">\n"
           << "\tui:ui <" << uiUri (plugin) << "> ;\n"
           << "\ta " << (plugin.kind.empty() ? "" : "lv2:" + plugin.kind + " , ") << "lv2:Plugin ;\n"
           << "\tdoap:name \"" << plugin.name << "\" ;\n"
           << "\tdoap:description \"" << plugin.description << "\" ;\n"
           << "\tlv2:minorVersion " << versionPart (plugin.version, 2) << " ;\n"
           << "\tlv2:microVersion " << versionPart (plugin.version, 1) << " ;\n"
           << "\tdoap:maintainer [\n"
           << "\t\ta foaf:Person ;\n"
           << "\t\tfoaf:name \"" << plugin.maker << "\" ;\n"
           << "\t\tfoaf:homepage <" << plugin.homepage << "> ;\n"
           << "\t\tfoaf:mbox <" << plugin.email << "> ;\n"
           << "\t] ;\n"
           << "\tdoap:release [\n"
           << "\t\ta doap:Version ;\n"
           << "\t\tdoap:revision \"" << plugin.version << "\" ;\n"
           << "\t] ;\n"
           << "\tlv2:optionalFeature\n\t\tlv2:hardRTCapable ;\n"
           << "\tlv2:extensionData\n\t\tstate:interface ;\n"
           << "\tlv2:requiredFeature\n\t\turid:map ,\n\t\topts:options ,\n\t\tbufs:boundedBlockLength ;\n";
        // Group 1 is the first bus in the list. Without buses writeGroups defines no such group,
        // so the reference is left out too.
        if (! plugin.inputs.empty())
            os << "\tpg:mainInput plug:input_group_1 ;\n";
        if (! plugin.outputs.empty())
            os << "\tpg:mainOutput plug:output_group_1 ;\n";
        // Writable parameters appear in both lists, a meter in the readable one alone.
        writeParameterList (os, plugin, "writable", true);
        writeParameterList (os, plugin, "readable", false);
        os << "\tlv2:port [\n";
        // The inner call is an argument, so it runs first: the inputs are written from index 0,
        // and the index it returns is where the outputs start. With three input and two output
        // channels the inputs take 0 to 2, the outputs 3 and 4, and the control ports start at 5.
        const auto index = writeAudioPorts (os, plugin.outputs, false, writeAudioPorts (os, plugin.inputs, true, 0));
        writeControlPorts (os, plugin, index);
        os << "\topts:supportedOption\n\t\tbufs:maxBlockLength .\n";
    }
} // namespace

std::string parameterName (const std::string& id)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string name;
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for those above 127. A space
    // (0x20) becomes _20, and an é in UTF-8 becomes _C3_A9, one escape per byte.
    for (const unsigned char c : id)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            name += (char) c;
        else
            name += std::string ("_") + hex[c >> 4] + hex[c & 15];
    }
    return name;
}

std::string dspTtl (const Plugin& plugin)
{
    std::ostringstream os;
    // With this prefix plug:Mix stands for the plug-in's URI followed by ":Mix". The colon is part
    // of the prefix, so the names after it carry none.
    os << dspPrefixes << "@prefix plug:  <" << plugin.uri << ":> .\n" << dspPrefixesAfterPlug << "\n";
    for (const auto& p : plugin.parameters)
        writeParameter (os, p);
    writeGroups (os, plugin.inputs, true);
    writeGroups (os, plugin.outputs, false);
    writePluginStatement (os, plugin);
    return os.str();
}

std::string manifestTtl (const Plugin& plugin)
{
    std::ostringstream os;
    os << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
       << "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
       << "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
       << "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
       << "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
       << "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n"
       << "<" << plugin.uri << ">\n"
       << "\ta lv2:Plugin ;\n"
       << "\tlv2:binary <" << plugin.binary << "> ;\n"
       << "\trdfs:seeAlso <dsp.ttl> .\n\n"
       << "<" << uiUri (plugin) << ">\n"
       << "\ta ui:X11UI ;\n";
    // The same flag picks the optional feature in uiTtl, so the two texts agree.
    if (plugin.fixedSizeUi)
        os << "\tlv2:optionalFeature ui:noUserResize ;\n";
    os << "\tlv2:binary <" << plugin.binary << "> ;\n"
       << "\trdfs:seeAlso <ui.ttl> .\n\n";
    // The preset's URI counts from 1 but its state holds the index from 0: the first program is
    // :preset1 with Program "0". Reordering the programs therefore changes what an existing preset
    // URI means.
    for (size_t i = 0; i < plugin.programs.size(); ++i)
        os << "<" << plugin.uri << ":preset" << i + 1 << ">\n"
           << "\ta pset:Preset ;\n"
           << "\tlv2:appliesTo <" << plugin.uri << "> ;\n"
           << "\trdfs:label \"" << plugin.programs[i] << "\" ;\n"
           << "\tstate:state [ <" << plugin.uri << ":Program> \"" << i << "\"^^xsd:int ; ] .\n\n";
    return os.str();
}

// The UI's URI is the subject here as in the manifest. The flag decides between asking the host to
// keep the window's size and using its resize feature; the rest does not depend on the plug-in's
// data.
std::string uiTtl (const Plugin& plugin)
{
    std::ostringstream os;
    os << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
       << "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
       << "@prefix param: <http://lv2plug.in/ns/ext/parameters#> .\n"
       << "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n"
       << "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n"
       << "<" << uiUri (plugin) << ">\n"
       << "\tlv2:extensionData\n"
       << "\t\tui:idleInterface ,\n"
       << "\t\topts:interface ,\n"
       << "\t\tui:noUserResize ,\n"
       << "\t\tui:resize ;\n\n"
       << "\tlv2:requiredFeature\n"
       << "\t\tui:idleInterface ,\n"
       << "\t\turid:map ,\n"
       << "\t\tui:parent ,\n"
       << "\t\t<http://lv2plug.in/ns/ext/instance-access> ;\n\n"
       << "\tlv2:optionalFeature\n"
       << "\t\t" << (plugin.fixedSizeUi ? "ui:noUserResize" : "ui:resize") << " ,\n"
       << "\t\topts:interface ,\n"
       << "\t\topts:options ;\n\n"
       << "\topts:supportedOption\n"
       << "\t\tui:scaleFactor ,\n"
       << "\t\tparam:sampleRate .\n";
    return os.str();
}
} // namespace Quill::Lv2Description
