/*
 * Queues parameter changes in a ring and turns them into CLAP events for the host. push fills one
 * slot and sendTo drains what is ready, building each event on the stack for try_push; values and
 * gestures need different event structs.
 */
#include "clap_output_events.h"

namespace Quill
{
bool ClapOutputEvents::push (Kind kind, clap_id id, double value)
{
    const auto scope = fifo.write (1);
    // A full ring grants no slot, so both block sizes are 0.
    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;
    changes[(size_t) (scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)] = { kind, id, value };
    return true;
}

clap_event_param_value parameterValueEvent (clap_id id, double value, uint32_t time)
{
    clap_event_param_value event {};
    event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    return event;
}

void ClapOutputEvents::sendTo (const clap_output_events* out)
{
    const int ready = fifo.getNumReady();
    const auto scope = fifo.read (ready);
    scope.forEach (
        [this, out] (int index)
        {
            const auto& change = changes[(size_t) index];
            if (change.kind == Kind::value)
            {
                // Each queued event gets time 0, so the order of the queue also meets CLAP's rule
                // that events are sorted by time.
                const auto event = parameterValueEvent (change.id, change.value, 0);
                out->try_push (out, &event.header);
                return;
            }
            clap_event_param_gesture event {};
            const auto type =
                change.kind == Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, (uint16_t) type, 0 };
            event.param_id = change.id;
            out->try_push (out, &event.header);
        });
}
} // namespace Quill
