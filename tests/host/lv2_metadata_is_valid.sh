#!/usr/bin/env bash
# Validates the bundle's Turtle files against the LV2 vocabularies installed on this machine.
# JUCE generates these files; the reports below come from its generator, not from our
# metadata or our corrections of it (packaging/lv2-description), and are tolerated. Anything
# else fails.
set -uo pipefail
bundle=$1

report=$(lv2_validate "$bundle"/*.ttl 2>&1)
known=(
    'Subject not in domain <http://usefulinc.com/ns/doap#Project>'         # no "a doap:Project" on the plug-in
    'Subject not in domain <http://lv2plug.in/ns/lv2core#Port>'            # lv2:enumeration on patch parameters
    'Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>'    # ui:noUserResize listed as extension data
    'Object not in range <http://lv2plug.in/ns/lv2core#Feature>'          # options interface listed as a feature
    'Use of undefined property'                                            # the presets' Program state property
    ':Program> has no label'
)
unexpected=$(printf '%s\n' "$report" | grep -E '^(error|warning)' | grep -v -F "${known[@]/#/-e}")
if [ -n "$unexpected" ]; then
    printf '%s\n' "$report"
    echo "Unexpected reports:"
    printf '%s\n' "$unexpected"
    exit 1
fi
echo "lv2_validate: only the known reports from JUCE's generated files"
