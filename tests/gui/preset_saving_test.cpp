/*
 * Drives PresetSaving::save with scripted dialogs, then checks what the user was asked and told
 * and what lies on the disk. The first test walks a table of targets and rebuilds one scratch
 * folder for each row. The second provokes two failures, a path that cannot be created and a write
 * cut short by a file-size limit. Both need save to have used its dialogs by the time it returns,
 * since the recorded texts are read straight afterwards.
 */
#include "preset_saving.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
// What the user saw, with scripted answers to the question.
struct Seen
{
    juce::StringArray questions;
    juce::StringArray messages;
};

// The lambdas hold seen by reference, so it must outlive the returned dialogs. Not calling onYes
// is how a "no" is given.
Quill::PresetSaving::Dialogs answering (bool yes, Seen& seen)
{
    return { [yes, &seen] (const juce::String& question, const std::function<void()>& onYes)
             {
                 seen.questions.add (question);
                 if (yes)
                     onYes();
             },
             [&seen] (const juce::String& message) { seen.messages.add (message); } };
}

// A file-size limit stands in for a full disk: writes past it fail as they would there.
struct DiskFullAfter
{
    explicit DiskFullAfter (rlim_t bytes)
    {
        // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
        // the write to fail with an error, "File too large".
        std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &saved);
        // Just the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // one again without privileges.
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }
    ~DiskFullAfter() { setrlimit (RLIMIT_FSIZE, &saved); }
    rlimit saved {};
};
} // namespace

TEST (PresetSaving, TargetsAndWhatTheUserSees)
{
    const auto folder = juce::File::createTempFile ("corvane-save");
    const auto listing = juce::String::repeatedString ("Threshold: 0.5\n", 200);
    const juce::String older = "#pragma once // somebody's header\n";

    enum class Put
    {
        nothing,
        olderFile,
        aFolder,
        linkToOlder
    };
    const struct
    {
        const char* typed;
        // What is put at mine.h before the save, even where the typed name is "mine".
        Put existing;
        bool answerYes;
        int questions;
        bool saved;          // the listing is in the file the name leads to
        const char* message; // part of what the user is told; nullptr: told nothing
    } cases[] = {
        { "fresh", Put::nothing, false, 0, true, nullptr },
        { "mine.h", Put::olderFile, false, 1, false, nullptr },
        { "mine", Put::olderFile, false, 1, false, nullptr }, // becomes mine.h
        { "mine", Put::olderFile, true, 1, true, nullptr },
        { "mine.h", Put::linkToOlder, true, 1, true, nullptr },
        { "mine.h", Put::aFolder, true, 1, false, "a folder of that name is in the way" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        folder.deleteRecursively();
        folder.createDirectory();
        const auto target = folder.getChildFile ("mine.h");
        const auto elsewhere = folder.getChildFile ("dotfiles/real.h");
        // The null line ending keeps the \n in older as it is. JUCE's default would write \r\n and
        // the later comparison would fail.
        if (c.existing == Put::olderFile)
            target.replaceWithText (older, false, false, nullptr);
        if (c.existing == Put::aFolder)
            target.createDirectory();
        if (c.existing == Put::linkToOlder)
        {
            // create() also makes the parent folder, dotfiles.
            elsewhere.create();
            elsewhere.replaceWithText (older, false, false, nullptr);
            ASSERT_TRUE (elsewhere.createSymbolicLink (target, true));
        }

        Seen seen;
        Quill::PresetSaving::save (folder.getChildFile (c.typed), listing, answering (c.answerYes, seen));

        EXPECT_EQ (seen.questions.size(), c.questions);
        // The question names mine.h for a typed "mine" too, so the extension has to be added
        // before looking for an existing file.
        if (c.questions > 0)
        {
            EXPECT_TRUE (seen.questions[0].contains ("\"mine.h\" already exists")) << seen.questions[0];
        }
        // A refusal passes in silence: the rows that answer no expect no message.
        ASSERT_EQ (seen.messages.size(), c.message != nullptr ? 1 : 0) << seen.messages.joinIntoString ("|");
        if (c.message != nullptr)
        {
            EXPECT_TRUE (seen.messages[0].contains (c.message)) << seen.messages[0];
            EXPECT_TRUE (seen.messages[0].contains (target.getFullPathName())) << seen.messages[0];
        }

        const auto written =
            folder.getChildFile (juce::String (c.typed).upToFirstOccurrenceOf (".", false, false) + ".h");
        if (c.saved)
        {
            EXPECT_EQ (written.loadFileAsString(), listing.replace ("\n", "\r\n"));
        }
        else if (c.existing == Put::olderFile)
        {
            EXPECT_EQ (written.loadFileAsString(), older);
        }
        if (c.existing == Put::linkToOlder)
        {
            // Renaming a finished temporary file onto the link itself would replace the link and
            // leave the old text in real.h.
            EXPECT_TRUE (target.isSymbolicLink()) << "the link stays a link";
            EXPECT_EQ (elsewhere.loadFileAsString(), listing.replace ("\n", "\r\n"));
        }
        if (c.existing == Put::aFolder)
        {
            EXPECT_TRUE (target.isDirectory());
        }
        // The counts differ if a hidden entry is left, on Linux one whose name starts with a dot.
        // The visible dotfiles folder is in both.
        EXPECT_EQ (
            folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false).size(),
            folder.findChildFiles (juce::File::findFilesAndDirectories, false).size())
            << "no temporary file left";
    }
    folder.deleteRecursively();
}

TEST (PresetSaving, FailuresAreToldAndLeaveNoPartialFile)
{
    const auto folder = juce::File::createTempFile ("corvane-save");
    folder.createDirectory();
    const auto listing = juce::String::repeatedString ("Threshold: 0.5\n", 4000);

    Seen seen;
    // /proc refuses new folders even to root, so this fails whoever runs the tests.
    Quill::PresetSaving::save (juce::File ("/proc/corvane-cannot-write/listing"), listing, answering (true, seen));
    ASSERT_EQ (seen.messages.size(), 1);
    EXPECT_TRUE (seen.messages[0].contains ("/proc/corvane-cannot-write/listing.h")) << seen.messages[0];
    EXPECT_TRUE (seen.messages[0].startsWith ("The preset was not saved.")) << seen.messages[0];

    // A full disk: the old file stays whole and nothing half written is left beside it.
    const auto target = folder.getChildFile ("full.h");
    target.replaceWithText ("old");
    seen = {};
    {
        // The listing has 60000 characters, so the write breaks off at 1000 bytes. The scope lifts
        // the limit before the checks, as it holds for the whole process.
        DiskFullAfter limit (1000);
        Quill::PresetSaving::save (target, listing, answering (true, seen));
    }
    ASSERT_EQ (seen.messages.size(), 1);
    EXPECT_TRUE (seen.messages[0].contains (target.getFullPathName() + ": File too large")) << seen.messages[0];
    EXPECT_EQ (target.loadFileAsString(), "old");
    // Hidden files are counted here, so 1 means full.h alone.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
    folder.deleteRecursively();
}
