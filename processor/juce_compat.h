#pragma once

// Helpers for what JUCE 7.0.5 lacks or does differently from JUCE 8. Each builds
// with both versions, so moving to JUCE 8 only means deleting what it provides.

#include "approximately_equal.h" // JUCE 7's approximatelyEqual has other tolerances and no NaN rule
