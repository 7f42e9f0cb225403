#pragma once

// Indexes of the compressor's input parameters as the DSP receives them.
namespace Quill::CorvaneParam
{
enum : int
{
    power = 0,
    scLowFreq = 1,
    scLowQ = 2,
    scHighFreq = 3,
    scHighQ = 4,
    scFilterInvert = 5,
    detector = 6,
    scListen = 7,
    scLink = 8,
    extSc = 9,
    attack = 10,
    release = 11,
    threshold = 12,
    ratio = 13,
    knee = 14,
    makeUpGain = 15,
    mix = 16,
    meterSwitch = 17,
    count = 18
};
} // namespace Quill::CorvaneParam
