/*
 * Declares two kinds of object that differ in who owns them. The host application, component
 * handler and parameter objects answer 1 to every addRef and release, so whoever creates them must
 * keep them alive while the plug-in can still reach them. Attribute lists and messages are really
 * counted and may outlive the call that made them. For parameters, a change list owns a fixed set
 * of queues, and each queue owns a fixed set of points.
 */
#pragma once

// The few objects a VST3 host hands to a plug-in: the host application (which makes
// messages for the component and controller to talk through), a component handler that
// records edits, and parameter changes held in fixed storage so that filling them never
// allocates on the audio thread.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace Vst3Host
{
using namespace Steinberg;

// Reference counting for objects the host owns for the whole test: the plug-in may hold
// and release them, but never deletes them.
#define VST3HOST_UNCOUNTED                                                                                             \
    uint32 PLUGIN_API addRef() override                                                                                \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    uint32 PLUGIN_API release() override                                                                               \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

// Makes just messages and attribute lists; createInstance refuses any other class with
// kResultFalse and a null pointer.
class HostApplication final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override;
    tresult PLUGIN_API createInstance (TUID cid, TUID iid, void** obj) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    VST3HOST_UNCOUNTED
};

// Values sit in maps by id, with integers, floats and bytes kept apart, so one id can hold a value
// of each kind at once. A get for an unknown id returns kResultFalse and leaves the outputs as
// they were.
class AttributeList final : public Vst::IAttributeList
{
public:
    tresult PLUGIN_API setInt (AttrID id, int64 value) override;
    tresult PLUGIN_API getInt (AttrID id, int64& value) override;
    tresult PLUGIN_API setFloat (AttrID id, double value) override;
    tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    tresult PLUGIN_API setString (AttrID id, const Vst::TChar* string) override;
    tresult PLUGIN_API getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes) override;
    tresult PLUGIN_API setBinary (AttrID id, const void* data, uint32 sizeInBytes) override;
    tresult PLUGIN_API getBinary (AttrID id, const void*& data, uint32& sizeInBytes) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override;

private:
    // Starts at one, the creator's reference, so a new object needs no addRef before it is handed
    // over.
    std::atomic<uint32> references { 1 };
    std::map<std::string, int64> ints;
    std::map<std::string, double> floats;
    // Holds strings as well as binary data: setString and setBinary replace each other's value
    // under the same id, and getBinary on a string returns its terminator too.
    std::map<std::string, std::vector<char>> binaries;
};

// Pairs an id with one attribute list, created with the message and released in its destructor.
class Message final : public Vst::IMessage
{
public:
    // The pointer is valid until the id is next set or the message is destroyed.
    FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    void PLUGIN_API setMessageID (FIDString newId) override { id = newId != nullptr ? newId : ""; }
    // Adds no reference: the list stays the message's, and a caller that wants to keep it longer
    // must call addRef itself.
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override;
    ~Message();

private:
    std::atomic<uint32> references { 1 };
    std::string id;
    AttributeList* attributes = new AttributeList;
};

// Accepts each edit and restart request but only counts it. The counters are atomic, so a test may
// read them while the plug-in reports from another thread.
class ComponentHandler final : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override;
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    VST3HOST_UNCOUNTED

    std::atomic<int> edits { 0 };
    std::atomic<int> restarts { 0 };
};

// Points for one parameter in one block, at most `capacity`.
class ParameterQueue final : public Vst::IParamValueQueue
{
public:
    // Once this many points are held, addPoint returns kResultFalse instead of growing.
    static constexpr int capacity = 1024;
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return count; }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override;
    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    VST3HOST_UNCOUNTED

    Vst::ParamID id = 0;
    // Points at or beyond this index are leftovers from earlier use. It is public, like id,
    // because ParameterChanges sets both when it claims a queue.
    int32 count = 0;

private:
    std::array<std::pair<int32, Vst::ParamValue>, capacity> points {};
};

// The queues for one block, one per parameter id. Call clear before filling the next block, or the
// new points are appended to the old ones.
class ParameterChanges final : public Vst::IParameterChanges
{
public:
    // With 1024 points of 16 bytes in each queue, 64 queues come to about 1 MiB held inside the
    // object, which is a lot for a thread's stack.
    static constexpr int capacity = 64;
    int32 PLUGIN_API getParameterCount() override { return count; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    VST3HOST_UNCOUNTED

    void add (Vst::ParamID id, int32 offset, Vst::ParamValue value);
    // Resets only the number of queues in use, so it costs the same however many points were held.
    void clear() { count = 0; }

private:
    int32 count = 0;
    std::array<ParameterQueue, capacity> queues;
};

std::string toUtf8 (const Vst::TChar* text);
} // namespace Vst3Host
