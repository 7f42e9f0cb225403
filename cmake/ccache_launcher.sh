#!/bin/sh
# The compiler launcher: ccache in depend mode, which reads a unit's includes from the
# compiler's dependency file instead of running the preprocessor once more on every miss
# (later lookups are the same as in direct mode). One word, because JUCE hands the
# launcher on to the build of its own tools as a single argument.
CCACHE_DEPEND=1 exec ccache "$@"
