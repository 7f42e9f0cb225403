/*
 * Feeds cut-down LV2 Turtle texts to correct and repeatUiFeatures and checks the text that comes
 * back, the counts in Report and the wording of thrown errors. The tests share constant inputs and
 * don't alter them: a case that needs a damaged text makes its own copy with replaced. The helpers
 * that read results are small line-based matchers, not Turtle parsers, so they depend on the exact
 * tabs, spaces and line breaks of the sample texts. A change to the layout of a sample therefore
 * has to be carried into their patterns and into the replacement strings of the failure cases.
 */
#include "lv2_description.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

using Quill::Lv2Description::Changes;
using Quill::Lv2Description::correct;
using Quill::Lv2Description::Error;
using Quill::Lv2Description::Report;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

namespace
{
// A description cut down from what JUCE 7.0.5's LV2 helper writes for the plug-in, with one
// parameter ("Semitones") whose range does not start at 0.
const std::string juceDescription = R"(@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .
@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .
@prefix patch: <http://lv2plug.in/ns/ext/patch#> .
@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .
@prefix plug:  <https://plugins.quillfen.example/corvane:> .
@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .
@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .

plug:Power
	a lv2:Parameter ;
	rdfs:label "Power" ;
	rdfs:range atom:Float ;
	lv2:default 1 ;
	lv2:minimum 0 ;
	lv2:maximum 1	 ;
	lv2:portProperty lv2:enumeration ;
	lv2:scalePoint [
		rdfs:label "Off" ;
		rdf:value 0 ;
	], [
		rdfs:label "On" ;
		rdf:value 1 ;
	] .

plug:Detector
	a lv2:Parameter ;
	rdfs:label "Detector" ;
	rdfs:range atom:Float ;
	lv2:default 0 ;
	lv2:minimum 0 ;
	lv2:maximum 3	 ;
	lv2:portProperty lv2:enumeration ;
	lv2:scalePoint [
		rdfs:label "Hilbert" ;
		rdf:value 0 ;
	], [
		rdfs:label "Peak" ;
		rdf:value 0.333333 ;
	], [
		rdfs:label "Vintage" ;
		rdf:value 0.666667 ;
	], [
		rdfs:label "RMS" ;
		rdf:value 1 ;
	] .

plug:Threshold
	a lv2:Parameter ;
	rdfs:label "Threshold" ;
	rdfs:range atom:Float ;
	lv2:default 1 ;
	lv2:minimum 0 ;
	lv2:maximum 1 .

plug:Semitones
	a lv2:Parameter ;
	rdfs:label "Semitones" ;
	rdfs:range atom:Float ;
	lv2:default 0 ;
	lv2:minimum -2 ;
	lv2:maximum 2	 ;
	lv2:portProperty lv2:enumeration ;
	lv2:scalePoint [
		rdfs:label "-2" ;
		rdf:value 0 ;
	], [
		rdfs:label "-1" ;
		rdf:value 0.25 ;
	], [
		rdfs:label "0" ;
		rdf:value 0.5 ;
	], [
		rdfs:label "1" ;
		rdf:value 0.75 ;
	], [
		rdfs:label "2" ;
		rdf:value 1 ;
	] .

plug:Meter_20Switch
	a lv2:Parameter ;
	rdfs:label "Meter Switch" ;
	rdfs:range atom:Float ;
	lv2:default 2 ;
	lv2:minimum 0 ;
	lv2:maximum 2	 ;
	lv2:portProperty lv2:enumeration ;
	lv2:scalePoint [
		rdfs:label "In" ;
		rdf:value 0 ;
	], [
		rdfs:label "Out" ;
		rdf:value 0.5 ;
	], [
		rdfs:label "GR" ;
		rdf:value 1 ;
	] .

plug:Gain_20Reduction
	a lv2:Parameter ;
	rdfs:label "Gain Reduction" ;
	rdfs:range atom:Float ;
	lv2:default 0 ;
	lv2:minimum 0 ;
	lv2:maximum 1 .

plug:input_group_1
	a pg:InputGroup ;
	lv2:name "Input" ;
	lv2:symbol "input_group_1" .

plug:input_group_2
	a pg:InputGroup ;
	lv2:name "Sidechain" ;
	lv2:symbol "input_group_2" .

plug:output_group_1
	a pg:OutputGroup ;
	lv2:name "Output" ;
	lv2:symbol "output_group_1" .

<https://plugins.quillfen.example/corvane>
	a lv2:Plugin ;
	doap:maintainer [
		a foaf:Person ;
		foaf:name "Quillfen Audio" ;
	] ;
	pg:mainInput plug:input_group_1 ;
	pg:mainOutput plug:output_group_1 ;
	patch:writable
		plug:Power ,
		plug:Detector ,
		plug:Threshold ,
		plug:Semitones ,
		plug:Meter_20Switch ,
		plug:Gain_20Reduction ;
	patch:readable
		plug:Power ,
		plug:Detector ,
		plug:Threshold ,
		plug:Semitones ,
		plug:Meter_20Switch ,
		plug:Gain_20Reduction ;
	lv2:port [
		a lv2:InputPort , lv2:AudioPort ;
		lv2:index 0 ;
		lv2:symbol "audio_in_1" ;
		lv2:name "Audio In 1" ;
		pg:group plug:input_group_1 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#left> ;
	] , [
		a lv2:InputPort , lv2:AudioPort ;
		lv2:index 1 ;
		lv2:symbol "audio_in_2" ;
		lv2:name "Audio In 2" ;
		pg:group plug:input_group_1 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#right> ;
	] , [
		a lv2:InputPort , lv2:AudioPort ;
		lv2:index 2 ;
		lv2:symbol "audio_in_3" ;
		lv2:name "Audio In 3" ;
		pg:group plug:input_group_2 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#left> ;
	] , [
		a lv2:InputPort , lv2:AudioPort ;
		lv2:index 3 ;
		lv2:symbol "audio_in_4" ;
		lv2:name "Audio In 4" ;
		pg:group plug:input_group_2 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#right> ;
	] , [
		a lv2:OutputPort , lv2:AudioPort ;
		lv2:index 4 ;
		lv2:symbol "audio_out_1" ;
		lv2:name "Audio Out 1" ;
		pg:group plug:output_group_1 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#left> ;
	] , [
		a lv2:OutputPort , lv2:AudioPort ;
		lv2:index 5 ;
		lv2:symbol "audio_out_2" ;
		lv2:name "Audio Out 2" ;
		pg:group plug:output_group_1 ;
		lv2:designation <http://lv2plug.in/ns/ext/port-groups#right> ;
	] , [
		a lv2:InputPort , atom:AtomPort ;
		atom:bufferType atom:Sequence ;
		lv2:designation lv2:control ;
		lv2:index 6 ;
		lv2:symbol "in" ;
		lv2:name "In" ;
	] , [
		a lv2:InputPort , lv2:ControlPort ;
		lv2:designation lv2:enabled ;
		lv2:symbol "enabled" ;
		lv2:name "Enabled" ;
		lv2:index 7 ;
		lv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;
	] ;
	opts:supportedOption
		bufs:maxBlockLength .
)";

// The entry is the parameter's rdfs:label, with its space, not its subject plug:Gain_20Reduction.
const Changes meterOutputOnly { { "Gain Reduction" } };

// Changes the first occurrence only, so a pattern that occurs several times must be made longer
// until its first match is the wanted one. A pattern that isn't found is recorded as a test
// failure, since the case would otherwise run on an undamaged text.
std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    // EXPECT_NE does not leave the function, so the return below still has to handle npos; it then
    // hands back the text as it came.
    const auto at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// One statement of the text: from its subject's line to the next blank line.
std::string statement (const std::string& text, const std::string& subject)
{
    // The line breaks on both sides demand a line that holds the subject alone. "plug:Power" is
    // thus found where it is defined and not in the patch lists, where a tab precedes it and a
    // comma follows.
    const auto start = text.find ("\n" + subject + "\n");
    if (start == std::string::npos)
        return {};
    // start is the line break before the subject, hence the + 1. For a last statement with no
    // blank line after it, find gives npos, the length becomes huge and substr stops at the end of
    // the text.
    return text.substr (start + 1, text.find ("\n\n", start + 1) - start - 1);
}

// A parameter's scale points as label=value, in the order written.
std::vector<std::string> scalePoints (const std::string& text, const std::string& subject)
{
    // Kept in a named variable because the regex iterators below point into it. A subject that
    // isn't found gives an empty body and so an empty list.
    const auto body = statement (text, subject);
    // Two tabs are required before the label, which leaves out the parameter's own rdfs:label with
    // its single tab. The value must be on the very next line.
    const std::regex point ("\t\trdfs:label \"([^\"]*)\" ;\n\t\trdf:value ([^ ]+) ;");
    std::vector<std::string> points;
    for (std::sregex_iterator it (body.begin(), body.end(), point), end; it != end; ++it)
        points.push_back ((*it)[1].str() + "=" + (*it)[2].str());
    // Values remain text, so the tests check how a number is written too: "Peak=1" would not equal
    // "Peak=1.0".
    return points;
}

// The subjects listed under patch:writable or patch:readable.
std::vector<std::string> listed (const std::string& text, const std::string& property)
{
    // The property must stand alone on its line, with its subjects on the lines below. A property
    // that is absent gives an empty list, the same as one with no subjects in the expected form.
    const auto start = text.find ("\t" + property + "\n");
    if (start == std::string::npos)
        return {};
    std::vector<std::string> subjects;
    const std::regex item ("\t\t(plug:[^ ]+) ([,;])\n");
    std::smatch match;
    // The 2 covers the tab before the property and the line break after it, so the search begins
    // at the first subject's line.
    auto from = text.cbegin() + (long) (start + property.size() + 2);
    // match_continuous pins each match to the current position. Without it the search could skip
    // over lines that don't fit and collect subjects from the next list.
    while (std::regex_search (from, text.cend(), match, item, std::regex_constants::match_continuous))
    {
        subjects.push_back (match[1]);
        // A comma means another subject follows and a semicolon closes the list. The test comes
        // after push_back so that the closing subject is included.
        if (match[2] == ";")
            break;
        from = match[0].second;
    }
    return subjects;
}

// Each port's symbol and whether it is marked as a side chain.
std::map<std::string, bool> sideChainMarks (const std::string& text)
{
    std::map<std::string, bool> marks;
    // Starting at the port list leaves out the brackets of scale points and of the maintainer,
    // which come earlier. The text must have a port list: with npos as its start, substr throws
    // std::out_of_range.
    const auto ports = text.substr (text.find ("\tlv2:port [\n"));
    // One port is an opening bracket at a line's end and the run of lines indented by two tabs.
    // The line "] , [" has one tab, so it ends one port and its bracket opens the next.
    const std::regex port ("\\[\n((?:\t\t[^\n]*\n)*)");
    for (std::sregex_iterator it (ports.begin(), ports.end(), port), end; it != end; ++it)
    {
        // A named copy, since the match results in symbol hold iterators into the searched string.
        const auto body = (*it)[1].str();
        std::smatch symbol;
        // Blocks without a symbol are passed over. The mark has to be the sole value of its
        // lv2:portProperty line, so the "enabled" port, which lists other properties there, reads
        // as false.
        if (std::regex_search (body, symbol, std::regex ("lv2:symbol \"([^\"]+)\"")))
            marks[symbol[1]] = body.find ("lv2:portProperty lv2:isSideChain ;") != std::string::npos;
    }
    return marks;
}
} // namespace

// A normalised value v becomes minimum + v * (maximum - minimum). For Semitones, 0.25 gives -2 +
// 0.25 * 4 = -1, which shows that the minimum is added; for Detector, 0.333333 * 3 is 0.999999 and
// has to be written as 1.
TEST (Lv2Description, ScalePointsSitAtThePlainValuesTheWrapperTakes)
{
    Report report;
    // No labels are given: scale points are corrected without being asked for in Changes.
    const auto corrected = correct (juceDescription, {}, &report);
    const struct
    {
        const char* subject;
        std::vector<std::string> points;
    } cases[] = {
        { "plug:Power", { "Off=0", "On=1" } },
        { "plug:Detector", { "Hilbert=0", "Peak=1", "Vintage=2", "RMS=3" } },
        { "plug:Meter_20Switch", { "In=0", "Out=1", "GR=2" } },
        { "plug:Semitones", { "-2=-2", "-1=-1", "0=0", "1=1", "2=2" } },
        { "plug:Threshold", {} },
    };
    for (const auto& c : cases)
        EXPECT_THAT (scalePoints (corrected, c.subject), ElementsAreArray (c.points)) << c.subject;
    // Detector, Meter Switch and Semitones count in full, even for points such as Hilbert whose
    // value stays 0. Power adds nothing, because over a range of 0 to 1 the normalised and plain
    // values are the same.
    EXPECT_EQ (report.scalePointsMoved, 4 + 3 + 5);

    // Nothing else in a parameter changes: range, default and enumeration stay as written.
    EXPECT_THAT (statement (corrected, "plug:Detector"),
                 HasSubstr ("\tlv2:default 0 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 3\t ;\n"
                            "\tlv2:portProperty lv2:enumeration ;\n"));
    // The empty list expected above would also result if the Threshold statement had vanished;
    // comparing the whole statement rules that out.
    EXPECT_EQ (statement (corrected, "plug:Threshold"), statement (juceDescription, "plug:Threshold"));
}

TEST (Lv2Description, OutputOnlyParametersAreReadableButNotWritable)
{
    // In the order of the description, since ElementsAreArray compares order as well as content.
    const std::vector<std::string> all = { "plug:Power",     "plug:Detector",       "plug:Threshold",
                                           "plug:Semitones", "plug:Meter_20Switch", "plug:Gain_20Reduction" };
    // The cases remove nothing, then the last entry, which makes another subject close the list,
    // then the first entry together with one from the middle.
    const struct
    {
        std::vector<std::string> labels;
        std::vector<std::string> writable;
        int removed;
    } cases[] = {
        { {}, all, 0 },
        { { "Gain Reduction" }, { all.begin(), all.end() - 1 }, 1 },
        { { "Power", "Threshold" },
          { "plug:Detector", "plug:Semitones", "plug:Meter_20Switch", "plug:Gain_20Reduction" },
          2 },
    };
    for (const auto& c : cases)
    {
        // A new Report for each case keeps the expected number that of a single call.
        Report report;
        const auto corrected = correct (juceDescription, Changes { c.labels }, &report);
        EXPECT_THAT (listed (corrected, "patch:writable"), ElementsAreArray (c.writable))
            << testing::PrintToString (c.labels);
        EXPECT_THAT (listed (corrected, "patch:readable"), ElementsAreArray (all)) << testing::PrintToString (c.labels);
        EXPECT_EQ (report.parametersMadeOutputOnly, c.removed);
    }

    // With nothing left to write, the property goes and the readable list stays.
    const Changes everything { { "Power", "Detector", "Threshold", "Semitones", "Meter Switch", "Gain Reduction" } };
    // The report argument can be left out. The label "Meter Switch" has to lead to the subject
    // plug:Meter_20Switch here.
    const auto corrected = correct (juceDescription, everything);
    EXPECT_THAT (corrected, Not (HasSubstr ("patch:writable")));
    EXPECT_THAT (listed (corrected, "patch:readable"), ElementsAreArray (all));
}

// The main group is the one named by pg:mainInput, input_group_1, so the two inputs in
// input_group_2 get the mark. Outputs stay unmarked although their group isn't the main input
// group either, and so do the control ports, which have no group.
TEST (Lv2Description, AudioInputsOutsideTheMainGroupAreSideChains)
{
    Report report;
    const auto corrected = correct (juceDescription, meterOutputOnly, &report);
    const std::map<std::string, bool> expected = {
        { "audio_in_1", false },  { "audio_in_2", false },  { "audio_in_3", true }, { "audio_in_4", true },
        { "audio_out_1", false }, { "audio_out_2", false }, { "in", false },        { "enabled", false },
    };
    // Comparing whole maps also catches a port that was lost, added or renamed.
    EXPECT_EQ (sideChainMarks (corrected), expected);
    EXPECT_EQ (report.sideChainPorts, 2);
}

// Scale points that already lie on the plain range must be recognised as such. Scaling Detector a
// second time would move Peak from 1 to 3.
TEST (Lv2Description, CorrectingTwiceChangesNothing)
{
    const auto once = correct (juceDescription, meterOutputOnly);
    // Ensures that the first pass made a change; a function that returned its input untouched
    // would otherwise pass this test.
    ASSERT_NE (once, juceDescription);
    Report report;
    EXPECT_EQ (correct (once, meterOutputOnly, &report), once);
    EXPECT_EQ (report.scalePointsMoved + report.parametersMadeOutputOnly + report.sideChainPorts, 0);
}

TEST (Lv2Description, RefusesWhatJuceDidNotWrite)
{
    // Each row damages one thing, or asks for a label that differs from a real one in letter case
    // alone. The value 0.4 fits neither 1/3 nor 1, the two accepted places for the second of four
    // points from 0 to 3. "rdf:value 0.5 ;" occurs first in Semitones, so that subject is in the
    // message. The row without a range uses a pattern that runs on to the "In" label, because
    // Semitones has the same maximum line earlier.
    const struct
    {
        const char* what;
        std::string text;
        Changes changes;
        const char* error;
    } cases[] = {
        { "an unknown label", juceDescription, Changes { { "Gain reduction" } },
          "no parameter labelled \"Gain reduction\"" },
        { "unevenly spread scale points",
          replaced (juceDescription, "rdf:value 0.333333 ;", "rdf:value 0.4 ;"),
          {},
          "plug:Detector: scale points are neither normalised nor spread over the range" },
        { "a scale point that is no number",
          replaced (juceDescription, "rdf:value 0.5 ;", "rdf:value half ;"),
          {},
          "plug:Semitones: scale point value half is not a number" },
        { "no range",
          replaced (
              juceDescription,
              "\tlv2:maximum 2\t ;\n\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint [\n\t\trdfs:label \"In\"",
              "\tlv2:portProperty lv2:enumeration ;\n\tlv2:scalePoint [\n\t\trdfs:label \"In\""),
          {},
          "plug:Meter_20Switch: no number for lv2:maximum" },
        { "no ports",
          replaced (juceDescription, "\tlv2:port [\n", "\tlv2:port\n"),
          {},
          "no plug-in statement with ports" },
        { "no writable list", replaced (juceDescription, "\tpatch:writable\n", "\tpatch:writeable\n"), meterOutputOnly,
          "the plug-in lists no patch:writable parameters" },
        { "groups without a main input",
          replaced (juceDescription, "\tpg:mainInput plug:input_group_1 ;\n", ""),
          {},
          "audio inputs in groups, but no pg:mainInput" },
    };
    for (const auto& c : cases)
    {
        try
        {
            correct (c.text, c.changes);
            // Reached when correct returns instead of throwing. It records a failure without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << c.what << ": accepted";
        }
        catch (const Error& error)
        {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ (error.what(), c.error) << c.what;
        }
    }
}

namespace
{
// Cut down from what JUCE 7.0.5's LV2 helper writes for a plug-in with a fixed-size editor.
const std::string juceManifest = R"(@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .
@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .
@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .

<https://plugins.quillfen.example/corvane>
	a lv2:Plugin ;
	lv2:binary <libCorvane.so> ;
	rdfs:seeAlso <dsp.ttl> .

<https://plugins.quillfen.example/corvane:UI>
	a ui:X11UI ;
	lv2:binary <libCorvane.so> ;
	rdfs:seeAlso <ui.ttl> .
)";

// ui:noUserResize appears twice, under lv2:extensionData and under lv2:optionalFeature. The second
// place is the one that counts for the manifest, as the resizable case below shows by changing it
// alone.
const std::string juceUi = R"(@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .
@prefix opts: <http://lv2plug.in/ns/ext/options#> .
@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .

<https://plugins.quillfen.example/corvane:UI>
	lv2:extensionData
		ui:idleInterface ,
		opts:interface ,
		ui:noUserResize ,
		ui:resize ;

	lv2:requiredFeature
		ui:idleInterface ,
		ui:parent ;

	lv2:optionalFeature
		ui:noUserResize ,
		opts:interface ,
		opts:options ;
)";
} // namespace

TEST (Lv2Description, TheManifestSaysTheUiHasAFixedSize)
{
    using Quill::Lv2Description::repeatUiFeatures;
    const auto repeated = repeatUiFeatures (juceManifest, juceUi);
    // Equality with the whole manifest shows that one line is added, directly below the UI's type,
    // and that the plug-in's own statement is untouched.
    EXPECT_EQ (
        repeated,
        replaced (juceManifest, "\ta ui:X11UI ;\n", "\ta ui:X11UI ;\n\tlv2:optionalFeature ui:noUserResize ;\n"));
    EXPECT_EQ (repeatUiFeatures (repeated, juceUi), repeated) << "twice";

    // A resizable editor's UI lists ui:resize in its place: nothing to repeat.
    const auto resizableUi = replaced (juceUi, "\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;",
                                       "\t\tui:resize ,\n\t\topts:interface ,\n\t\topts:options ;");
    // The extension data still names ui:noUserResize in this text, so searching the whole UI
    // description for the word would wrongly add the feature.
    EXPECT_EQ (repeatUiFeatures (juceManifest, resizableUi), juceManifest);
    // Without its type line the manifest has no UI to attach the feature to, which must be an
    // error and not a silent return of the input.
    EXPECT_THROW (repeatUiFeatures (replaced (juceManifest, "\ta ui:X11UI ;\n", ""), juceUi), Error);
}
