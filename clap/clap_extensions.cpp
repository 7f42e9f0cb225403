/*
 * Answers a host's extension queries with constant tables of C callbacks. Each table belongs to
 * one CLAP extension, and its callbacks recover the ClapPlugin from the pointer the host passes
 * and forward to it. The tables hold no state of their own, so one set serves all instances.
 */
#include "clap_extensions.h"

#include "clap_plugin.h"

#include <cstring>

namespace Quill
{
namespace
{
    ClapPlugin& self (const clap_plugin* plugin)
    {
        return ClapPlugin::from (plugin);
    }

    // The initialisers are matched by position, here and in the tables below, so their order must
    // follow the members of the CLAP struct.
    const clap_plugin_params params {
        [] (const clap_plugin* p) { return self (p).parameterCount(); },
        [] (const clap_plugin* p, uint32_t index, clap_param_info* info)
        { return self (p).parameterInfo (index, info); },
        [] (const clap_plugin* p, clap_id id, double* value) { return self (p).parameterValue (id, value); },
        [] (const clap_plugin* p, clap_id id, double value, char* text, uint32_t size)
        { return self (p).valueToText (id, value, text, size); },
        [] (const clap_plugin* p, clap_id id, const char* text, double* value)
        { return self (p).textToValue (id, text, value); },
        [] (const clap_plugin* p, const clap_input_events* in, const clap_output_events* out)
        { self (p).flush (in, out); },
    };

    const clap_plugin_audio_ports audioPorts {
        [] (const clap_plugin* p, bool isInput) { return self (p).portCount (isInput); },
        [] (const clap_plugin* p, uint32_t index, bool isInput, clap_audio_port_info* info)
        { return self (p).portInfo (index, isInput, info); },
    };

    const clap_plugin_audio_ports_config audioPortsConfig {
        [] (const clap_plugin* p) { return self (p).configCount(); },
        [] (const clap_plugin* p, uint32_t index, clap_audio_ports_config* config)
        { return self (p).configInfo (index, config); },
        [] (const clap_plugin* p, clap_id id) { return self (p).selectConfig (id); },
    };

    const clap_plugin_state state {
        [] (const clap_plugin* p, const clap_ostream* stream) { return self (p).saveState (stream); },
        [] (const clap_plugin* p, const clap_istream* stream) { return self (p).loadState (stream); },
    };

    // Clamped before the cast: a latency of -1 would otherwise turn into 4294967295 samples.
    const clap_plugin_latency latency {
        [] (const clap_plugin* p) { return (uint32_t) std::max (0, self (p).getProcessor().getLatencySamples()); },
    };

    // Converts seconds to samples: 0.5 s at 48000 Hz gives 24000. A negative length counts as
    // none.
    const clap_plugin_tail tail {
        [] (const clap_plugin* p)
        {
            auto& processor = self (p).getProcessor();
            return (uint32_t) std::max (0.0, processor.getTailLengthSeconds() * processor.getSampleRate());
        },
    };

    // The first callback says the plug-in has no hard real-time requirement, so the host may
    // render offline. Any mode other than offline switches offline processing off again.
    const clap_plugin_render render {
        [] (const clap_plugin*) { return false; },
        [] (const clap_plugin* p, clap_plugin_render_mode mode)
        {
            self (p).setOffline (mode == CLAP_RENDER_OFFLINE);
            return true;
        },
    };

    // The flags are dropped, as onFd() takes the descriptor alone.
    const clap_plugin_posix_fd_support posixFdSupport {
        [] (const clap_plugin* p, int fd, clap_posix_fd_flags_t) { self (p).onFd (fd); },
    };

    const clap_plugin_timer_support timerSupport {
        [] (const clap_plugin* p, clap_id timer) { self (p).onTimer (timer); },
    };
} // namespace

// id must not be null, as it goes straight to strcmp. Names not in the table are passed on to
// clapGuiExtension(), whose answer is returned unchanged.
const void* clapExtension (const char* id)
{
    // The array lives only for this call, but the pointers in it refer to the tables above, which
    // last as long as the library is loaded.
    const struct
    {
        const char* name;
        const void* extension;
    } extensions[] = {
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_AUDIO_PORTS, &audioPorts },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfig },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_TAIL, &tail },
        { CLAP_EXT_RENDER, &render },
        { CLAP_EXT_POSIX_FD_SUPPORT, &posixFdSupport },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
    };
    for (const auto& extension : extensions)
        if (std::strcmp (id, extension.name) == 0)
            return extension.extension;
    return clapGuiExtension (id);
}
} // namespace Quill
