#pragma once

#include "ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Moving the processor's state block through the host's streams, and telling a block the processor can read
// from garbage before the processor sees it. Main thread.

// Writes all of the block; false when the stream fails or stops taking bytes.
bool writeWholeStream (const clapabi::clap_ostream_t& stream, const juce::MemoryBlock& block);

// Reads the stream to its end; false when it reports an error or holds more than any state of ours could.
bool readWholeStream (const clapabi::clap_istream_t& stream, juce::MemoryBlock& block);

// True when the block is JUCE's binary XML wrapper around a document whose root has the name of the processor's
// own state (the processor quietly ignores anything else, and the host must then be told that loading failed).
bool isStateTheProcessorReads (juce::AudioProcessor& processor, const juce::MemoryBlock& block);
