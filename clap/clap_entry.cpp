/*
 * Exposes the plug-in to a CLAP host through the exported entry point. The host asks the entry for
 * the factory, reads the single descriptor from it and creates instances by that descriptor's id.
 * Each instance is a ClapPlugin whose C function table forwards to its methods.
 */
#include "clap_extensions.h"
#include "clap_plugin.h"
#include "product_description.h"

#include <cstring>

// Set by quill_add_clap_plugin from the product's CMake description.
#ifndef QUILL_CLAP_FEATURES
#error "QUILL_CLAP_FEATURES must list the plug-in's CLAP features"
#endif

namespace Quill
{
namespace
{
    // CLAP reads this list up to the null pointer.
    const char* const features[] = { QUILL_CLAP_FEATURES, nullptr };

    // Built on the first call and shared by the factory and all instances. It stores pointers
    // rather than copies of the text, so the strings from productDescription() must last as long
    // as it does.
    const clap_plugin_descriptor& descriptor()
    {
        const auto& product = productDescription();
        static const clap_plugin_descriptor described {
            CLAP_VERSION_INIT,
            JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier),
            product.name,
            JucePlugin_Manufacturer,
            product.makerSite,
            "",
            "",
            product.version,
            JucePlugin_Desc,
            features,
        };
        return described;
    }

    const clap_plugin* createPlugin (const clap_host* host)
    {
        // Ownership passes to the host with the returned pointer, and the destroy callback deletes
        // the object. The lambdas capture nothing, as they must to become C function pointers;
        // ClapPlugin::from finds the object again from the pointer the host passes.
        auto* instance = new ClapPlugin (host, &descriptor());
        auto& plugin = instance->plugin;
        plugin.init = [] (const clap_plugin* p) { return ClapPlugin::from (p).init(); };
        plugin.destroy = [] (const clap_plugin* p) { delete &ClapPlugin::from (p); };
        plugin.activate = [] (const clap_plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames)
        { return ClapPlugin::from (p).activate (rate, minFrames, maxFrames); };
        plugin.deactivate = [] (const clap_plugin* p) { ClapPlugin::from (p).deactivate(); };
        plugin.start_processing = [] (const clap_plugin*) { return true; };
        plugin.stop_processing = [] (const clap_plugin*) {};
        plugin.reset = [] (const clap_plugin* p) { ClapPlugin::from (p).reset(); };
        plugin.process = [] (const clap_plugin* p, const clap_process* process)
        { return ClapPlugin::from (p).process (process); };
        // The extension tables are the same for all instances, so the instance is not consulted.
        plugin.get_extension = [] (const clap_plugin*, const char* id) { return clapExtension (id); };
        plugin.on_main_thread = [] (const clap_plugin* p) { ClapPlugin::from (p).tellListenersOfHostChanges(); };
        return &plugin;
    }

    const clap_plugin_factory factory {
        [] (const clap_plugin_factory*) { return 1u; },
        [] (const clap_plugin_factory*, uint32_t index) { return index == 0 ? &descriptor() : nullptr; },
        [] (const clap_plugin_factory*, const clap_host* host, const char* id) -> const clap_plugin*
        {
            // The null checks come first because strcmp and the version test read through these
            // pointers. A foreign id or an incompatible host gets null, and nothing is allocated.
            if (host == nullptr || id == nullptr || std::strcmp (id, descriptor().id) != 0
                || ! clap_version_is_compatible (host->clap_version))
                return nullptr;
            return createPlugin (host);
        },
    };
} // namespace
} // namespace Quill

// Loading needs no set-up, so init just reports success and deinit does nothing. A request for any
// other factory id returns null.
extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry {
    CLAP_VERSION_INIT,
    [] (const char*) { return true; },
    [] {},
    [] (const char* id) -> const void*
    { return std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &Quill::factory : nullptr; },
};
