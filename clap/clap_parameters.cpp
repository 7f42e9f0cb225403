/*
 * Translates between the host's ids and plain values and the processor's parameters, which hold
 * normalised values from 0 to 1. Queries look the parameter up by id and use its own range to
 * convert. A change from the host is set at once and its id marked in hostChanged; the marks are
 * cleared later on the main thread, where the listeners are told. flush takes the same path when
 * no audio runs, then sends the editor's queued changes to the host.
 */
#include "clap_plugin.h"

#include <cstring>

namespace Quill
{
// A parameter's CLAP id is its index in the processor's list, which the product keeps
// stable across versions as the other formats need it to.
juce::RangedAudioParameter* ClapPlugin::parameter (clap_id id) const
{
    const auto& all = processor->getParameters();
    if (id >= (clap_id) all.size())
        return nullptr;
    // A parameter that has no range also gives null, so callers test the result even for an id
    // below the count.
    return dynamic_cast<juce::RangedAudioParameter*> (all[(int) id]);
}

bool ClapPlugin::isMeter (clap_id id) const
{
    auto* candidate = parameter (id);
    // An empty slot in hostMeters is null too, so a null candidate must not be compared with it.
    for (int m = 0; m < base->numHostMeters; ++m)
        if (candidate != nullptr && base->hostMeters[(size_t) m] == candidate)
            return true;
    return false;
}

uint32_t ClapPlugin::parameterCount() const
{
    return (uint32_t) processor->getParameters().size();
}

bool ClapPlugin::parameterInfo (uint32_t index, clap_param_info* info) const
{
    auto* p = parameter (index);
    if (p == nullptr || info == nullptr)
        return false;
    *info = {};
    info->id = index;
    const auto& range = p->getNormalisableRange();
    const bool stepped = p->isDiscrete() || p->isBoolean() || dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr;
    const clap_param_info_flags steps = stepped ? (clap_param_info_flags) CLAP_PARAM_IS_STEPPED : 0u;
    // A meter is written by the processor alone, so the host may show it but not automate it.
    info->flags = isMeter (index) ? (clap_param_info_flags) CLAP_PARAM_IS_READONLY
                                  : (clap_param_info_flags) CLAP_PARAM_IS_AUTOMATABLE | steps;
    info->cookie = nullptr;
    p->getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info->name, CLAP_NAME_SIZE);
    info->module[0] = 0;
    info->min_value = range.start;
    info->max_value = range.end;
    // The default is stored normalised, but the host expects the units of min_value and max_value:
    // 0.5 on a linear range of -24 to 24 becomes 0.
    info->default_value = p->convertFrom0to1 (p->getDefaultValue());
    return true;
}

bool ClapPlugin::parameterValue (clap_id id, double* value) const
{
    auto* p = parameter (id);
    if (p == nullptr || value == nullptr)
        return false;
    *value = p->convertFrom0to1 (p->getValue());
    return true;
}

// The texts are the processor's own, as every format shows them.
bool ClapPlugin::valueToText (clap_id id, double value, char* text, uint32_t size) const
{
    auto* p = parameter (id);
    if (p == nullptr || text == nullptr || size == 0)
        return false;
    const float normalised = p->convertTo0to1 ((float) value);
    // getText is limited in characters, copyToUTF8 in bytes with the terminator included, so the
    // buffer holds even if the text has multi-byte characters.
    p->getText (normalised, (int) size - 1).copyToUTF8 (text, size);
    return true;
}

bool ClapPlugin::textToValue (clap_id id, const char* text, double* value) const
{
    auto* p = parameter (id);
    if (p == nullptr || text == nullptr || value == nullptr || isMeter (id))
        return false;
    // The parsed value may fall outside 0 to 1 and is limited before conversion: 1.2 becomes 1.0,
    // the end of the range.
    const float normalised = p->getValueForText (juce::String::fromUTF8 (text));
    *value = p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
    return true;
}

void ClapPlugin::applyEvent (const clap_event_header* event)
{
    // Type numbers have a meaning only within their event space, so both are checked before the
    // cast below.
    if (event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE)
        return;
    const auto* change = reinterpret_cast<const clap_event_param_value*> (event);
    auto* p = parameter (change->param_id);
    // The last test keeps noteHostChange inside its fixed array; meters take no values from the
    // host.
    if (p == nullptr || isMeter (change->param_id) || change->param_id >= hostChanged.size())
        return;
    const float normalised = p->convertTo0to1 ((float) change->value);
    if (p->getValue() == normalised)
        return;
    // The processor reads the value itself; its listeners lock and may post messages, so
    // they hear of it on the main thread.
    p->setValue (normalised);
    noteHostChange (change->param_id);
}

void ClapPlugin::noteHostChange (clap_id id)
{
    // The parameter's own mark is set before the shared one, so whoever sees the shared flag also
    // finds the mark. Only the change that raises the shared flag requests a callback; later ones
    // ride along with it.
    hostChanged[(size_t) id].store (true);
    if (! anyHostChanged.exchange (true))
        host->request_callback (host);
}

void ClapPlugin::tellListenersOfHostChanges()
{
    // The shared flag is cleared before the scan: a change arriving during the scan raises it
    // again and gets a callback of its own.
    if (processor == nullptr || ! anyHostChanged.exchange (false))
        return;
    // The notifications below come back through audioProcessorParameterChanged, which ignores them
    // while this is set; otherwise the host would be sent its own changes.
    applyingOnMainThread = true;
    for (uint32_t id = 0; id < parameterCount(); ++id)
        if (hostChanged[(size_t) id].exchange (false))
            if (auto* p = parameter (id))
                p->sendValueChangedMessageToListeners (p->getValue());
    applyingOnMainThread = false;
}

void ClapPlugin::flush (const clap_input_events* in, const clap_output_events* out)
{
    // Without audio the changes apply at once, and on the main thread the listeners hear of
    // them at once.
    const bool onMainThread = juce::MessageManager::existsAndIsCurrentThread();
    if (! onMainThread)
        audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
    uint32_t next = 0;
    // No event time exceeds UINT32_MAX, so the whole list is applied.
    if (in != nullptr)
        applyEvents (in, next, UINT32_MAX);
    if (onMainThread)
        tellListenersOfHostChanges();
    if (out != nullptr)
        editorEvents.sendTo (out);
}
} // namespace Quill
