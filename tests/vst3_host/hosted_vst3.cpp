/*
 * Loads a VST3 bundle, builds its component and controller as a host does, and drives audio blocks
 * through them. A Module opens the shared object and holds its factory; a Plugin creates,
 * initialises and connects the two halves from that factory and takes them apart in its
 * destructor. Processing owns the sample buffers and the process data, which run refills for each
 * block before calling the processor. The order is to construct the plug-in, start it, run blocks
 * and then stop it, with no block longer than the size the buffers were made for.
 */
#include "hosted_vst3.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>

namespace Vst3Host
{
// The environment variable takes precedence over the path built in; an empty value counts as
// unset.
std::string bundlePath()
{
    const char* named = std::getenv ("CORVANE_HOSTED_VST3");
    return named != nullptr && *named != 0 ? named : CORVANE_VST3_PATH;
}

std::string sharedObjectPath (const std::string& bundle)
{
#if defined(__aarch64__)
    const char* const architecture = "aarch64-linux";
#else
    const char* const architecture = "x86_64-linux";
#endif
    // For "/a/X.vst3" the name is "X.vst3" and, on x86-64, the result is
    // "/a/X.vst3/Contents/x86_64-linux/X.so". Without a slash, find_last_of gives npos, which plus
    // one wraps to 0, so the whole string is the name.
    const auto name = bundle.substr (bundle.find_last_of ('/') + 1);
    return bundle + "/Contents/" + architecture + "/" + name.substr (0, name.rfind (".vst3")) + ".so";
}

Module::Module (const std::string& bundle)
{
    // RTLD_LOCAL keeps the plug-in's symbols from resolving references in libraries loaded later.
    handle = dlopen (sharedObjectPath (bundle).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = dlerror();
        return;
    }
    entered = reenter();
}

// Enters the module, first leaving it if a factory is held, so a test can repeat the cycle without
// unloading the library. It needs an open handle. On failure it returns false with the reason in
// error.
bool Module::reenter()
{
    using Entry = bool (*) (void*);
    using Exit = bool (*)();
    using GetFactory = IPluginFactory* (*) ();
    auto* entry = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry"));
    auto* exit = reinterpret_cast<Exit> (dlsym (handle, "ModuleExit"));
    auto* getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
    if (entry == nullptr || exit == nullptr || getFactory == nullptr)
    {
        error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return false;
    }
    if (pluginFactory != nullptr)
    {
        // The factory belongs to the module's code, so it is released before ModuleExit, and the
        // pointer is nulled so that a failure below cannot lead to a second release.
        pluginFactory->release();
        pluginFactory = nullptr;
        if (! exit())
        {
            error = "ModuleExit failed";
            return false;
        }
    }
    if (! entry (handle))
    {
        error = "ModuleEntry failed";
        return false;
    }
    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        error = "GetPluginFactory gave no factory";
    return pluginFactory != nullptr;
}

Module::~Module()
{
    if (pluginFactory != nullptr)
        pluginFactory->release();
    if (handle != nullptr)
        if (auto* exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
            exit();
}

// Opens the bundle on the first call and returns that same module afterwards, even if opening
// failed, so callers have to check its state.
Module& module()
{
    // Never closed: the plug-in's own statics outlive the tests.
    static auto* opened = new Module (bundlePath());
    return *opened;
}

HostApplication& hostApplication()
{
    static HostApplication host;
    return host;
}

namespace
{
    // Returns null when there is no factory or the class does not offer the interface; otherwise
    // the caller owns the reference.
    template <typename Interface>
    Interface* create (IPluginFactory* factory, const TUID cid)
    {
        void* made = nullptr;
        if (factory == nullptr || factory->createInstance (cid, Interface::iid, &made) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (made);
    }

    // queryInterface adds a reference, so each non-null result must be released by the caller.
    template <typename Interface>
    Interface* ask (FUnknown* object)
    {
        void* found = nullptr;
        if (object == nullptr || object->queryInterface (Interface::iid, &found) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (found);
    }
} // namespace

// Each failed step returns early and leaves the later ones undone, so the object always gets built
// and its destructor must cope with parts that are null.
Plugin::Plugin (Module& from)
{
    auto* factory = from.factory();
    if (factory == nullptr)
        return;
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) == kResultOk && std::string (info.category) == kVstAudioEffectClass)
            component = create<Vst::IComponent> (factory, info.cid);
    }
    if (component == nullptr || component->initialize (&hostApplication()) != kResultOk)
        return;
    TUID controllerId {};
    if (component->getControllerClassId (controllerId) != kResultOk)
        return;
    controller = create<Vst::IEditController> (factory, controllerId);
    if (controller == nullptr || controller->initialize (&hostApplication()) != kResultOk)
        return;
    connect (true);
    MemoryStream state;
    component->getState (&state);
    // getState leaves the stream at the end of what it wrote; without the rewind the controller
    // would find nothing to read.
    state.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&state);
    controller->setComponentHandler (&handler);
    processor = ask<Vst::IAudioProcessor> (component);
}

// Links or unlinks component and controller in both directions, so that each can send messages to
// the other. If either has no connection point, nothing is linked. The references taken by the two
// queries are dropped at the end in every case.
void Plugin::connect (bool on)
{
    auto* fromComponent = ask<Vst::IConnectionPoint> (component);
    auto* fromController = ask<Vst::IConnectionPoint> (controller);
    if (fromComponent != nullptr && fromController != nullptr)
    {
        if (on)
        {
            fromComponent->connect (fromController);
            fromController->connect (fromComponent);
        }
        else
        {
            fromComponent->disconnect (fromController);
            fromController->disconnect (fromComponent);
        }
    }
    if (fromComponent != nullptr)
        fromComponent->release();
    if (fromController != nullptr)
        fromController->release();
}

Plugin::~Plugin()
{
    if (processor != nullptr)
        processor->release();
    if (controller != nullptr)
    {
        // Unlinking comes first, while both halves are still alive, and the handler is cleared
        // before terminate so that the controller keeps no pointer to it.
        connect (false);
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

// The processor must exist, and the component must not be active: VST3 allows setupProcessing only
// in the inactive state.
tresult Plugin::setup (double sampleRate, int maxBlock, int32 precision)
{
    Vst::ProcessSetup setup { Vst::kRealtime, precision, maxBlock, sampleRate };
    return processor->setupProcessing (setup);
}

// Follows the VST3 order: setup, buses, setActive, then setProcessing. Every audio input bus is
// switched on, side chain included, but only the first output. If setup fails, the component is
// not activated.
tresult Plugin::start (double sampleRate, int maxBlock, int32 precision)
{
    auto result = setup (sampleRate, maxBlock, precision);
    for (int32 bus = 0; bus < component->getBusCount (Vst::kAudio, Vst::kInput); ++bus)
        component->activateBus (Vst::kAudio, Vst::kInput, bus, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    if (result == kResultOk)
        result = component->setActive (true);
    if (result == kResultOk)
        result = processor->setProcessing (true);
    // Hosts may get kNotImplemented from setProcessing; it is no failure.
    return result == kNotImplemented ? kResultOk : result;
}

// Undoes start in reverse order, leaving the component inactive so that it can be set up again.
void Plugin::stop()
{
    processor->setProcessing (false);
    component->setActive (false);
}

int Plugin::channels (Vst::BusDirection direction, int bus)
{
    Vst::SpeakerArrangement arrangement = 0;
    if (processor->getBusArrangement (direction, bus, arrangement) != kResultOk)
        return -1;
    // An arrangement is a set of bits, one per speaker, so stereo with two bits set gives 2. The
    // -1 above marks a bus whose arrangement could not be read.
    return Vst::SpeakerArr::getChannelCount (arrangement);
}

// Allocates all sample storage up front so that run need not. The process data points into this
// object's own members, so a copied or moved instance would still refer to the old one.
Processing::Processing (Plugin& hosted, int32 samplePrecision, int maxBlock, int mainChannels, int sideChannels)
    : plugin (hosted)
    , precision (samplePrecision)
{
    // All channels lie in one list: main input, side chain, main output. With 2 main and 1 side
    // channel there are 5, and the buses start at 0, 2 and 3. Input and output never share a
    // buffer.
    const int counts[] = { mainChannels, sideChannels, mainChannels };
    const auto total = (size_t) (mainChannels * 2 + sideChannels);
    if (precision == Vst::kSample32)
        floats.assign (total, std::vector<float> ((size_t) maxBlock));
    else
        doubles.assign (total, std::vector<double> ((size_t) maxBlock));
    // Taken after the buffers have their final size, since resizing them later would leave these
    // pointers dangling. The list for the unused precision stays empty.
    floatPointers = pointers (floats);
    doublePointers = pointers (doubles);

    Vst::AudioBusBuffers* buses[] = { &inputs[0], &inputs[1], &outputs[0] };
    size_t first = 0;
    for (int b = 0; b < 3; ++b)
    {
        buses[b]->numChannels = counts[b];
        if (precision == Vst::kSample32)
            buses[b]->channelBuffers32 = counts[b] > 0 ? floatPointers.data() + first : nullptr;
        else
            buses[b]->channelBuffers64 = counts[b] > 0 ? doublePointers.data() + first : nullptr;
        first += (size_t) counts[b];
    }

    context.sampleRate = 48000.0;
    context.tempo = 120.0;
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = precision;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = outputs;
    data.outputParameterChanges = &outputChanges;
    data.processContext = &context;
}

template <typename Sample>
std::vector<Sample*> Processing::pointers (std::vector<std::vector<Sample>>& channels)
{
    std::vector<Sample*> out;
    out.reserve (channels.size());
    for (auto& channel : channels)
        out.push_back (channel.data());
    return out;
}

// Writes a sine that peaks at 1.5, beyond full scale, with each channel shifted by one radian from
// the last. Counting from position keeps the wave continuous from block to block.
void Processing::fill (int samples, bool silent)
{
    const auto inputChannels = (size_t) (inputs[0].numChannels + inputs[1].numChannels);
    for (size_t c = 0; c < inputChannels; ++c)
        for (int n = 0; n < samples; ++n)
        {
            const double x = silent ? 0.0 : 1.5 * std::sin (0.031 * (double) (position + n) + (double) c);
            if (precision == Vst::kSample32)
                floats[c][(size_t) n] = (float) x;
            else
                doubles[c][(size_t) n] = x;
        }
    // A set bit marks its channel as silent, so all ones cover every channel, and zero promises
    // nothing.
    inputs[0].silenceFlags = inputs[1].silenceFlags = silent ? ~uint64 (0) : 0;
}

// Processes one block and returns the processor's own result. samples must not exceed the maxBlock
// given at construction. changes may be null when no parameter moves.
tresult Processing::run (int samples, Vst::IParameterChanges* changes, bool silentInput)
{
    fill (samples, silentInput);
    outputChanges.clear();
    data.numSamples = samples;
    data.inputParameterChanges = changes;
    // Read before position advances, so the time passed to the plug-in matches the first sample
    // that fill wrote.
    context.projectTimeSamples = position;
    position += samples;
    return plugin.processor->process (data);
}

// Returns an empty string when each output sample is finite and not subnormal, or else describes
// the first fault, channel by channel. Zero passes.
std::string Processing::outputFault (int samples) const
{
    const auto first = (size_t) (inputs[0].numChannels + inputs[1].numChannels);
    for (size_t c = first; c < first + (size_t) outputs[0].numChannels; ++c)
        for (size_t n = 0; n < (size_t) samples; ++n)
        {
            const double y = precision == Vst::kSample32 ? (double) floats[c][n] : doubles[c][n];
            // Classified in the precision that was processed: 1e-40 is subnormal as a float but a
            // normal number once widened to double.
            const auto kind = precision == Vst::kSample32 ? std::fpclassify ((float) y) : std::fpclassify (y);
            if (kind == FP_NAN || kind == FP_INFINITE)
                return "output not finite at sample " + std::to_string (n);
            if (kind == FP_SUBNORMAL)
                return "subnormal output at sample " + std::to_string (n);
        }
    return {};
}

// Demands exact zeros, with no tolerance. Negative zero counts as silent and NaN does not, since
// NaN compares unequal to 0.0.
bool Processing::outputIsSilent (int samples) const
{
    const auto first = (size_t) (inputs[0].numChannels + inputs[1].numChannels);
    for (size_t c = first; c < first + (size_t) outputs[0].numChannels; ++c)
        for (size_t n = 0; n < (size_t) samples; ++n)
            if ((precision == Vst::kSample32 ? (double) floats[c][n] : doubles[c][n]) != 0.0)
                return false;
    return true;
}
} // namespace Vst3Host
