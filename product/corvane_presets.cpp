#include "corvane_presets.h"

namespace Quill
{
// Columns: Power, SC Low Freq, SC Low Q, SC High Freq, SC High Q, SC Filter invert,
// Detector, SC Listen, SC Link, Ext SC, Attack, Release, Threshold, Ratio, Knee,
// MkUp Gain, Mix, Meter Switch. Choices are stored normalised (index / (count - 1)).
const std::array<CorvanePresetInfo, 15> corvanePresets { {
    { 0, "Default",
      { 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 1, 0, 0.5f, 0, 1, 1 } },
    { 1, "Corvane - Smooth Bass",
      { 1, 0.389588f, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0.626335f, 0.668025f, 0.030739f, 0, 0.154531f, 0.483111f, 1 } },
    { 2, "Corvane - Bass Ducker SC",
      { 1, 0.38304f, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0.449688f, 0.720639f, 0.190767f, 1, 0.12767f, 1, 1 } },
    { 3, "Corvane - Drums",
      { 1, 0.392514f, 0, 1, 0, 0, 0.666667f, 0, 0.83892f, 0, 0.898409f, 0.130483f, 0.546293f, 0.174517f, 1, 0.103139f, 1, 1 } },
    { 4, "Corvane - Drums Parallel",
      { 1, 0, 0, 1, 0, 0, 0.666667f, 0, 1, 0, 0.742727f, 0.074759f, 0.379801f, 0.187216f, 1, 0.101051f, 1, 1 } },
    { 5, "Corvane - Punchy Kick",
      { 1, 0.856818f, 0, 1, 0, 0, 0.333333f, 0, 1, 0, 1, 0, 0, 1, 1, 0.103409f, 0.48625f, 1 } },
    { 6, "Corvane - Overhead Attacker",
      { 1, 0.850455f, 0, 1, 0, 0, 0.666667f, 0, 0.71152f, 0, 0.677372f, 0.121392f, 0.300241f, 0.339858f, 1, 0.181861f, 0.484361f, 1 } },
    { 7, "Corvane - Vocal Tamer",
      { 1, 0.418651f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.618324f, 0.185739f, 1, 0.192202f, 0.495739f, 1 } },
    { 8, "Corvane - Vocal Smooth",
      { 1, 0.408935f, 0, 1, 0, 0, 0.333333f, 0, 1, 0, 0.268196f, 0.622315f, 0.728068f, 0.182557f, 0, 0.205511f, 0.494602f, 1 } },
    { 9, "Corvane - Wide Band DeEsser",
      { 1, 0, 0, 0.375511f, 0.909389f, 1, 0, 0, 1, 0, 0, 0, 0.42608f, 0.335668f, 1, 0, 0.483821f, 0 } },
    { 10, "Corvane - Kick Parallel",
      { 1, 0, 0, 1, 0, 0, 0.666667f, 0, 1, 0, 0.745f, 0.02f, 0.39f, 0.19f, 1, 0.115f, 1, 1 } },
    { 11, "Corvane - 808 Comp SC",
      { 1, 0.395f, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0.085f, 0.56f, 0.25f, 1, 0.095f, 1, 1 } },
    { 12, "Corvane - Lead Vocal DeEsser",
      { 1, 0, 0, 0.3f, 1, 1, 0, 0, 1, 0, 0.411097f, 0, 0.165001f, 0.1f, 1, 0.05f, 1, 1 } },
    { 13, "Corvane - Vocal Parallel",
      { 1, 0.48f, 0, 1, 0, 0, 0.666667f, 0, 1, 0, 0.415f, 0, 0.310001f, 0.18f, 0, 0.255f, 1, 1 } },
    { 14, "Corvane - Lead Vocal",
      { 1, 0, 0, 0.3f, 1, 1, 0, 0, 1, 0, 0.411097f, 0, 0.165001f, 0.1f, 1, 0.05f, 1, 1 } },
} };
} // namespace Quill
