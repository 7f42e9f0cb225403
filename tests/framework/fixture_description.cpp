/*
 * Gives the framework tests their small product's name, version, build number and pictures, in one
 * static object built on the first call.
 */
#include "product_description.h"

#include "FixturePictures.h"

namespace Quill
{
const ProductDescription& productDescription()
{
    static const ProductDescription fixture {
        "Fixture",
        "1.2.3",
        45,
        "https://maker.example",
        { FixturePictures::getNamedResource, FixturePictures::namedResourceList, FixturePictures::originalFilenames,
          FixturePictures::namedResourceListSize },
    };
    return fixture;
}
} // namespace Quill
