#pragma once

#include "ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Moving the processor's state block through the host's streams. Main thread.

// Writes all of the block; false when the stream fails or stops taking bytes.
bool writeWholeStream (const clapabi::clap_ostream_t& stream, const juce::MemoryBlock& block);

// Reads the stream to its end; false when it reports an error or holds more than any state of ours could
// (the processor's own limit, so a runaway stream stops there).
bool readWholeStream (const clapabi::clap_istream_t& stream, juce::MemoryBlock& block);
