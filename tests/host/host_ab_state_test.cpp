// The setting that is not live travels inside the plug-in's own chunk, in each format: a
// host state whose chunk carries it restores it, and the next save carries it again.
#include "hosted_plugin.h"

#include <gtest/gtest.h>

namespace
{
// Where the plug-in's chunk ("VC2!", its XML's length, the XML, a zero) lies in the bytes
// that the wrapper hands the host.
bool findPluginChunk (const juce::MemoryBlock& bytes, size_t& start, size_t& size)
{
    // Built with an explicit size, because the bytes contain zeros that would end a plain C string
    // early.
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    start = text.find ("VC2!");
    if (start == std::string::npos || start + 8 > text.size())
        return false;
    uint32_t length = 0;
    // The length is stored lowest byte first, so reading starts at the highest: bytes 2C 01 00 00
    // give 0x12C, or 300.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | (uint8_t) text[start + 4 + (size_t) i];
    // Eight bytes of header and the closing zero are added to the XML: a length of 300 makes a
    // chunk of 309 bytes.
    size = (size_t) length + 9;
    return start + size <= text.size();
}

// The host's state, VST3 XML with its component state or LV2 Turtle with its state string,
// holds base64 text of the wrapper's bytes.
juce::String wrapperBase64 (HostedFormat format, const juce::MemoryBlock& hostState)
{
    // JUCE's VST3 hosting wraps the state in its own binary XML, so that layer comes off first.
    if (format == HostedFormat::vst3)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        return xml != nullptr && xml->getChildByName ("IComponent") != nullptr
            ? xml->getChildByName ("IComponent")->getAllSubText()
            : juce::String();
    }
    // The value is the first quoted text after the property's name. Base64 contains no quotes, so
    // the next one ends it.
    return hostState.toString()
        .fromFirstOccurrenceOf ("StateString>", false, false)
        .fromFirstOccurrenceOf ("\"", false, false)
        .upToFirstOccurrenceOf ("\"", false, false);
}

// Peels the layers in turn, from host state to base64 to bytes to chunk, and returns null if one
// of them does not fit.
std::unique_ptr<juce::XmlElement> chunkXmlOf (HostedFormat format, const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    size_t start = 0, size = 0;
    if (! bytes.fromBase64Encoding (wrapperBase64 (format, hostState)) || ! findPluginChunk (bytes, start, size))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (static_cast<const char*> (bytes.getData()) + start, (int) size);
}

// The host's state with the plug-in's chunk replaced.
juce::MemoryBlock withChunkXml (HostedFormat format, const juce::MemoryBlock& hostState, const juce::XmlElement& xml)
{
    juce::MemoryBlock chunk, bytes;
    // Writes the marker, the new length and the closing zero as well, so the header matches the
    // edited XML.
    juce::AudioProcessor::copyXmlToBinary (xml, chunk);
    const auto oldBase64 = wrapperBase64 (format, hostState);
    size_t start = 0, size = 0;
    if (! bytes.fromBase64Encoding (oldBase64) || ! findPluginChunk (bytes, start, size))
        return {};
    // The wrapper's own bytes around the chunk are kept. With 400 bytes and a 309-byte chunk at
    // 16, the first 16 and the last 75 survive.
    juce::MemoryBlock replaced (bytes.getData(), start);
    replaced.append (chunk.getData(), chunk.getSize());
    replaced.append (static_cast<const char*> (bytes.getData()) + start + size, bytes.getSize() - start - size);
    // MemoryBlock's base64 text begins with the byte count, so the whole block is encoded anew.
    const auto newBase64 = replaced.toBase64Encoding();

    if (format == HostedFormat::vst3)
    {
        auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = host->getChildByName ("IComponent");
        // The old text has to go first, because getAllSubText would otherwise join the old and new
        // base64.
        component->deleteAllTextElements();
        component->addTextElement (newBase64);
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (*host, out);
        return out;
    }
    const auto text = hostState.toString().replace (oldBase64, newBase64);
    // The size leaves out the string's terminating zero.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

class HostABState : public testing::TestWithParam<HostedFormat>
{
protected:
    // Runs one silent block, so that states are saved from and restored into a plug-in that has
    // already processed. Returns null if loading fails, which the test checks.
    std::unique_ptr<juce::AudioPluginInstance> playing()
    {
        auto plugin = loadPlugin (GetParam(), 48000.0, 512);
        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay (48000.0, 512);
            // Four channels: the stereo main input and the stereo side input that enableAllBuses
            // switches on.
            juce::AudioBuffer<float> buffer (4, 64);
            buffer.clear();
            runBlock (*plugin, buffer);
        }
        return plugin;
    }
};

TEST_P (HostABState, TheOtherSettingTravelsWithTheProject)
{
    auto source = playing();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    auto xml = chunkXmlOf (GetParam(), saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("AB"), nullptr) << "B equal to A is not stored";

    // B live with Mix at 0.75, A with Mix at 0.25.
    xml->getChildByAttribute ("id", "Mix")->setAttribute ("value", 0.75);
    // The chunk's top level holds the live setting and AB the other one. With live set to B, the
    // values inside AB therefore belong to A.
    auto* slots = xml->createNewChildElement ("AB");
    slots->setAttribute ("live", "B");
    auto* mix = slots->createNewChildElement ("PARAM");
    mix->setAttribute ("id", "Mix");
    // No other parameter is listed in the slot. The check on Attack at the end relies on that gap.
    mix->setAttribute ("value", 0.25);
    const auto withB = withChunkXml (GetParam(), saved, *xml);
    ASSERT_FALSE (withB.isEmpty());

    // A second instance, so what it holds afterwards can only have come through the state.
    auto target = playing();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (withB.getData(), (int) withB.getSize());
    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    runBlock (*target, buffer); // an LV2 host reads restored values after a block
    EXPECT_NEAR (findParameter (*target, "Mix")->getValue(), 0.75f, 1e-6f);
    juce::MemoryBlock again;
    target->getStateInformation (again);
    const auto reread = chunkXmlOf (GetParam(), again);
    ASSERT_NE (reread, nullptr);
    const auto* restoredSlots = reread->getChildByName ("AB");
    ASSERT_NE (restoredSlots, nullptr) << reread->toString();
    EXPECT_EQ (restoredSlots->getStringAttribute ("live"), "B");
    ASSERT_NE (restoredSlots->getChildByAttribute ("id", "Mix"), nullptr);
    EXPECT_NEAR (restoredSlots->getChildByAttribute ("id", "Mix")->getDoubleAttribute ("value"), 0.25, 1e-6);
    EXPECT_NEAR (restoredSlots->getChildByAttribute ("id", "Attack")->getDoubleAttribute ("value"),
                 reread->getChildByAttribute ("id", "Attack")->getDoubleAttribute ("value"), 1e-6)
        << "what the stored slot does not list is the live value";
}

// These names become part of the test names, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (Formats, HostABState, testing::Values (HostedFormat::vst3, HostedFormat::lv2),
                          [] (const auto& info) { return std::string (formatName (info.param)); });
} // namespace
