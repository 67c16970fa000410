// The audio thread must never allocate. This binary replaces the global allocation functions to count every heap
// allocation made while `armed` is set, and sets it only around processBlock and processBlockBypassed.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace
{
std::atomic<bool> armed{false};
std::atomic<long> allocationsWhileArmed{0};

void* countedAllocation (std::size_t size)
{
    if (armed.load (std::memory_order_relaxed))
        allocationsWhileArmed.fetch_add (1, std::memory_order_relaxed);
    if (void* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* countedAlignedAllocation (std::size_t size, std::align_val_t alignment)
{
    if (armed.load (std::memory_order_relaxed))
        allocationsWhileArmed.fetch_add (1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t> (alignment);
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
#if defined(_WIN32)
    // Windows' C runtime has no aligned_alloc; its aligned blocks come from _aligned_malloc and go back to
    // _aligned_free.
    if (void* memory = _aligned_malloc (rounded, align))
        return memory;
#else
    if (void* memory = std::aligned_alloc (align, rounded))
        return memory;
#endif
    throw std::bad_alloc();
}

void freeAligned (void* p) noexcept
{
#if defined(_WIN32)
    _aligned_free (p);
#else
    std::free (p);
#endif
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAllocation (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return countedAlignedAllocation (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return countedAlignedAllocation (size, alignment);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned (p);
}

namespace
{
// Drives one processor through a scripted session: every block is processed with allocation counting armed, and
// everything a host does between blocks (parameter and tempo changes) happens disarmed.
struct CountingSession
{
    ProcessorHarness h;
    FakePlayHead playHead;
    juce::AudioBuffer<float> buffer{2, 8192};
    juce::Random random{42};

    CountingSession (int preparedBlock, bool mono = false)
    {
        if (mono)
            h.useMonoInput();
        h.processor->setPlayHead (&playHead);
        h.prepare (48000.0, preparedBlock);
    }

    void block (int numSamples, bool bypassed = false)
    {
        // Resizing within the allocated size keeps the storage (JUCE's avoidReallocating); it happens disarmed anyway.
        buffer.setSize (2, numSamples, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        armed = true;
        if (bypassed)
            h.processor->processBlockBypassed (buffer, h.midi);
        else
            h.processor->processBlock (buffer, h.midi);
        armed = false;
    }

    void blocks (int count, int numSamples)
    {
        for (int i = 0; i < count; ++i)
            block (numSamples);
    }
};
} // namespace

TEST (Realtime, ProcessingNeverAllocates)
{
    // Make sure the counter works at all before trusting a zero from it.
    armed = true;
    auto* probe = new int (3);
    armed = false;
    delete probe;
    ASSERT_EQ (allocationsWhileArmed.exchange (0), 1);

    for (bool mono : {false, true})
    {
        CountingSession s (256, mono);
        s.blocks (4, 256); // Neutral

        for (int gear = 1; gear <= paramdefs::kGearReverse; ++gear)
        {
            s.h.setGear (gear); // leaving Neutral, then gear to gear
            s.blocks (30, 256);
        }

        // Every gear change in quick succession: all five voice slots busy, slots stolen.
        for (int round = 0; round < 3; ++round)
            for (int gear = 1; gear <= paramdefs::kGearReverse; ++gear)
            {
                s.h.setGear (gear);
                s.block (64);
            }

        // Tempo changes, sensible and not, while the tempo-timed gears run.
        s.h.setGear (3);
        for (double bpm : {90.0, 140.0, 0.0, -3.0, 1e9, 20.0, 500.0, std::numeric_limits<double>::quiet_NaN()})
        {
            s.playHead.bpm = bpm;
            s.blocks (3, 256);
        }
        s.playHead.bpm.reset();

        // Blend and mode ramps, fades into and out of Neutral, a reversal in mid-fade.
        s.h.setBlend (90.0f);
        s.h.setSend (true);
        s.blocks (4, 256);
        s.h.setGear (paramdefs::kGearNeutral);
        s.blocks (2, 256);
        s.h.setGear (2);
        s.blocks (10, 256);
        s.h.setGear (paramdefs::kGearNeutral);
        s.blocks (10, 256);

        // Bypass, and back into a gear.
        s.h.setGear (5);
        s.block (256, true);
        s.block (256, true);
        s.blocks (4, 256);

        // A host's reset (the CLAP client calls it on the audio thread), and the block that clears the engine.
        armed = true;
        s.h.processor->reset();
        armed = false;
        s.blocks (2, 256);

        // Blocks longer than the prepared one, engaged and fading, and odd lengths.
        s.blocks (2, 8192);
        s.h.setGear (paramdefs::kGearNeutral);
        s.block (8192);
        s.h.setGear (paramdefs::kGearReverse);
        s.block (8192);
        for (int n : {0, 1, 3, 255, 257, 1000})
            s.block (n);

        EXPECT_EQ (allocationsWhileArmed.exchange (0), 0) << (mono ? "mono input" : "stereo input");
    }
}
