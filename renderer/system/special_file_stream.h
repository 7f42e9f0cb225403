#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Quill::Render
{
// Writes into an existing device or FIFO as it is: no temporary file, no rename, no
// truncation, and no seeking back (a header that would be patched afterwards keeps the
// sizes it was first written with). Opening a FIFO waits for its reader.
class SpecialFileStream : public juce::OutputStream
{
public:
    explicit SpecialFileStream (const juce::File& file);
    ~SpecialFileStream() override;

    // The process's standard output (OUT given as "-"), written as it is: a pipe, a
    // terminal or a file the shell opened.
    static std::unique_ptr<SpecialFileStream> standardOutput();

    bool openedOk() const;
    void flush() override {}
    juce::int64 getPosition() override { return written; }
    bool setPosition (juce::int64 position) override { return position == written; }
    bool write (const void* data, size_t numBytes) override;

private:
    explicit SpecialFileStream (std::intptr_t openHandle)
        : handle (openHandle)
    {
    }

    std::intptr_t handle;
    juce::int64 written = 0;
};
} // namespace Quill::Render
