/*
 * Checks the Turtle text that Lv2Description generates for a small made-up plug-in: its
 * parameters, ports, programs and UI. Each test builds the description with smallPlugin, generates
 * a text and either searches it for exact fragments or takes it apart with the helpers. The
 * helpers rely on the generator's layout of tabs, line ends and blank lines, so a change of
 * whitespace there can fail these tests although the Turtle means the same.
 */
#include "lv2_description.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace D = Quill::Lv2Description;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

namespace
{
// A plug-in shaped like the product, with one discrete parameter ("Semitones") whose range
// does not start at 0 and a mono side chain.
D::Plugin smallPlugin()
{
    D::Plugin plugin;
    plugin.uri = "https://plugins.quillfen.example/small";
    plugin.name = "Small";
    plugin.description = "A small plug-in";
    plugin.maker = "Quillfen Audio";
    plugin.homepage = "https://quillfen.example";
    plugin.email = "support@quillfen.example";
    plugin.version = "2.5.1";
    plugin.binary = "libSmall.so";
    plugin.kind = "CompressorPlugin";
    const auto parameter = [] (const char* id, double defaultValue, std::vector<std::string> choices = {})
    {
        D::Parameter p;
        p.id = p.label = id;
        p.defaultValue = defaultValue;
        // The size is read before choices is moved from below. Four choices give a maximum of 3,
        // and a parameter without choices runs to 1.
        p.maximum = choices.empty() ? 1.0 : (double) choices.size() - 1.0;
        p.choices = std::move (choices);
        return p;
    };
    plugin.parameters = {
        parameter ("Power", 1, { "Off", "On" }),
        parameter ("Detector", 0, { "Hilbert", "Peak", "Vintage", "RMS" }),
        parameter ("Threshold", 1),
        parameter ("Semitones", 0, { "-2", "-1", "0", "1", "2" }),
        parameter ("Gain Reduction", 0),
    };
    // These indices follow the list above: 3 is Semitones and 4 is Gain Reduction. Five choices
    // would give a maximum of 4, so the range is set by hand to -2 to 2, still one whole step per
    // choice.
    plugin.parameters[3].minimum = -2;
    plugin.parameters[3].maximum = 2;
    plugin.parameters[4].writable = false;
    plugin.inputs = { { "Input", 2 }, { "Key", 1 } };
    plugin.outputs = { { "Output", 2 } };
    plugin.programs = { "Default", "Punchy" };
    return plugin;
}

// One statement of the text: from its subject's line to the next blank line.
std::string statement (const std::string& text, const std::string& subject)
{
    // The subject has to fill a whole line, so an indented mention in a list or a longer name that
    // begins the same way doesn't match. An unknown subject gives an empty string.
    const auto start = text.find ("\n" + subject + "\n");
    if (start == std::string::npos)
        return {};
    // The result has no final line end. Without a following blank line, find returns npos and
    // substr takes the rest of the text.
    return text.substr (start + 1, text.find ("\n\n", start + 1) - start - 1);
}

// A parameter's scale points as label=value, in the order written.
std::vector<std::string> scalePoints (const std::string& text, const std::string& subject)
{
    const auto body = statement (text, subject);
    // A point counts only if its label and value stand on consecutive lines, in this order and
    // with two tabs each.
    const std::regex point ("\t\trdfs:label \"([^\"]*)\" ;\n\t\trdf:value ([^ ]+) ;");
    std::vector<std::string> points;
    for (std::sregex_iterator it (body.begin(), body.end(), point), end; it != end; ++it)
        points.push_back ((*it)[1].str() + "=" + (*it)[2].str());
    return points;
}

// The subjects listed under patch:writable or patch:readable.
std::vector<std::string> listed (const std::string& text, const std::string& property)
{
    const auto start = text.find ("\t" + property + "\n");
    if (start == std::string::npos)
        return {};
    std::vector<std::string> subjects;
    const std::regex item ("\t\t(plug:[^ ]+) ([,;])\n");
    std::smatch match;
    // Skips the tab, the property and the line end, so that the search starts on the first item.
    auto from = text.cbegin() + (long) (start + property.size() + 2);
    // match_continuous makes each item begin exactly where the previous one ended, so the loop
    // can't jump to names further on. A comma carries the list on and a semicolon closes it.
    while (std::regex_search (from, text.cend(), match, item, std::regex_constants::match_continuous))
    {
        subjects.push_back (match[1]);
        if (match[2] == ";")
            break;
        from = match[0].second;
    }
    return subjects;
}

// Each port's symbol with its index, group, side-chain mark and designation.
std::map<std::string, std::string> ports (const std::string& text)
{
    std::map<std::string, std::string> result;
    // The text must contain a port list: without one, find returns npos and substr throws
    // std::out_of_range.
    const auto list = text.substr (text.find ("\tlv2:port [\n"));
    // Captures the run of lines with two leading tabs after an opening bracket, which is one
    // port's body.
    const std::regex port ("\\[\n((?:\t\t[^\n]*\n)*)");
    // A property the port lacks becomes a dash, so its absence shows in the comparison too.
    const auto find = [] (const std::string& body, const char* pattern)
    {
        std::smatch match;
        return std::regex_search (body, match, std::regex (pattern)) ? match[1].str() : std::string ("-");
    };
    for (std::sregex_iterator it (list.begin(), list.end(), port), end; it != end; ++it)
    {
        const auto body = (*it)[1].str();
        // The side-chain mark sits between group and designation and leaves no gap when absent: "2
        // input_group_2 side-chain center" against "0 input_group_1 left".
        result[find (body, "lv2:symbol \"([^\"]+)\"")] = find (body, "lv2:index ([0-9]+)") + " "
            + find (body, "pg:group plug:([a-z_0-9]+)")
            + (body.find ("lv2:portProperty lv2:isSideChain ;") != std::string::npos ? " side-chain" : "") + " "
            + find (body, "port-groups#([a-z]+)>");
    }
    return result;
}
} // namespace

TEST (Lv2Description, ParametersTakeTheirPlainValues)
{
    const auto ttl = D::dspTtl (smallPlugin());
    // The range field is any fragment the statement must contain. Its end matters: a semicolon
    // means more properties follow, while Threshold's full stop shows that nothing comes after the
    // maximum.
    const struct
    {
        const char* subject;
        std::vector<std::string> points;
        const char* range;
    } cases[] = {
        { "plug:Power", { "Off=0", "On=1" }, "\tlv2:default 1 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1\t ;\n" },
        { "plug:Detector",
          { "Hilbert=0", "Peak=1", "Vintage=2", "RMS=3" },
          "\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 3\t ;\n\tlv2:portProperty lv2:enumeration ;\n" },
        { "plug:Semitones", { "-2=-2", "-1=-1", "0=0", "1=1", "2=2" }, "\tlv2:minimum -2 ;\n\tlv2:maximum 2\t ;\n" },
        { "plug:Threshold", {}, "\tlv2:default 1 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 ." },
        { "plug:Gain_20Reduction", {}, "\trdfs:label \"Gain Reduction\" ;\n\trdfs:range atom:Float ;\n" },
    };
    for (const auto& c : cases)
    {
        EXPECT_THAT (scalePoints (ttl, c.subject), ElementsAreArray (c.points)) << c.subject;
        // Also catches a missing statement, which the check above would accept for a parameter
        // expected to have no points.
        EXPECT_THAT (statement (ttl, c.subject), HasSubstr (c.range)) << c.subject;
    }
}

TEST (Lv2Description, ReportedParametersAreReadableButNotWritable)
{
    const std::vector<std::string> all = { "plug:Power", "plug:Detector", "plug:Threshold", "plug:Semitones",
                                           "plug:Gain_20Reduction" };
    const auto ttl = D::dspTtl (smallPlugin());
    // Gain Reduction is the only parameter that can't be written and stands last in the list, so
    // leaving off the final entry gives the writable ones.
    EXPECT_THAT (listed (ttl, "patch:writable"), ElementsAreArray (all.begin(), all.end() - 1));
    EXPECT_THAT (listed (ttl, "patch:readable"), ElementsAreArray (all));

    // With nothing left to write, the property goes and the readable list stays.
    auto plugin = smallPlugin();
    for (auto& p : plugin.parameters)
        p.writable = false;
    const auto readOnly = D::dspTtl (plugin);
    EXPECT_THAT (readOnly, Not (HasSubstr ("patch:writable")));
    EXPECT_THAT (listed (readOnly, "patch:readable"), ElementsAreArray (all));
}

// JUCE's wrapper connects ports by index in this order, and feeds the inputs after the main
// bus's to the side chain. The plug-in's class and version sit in the same statement.
TEST (Lv2Description, PortsAndClassOfThePlugin)
{
    // The map sorts by symbol, so the port order is checked by the index inside each value: three
    // inputs take 0 to 2, two outputs 3 and 4, and the ports without a group follow from 5.
    const std::map<std::string, std::string> expected = {
        { "audio_in_1", "0 input_group_1 left" },
        { "audio_in_2", "1 input_group_1 right" },
        { "audio_in_3", "2 input_group_2 side-chain center" },
        { "audio_out_1", "3 output_group_1 left" },
        { "audio_out_2", "4 output_group_1 right" },
        { "in", "5 - -" },
        { "out", "6 - -" },
        { "latency", "7 - -" },
        { "freeWheeling", "8 - -" },
        { "enabled", "9 - -" },
    };
    const auto ttl = D::dspTtl (smallPlugin());
    EXPECT_EQ (ports (ttl), expected);
    // 8552 less 8192 leaves 360, which is 72 for each of the five parameters.
    EXPECT_THAT (ttl, HasSubstr ("\trsz:minimumSize 8552 ;\n")) << "5 parameters' patch:Set and 8 kB";
    // Version 2.5.1 supplies the 5 and the 1.
    EXPECT_THAT (ttl, HasSubstr ("\tlv2:minorVersion 5 ;\n\tlv2:microVersion 1 ;\n"));
    EXPECT_THAT (ttl,
                 HasSubstr ("\n<https://plugins.quillfen.example/small>\n\tui:ui <https://plugins.quillfen.example/"
                            "small:UI> ;\n\ta lv2:CompressorPlugin , lv2:Plugin ;\n"));
}

TEST (Lv2Description, ParameterUrisEscapeWhatTurtleCannotName)
{
    // A character that can't stay becomes an underscore and its two hex digits: a space is 20, a
    // colon 3A and a slash 2F. Letters, digits, underscores and hyphens are kept.
    const struct
    {
        const char* id;
        const char* name;
    } cases[] = { { "Threshold", "Threshold" },
                  { "SC Low Freq", "SC_20Low_20Freq" },
                  { "a_b-c", "a_b-c" },
                  { "1:2/3", "1_3A2_2F3" } };
    for (const auto& c : cases)
        EXPECT_EQ (D::parameterName (c.id), c.name) << c.id;
}

TEST (Lv2Description, TheManifestListsProgramsAndTheUisFixedSize)
{
    const auto plugin = smallPlugin();
    const auto manifest = D::manifestTtl (plugin);
    EXPECT_THAT (manifest,
                 HasSubstr ("<https://plugins.quillfen.example/small:UI>\n\ta ui:X11UI ;\n"
                            "\tlv2:optionalFeature ui:noUserResize ;\n\tlv2:binary <libSmall.so> ;\n"));
    // Two numberings meet here: presets count from 1 and programs from 0, so Punchy, the second
    // program, is preset2 with the value 1.
    EXPECT_THAT (manifest,
                 HasSubstr ("<https://plugins.quillfen.example/small:preset2>\n\ta pset:Preset ;\n"
                            "\tlv2:appliesTo <https://plugins.quillfen.example/small> ;\n"
                            "\trdfs:label \"Punchy\" ;\n"
                            "\tstate:state [ <https://plugins.quillfen.example/small:Program> "
                            "\"1\"^^xsd:int ; ] .\n"));
    EXPECT_THAT (D::uiTtl (plugin), HasSubstr ("\tlv2:optionalFeature\n\t\tui:noUserResize ,\n"));

    // A fixed size is what smallPlugin leaves in place, so only this copy is changed. The UI text
    // then offers ui:resize instead of ui:noUserResize.
    auto resizable = plugin;
    resizable.fixedSizeUi = false;
    EXPECT_THAT (D::manifestTtl (resizable), Not (HasSubstr ("noUserResize")));
    EXPECT_THAT (D::uiTtl (resizable), HasSubstr ("\tlv2:optionalFeature\n\t\tui:resize ,\n"));
}
