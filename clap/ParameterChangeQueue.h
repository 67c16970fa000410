#pragma once

#include "ClapAbi.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// Parameter changes made inside the plug-in (by its editor), waiting to be handed to the host as output events.
//
// Producers are the threads on which the editor changes parameters (the message thread); they take a spin lock
// among themselves. The one consumer is whichever of process() and params.flush() the host runs at the time (the
// two never run at once); it neither locks nor allocates. When the queue is full the newest change is dropped.
class ParameterChangeQueue
{
public:
    enum class Kind : uint8_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    struct Change
    {
        Kind kind = Kind::value;
        clapabi::clap_id id = clapabi::CLAP_INVALID_ID;
        double plainValue = 0.0;
    };

    bool push (const Change& change)
    {
        const juce::SpinLock::ScopedLockType lock (producerLock);
        const auto write = writeIndex.load (std::memory_order_relaxed);

        if (write - readIndex.load (std::memory_order_acquire) >= kCapacity)
            return false;

        slots[write % kCapacity] = change;
        writeIndex.store (write + 1, std::memory_order_release);
        return true;
    }

    template <typename Consumer> void drain (Consumer&& consume)
    {
        auto read = readIndex.load (std::memory_order_relaxed);
        const auto write = writeIndex.load (std::memory_order_acquire);

        for (; read != write; ++read)
            consume (slots[read % kCapacity]);

        readIndex.store (read, std::memory_order_release);
    }

private:
    static constexpr uint64_t kCapacity = 1024;

    std::array<Change, kCapacity> slots{};
    std::atomic<uint64_t> writeIndex{0};
    std::atomic<uint64_t> readIndex{0};
    juce::SpinLock producerLock;
};
