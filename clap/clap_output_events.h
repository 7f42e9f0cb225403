#pragma once

#include <clap/clap.h>
#include <juce_core/juce_core.h>

#include <array>

namespace Quill
{
// Gestures and values from the editor (message thread) on their way to the host, which
// takes them as output events of the next process or flush call (audio thread). A fixed
// ring: neither side allocates or locks.
class ClapOutputEvents
{
public:
    enum class Kind : uint16_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    // False when the ring is full; the change still reaches the host with the next
    // rescan of the values.
    bool push (Kind kind, clap_id id, double value);

    // Hands everything queued to the host, in order.
    void sendTo (const clap_output_events* out);

private:
    struct Change
    {
        Kind kind;
        clap_id id;
        double value;
    };
    static constexpr int capacity = 1024;
    juce::AbstractFifo fifo { capacity };
    std::array<Change, capacity> changes {};
};

// CLAP's event for one parameter value, any note, port and channel.
clap_event_param_value parameterValueEvent (clap_id id, double value, uint32_t time);
} // namespace Quill
