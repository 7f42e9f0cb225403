#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace RenderTest;

namespace
{
// The files the rows read, and the links, folders and FIFO they write through.
void makeFixture (const TempFolder& dir)
{
    writeAudio (dir / "in.wav", tone (2, 0.5, 48000.0, 0.5), 48000.0, 16);
    writeAudio (dir / "k.wav", tone (1, 0.5, 48000.0, 0.3, 200.0), 48000.0, 16);
    (dir / "sub").createDirectory();
    (dir / "a").createDirectory();
    (dir / "out").createDirectory();
    ASSERT_TRUE ((dir / "k.wav").copyFileTo (dir / "a/x.wav"));
    ASSERT_TRUE ((dir / "k.wav").copyFileTo (dir / "out/k.wav"));
    ASSERT_TRUE ((dir / "in.wav").createSymbolicLink (dir / "link.wav", false));
    ASSERT_TRUE ((dir / "a").createSymbolicLink (dir / "alink", false));
    ASSERT_TRUE ((dir / "target.wav").createSymbolicLink (dir / "dangling.wav", false));
    ASSERT_EQ (link ((dir / "in.wav").getFullPathName().toRawUTF8(), (dir / "hard.wav").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (mkfifo ((dir / "fifo").getFullPathName().toRawUTF8(), 0644), 0);
}

// Every file the rows read, with its bytes before the run.
std::vector<std::pair<juce::File, juce::MemoryBlock>> readFiles (const TempFolder& dir)
{
    std::vector<std::pair<juce::File, juce::MemoryBlock>> files;
    for (const char* name : { "in.wav", "k.wav", "a/x.wav", "out/k.wav" })
    {
        juce::MemoryBlock bytes;
        (dir / name).loadFileAsData (bytes);
        files.emplace_back (dir / name, bytes);
    }
    return files;
}

// Hidden files: a temporary output left behind.
juce::StringArray hiddenFiles (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, ".*", juce::File::findFiles))
        names.add (entry.getFile().getFullPathName());
    return names;
}

// Reads the FIFO on a thread for as long as a writer keeps it open.
struct FifoReader
{
    explicit FifoReader (const juce::File& fifo)
        : path (fifo.getFullPathName().toStdString())
        , thread (
              [this]
              {
                  const int fd = open (path.c_str(), O_RDONLY);
                  char buffer[65536];
                  for (ssize_t n; fd >= 0 && (n = read (fd, buffer, sizeof buffer)) > 0;)
                      bytes.append (buffer, (size_t) n);
                  if (fd >= 0)
                      close (fd);
                  finished = true;
              })
    {
    }

    ~FifoReader() { join(); }

    // A reader that no writer came for is let through by opening the FIFO for a moment,
    // as often as it takes for the reader to be waiting.
    void join()
    {
        while (! finished)
        {
            const int fd = open (path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close (fd);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        if (thread.joinable())
            thread.join();
    }

    std::string path;
    juce::MemoryBlock bytes;
    std::atomic<bool> finished { false };
    std::thread thread;
};

struct PathCase
{
    const char* what;
    juce::StringArray args; // relative to the fixture's folder
    int status;
    const char* message; // "@" stands for the folder
};
} // namespace

// Each row runs in a fresh fixture. A write that would land on a read is refused with
// status 2 and one line naming both paths; whatever happens, every file read keeps its
// bytes and no temporary file stays behind.
TEST (WriteSafety, NoWriteLandsOnAFileThatIsRead)
{
    const PathCase cases[] = {
        { "OUT is IN", { "in.wav", "in.wav" }, 2, "OUT @/in.wav is the same file as IN @/in.wav" },
        { "OUT is IN through ./", { "in.wav", "./in.wav" }, 2, "is the same file as IN @/in.wav" },
        { "OUT is IN through ..", { "in.wav", "sub/../in.wav" }, 2, "is the same file as IN @/in.wav" },
        { "OUT is a symbolic link to IN",
          { "in.wav", "link.wav" },
          2,
          "OUT @/link.wav is the same file as IN @/in.wav" },
        { "OUT is a hard link to IN", { "in.wav", "hard.wav" }, 2, "OUT @/hard.wav is the same file as IN @/in.wav" },
        { "OUT is SC", { "in.wav", "k.wav", "--sidechain", "k.wav" }, 2, "OUT @/k.wav is the same file as SC @/k.wav" },
        { "plot over IN",
          { "in.wav", "o.wav", "--plot", "in.wav" },
          2,
          "PLOT @/in.wav is the same file as IN @/in.wav" },
        { "plot over OUT",
          { "in.wav", "o.wav", "--plot", "o.wav" },
          2,
          "PLOT @/o.wav is the same file as OUT @/o.wav" },
        { "batch output over its side chain",
          { "in.wav", "k.wav", "-o", "out", "--sidechain", "out/k.wav" },
          2,
          "OUT @/out/k.wav is the same file as SC @/out/k.wav" },
        { "batch folder is an input's folder through a link",
          { "a/x.wav", "-o", "alink" },
          2,
          "OUT @/alink/x.wav is the same file as IN @/a/x.wav" },
        { "dangling symbolic link as OUT: its target is written", { "in.wav", "dangling.wav" }, 0, "" },
        { "FIFO as OUT: written in place", { "in.wav", "fifo" }, 0, "" },
        { "/dev/null as OUT: measured, nothing kept", { "in.wav", "/dev/null", "--json" }, 0, "" },
    };
    for (const auto& row : cases)
    {
        TempFolder dir;
        makeFixture (dir);
        const auto before = readFiles (dir);
        const auto namesBefore = dir.fileNames();
        FifoReader fifo (dir / "fifo");

        const auto run = runRendererSplit (row.args, dir.folder);
        fifo.join();

        EXPECT_EQ (run.exitCode, row.status) << row.what << "\n" << run.standardError;
        const auto message = juce::String (row.message).replace ("@", dir.folder.getFullPathName());
        if (row.status == 2)
        {
            EXPECT_TRUE (run.standardError.contains (message)) << row.what << "\n" << run.standardError;
        }
        for (const auto& [file, bytes] : before)
        {
            juce::MemoryBlock after;
            file.loadFileAsData (after);
            EXPECT_TRUE (after == bytes) << row.what << ": " << file.getFullPathName() << " changed";
        }
        EXPECT_EQ (hiddenFiles (dir.folder), juce::StringArray()) << row.what;
        if (row.status == 2)
        {
            EXPECT_EQ (dir.fileNames(), namesBefore) << row.what;
        }
    }
}

// What the rows that render leave: the link stays a link, the FIFO's reader gets the whole
// file, and /dev/null stays the device it was.
TEST (WriteSafety, LinksAndDevicesAreWrittenThrough)
{
    TempFolder dir;
    makeFixture (dir);
    ASSERT_EQ (runRendererSplit ({ "in.wav", "reference.wav" }, dir.folder).exitCode, 0);
    juce::MemoryBlock reference;
    (dir / "reference.wav").loadFileAsData (reference);

    ASSERT_EQ (runRendererSplit ({ "in.wav", "dangling.wav" }, dir.folder).exitCode, 0);
    EXPECT_TRUE ((dir / "dangling.wav").isSymbolicLink());
    juce::MemoryBlock target;
    (dir / "target.wav").loadFileAsData (target);
    EXPECT_TRUE (target == reference);

    FifoReader fifo (dir / "fifo");
    ASSERT_EQ (runRendererSplit ({ "in.wav", "fifo" }, dir.folder).exitCode, 0);
    fifo.join();
    EXPECT_TRUE (fifo.bytes == reference);

    const auto measured = runRendererSplit ({ "in.wav", "/dev/null", "--json" }, dir.folder);
    ASSERT_EQ (measured.exitCode, 0) << measured.standardError;
    const auto json = parseJson (measured.standardOutput);
    EXPECT_EQ (json["files"][0]["status"].toString(), "ok");
    EXPECT_NEAR ((double) json["files"][0]["input"]["peakDbfs"], -6.02, 0.01);
    struct stat status
    {
    };
    ASSERT_EQ (stat ("/dev/null", &status), 0);
    EXPECT_TRUE (S_ISCHR (status.st_mode));
}

// A closed terminal (SIGHUP) stops a render as Ctrl-C does: status 130, and neither the
// output nor its temporary file is left. Blocks of one sample keep the render going
// long enough to be stopped half-way, once its temporary output is there.
TEST (WriteSafety, HangupRemovesTheTemporaryOutput)
{
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (1, 60.0, 48000.0, 0.5), 48000.0, 16);
    juce::ChildProcess process;
    ASSERT_TRUE (
        process.start (juce::StringArray { "/bin/sh", "-c",
                                           "cd \"$1\" && { \"$0\" in.wav out.wav --block 1 2>/dev/null & "
                                           // Once the temporary output is there, the render is under way.
                                           "for i in $(seq 200); do ls -A | grep -q '^[.]' && break; sleep 0.05; done; "
                                           "kill -HUP $!; wait $!; echo $?; }",
                                           CORVANE_RENDER_PATH, dir.folder.getFullPathName() }));
    const auto status = process.readAllProcessOutput().trim();
    EXPECT_EQ (status, "130");
    EXPECT_EQ (dir.fileNames(), juce::StringArray ({ "in.wav" }));
}

// Replacing OUT keeps its mode, so a private file stays private; a new OUT gets 0666 less
// the umask, as files other tools make.
TEST (WriteSafety, OutputModes)
{
    const struct
    {
        const char* what;
        const char* umask;
        int existingMode; // 0: OUT is new
        int expected;
    } cases[] = {
        { "new, umask 002", "002", 0, 0664 },
        { "new, umask 077", "077", 0, 0600 },
        { "replaced private file", "022", 0600, 0600 },
        { "replaced group-writable file", "077", 0664, 0664 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder dir;
        writeAudio (dir / "in.wav", tone (1, 0.1, 48000.0, 0.5), 48000.0, 16);
        if (c.existingMode != 0)
        {
            (dir / "out.wav").replaceWithText ("the previous render");
            ASSERT_EQ (chmod ((dir / "out.wav").getFullPathName().toRawUTF8(), (mode_t) c.existingMode), 0);
        }
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { "/bin/sh", "-c",
                                                        "cd \"$1\" && umask \"$2\" && \"$0\" in.wav out.wav >/dev/null "
                                                        "2>&1; echo $?",
                                                        CORVANE_RENDER_PATH, dir.folder.getFullPathName(), c.umask }));
        ASSERT_EQ (process.readAllProcessOutput().trim(), "0");
        struct stat status
        {
        };
        ASSERT_EQ (stat ((dir / "out.wav").getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_EQ (status.st_mode & 07777, (mode_t) c.expected);
    }
}

// A batch writes into its folder only: a link there under an output's name is refused for
// that file (status 2, a line naming the link and its target) and the file it points to
// stays as it was; the other files render.
TEST (WriteSafety, BatchDoesNotFollowLinksOutOfItsFolder)
{
    TempFolder dir;
    makeFixture (dir);
    ASSERT_TRUE ((dir / "elsewhere.wav").replaceWithText ("nobody named me"));
    ASSERT_TRUE ((dir / "elsewhere.wav").createSymbolicLink (dir / "out/in.wav", false));
    ASSERT_TRUE ((dir / "a/x.wav").copyFileTo (dir / "x.wav"));

    const auto run = runRendererSplit ({ "in.wav", "x.wav", "-o", "out" }, dir.folder);
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.standardError.contains ("in.wav: OUT " + (dir / "out/in.wav").getFullPathName()
                                             + " is a symbolic link to " + (dir / "elsewhere.wav").getFullPathName()))
        << run.standardError;
    EXPECT_EQ ((dir / "elsewhere.wav").loadFileAsString(), "nobody named me");
    EXPECT_TRUE ((dir / "out/in.wav").isSymbolicLink());
    EXPECT_TRUE ((dir / "out/x.wav").existsAsFile());
}

// An output folder that cannot be made is a failure to write (status 1), not bad input,
// with --json as without.
TEST (WriteSafety, OutputFolderThatCannotBeMade)
{
    TempFolder dir;
    makeFixture (dir);
    for (const juce::StringArray& extra : { juce::StringArray(), juce::StringArray ({ "--json" }) })
    {
        auto args = juce::StringArray ({ "in.wav", "-o", "/proc/corvane-render-out" });
        args.addArray (extra);
        const auto run = runRendererSplit (args, dir.folder);
        EXPECT_EQ (run.exitCode, 1) << run.standardError;
        EXPECT_TRUE (run.standardError.contains ("-o: cannot make the folder /proc/corvane-render-out"))
            << run.standardError;
    }
}

// The default number of files at once follows the cores the renderer may run on, as
// taskset or a container limits them, not the machine's count.
TEST (WriteSafety, DefaultJobsFollowCpuAffinity)
{
    TempFolder dir;
    for (const char* name : { "a.wav", "b.wav", "c.wav" })
        writeAudio (dir / name, tone (1, 0.05, 48000.0, 0.5), 48000.0, 16);
    juce::ChildProcess process;
    ASSERT_TRUE (
        process.start (juce::StringArray { "taskset", "-c", "0", CORVANE_RENDER_PATH, (dir / "a.wav").getFullPathName(),
                                           (dir / "b.wav").getFullPathName(), (dir / "c.wav").getFullPathName(), "-o",
                                           (dir / "out").getFullPathName() },
                       juce::ChildProcess::wantStdOut));
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (output.contains ("3 files in ") && output.contains (", 1 at once")) << output;
}

// The demo synthesiser's --help prints its usage, and makes no folder named "--help".
TEST (WriteSafety, DemoSynthHelpMakesNoFolder)
{
    TempFolder dir;
    juce::ChildProcess process;
    const auto synth = juce::File (CORVANE_RENDER_PATH).getSiblingFile ("corvane-demo-synth").getFullPathName();
    ASSERT_TRUE (process.start (juce::StringArray { "/bin/sh", "-c", "cd \"$1\" && \"$0\" --help; echo $?", synth,
                                                    dir.folder.getFullPathName() }));
    const auto output = process.readAllProcessOutput();
    EXPECT_TRUE (output.startsWith ("usage: corvane-demo-synth FOLDER")) << output;
    EXPECT_TRUE (output.endsWith ("0\n")) << output;
    EXPECT_EQ (dir.fileNames(), juce::StringArray());
}
