/*
 * Turns the command line into a RenderOptions, or throws BadInput with a message for the user.
 * argumentsFromBytes first makes text of the raw arguments; parseArguments then walks them once,
 * storing options as they come and collecting everything else as positional names. Only after the
 * walk are those names interpreted, because their meaning depends on the mode and on whether an
 * output folder was given, which may come last. checkFiles therefore has to run before any
 * positional name is indexed. No file is opened here.
 */
#include "render_options.h"

#include "render_error.h"
#include "working_folder.h"

namespace Quill::Render
{
namespace
{
    juce::File fileArgument (const juce::String& path)
    {
        // juce::File expects an absolute path, so a relative one takes the other route.
        return juce::File::isAbsolutePath (path) ? juce::File (path) : relativeFile (path);
    }

    // A file's path as typed: an empty one would name the working folder, and a separator
    // at the end a folder, where a file is meant.
    juce::File filePathArgument (const juce::String& role, const juce::String& path)
    {
        if (path.isEmpty())
            throw BadInput ((role + ": an empty file name").toStdString());
        if (path.endsWithChar ('/') || path.endsWithChar (juce::File::getSeparatorChar()))
            throw BadInput (
                (role + ": \"" + path + "\" ends in a separator, so it names a folder, not a file").toStdString());
        return fileArgument (path);
    }

    ParameterSetting parseSetting (const juce::String& option, const juce::String& text)
    {
        // The first '=' splits the text, so the value may contain more of them. "Threshold = -20
        // dB" gives the name "Threshold" and the value "-20 dB".
        const int equals = text.indexOfChar ('=');
        const auto name = text.substring (0, equals).trim();
        // Only the name must be present; "Name=" passes with an empty value, which is left to the
        // code that reads values.
        if (equals < 0 || name.isEmpty())
            throw BadInput ((option + " needs Name=Value, got \"" + text + "\"").toStdString());
        return { name, text.substring (equals + 1).trim(), option == "--set-raw" };
    }

    // A whole number from 1 to `most`, or BadInput naming the option.
    int parseCount (const juce::String& option, const juce::String& text, int most)
    {
        // Six digits at most keep getIntValue from overflowing. Anything else, such as "-5" or
        // "12a", becomes 0, which the range check below refuses with the same message.
        const bool digitsOnly = text.isNotEmpty() && text.containsOnly ("0123456789") && text.length() <= 6;
        const int value = digitsOnly ? text.getIntValue() : 0;
        if (value < 1 || value > most)
            throw BadInput (
                (option + " needs a whole number from 1 to " + juce::String (most) + ", got \"" + text + "\"")
                    .toStdString());
        return value;
    }

    // Takes the value that follows an option, or reports that it is missing.
    juce::String valueOf (const juce::StringArray& args, int& i)
    {
        if (i + 1 >= args.size())
            throw BadInput ((args[i] + " needs a value").toStdString());
        // `i` is the caller's loop index: advancing it here keeps the value from being read again
        // as an argument. The value is taken as it stands, even when it starts with "-", so
        // "--plot --json" uses "--json" as the file name.
        return args[++i];
    }

    void checkFiles (const RenderOptions& options, const juce::StringArray& positional)
    {
        // Help and version have returned before this call, so a mode other than render is one of
        // the two listings.
        if (options.mode != RenderOptions::Mode::render)
        {
            if (! positional.isEmpty())
                throw BadInput ("--list-presets and --list-params take no files");
            return;
        }
        // A batch has only inputs among its positional names, so one is enough and there is no
        // upper limit.
        if (options.isBatch())
        {
            if (positional.isEmpty())
                throw BadInput ("-o DIR needs at least one input file (see --help)");
            if (options.plot != juce::File())
                throw BadInput ("--plot draws a single render; it cannot be used with -o DIR");
            return;
        }
        // Past these two checks there are exactly two names, which parseArguments relies on when
        // it takes positional[0] and positional[1].
        if (positional.size() < 2)
            throw BadInput ("needs an input and an output file (see --help)");
        if (positional.size() > 2)
            throw BadInput (
                ("unexpected argument \"" + positional[2] + "\" (several inputs need -o DIR)").toStdString());
    }
} // namespace

juce::StringArray argumentsFromBytes (const std::vector<std::string>& arguments)
{
    juce::StringArray args;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto& bytes = arguments[i];
        // The bytes are checked before the conversion, as fromUTF8 expects valid text and a name
        // changed on the way would point to another file. The message counts arguments from 1.
        if (! juce::CharPointer_UTF8::isValidString (bytes.c_str(), (int) bytes.size()))
            throw BadInput (("argument " + juce::String (i + 1) + " is not UTF-8 text: " + escapedBytes (bytes)
                             + " (file names must be UTF-8)")
                                .toStdString());
        args.add (juce::String::fromUTF8 (bytes.c_str(), (int) bytes.size()));
    }
    return args;
}

RenderOptions parseArguments (const juce::StringArray& args)
{
    RenderOptions options;
    juce::StringArray positional;
    bool endOfOptions = false; // after "--", a name that starts with "-" is a file
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Only the first "--" is a marker; a second one is a file name like everything else after
        // it.
        if (arg == "--" && ! endOfOptions)
        {
            endOfOptions = true;
            continue;
        }
        if (endOfOptions)
        {
            positional.add (arg);
            continue;
        }
        // The modes overwrite one another, so the last one given wins. The walk goes on after a
        // mode, so an unknown option following "--help" still throws. A lone "-" is too short for
        // the unknown-option test and ends up among the positional names.
        if (arg == "--help" || arg == "-h")
            options.mode = RenderOptions::Mode::help;
        else if (arg == "--list-presets")
            options.mode = RenderOptions::Mode::listPresets;
        else if (arg == "--version")
            options.mode = RenderOptions::Mode::version;
        else if (arg == "--list-params")
            options.mode = RenderOptions::Mode::listParameters;
        else if (arg == "--sidechain")
            options.sideChain = filePathArgument ("SC", valueOf (args, i));
        else if (arg == "--preset")
            options.preset = valueOf (args, i).trim();
        else if (arg == "--set" || arg == "--set-raw")
            options.settings.push_back (parseSetting (arg, valueOf (args, i)));
        else if (arg == "--block")
            options.blockSize = parseCount (arg, valueOf (args, i), maxBlockSize);
        else if (arg == "-o")
            options.outputFolder = fileArgument (valueOf (args, i));
        else if (arg == "--jobs")
            options.jobs = parseCount (arg, valueOf (args, i), maxJobs);
        else if (arg == "--json")
            options.json = true;
        else if (arg == "--double")
            options.doublePrecision = true;
        else if (arg == "--plot")
            options.plot = filePathArgument ("PLOT", valueOf (args, i));
        else if (arg.startsWith ("-") && arg.length() > 1)
            throw BadInput (("unknown option \"" + arg + "\" (see --help)").toStdString());
        else
            positional.add (arg);
    }

    // These two modes return before the file checks, so file names beside them are ignored.
    if (options.mode == RenderOptions::Mode::help || options.mode == RenderOptions::Mode::version)
        return options;
    checkFiles (options, positional);
    // The listings need no paths, but keep what was gathered so far, such as the preset and the
    // settings.
    if (options.mode != RenderOptions::Mode::render)
        return options;
    if (options.isBatch())
    {
        for (const auto& path : positional)
        {
            if (path == "-")
                throw BadInput ("-o DIR renders files; standard input (-) is for a single render");
            // The names keep their command-line order, and one bad name refuses the whole batch
            // before any file is rendered.
            options.inputs.add (filePathArgument ("IN", path));
        }
        return options;
    }
    // "-" means standard input even after "--", since only its position and text are compared
    // here. The input path then stays at its default, so callers have to look at the flag first;
    // the same goes for the output.
    options.inputIsStandardInput = positional[0] == "-";
    // /dev/stdout is standard output too, which then carries nothing but the audio.
    options.outputIsStandardOutput = positional[1] == "-" || positional[1] == "/dev/stdout";
    if (! options.inputIsStandardInput)
        options.input = filePathArgument ("IN", positional[0]);
    if (! options.outputIsStandardOutput)
        options.output = filePathArgument ("OUT", positional[1]);
    return options;
}

juce::String usageText()
{
    // In a raw string the line breaks and indentation are printed as they stand and quotes need no
    // escape, but a closing parenthesis directly followed by a quote would end the text. The
    // options are listed by hand, so a change in parseArguments has to be repeated here.
    return R"(Renders an audio file through the Corvane compressor, exactly as a plug-in host runs it.

usage: corvane-render IN OUT [options]
       corvane-render IN... -o DIR [--jobs N] [options]
       corvane-render --list-presets
       corvane-render --list-params [--preset P] [--set "Name=Value"]...
       corvane-render --version

IN is a WAV, AIFF or FLAC file (1 or 2 channels, 8 to 768 kHz). OUT is written in IN's
format and bit depth unless its extension names another format (.wav, .aiff, .aifc,
.flac); the summary says when the writer cannot keep the depth. OUT must not be a file
that is read (IN, SC); a symbolic link is followed, and a device or FIFO is written in
place (OUT may be /dev/null to measure only). IN "-" reads standard input, OUT "-"
writes standard output (the summary then goes to standard error); "--" ends the options.
With -o DIR, each IN is written to DIR under its own name, several files at once; the
other options apply to every file (one --sidechain keys them all).

options:
  --sidechain SC        key the compressor from SC (1 or 2 channels, same sample rate as IN;
                        padded with silence or cut to IN's length). The compressor listens
                        to it when its "Ext SC" parameter is On.
  --preset NAME|INDEX   start from a factory program (see --list-presets), or
                        from a preset saved in the editor, by its path (FILE.h)
  --set "Name=Value"    set a parameter from the text the host shows, e.g.
                        "Threshold=-20 dB", "Ratio=4:1", "SC Low Freq=Off", "Detector=RMS";
                        a number is read in the unit typed after it (ms or s, Hz or kHz,
                        dB, %, :1), or without one in the unit the host shows
  --set-raw "Name=X"    set a parameter's plain value: 0 to 1, or a choice's index
  --block N             process in blocks of N samples (default 512); gain reduction is
                        metered once per block
  --double              process in double precision
  --plot PLOT.png       draw input and output level and the gain reduction over time
                        (not with -o DIR)
  -o DIR                render every IN into the folder DIR (made if missing)
  --jobs N              render N files at once (default: one per processor core)
  --json                print the summary (or a listing, or the version) as JSON on
                        standard output
  --list-presets        list the factory programs
  --list-params         list the parameters with their values and ranges, after --preset
                        and --set
  --version             show the version and build number
  --help                show this text

The summary gives peak, RMS, integrated loudness (LUFS), loudness range (LU) and true
peak (dBTP) of input and output, and the gain reduction.

Exit status: 0 on success, 2 for bad input (nothing is written), 1 if writing failed,
130 when interrupted (Ctrl-C, SIGTERM, SIGHUP). In a batch, a file that fails leaves no output and the others go
on; the status is that of the first file, in command-line order, that failed.
)";
}
} // namespace Quill::Render
