/*
 * Edits Turtle text by lines rather than parsing it, relying on the exact tabs, spacing and blank
 * lines of the generated files. Both public functions split the text into statements at blank
 * lines, change lines inside the matching ones and join everything again, so untouched text comes
 * back byte for byte. The correction of the plug-in description first walks all statements, moving
 * scale points and noting which parameters are output-only, and only then edits the one statement
 * that holds the ports. Text of an unexpected shape raises an Error instead of being guessed at.
 */
#include "lv2_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace Quill::Lv2Description
{
namespace
{
    using Lines = std::vector<std::string>;

    // Keeps empty parts, including one after a trailing separator, so that join with the same
    // separator restores the text exactly. Empty text gives one empty part, which is why callers
    // can read the first line of a statement unchecked. The separator must not be empty, or the
    // search would never advance.
    std::vector<std::string> split (const std::string& text, const std::string& separator)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;)
        {
            const auto end = text.find (separator, start);
            if (end == std::string::npos)
            {
                parts.push_back (text.substr (start));
                return parts;
            }
            parts.push_back (text.substr (start, end - start));
            start = end + separator.size();
        }
    }

    std::string join (const std::vector<std::string>& parts, const std::string& separator)
    {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : separator) + parts[i];
        return text;
    }

    bool startsWith (const std::string& text, const std::string& prefix)
    {
        return text.compare (0, prefix.size(), prefix) == 0;
    }

    // The word after a line's prefix: "\tlv2:maximum 3\t ;" gives "3".
    std::optional<std::string> wordAfter (const std::string& line, const std::string& prefix)
    {
        if (! startsWith (line, prefix))
            return std::nullopt;
        const auto end = line.find_first_of (" \t", prefix.size());
        return line.substr (prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
    }

    // The whole word has to be a number: "3" is accepted, "3;" is not. from_chars ignores the
    // locale, so the decimal point is a dot on every build machine.
    std::optional<double> number (const std::string& word)
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars (word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
            return std::nullopt;
        return value;
    }

    // The shortest form that reads back as the same double, so 2.0 is written as "2". Such a form
    // fits well within the 32 characters.
    std::string text (double value)
    {
        char buffer[32];
        const auto end = std::to_chars (buffer, buffer + sizeof buffer, value).ptr;
        return std::string (buffer, end);
    }

    // Returns the first value that parses, passing over lines with the prefix but no valid number.
    // The error text drops the prefix's leading tab and trailing space.
    double requireNumber (const Lines& lines, const std::string& prefix, const std::string& subject)
    {
        for (const auto& line : lines)
            if (const auto word = wordAfter (line, prefix))
                if (const auto value = number (*word))
                    return *value;
        throw Error (subject + ": no number for " + prefix.substr (1, prefix.size() - 2));
    }

    // Takes what lies between the opening quote and the last quote on the line, so whatever
    // follows the closing quote is left out. Escapes are not decoded: the label is compared as
    // written in the file.
    std::optional<std::string> label (const Lines& lines)
    {
        const std::string prefix = "\trdfs:label \"";
        for (const auto& line : lines)
            if (startsWith (line, prefix))
                return line.substr (prefix.size(), line.rfind ('"') - prefix.size());
        return std::nullopt;
    }

    // JUCE writes the n scale points of a discrete parameter at i / (n - 1), while its wrapper
    // takes and sends the plain value minimum + i * (maximum - minimum) / (n - 1). The ranges of
    // JUCE's discrete parameters (choice, int, bool) are linear, so that is where each point goes.
    int moveScalePoints (Lines& lines, const std::string& subject)
    {
        const std::string prefix = "\t\trdf:value ";
        // Line index of each entry in values, so that the points can be rewritten in place later.
        std::vector<size_t> at;
        std::vector<double> values;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (const auto word = wordAfter (lines[i], prefix))
            {
                const auto value = number (*word);
                if (! value)
                    throw Error (subject + ": scale point value " + *word + " is not a number");
                at.push_back (i);
                values.push_back (*value);
            }
        }
        if (values.empty())
            return 0;
        // One point has no spacing to judge, and steps would be 0 in the divisions below.
        if (values.size() < 2)
            throw Error (subject + ": a single scale point");

        const auto minimum = requireNumber (lines, "\tlv2:minimum ", subject);
        const auto maximum = requireNumber (lines, "\tlv2:maximum ", subject);
        const auto steps = (double) (values.size() - 1);
        // Compares each point with its place on a straight line, as the file's decimals are
        // rounded. The tolerance grows with the range but never drops below 1e-5: for 0 to 3 it is
        // 3e-5, for 0 to 1 it is 1e-5.
        const auto spreadEvenly = [&] (double from, double to)
        {
            for (size_t i = 0; i < values.size(); ++i)
                if (std::abs (values[i] - (from + (to - from) * (double) i / steps))
                    > 1e-5 * std::max (1.0, std::abs (to - from)))
                    return false;
            return true;
        };

        // Tested before the normalised case, so that points already moved by an earlier run are
        // left alone.
        if (spreadEvenly (minimum, maximum))
            return 0; // already in the range, as for every 0..1 range
        if (! spreadEvenly (0.0, 1.0))
            throw Error (subject + ": scale points are neither normalised nor spread over the range");

        // With a range of 0 to 3 and four points, 0, 0.333333, 0.666667 and 1 become 0, 1, 2 and
        // 3.
        for (size_t i = 0; i < values.size(); ++i)
        {
            // Whole steps come out exact: a choice's points are its indices.
            const auto value = minimum + (maximum - minimum) * (double) i / steps;
            // Only the number is exchanged; the rest of the line, with its punctuation, is kept.
            // The old word is measured before the assignment overwrites the line.
            lines[at[i]] =
                prefix + text (value) + lines[at[i]].substr (prefix.size() + wordAfter (lines[at[i]], prefix)->size());
        }
        return (int) values.size();
    }

    // Takes the given subjects out of the plug-in's "\tpatch:writable" list, one item a line.
    int removeFromWritable (Lines& lines, const std::set<std::string>& subjects)
    {
        const auto header = std::find (lines.begin(), lines.end(), "\tpatch:writable");
        if (header == lines.end())
            throw Error ("the plug-in lists no patch:writable parameters");

        Lines items;
        auto end = header + 1;
        for (;; ++end)
        {
            // Checked before the line is used: the two tabs also guarantee that back() below has a
            // character to read.
            if (end == lines.end() || ! startsWith (*end, "\t\t"))
                throw Error ("patch:writable does not end with ';'");
            const auto& line = *end;
            const bool last = line.back() == ';';
            if (! last && line.back() != ',')
                throw Error ("unexpected line in patch:writable: " + line);
            // Cuts the two tabs and everything from the first space, so "\t\tplug:gain ," gives
            // "plug:gain". This has to equal a parameter statement's first line for the item to be
            // removed.
            items.push_back (line.substr (2, line.find (' ') - 2));
            if (last)
            {
                ++end;
                break;
            }
        }

        Lines kept;
        std::copy_if (items.begin(), items.end(), std::back_inserter (kept),
                      [&] (const std::string& item) { return subjects.count (item) == 0; });
        const auto removed = (int) (items.size() - kept.size());

        // With nothing kept, the predicate goes as well, since Turtle does not allow one without
        // an object.
        Lines replacement;
        if (! kept.empty())
        {
            replacement.push_back ("\tpatch:writable");
            // Punctuation is written anew because the removed item may have been the one that
            // ended the list with ';'.
            for (size_t i = 0; i < kept.size(); ++i)
                replacement.push_back ("\t\t" + kept[i] + (i + 1 < kept.size() ? " ," : " ;"));
        }
        // Erasing invalidates header and end, so the new lines go in at the position erase
        // returns.
        const auto position = lines.erase (header, end);
        lines.insert (position, replacement.begin(), replacement.end());
        return removed;
    }

    // Marks the audio inputs outside the main input group. Port descriptions are the blank nodes
    // between "\tlv2:port [" and "\t] ;", separated by "\t] , [".
    int markSideChainInputs (Lines& lines)
    {
        // Looked up before the ports are visited, as the statement may name its main group after
        // them.
        std::optional<std::string> mainInput;
        for (const auto& line : lines)
            if (const auto word = wordAfter (line, "\tpg:mainInput "))
                mainInput = word;

        int marked = 0;
        const auto first = std::find (lines.begin(), lines.end(), "\tlv2:port [");
        if (first == lines.end())
            return 0;

        // Works with indices, not iterators, because lines are inserted during the walk. Each
        // round covers one port, from start up to its closing line at end.
        for (auto start = (size_t) (first - lines.begin()) + 1; start < lines.size();)
        {
            auto end = start;
            while (end < lines.size() && ! startsWith (lines[end], "\t] "))
                ++end;

            bool isAudioInput = false, isMarked = false;
            std::optional<size_t> groupLine;
            for (auto i = start; i < end; ++i)
            {
                isAudioInput = isAudioInput || lines[i] == "\t\ta lv2:InputPort , lv2:AudioPort ;";
                isMarked = isMarked || lines[i].find ("lv2:isSideChain") != std::string::npos;
                if (wordAfter (lines[i], "\t\tpg:group "))
                    groupLine = i;
            }
            // Ports without a group are left as they are, and the check for an existing mark keeps
            // a second run from adding another.
            if (isAudioInput && groupLine && ! isMarked)
            {
                const auto group = *wordAfter (lines[*groupLine], "\t\tpg:group ");
                if (! mainInput)
                    throw Error ("audio inputs in groups, but no pg:mainInput");
                if (group != *mainInput)
                {
                    // The insertion pushes the port's closing line down by one, so end has to
                    // follow for the separator test below.
                    lines.insert (lines.begin() + (long) *groupLine + 1, "\t\tlv2:portProperty lv2:isSideChain ;");
                    ++end;
                    ++marked;
                }
            }
            // Only "\t] , [" leads to another port; any other closing line ends the list.
            if (end >= lines.size() || lines[end] != "\t] , [")
                break;
            start = end + 1;
        }
        return marked;
    }
    // The items of a predicate's list, one a line after a line of its own:
    // "\tlv2:optionalFeature" then "\t\tui:noUserResize ," ... "\t\topts:options ;".
    std::vector<std::string> listAfter (const Lines& lines, const std::string& predicate)
    {
        // Stays empty when the predicate is absent, which the caller treats as the feature not
        // being declared.
        std::vector<std::string> items;
        const auto header = std::find (lines.begin(), lines.end(), predicate);
        for (auto line = header == lines.end() ? lines.end() : header + 1;
             line != lines.end() && startsWith (*line, "\t\t"); ++line)
        {
            items.push_back (line->substr (2, line->find (' ') - 2));
            if (line->back() == ';')
                break;
        }
        return items;
    }
} // namespace

// Visits every UI statement of the manifest and adds the feature line where it is lacking,
// provided the UI's own description lists the feature as optional.
std::string repeatUiFeatures (const std::string& manifestTtl, const std::string& uiTtl)
{
    const std::string feature = "ui:noUserResize";
    const auto optional = listAfter (split (uiTtl, "\n"), "\tlv2:optionalFeature");
    const bool uiDeclaresIt = std::find (optional.begin(), optional.end(), feature) != optional.end();

    auto statements = split (manifestTtl, "\n\n");
    bool foundUi = false;
    for (auto& statement : statements)
    {
        auto lines = split (statement, "\n");
        // Matches a type line such as "\ta ui:X11UI ;". Its closing ';' means another predicate
        // may follow directly.
        const auto type =
            std::find_if (lines.begin(), lines.end(),
                          [] (const std::string& line)
                          { return startsWith (line, "\ta ui:") && line.find ("UI ;") != std::string::npos; });
        if (type == lines.end())
            continue;
        // Set even if no line is added, so a manifest that needs no change is not mistaken for one
        // without a UI.
        foundUi = true;
        const auto line = "\tlv2:optionalFeature " + feature + " ;";
        if (uiDeclaresIt && std::find (lines.begin(), lines.end(), line) == lines.end())
            lines.insert (type + 1, line);
        statement = join (lines, "\n");
    }
    if (! foundUi)
        throw Error ("the manifest describes no UI");
    return join (statements, "\n\n");
}

// Parameters are handled in the loop, the ports' statement after it, since its writable list can
// be edited only once all output-only subjects are known.
std::string correct (const std::string& dspTtl, const Changes& changes, Report* report)
{
    Report counts;
    // JUCE separates its statements by blank lines and writes none inside one.
    auto statements = split (dspTtl, "\n\n");
    // plugin will point into this vector, so it must not gain or lose statements after the loop
    // starts; the lines within a statement may.
    std::vector<Lines> lines;
    lines.reserve (statements.size());
    for (const auto& statement : statements)
        lines.push_back (split (statement, "\n"));

    std::set<std::string> outputOnly;
    std::set<std::string> found;
    Lines* plugin = nullptr;
    for (auto& statement : lines)
    {
        if (statement.size() > 1 && statement[1] == "\ta lv2:Parameter ;")
        {
            const auto& subject = statement[0];
            counts.scalePointsMoved += moveScalePoints (statement, subject);
            const auto name = label (statement);
            if (name && std::count (changes.outputOnly.begin(), changes.outputOnly.end(), *name) > 0)
            {
                // The writable list names subjects while the caller gives labels. Parameters that
                // share a requested label are all collected.
                outputOnly.insert (subject);
                found.insert (*name);
            }
        }
        else if (std::find (statement.begin(), statement.end(), "\tlv2:port [") != statement.end())
        {
            if (plugin != nullptr)
                throw Error ("more than one statement with ports");
            plugin = &statement;
        }
    }

    // A misspelt or renamed label stops the run here rather than quietly leaving its parameter
    // writable.
    for (const auto& name : changes.outputOnly)
        if (found.count (name) == 0)
            throw Error ("no parameter labelled \"" + name + "\"");
    if (plugin == nullptr)
        throw Error ("no plug-in statement with ports");

    // Skipped without requested labels, because removeFromWritable throws if the plug-in has no
    // such list.
    if (! outputOnly.empty())
        counts.parametersMadeOutputOnly = removeFromWritable (*plugin, outputOnly);
    counts.sideChainPorts = markSideChainInputs (*plugin);

    for (size_t i = 0; i < statements.size(); ++i)
        statements[i] = join (lines[i], "\n");
    // Filled in last, so a throw leaves the caller's report untouched.
    if (report != nullptr)
        *report = counts;
    return join (statements, "\n\n");
}
} // namespace Quill::Lv2Description
