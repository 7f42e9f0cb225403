/*
 * Answers the calls a plug-in makes on its host: it supplies messages and attribute lists, keeps
 * the values stored in them, counts edits and restarts, and carries parameter points. Interface
 * queries go through one helper, which adds a reference for the caller. Attribute lists and
 * messages live on the heap and delete themselves at the last release. Parameter points enter
 * through add, which finds or claims a queue and then appends to it in storage that already
 * exists.
 */
#include "host_objects.h"

#include <cstring>

namespace Vst3Host
{
namespace
{
    // Succeeds for FUnknown and for the one interface named, and otherwise nulls *obj so that no
    // stale pointer is left behind. On success the caller holds a reference and must release it.
    template <typename Interface>
    tresult answer (Interface* self, const TUID iid, void** obj)
    {
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid))
        {
            self->addRef();
            *obj = self;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
} // namespace

// Units below 0x80 become one byte, those below 0x800 two and the rest three: 0xe9 gives c3 a9,
// and 0x20ac gives e2 82 ac. Null text gives an empty string.
std::string toUtf8 (const Vst::TChar* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
    {
        const auto c = (unsigned) *text;
        if (c < 0x80)
            out += (char) c;
        else if (c < 0x800)
            out += { (char) (0xc0 | (c >> 6)), (char) (0x80 | (c & 0x3f)) };
        else
            out += { (char) (0xe0 | (c >> 12)), (char) (0x80 | ((c >> 6) & 0x3f)), (char) (0x80 | (c & 0x3f)) };
    }
    return out;
}

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    const char host[] = "Corvane test host";
    // sizeof includes the terminating zero, so the name arrives terminated.
    for (size_t i = 0; i < sizeof (host); ++i)
        name[i] = (Vst::TChar) host[i];
    return kResultOk;
}

// The new object's first reference passes to the caller. The cast to the interface comes before
// the conversion to void*, because the caller will cast back to that same interface.
tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual (cid, Vst::IMessage::iid) && FUnknownPrivate::iidEqual (iid, Vst::IMessage::iid))
    {
        *obj = static_cast<Vst::IMessage*> (new Message);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual (cid, Vst::IAttributeList::iid)
        && FUnknownPrivate::iidEqual (iid, Vst::IAttributeList::iid))
    {
        *obj = static_cast<Vst::IAttributeList*> (new AttributeList);
        return kResultOk;
    }
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IHostApplication> (this, iid, obj);
}

tresult PLUGIN_API AttributeList::setInt (AttrID id, int64 value)
{
    ints[id] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getInt (AttrID id, int64& value)
{
    const auto found = ints.find (id);
    if (found == ints.end())
        return kResultFalse;
    value = found->second;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setFloat (AttrID id, double value)
{
    floats[id] = value;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getFloat (AttrID id, double& value)
{
    const auto found = floats.find (id);
    if (found == floats.end())
        return kResultFalse;
    value = found->second;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setString (AttrID id, const Vst::TChar* string)
{
    // Kept as raw bytes with a zero unit at the end: two characters take six bytes, and a null or
    // empty string takes two.
    std::vector<char> bytes;
    for (; string != nullptr && *string != 0; ++string)
        bytes.insert (bytes.end(), (const char*) string, (const char*) (string + 1));
    bytes.resize (bytes.size() + sizeof (Vst::TChar), 0);
    binaries[id] = bytes;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const auto found = binaries.find (id);
    if (found == binaries.end() || sizeInBytes < sizeof (Vst::TChar))
        return kResultFalse;
    // Leaves room for the terminator written below. With six bytes stored, a six-byte buffer
    // receives four and its zero goes into unit 2, while an eight-byte buffer receives all six.
    const auto bytes = std::min<size_t> (found->second.size(), sizeInBytes - sizeof (Vst::TChar));
    std::memcpy (string, found->second.data(), bytes);
    string[bytes / sizeof (Vst::TChar)] = 0;
    return kResultOk;
}

tresult PLUGIN_API AttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    binaries[id].assign ((const char*) data, (const char*) data + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API AttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto found = binaries.find (id);
    if (found == binaries.end())
        return kResultFalse;
    // This points into the stored vector, so it holds only until the same id is set again or the
    // list is destroyed.
    data = found->second.data();
    sizeInBytes = (uint32) found->second.size();
    return kResultOk;
}

tresult PLUGIN_API AttributeList::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IAttributeList> (this, iid, obj);
}

uint32 PLUGIN_API AttributeList::release()
{
    // The decremented value is kept because the object may be gone by the time it is returned, and
    // so that only the thread that reached zero deletes.
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

Message::~Message()
{
    // Gives up the message's own reference; a list that someone else still holds lives on.
    attributes->release();
}

tresult PLUGIN_API Message::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IMessage> (this, iid, obj);
}

uint32 PLUGIN_API Message::release()
{
    const auto left = --references;
    if (left == 0)
        delete this;
    return left;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID, Vst::ParamValue)
{
    ++edits;
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32)
{
    ++restarts;
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IComponentHandler> (this, iid, obj);
}

tresult PLUGIN_API ParameterQueue::getPoint (int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;
    offset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultOk;
}

tresult PLUGIN_API ParameterQueue::addPoint (int32 offset, Vst::ParamValue value, int32& index)
{
    if (count >= capacity)
        return kResultFalse;
    // Points stay in the order they were added, not sorted by offset.
    index = count++;
    points[(size_t) index] = { offset, value };
    return kResultOk;
}

tresult PLUGIN_API ParameterQueue::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IParamValueQueue> (this, iid, obj);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < count ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // Keeps one queue per id. On a match, index is left at the queue's position, as the caller
    // expects.
    for (index = 0; index < count; ++index)
        if (queues[(size_t) index].id == id)
            return &queues[(size_t) index];
    if (count >= capacity)
        return nullptr;
    index = count++;
    queues[(size_t) index].id = id;
    // Clearing the changes leaves old queues untouched, so a reclaimed one drops its former points
    // here.
    queues[(size_t) index].count = 0;
    return &queues[(size_t) index];
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    return answer<Vst::IParameterChanges> (this, iid, obj);
}

void ParameterChanges::add (Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    int32 index = 0;
    // Once either capacity is reached, the point is dropped without a report.
    if (auto* queue = addParameterData (id, index))
        queue->addPoint (offset, value, index);
}
} // namespace Vst3Host
