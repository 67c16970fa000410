#pragma once

#include "ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The processor's parameters as a CLAP host sees them: ids, info, plain values and texts.
//
// A parameter's CLAP id is JUCE's 32-bit hash of its whole string id (the same hash JUCE's VST3 client starts
// from, without clearing the top bit), so automation stored by a host survives any reordering of the list.
// Plain values are the parameters' own ranges (gear 0 to 6, blend 0 to 100, mode 0 to 1); a parameter without a
// range of its own is presented in 0 to 1. The table is built once, on the main thread, and only read after.
class ClapParameters
{
public:
    struct Entry
    {
        clapabi::clap_id id = clapabi::CLAP_INVALID_ID;
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::RangedAudioParameter* ranged = nullptr; // null when the parameter has no range of its own
    };

    explicit ClapParameters (juce::AudioProcessor& processor);

    static clapabi::clap_id idForStringId (const juce::String& stringId);

    uint32_t count() const { return static_cast<uint32_t> (entries.size()); }

    // By position in the processor's parameter list, which is also JUCE's parameter index.
    const Entry* atIndex (int index) const;

    // Linear search: a handful of parameters, and no allocation, so the audio thread may call it.
    const Entry* find (clapabi::clap_id id) const;

    bool fillInfo (uint32_t index, clapabi::clap_param_info_t& info) const;

    static double toPlain (const Entry& entry, float normalised);
    // Stepped parameters' values are truncated first, as the CLAP params extension defines.
    static float toNormalised (const Entry& entry, double plain);
    static double currentPlainValue (const Entry& entry);

    // Audio or main thread: sets the value as a host change, informing the parameter's listeners (so that the
    // processor's tree and the editor follow) without announcing it back to the host as a change of ours.
    static void applyHostValue (const Entry& entry, double plain);

    static juce::String textFor (const Entry& entry, double plain);

    // The plain value a text names: one of a choice's texts (in any case), or a plain decimal number within the
    // range. False for any other text, so a host never gets a value that is not one of the parameter's.
    static bool plainForText (const Entry& entry, const char* text, double& plain);

private:
    std::vector<Entry> entries;
};
