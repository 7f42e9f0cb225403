/*
 * Drives a CLAP plug-in from a test through the plain C interface and records what the plug-in
 * asks of its host. The constructor opens a bundle and creates a plug-in from it; the host
 * callbacks are captureless lambdas that find their object again through host_data and write to
 * its public records. TestProcessing then activates that plug-in and pushes blocks through it,
 * while TestEventList and RecordedEvents stand at the event input and output of process. One flag,
 * inProcess, plays the part of the audio thread: it is raised around the calls CLAP reserves for
 * that thread and lowered afterwards. A TestProcessing keeps a reference to its host, so it must
 * be destroyed before the host is.
 */
#include "clap_test_host.h"

#include "clap_bundle.h"

#include <algorithm>
#include <cstring>

namespace
{
// Relies on host_data holding the ClapTestHost itself, which the constructor sets before a plug-in
// can call back.
ClapTestHost& of (const clap_host* host)
{
    return *static_cast<ClapTestHost*> (host->host_data);
}

// No second thread is needed: while inProcess is set, the thread that built the host stops
// counting as the main thread and counts as the audio thread. The second answer looks at the flag
// alone, so any thread that asks during process is told it is the audio thread.
const clap_host_thread_check threadCheck {
    [] (const clap_host* h) { return std::this_thread::get_id() == of (h).mainThread && ! of (h).inProcess; },
    [] (const clap_host* h) { return of (h).inProcess; },
};

const clap_host_params hostParams {
    [] (const clap_host* h, clap_param_rescan_flags flags)
    {
        // The flags are a bit set, so a rescan of values together with texts counts once, and one
        // of texts alone does not count.
        if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
            ++of (h).valueRescans;
    },
    [] (const clap_host*, clap_id, clap_param_clear_flags) {},
    [] (const clap_host* h) { ++of (h).flushRequests; },
};

const clap_host_posix_fd_support fdSupport {
    [] (const clap_host* h, int fd, clap_posix_fd_flags_t)
    {
        of (h).registeredFds.push_back (fd);
        return true;
    },
    [] (const clap_host*, int, clap_posix_fd_flags_t) { return true; },
    [] (const clap_host* h, int fd)
    {
        auto& fds = of (h).registeredFds;
        // Drops every entry equal to fd; an fd that was never registered leaves the list as it is,
        // and the plug-in is still told true.
        fds.erase (std::remove (fds.begin(), fds.end(), fd), fds.end());
        return true;
    },
};

// Registering only records an id; the period is ignored and no timer is started here.
const clap_host_timer_support timerSupport {
    [] (const clap_host* h, uint32_t, clap_id* id)
    {
        *id = (clap_id) of (h).timers.size() + 1;
        of (h).timers.push_back (*id);
        return true;
    },
    [] (const clap_host* h, clap_id id)
    {
        auto& timers = of (h).timers;
        timers.erase (std::remove (timers.begin(), timers.end(), id), timers.end());
        return true;
    },
};

const clap_host_gui hostGui {
    [] (const clap_host*) {},
    [] (const clap_host* h, uint32_t width, uint32_t height)
    {
        // The request is granted but nothing is resized; a test reads the wanted sizes from the
        // list, in the order they came.
        of (h).resizeRequests.emplace_back (width, height);
        return true;
    },
    [] (const clap_host*) { return true; },
    [] (const clap_host*) { return true; },
    [] (const clap_host*, bool) {},
};

// These three are offered so that a plug-in finds them, but their calls leave no record.
const clap_host_latency latency { [] (const clap_host*) {} };
const clap_host_state state { [] (const clap_host*) {} };
const clap_host_log log { [] (const clap_host*, clap_log_severity, const char*) {} };

// Compares the ids as text, since a plug-in's string constants have other addresses than the
// host's. An unknown id gives null, which in CLAP means not supported.
const void* hostExtension (const clap_host*, const char* id)
{
    // The table is rebuilt on each call, but it points to constants at namespace scope, so the
    // returned pointers stay valid after it is gone.
    const struct
    {
        const char* name;
        const void* extension;
    } extensions[] = {
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_PARAMS, &hostParams },
        { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_GUI, &hostGui },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_LOG, &log },
    };
    for (const auto& extension : extensions)
        if (std::strcmp (id, extension.name) == 0)
            return extension.extension;
    return nullptr;
}
} // namespace

// Each step that fails returns early with plugin still null, so loaded() is the one test of
// success.
ClapTestHost::ClapTestHost (const std::string& bundlePath)
{
    // Filled before create_plugin, which receives its address. Because host_data is this object's
    // address, a copied ClapTestHost would still report to the first one.
    host = { CLAP_VERSION_INIT,
             this,
             "Corvane test host",
             "Quillfen Audio",
             "",
             "1.0",
             hostExtension,
             [] (const clap_host*) {},
             [] (const clap_host*) {},
             [] (const clap_host* h) { ++of (h).callbackRequests; } };
    module = openBundle (bundlePath, error);
    if (module == nullptr)
        return;
    entry = static_cast<const clap_plugin_entry*> (bundleSymbol (module, "clap_entry"));
    // The order matters: init is called only on an entry whose CLAP version is compatible.
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version) || ! entry->init (bundlePath.c_str()))
    {
        error = "no usable clap_entry";
        // Keeps the destructor from calling deinit on an entry that was not successfully
        // initialised. Where only the factory is lacking, entry stays set, so that deinit does
        // follow init.
        entry = nullptr;
        return;
    }
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) < 1)
    {
        error = "no plug-in factory";
        return;
    }
    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    plugin = factory->create_plugin (factory, &host, descriptor->id);
    // A plug-in whose init fails still exists and must be destroyed; clearing the pointer then
    // keeps the destructor from doing so again.
    if (plugin == nullptr || ! plugin->init (plugin))
    {
        error = "the plug-in was not created";
        if (plugin != nullptr)
            plugin->destroy (plugin);
        plugin = nullptr;
    }
}

ClapTestHost::~ClapTestHost()
{
    // The plug-in goes first, as no plug-in may outlive its entry's deinit.
    if (plugin != nullptr)
        plugin->destroy (plugin);
    if (entry != nullptr)
        entry->deinit();
    // Left loaded: JUCE's static objects outlive their module otherwise at exit.
}

clap_id ClapTestHost::parameterId (const std::string& name) const
{
    const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    // Without the params extension the loop does not run and the name counts as not found. Where
    // names repeat, the lowest index wins.
    for (uint32_t i = 0; params != nullptr && i < params->count (plugin); ++i)
    {
        clap_param_info info {};
        if (params->get_info (plugin, i, &info) && name == info.name)
            return info.id;
    }
    return CLAP_INVALID_ID;
}

// An id that is not found gives a zeroed struct, with an empty name. Needs a loaded plug-in that
// has the params extension, as do value and text.
clap_param_info ClapTestHost::parameterInfo (clap_id id) const
{
    const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    clap_param_info info {};
    for (uint32_t i = 0; i < params->count (plugin); ++i)
        if (params->get_info (plugin, i, &info) && info.id == id)
            return info;
    return {};
}

double ClapTestHost::value (clap_id id) const
{
    // Far outside usual ranges, so a get_value that writes nothing shows up in a comparison.
    double v = -1.0e9;
    extension<clap_plugin_params> (CLAP_EXT_PARAMS)->get_value (plugin, id, &v);
    return v;
}

std::string ClapTestHost::text (clap_id id, double v) const
{
    char buffer[256] = {};
    if (! extension<clap_plugin_params> (CLAP_EXT_PARAMS)->value_to_text (plugin, id, v, buffer, sizeof (buffer)))
        return "(no text)";
    return buffer;
}

std::vector<uint8_t> ClapTestHost::saveState() const
{
    std::vector<uint8_t> bytes;
    clap_ostream stream { &bytes,
                          [] (const clap_ostream* s, const void* data, uint64_t size) -> int64_t
                          {
                              auto& out = *static_cast<std::vector<uint8_t>*> (s->ctx);
                              // A short write now and then, as a host's stream may do.
                              const uint64_t n = std::min<uint64_t> (size, 100);
                              out.insert (out.end(), static_cast<const uint8_t*> (data),
                                          static_cast<const uint8_t*> (data) + n);
                              return (int64_t) n;
                          } };
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    // A failed save returns no bytes at all, even if some were already written.
    if (state == nullptr || ! state->save (plugin, &stream))
        return {};
    return bytes;
}

bool ClapTestHost::loadState (const std::vector<uint8_t>& bytes) const
{
    struct Reader
    {
        const std::vector<uint8_t>& bytes;
        size_t position = 0;
    } reader { bytes };
    clap_istream stream { &reader,
                          [] (const clap_istream* s, void* data, uint64_t size) -> int64_t
                          {
                              auto& r = *static_cast<Reader*> (s->ctx);
                              // At most 77 bytes a read: a plug-in asking for all of a 200-byte
                              // state gets 77, 77 and 46, then 0, which marks the end of the
                              // stream.
                              const uint64_t n = std::min<uint64_t> ({ size, r.bytes.size() - r.position, 77 });
                              if (n > 0) // an empty state has no bytes to copy from
                                  std::memcpy (data, r.bytes.data() + r.position, n);
                              r.position += n;
                              return (int64_t) n;
                          } };
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    return state != nullptr && state->load (plugin, &stream);
}

void TestEventList::add (uint32_t time, clap_id id, double v)
{
    clap_event_param_value event {};
    event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    // In CLAP, -1 is the wildcard, so the value addresses the whole parameter and not a single
    // note, key or channel.
    event.note_id = event.port_index = event.channel = event.key = -1;
    event.value = v;
    values.push_back (event);
    // CLAP wants input events in time order. Being stable, the sort keeps events of equal time as
    // they were added: times 10, 0, 10 become 0, then the first 10, then the second.
    std::stable_sort (values.begin(), values.end(),
                      [] (const auto& a, const auto& b) { return a.header.time < b.header.time; });
}

const clap_input_events* TestEventList::events()
{
    // Set on each call, so a copied list hands out its own events. The result points into this
    // object, and later calls to add may move the events that get has returned.
    input.ctx = this;
    input.size = [] (const clap_input_events* in)
    { return (uint32_t) static_cast<TestEventList*> (in->ctx)->values.size(); };
    input.get = [] (const clap_input_events* in, uint32_t index) -> const clap_event_header*
    { return &static_cast<TestEventList*> (in->ctx)->values[index].header; };
    return &input;
}

RecordedEvents::RecordedEvents()
{
    // Bound once, to this address: a copy of the object would go on recording into the original.
    output.ctx = this;
    output.try_push = [] (const clap_output_events* out, const clap_event_header* header)
    {
        auto& self = *static_cast<RecordedEvents*> (out->ctx);
        // Event types without a parameter keep the invalid id and the value 0; gestures get an id
        // but no value.
        Event event { header->type, header->time, CLAP_INVALID_ID, 0.0 };
        if (header->type == CLAP_EVENT_PARAM_VALUE)
        {
            // The header is the first member of each CLAP event, so once its type is known the
            // pointer can be cast to the full event.
            const auto* v = reinterpret_cast<const clap_event_param_value*> (header);
            event.id = v->param_id;
            event.value = v->value;
        }
        else if (header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END)
            event.id = reinterpret_cast<const clap_event_param_gesture*> (header)->param_id;
        self.events.push_back (event);
        return true;
    };
}

TestProcessing::TestProcessing (ClapTestHost& hostIn, int mainChannels, int sideChainChannels, int blockSize,
                                double sampleRate)
    : host (hostIn)
{
    // Separate output buffers, so the plug-in never processes in place here.
    outputCopy.assign ((size_t) mainChannels, std::vector<float> ((size_t) blockSize));
    inPointers.resize ((size_t) mainChannels);
    outPointers.resize ((size_t) mainChannels);
    sideChainPointers.resize ((size_t) sideChainChannels);
    // Announces blocks of 1 to blockSize frames. Activation belongs to the main thread, so it
    // comes before the flag is raised.
    active = host.plugin->activate (host.plugin, sampleRate, 1, (uint32_t) blockSize);
    host.inProcess = true;
    active = active && host.plugin->start_processing (host.plugin);
    host.inProcess = false;
}

TestProcessing::~TestProcessing()
{
    // Undoes the constructor in reverse: stopping as the audio thread, deactivating as the main
    // thread.
    if (! active)
        return;
    host.inProcess = true;
    host.plugin->stop_processing (host.plugin);
    host.inProcess = false;
    host.plugin->deactivate (host.plugin);
}

clap_process_status TestProcessing::run (std::vector<std::vector<float>>& mainIo,
                                         std::vector<std::vector<float>>& sideChain, const clap_input_events* events,
                                         RecordedEvents* output)
{
    // mainIo needs at least one channel, no more channels than the constructor was given, and at
    // most blockSize frames, the length of outputCopy.
    const auto frames = (uint32_t) mainIo.front().size();
    for (size_t c = 0; c < mainIo.size(); ++c)
    {
        inPointers[c] = mainIo[c].data();
        outPointers[c] = outputCopy[c].data();
    }
    for (size_t c = 0; c < sideChain.size(); ++c)
        sideChainPointers[c] = sideChain[c].data();

    clap_audio_buffer inputs[2] {};
    inputs[0].data32 = inPointers.data();
    inputs[0].channel_count = (uint32_t) inPointers.size();
    inputs[1].data32 = sideChainPointers.data();
    inputs[1].channel_count = (uint32_t) sideChainPointers.size();
    clap_audio_buffer outputs[1] {};
    outputs[0].data32 = outPointers.data();
    outputs[0].channel_count = (uint32_t) outPointers.size();

    // CLAP expects event lists even where there are no events, so a null argument is replaced by
    // an empty list, or by one that accepts and forgets.
    static const clap_input_events noEvents { nullptr, [] (const clap_input_events*) { return 0u; },
                                              [] (const clap_input_events*, uint32_t) -> const clap_event_header*
                                              { return nullptr; } };
    static const clap_output_events dropped { nullptr, [] (const clap_output_events*, const clap_event_header*) {
                                                 return true;
                                             } };
    clap_process process {};
    process.steady_time = steadyTime;
    process.frames_count = frames;
    process.audio_inputs = inputs;
    // The second port is always filled in above but is announced only when a side chain is passed.
    process.audio_inputs_count = sideChain.empty() ? 1 : 2;
    process.audio_outputs = outputs;
    process.audio_outputs_count = 1;
    process.in_events = events != nullptr ? events : &noEvents;
    process.out_events = output != nullptr ? &output->output : &dropped;

    host.inProcess = true;
    const auto status = host.plugin->process (host.plugin, &process);
    host.inProcess = false;
    // Lets the plug-in see continuous time: blocks of 64 frames start at 0, 64, 128.
    steadyTime += frames;
    // Overwrites the input only now that process has returned, and copies just this block's
    // frames, as outputCopy may be longer.
    for (size_t c = 0; c < mainIo.size(); ++c)
        std::copy (outputCopy[c].begin(), outputCopy[c].begin() + frames, mainIo[c].begin());
    return status;
}
