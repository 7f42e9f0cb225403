#include "product_description.h"

#include "PluginBinaryData.h"

namespace Quill
{
const ProductDescription& productDescription()
{
    // Name, version and web site are the plug-in's own settings in product/CMakeLists.txt.
    static const ProductDescription corvane {
        JucePlugin_Name,
        JucePlugin_VersionString,
        336,
        JucePlugin_ManufacturerWebsite,
        { PluginBinaryData::getNamedResource, PluginBinaryData::namedResourceList, PluginBinaryData::originalFilenames,
          PluginBinaryData::namedResourceListSize },
    };
    return corvane;
}
} // namespace Quill
