#include "external_opener.h"
#include "pending_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// Children of this process, and how many of them are defunct.
struct Children
{
    int all = 0;
    int zombies = 0;
};

Children childrenOfThisProcess()
{
    Children c;
    const auto self = juce::String (getpid());
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields =
            juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1] == self)
        {
            ++c.all;
            c.zombies += fields[0] == "Z" ? 1 : 0;
        }
    }
    return c;
}

// Runs the message loop until the opener has heard how every opening ended.
bool waitUntilDone (Quill::ExternalOpener& opener)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (opener.isWaiting() && juce::Time::getMillisecondCounter() < deadline)
    {
        dispatchPendingMessages();
        juce::Thread::sleep (5);
    }
    return ! opener.isWaiting();
}

// PATH holds only the openers a case gives it.
class ExternalOpenerTest : public testing::Test
{
protected:
    ExternalOpenerTest()
    {
        bin.createDirectory();
        savedPath = std::getenv ("PATH");
        setenv ("PATH", (bin.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);
    }
    ~ExternalOpenerTest() override
    {
        setenv ("PATH", savedPath.toRawUTF8(), 1);
        bin.deleteRecursively();
    }

    // A stand-in for xdg-open: the script's body after the shebang.
    void putOpener (const juce::String& body)
    {
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, nullptr);
        script.setExecutePermission (true);
    }

    bool hasSystemOpener() const
    {
        return juce::File ("/usr/bin/xdg-open").exists() || juce::File ("/usr/bin/x-www-browser").exists();
    }

    juce::File bin = juce::File::createTempFile ("corvane-bin");
    juce::String savedPath;
    Quill::ExternalOpener opener;
};
} // namespace

// A host once collected a defunct child per click of "Open Manual..." with no viewer.
TEST_F (ExternalOpenerTest, NothingToOpenWithIsToldAndLeavesNoChild)
{
    if (hasSystemOpener())
        putOpener ("exit 3"); // xdg-open's answer where no application is set up
    int failures = 0;
    for (int i = 0; i < 8; ++i)
        opener.open ("https://quillfen.example/manuals/x.pdf", [&failures] { ++failures; });
    ASSERT_TRUE (waitUntilDone (opener));
    EXPECT_EQ (failures, 8);
    const auto children = childrenOfThisProcess();
    EXPECT_EQ (children.zombies, 0);
    EXPECT_EQ (children.all, 0);
}

TEST_F (ExternalOpenerTest, TheOpenerGetsTheAddressWhole)
{
    const auto got = bin.getChildFile ("got");
    putOpener ("printf '%s' \"$1\" > '" + got.getFullPathName() + "'");
    bool failed = false;
    const juce::String address = "/usr/share/doc/corvane/Corvane Manual; $(rm -rf x).pdf";
    opener.open (address, [&failed] { failed = true; });
    ASSERT_TRUE (waitUntilDone (opener));
    EXPECT_FALSE (failed);
    EXPECT_EQ (got.loadFileAsString(), address);
    EXPECT_EQ (childrenOfThisProcess().all, 0);
}
