#pragma once

// The URID map that LV2 hosts hand plug-ins: each URI gets the next number, and back. For
// the project's own LV2 hosts (the tests' and the benchmarks').
#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

struct Lv2UridMap
{
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> names { "" };

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto* self = static_cast<Lv2UridMap*> (handle);
        const auto found = self->ids.find (uri);
        if (found != self->ids.end())
            return found->second;
        self->names.emplace_back (uri);
        return self->ids[uri] = (LV2_URID) self->names.size() - 1;
    }

    static const char* unmap (LV2_URID_Unmap_Handle handle, LV2_URID id)
    {
        auto* self = static_cast<Lv2UridMap*> (handle);
        return id < self->names.size() ? self->names[id].c_str() : nullptr;
    }
};
