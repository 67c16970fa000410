#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Copies text into one of CLAP's fixed-size character arrays as UTF-8, cut at a character boundary when too long,
// always terminated.
inline void copyToFixedBuffer (const juce::String& text, char* buffer, std::size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return;

    buffer[0] = 0;
    text.copyToUTF8 (buffer, capacity);
}
