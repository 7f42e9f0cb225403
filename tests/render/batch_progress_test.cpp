#include "batch_progress.h"

#include <gtest/gtest.h>

#include <sstream>

using Quill::Render::BatchProgress;

namespace
{
// What a terminal shows after the text: handles the line feed, carriage return, cursor
// up (ESC [ n A) and erase below (ESC [ J) that the progress lines use.
juce::StringArray screen (const std::string& text)
{
    std::vector<std::string> rows (1);
    size_t row = 0, column = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n')
        {
            ++row;
            column = 0;
            if (row == rows.size())
                rows.emplace_back();
        }
        else if (c == '\r')
            column = 0;
        else if (c == '\033' && i + 1 < text.size() && text[i + 1] == '[')
        {
            size_t end = i + 2;
            while (end < text.size() && std::isdigit ((unsigned char) text[end]))
                ++end;
            const int count = end > i + 2 ? std::stoi (text.substr (i + 2, end - i - 2)) : 1;
            if (text[end] == 'A')
                row -= std::min (row, (size_t) count);
            else if (text[end] == 'J')
            {
                rows[row].resize (column);
                rows.resize (row + 1);
            }
            else
                ADD_FAILURE() << "unexpected escape " << text.substr (i, end - i + 1);
            i = end;
        }
        else
        {
            if (rows[row].size() <= column)
                rows[row].resize (column + 1, ' ');
            rows[row][column++] = c;
        }
    }
    juce::StringArray lines;
    for (const auto& r : rows)
        lines.add (juce::String (r).trimEnd());
    lines.removeEmptyStrings();
    return lines;
}
} // namespace

// Three files, two at once, ending in another order than they started: each ends with
// exactly one line saying how it ended, no bar is left behind, and while files run the
// screen holds one bar per running file under the finished lines.
TEST (BatchProgress, OneLinePerFileOnATerminal)
{
    std::ostringstream out;
    BatchProgress display (out, true);
    auto first = display.start ("first.wav", 48000, 48000.0);
    auto second = display.start ("a-rather-long-file-name-that-is-cut.wav", 96000, 48000.0);
    first->update (24000);
    second->update (96000);

    auto lines = screen (out.str());
    ASSERT_EQ (lines.size(), 2) << out.str();
    EXPECT_TRUE (lines[0].startsWith ("  first.wav")) << lines[0];
    EXPECT_TRUE (lines[0].contains ("50%")) << lines[0];
    EXPECT_TRUE (lines[1].contains ("a-rather-long-file-na...")) << lines[1];
    EXPECT_TRUE (lines[1].contains ("100%")) << lines[1];

    second.reset();
    display.finish ("a-rather-long-file-name-that-is-cut.wav", "done");
    auto third = display.start ("third.wav", 48000, 48000.0);
    display.finish ("broken.wav",
                    "bad input: IN: not an audio file in a known format: /a/very/long/path/to/broken.wav");
    lines = screen (out.str());
    ASSERT_EQ (lines.size(), 4) << out.str();
    EXPECT_TRUE (lines[0].endsWith ("done")) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("  broken.wav")) << lines[1];
    EXPECT_TRUE (lines[2].contains ("first.wav")) << lines[2];
    EXPECT_TRUE (lines[3].contains ("third.wav")) << lines[3];

    first.reset();
    display.finish ("first.wav", "done");
    third.reset();
    display.finish ("third.wav", "done");
    lines = screen (out.str());
    ASSERT_EQ (lines.size(), 4) << out.str();
    for (const auto& line : lines)
    {
        EXPECT_FALSE (line.contains ("[")) << "a bar was left: " << line;
        EXPECT_LE (line.length(), BatchProgress::lineWidth) << line;
    }
    EXPECT_TRUE (lines[2].startsWith ("  first.wav")) << lines[2];
    EXPECT_TRUE (lines[3].startsWith ("  third.wav")) << lines[3];
}

TEST (BatchProgress, NothingWhenNotATerminal)
{
    std::ostringstream out;
    BatchProgress display (out, false);
    auto line = display.start ("a.wav", 100, 48000.0);
    line->update (50);
    line.reset();
    display.finish ("a.wav", "done");
    EXPECT_EQ (out.str(), "");
}
