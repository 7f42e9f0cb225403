// The baseline of the LV2 host benchmark: copies its two inputs to its two outputs.
#include <lv2/core/lv2.h>

#include <stdlib.h>
#include <string.h>

// Points each of two channels at host buffers and copies input to output once per run.
// connect_port stores ports 0 and 1 as inputs and ports 2 and 3 as outputs, so port 3 becomes
// out[1]; run reads those pointers, and cleanup frees what instantiate allocated.
typedef struct
{
    const float* in[2];
    float* out[2];
} CopyThrough;

static LV2_Handle instantiate (const LV2_Descriptor* d, double rate, const char* path, const LV2_Feature* const* f)
{
    (void) d, (void) rate, (void) path, (void) f;
    return calloc (1, sizeof (CopyThrough));
}

static void connect_port (LV2_Handle h, uint32_t port, void* data)
{
    CopyThrough* self = (CopyThrough*) h;
    if (port < 2)
        self->in[port] = (const float*) data;
    else if (port < 4)
        self->out[port - 2] = (float*) data;
}

static void run (LV2_Handle h, uint32_t frames)
{
    CopyThrough* self = (CopyThrough*) h;
    // A host may give one buffer for both directions; memcpy must not be given overlapping memory,
    // so that channel is skipped.
    for (int c = 0; c < 2; ++c)
        if (self->in[c] != self->out[c])
            memcpy (self->out[c], self->in[c], frames * sizeof (float));
}

static void cleanup (LV2_Handle h)
{
    free (h);
}

static const LV2_Descriptor descriptor = { "https://plugins.quillfen.example/bench/copy-through",
                                           instantiate, connect_port, NULL, run, NULL, cleanup, NULL };

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : NULL;
}
