/*
 * Runs a plug-in instance from init to destruction and carries audio, parameter events and
 * notifications between the host and the processor. init creates the processor and picks a bus
 * layout, activate sizes the buffers for that layout, and process then works within them without
 * resizing. Each block is cut at the times of the incoming events, so a change is applied before
 * the samples it belongs to. In the other direction the listener callbacks queue the editor's
 * changes in editorEvents, which are sent at the end of process or by flush.
 */
#include "clap_plugin.h"

#include <cstring>

namespace Quill
{
ClapPlugin::ClapPlugin (const clap_host* hostIn, const clap_plugin_descriptor* descriptor)
    : host (hostIn)
{
    plugin.desc = descriptor;
    plugin.plugin_data = this;
}

ClapPlugin::~ClapPlugin()
{
    // The editor and the listener registration both refer to the processor, so they go before it;
    // the event loop goes last.
    editorWindow.reset();
    if (processor != nullptr)
        processor->removeListener (this);
    processor.reset();
    eventLoop.reset();
}

bool ClapPlugin::init()
{
    // Either extension may be missing: the thread checks then answer true, and no flush is
    // requested.
    threadCheck = static_cast<const clap_host_thread_check*> (host->get_extension (host, CLAP_EXT_THREAD_CHECK));
    hostParams = static_cast<const clap_host_params*> (host->get_extension (host, CLAP_EXT_PARAMS));
    eventLoop = ClapEventLoop::attach (host);

    processor.reset (createPluginFilter());
    base = dynamic_cast<BaseProcessor*> (processor.get());
    if (base == nullptr)
        return false;
    base->setFormatName ("CLAP");
    findConfigs();
    // The first layout found is the starting one; a processor that accepts none makes init fail.
    if (configs.empty() || ! applyConfig (configs.front()))
        return false;
    processor->addListener (this);
    return true;
}

bool ClapPlugin::createGui()
{
    if (! isMainThread())
        return false;
    // The window object is kept for repeated calls, and its create returns true at once if the
    // editor already exists.
    if (editorWindow == nullptr)
        editorWindow = std::make_unique<ClapGui> (*processor, host);
    return editorWindow->create();
}

void ClapPlugin::onTimer (clap_id timer)
{
    // Changes still waiting for the requested callback are delivered here as well.
    tellListenersOfHostChanges();
    eventLoop->onTimer (timer);
}

bool ClapPlugin::isMainThread() const
{
    return threadCheck == nullptr || threadCheck->is_main_thread (host);
}

bool ClapPlugin::isAudioThread() const
{
    return threadCheck == nullptr || threadCheck->is_audio_thread (host);
}

bool ClapPlugin::activate (double sampleRate, uint32_t, uint32_t maxFramesIn)
{
    if (! isMainThread() || maxFramesIn == 0 || sampleRate <= 0.0)
        return false;
    maxFrames = maxFramesIn;
    numChannels = current.mainChannels + current.sideChainChannels;
    // One block of memory holds the channels one after another: with 512 frames, channel 1 starts
    // at sample 512. Allocating it here spares process from doing so.
    sideChainCopy.assign ((size_t) current.sideChainChannels * maxFrames, 0.0f);
    span.setSize (numChannels, (int) maxFrames);
    noMidi.ensureSize (0);
    processor->setRateAndBufferSizeDetails (sampleRate, (int) maxFrames);
    processor->prepareToPlay (sampleRate, (int) maxFrames);
    // Meter values are normalised, so -1 matches none of them and the first process call reports
    // each meter.
    lastMeterValues.fill (-1.0f);
    return true;
}

void ClapPlugin::deactivate()
{
    processor->releaseResources();
}

void ClapPlugin::reset()
{
    processor->reset();
}

void ClapPlugin::processSpan (uint32_t start, uint32_t length)
{
    if (length == 0)
        return;
    // The pointers in channels stay at the start of the block; each sub-block gets its own set,
    // moved on by start.
    for (int c = 0; c < numChannels; ++c)
        spanChannels[(size_t) c] = channels[(size_t) c] + start;
    span.setDataToReferTo (spanChannels.data(), numChannels, (int) length);
    // A suspended processor must not be called, and its output becomes silence.
    if (processor->isSuspended())
        span.clear();
    else
        processor->processBlock (span, noMidi);
}

clap_process_status ClapPlugin::process (const clap_process* p)
{
    if (! isAudioThread() || p->audio_inputs_count < 1 || p->audio_outputs_count < 1)
        return CLAP_PROCESS_ERROR;
    // Stored at each call, since the host may process on a different thread from one block to the
    // next.
    audioThread.store (std::this_thread::get_id(), std::memory_order_relaxed);
    const uint32_t frames = p->frames_count;
    const auto& mainIn = p->audio_inputs[0];
    const auto& mainOut = p->audio_outputs[0];
    const auto mainChannels = (uint32_t) current.mainChannels;
    if (mainIn.channel_count < mainChannels || mainOut.channel_count < mainChannels || mainIn.data32 == nullptr
        || mainOut.data32 == nullptr || frames > maxFrames)
        return CLAP_PROCESS_ERROR;

    // The processor works in place on main input then side chain: the main input goes
    // into the host's output, the side chain into a copy the processor may overwrite.
    for (uint32_t c = 0; c < mainChannels; ++c)
    {
        // A host that processes in place passes the same pointer twice; there is nothing to copy
        // then, and memcpy forbids overlap.
        if (mainOut.data32[c] != mainIn.data32[c])
            std::memcpy (mainOut.data32[c], mainIn.data32[c], frames * sizeof (float));
        channels[c] = mainOut.data32[c];
    }
    for (int c = 0; c < current.sideChainChannels; ++c)
    {
        float* copy = sideChainCopy.data() + (size_t) c * maxFrames;
        // A side chain left unconnected, or passed with fewer channels than configured, is read as
        // silence, so the processor still gets its full channel count.
        const bool connected = p->audio_inputs_count > 1 && p->audio_inputs[1].data32 != nullptr
            && (int) p->audio_inputs[1].channel_count > c;
        if (connected)
            std::memcpy (copy, p->audio_inputs[1].data32[c], frames * sizeof (float));
        else
            std::memset (copy, 0, frames * sizeof (float));
        channels[mainChannels + (size_t) c] = copy;
    }

    // Parameter changes take effect at their sample: the block is split there.
    uint32_t next = 0;
    uint32_t done = 0;
    // With 512 frames and events at 0, 100 and 100, the first pass applies the event at 0 and
    // processes frames 0 to 99; the second applies both events at 100 and processes 100 to 511.
    while (done < frames)
    {
        applyEvents (p->in_events, next, done);
        uint32_t end = frames;
        // The lower bound moves each pass on by at least one frame, so the loop ends; the upper
        // bound holds an event time beyond the block to its end.
        if (next < p->in_events->size (p->in_events))
            end = std::min (frames, std::max (done + 1, p->in_events->get (p->in_events, next)->time));
        processSpan (done, end - done);
        done = end;
    }
    // Picks up events timed at or after the end of the block, and all of them when the block has
    // no frames.
    applyEvents (p->in_events, next, UINT32_MAX);
    sendOutputEvents (p->out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::applyEvents (const clap_input_events* in, uint32_t& next, uint32_t untilFrame)
{
    const uint32_t count = in->size (in);
    for (; next < count; ++next)
    {
        const auto* event = in->get (in, next);
        // next is the caller's, so the following call resumes at this event. Stopping here relies
        // on the list being sorted by time, as CLAP requires.
        if (event->time > untilFrame)
            return;
        applyEvent (event);
    }
}

void ClapPlugin::sendOutputEvents (const clap_output_events* out)
{
    editorEvents.sendTo (out);
    // The meters, whenever they move.
    for (int m = 0; m < base->numHostMeters; ++m)
    {
        auto* meter = base->hostMeters[(size_t) m];
        if (meter == nullptr)
            continue;
        const float value = meter->getValue();
        // An unchanged meter sends nothing, which keeps a resting one from filling the host's
        // event list.
        if (value == lastMeterValues[(size_t) m])
            continue;
        lastMeterValues[(size_t) m] = value;
        const auto event = parameterValueEvent ((clap_id) meter->getParameterIndex(), value, 0);
        out->try_push (out, &event.header);
    }
}

bool ClapPlugin::fromHostOrAudio() const
{
    if (std::this_thread::get_id() == audioThread.load (std::memory_order_relaxed))
        return true;
    // The flag concerns the main thread only, so a change made on another thread meanwhile is not
    // mistaken for the host's.
    return applyingOnMainThread && juce::MessageManager::existsAndIsCurrentThread();
}

void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    // Meters are left out because sendOutputEvents reports them.
    if (fromHostOrAudio() || isMeter ((clap_id) index))
        return;
    // The listener receives a normalised value, the host a plain one.
    if (auto* changed = parameter ((clap_id) index))
        editorEvents.push (ClapOutputEvents::Kind::value, (clap_id) index, changed->convertFrom0to1 (value));
    // When no audio runs, no process call would collect the queue, so the host is asked to call
    // flush.
    if (hostParams != nullptr)
        hostParams->request_flush (host);
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (fromHostOrAudio() || isMeter ((clap_id) index))
        return;
    // A gesture has no value; sendTo ignores the 0.0.
    editorEvents.push (ClapOutputEvents::Kind::gestureBegin, (clap_id) index, 0.0);
    if (hostParams != nullptr)
        hostParams->request_flush (host);
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (fromHostOrAudio() || isMeter ((clap_id) index))
        return;
    editorEvents.push (ClapOutputEvents::Kind::gestureEnd, (clap_id) index, 0.0);
    if (hostParams != nullptr)
        hostParams->request_flush (host);
}
} // namespace Quill
