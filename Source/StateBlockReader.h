#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The one judge of a saved state block: every format's load goes through readStateBlock, and reports exactly
// its verdict. A block is untrusted input (a damaged or crafted session file), so its bytes are checked before
// any XML parser sees them, and the document's entries before any parameter does.
namespace tarnwickstate
{
// Real states are about 200 bytes; this is far above any state of ours, and keeps a runaway block cheap to refuse.
inline constexpr size_t kMaxStateBytes = 64 * 1024;

struct StateReading
{
    // The state in the live tree's form (root "STATE", migrated, one "PARAM" entry per parameter holding the number
    // the parameter will take, no version or old attributes), ready for the parameter tree; invalid when refused.
    juce::ValueTree state;

    juce::String refusal;      // why the block was refused; empty when it was accepted
    juce::StringArray dropped; // what an accepted block held that is not loaded, and why

    bool accepted() const noexcept { return state.isValid(); }
};

// Reads a block written by getStateInformation (JUCE's binary XML wrapper) or by an older build.
//
// Refused, whole, so that nothing of it is loaded: a block that is not a whole, well-formed document in the wrapper
// (see checkStateText), whose root is not "STATE" in some case, that holds a binary ("base64:") attribute, or that
// holds two "PARAM" entries for one parameter. No save of ours ever held any of these.
//
// Accepted, with what it held that does not load noted in `dropped`: version-1 gear values are migrated; the root
// attributes older builds wrote are dropped, and so is text between elements and an element of another kind that
// carries a parameter's id; a parameter whose entry, value, or value that reads as a finite number (readStateNumber)
// is missing returns to its default, so a NaN older builds saved costs that one parameter only. Everything else is
// kept, unless the block would then save as one this judge refuses (JUCE escapes characters as it writes, so a
// block within the limits can save as one beyond them): then all but the parameters' entries is dropped, and what
// the plug-in saves always loads again.
StateReading
readStateBlock (const void* data, size_t sizeInBytes, const juce::Array<juce::AudioProcessorParameter*>& parameters);
} // namespace tarnwickstate
