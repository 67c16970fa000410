#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
#include <xmmintrin.h>
#endif

// Flushes denormals to zero for the length of a block, as juce::ScopedNoDenormals does, and gives the host its own
// setting back afterwards; but on SSE it writes the control register only when a flush bit is missing. Hosts
// mostly set both on their audio threads already, and each write of the register stalls the processor, which
// JUCE's guard does twice a block (JUCE 7.0.5 keeps its own reading and writing of the register private). Elsewhere
// it is JUCE's guard. Audio thread.
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        saved = _mm_getcsr();
        changed = (saved & kFlushBits) != kFlushBits;
        if (changed)
            _mm_setcsr (saved | kFlushBits);
#endif
    }

    ~ScopedFlushDenormals() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if (changed)
            _mm_setcsr (saved);
#endif
    }

private:
#if JUCE_USE_SSE_INTRINSICS
    static constexpr unsigned int kFlushBits = 0x8040; // MXCSR: flush to zero, denormals are zero
    unsigned int saved = 0;
    bool changed = false;
#else
    juce::ScopedNoDenormals guard;
#endif

    JUCE_DECLARE_NON_COPYABLE (ScopedFlushDenormals)
};
