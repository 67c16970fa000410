#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The one judge of a saved state block: every format's load goes through readStateBlock, and reports exactly
// its verdict. A block is untrusted input (a damaged or crafted session file), so its bytes are checked before
// any XML parser sees them, and the document's entries before any parameter does.
namespace tarnwickstate
{
// Real states are about 200 bytes; this is far above any state of ours, and keeps a runaway block cheap to refuse.
inline constexpr size_t kMaxStateBytes = 64 * 1024;

struct StateReading
{
    // The document in the live tree's form (root "STATE", migrated, one entry per parameter, no version or old
    // attributes), ready for the parameter tree; null when the block is refused.
    std::unique_ptr<juce::XmlElement> document;

    juce::String refusal;      // why the block was refused; empty when it was accepted
    juce::StringArray dropped; // what an accepted block held that is not loaded, and why

    bool accepted() const noexcept { return document != nullptr; }
};

// Reads a block written by getStateInformation (JUCE's binary XML wrapper) or by an older build. Accepted: a
// whole, well-formed document whose root is "STATE" in any case, with at most one "PARAM" entry per parameter
// and every value finite. Version-1 gear values are migrated, the root attributes older builds wrote are dropped,
// an element of another kind that carries a parameter's id is dropped, and a parameter without an entry or value
// returns to its default. Everything else is refused, whole: nothing of a refused block is loaded.
StateReading
readStateBlock (const void* data, size_t sizeInBytes, const juce::Array<juce::AudioProcessorParameter*>& parameters);
} // namespace tarnwickstate
