#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace RenderTest;

// Root reads every file whatever its permissions, so this runs only for other users.
TEST (BadInput, UnreadableInput)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root can read a file without read permission";
    TempFolder dir;
    writeAudio (dir / "in.wav", tone (1, 0.1, 48000.0, 0.5));
    chmod ((dir / "in.wav").getFullPathName().toRawUTF8(), 0);

    const auto run = runRenderer ({ (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName() }, true);
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("IN: cannot read")) << run.output;
    EXPECT_FALSE ((dir / "out.wav").exists());
}
