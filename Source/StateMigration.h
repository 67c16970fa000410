#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The saved state is the parameter tree as XML: root "STATE" with one "PARAM" child (attributes "id" and "value",
// the plain value) per parameter. Saved copies carry "tarnwickStateVersion"; the live tree never does.
namespace tarnwickstate
{
inline constexpr const char* kStateType = "STATE";
inline constexpr const char* kParamTag = "PARAM";
inline constexpr const char* kIdAttribute = "id";
inline constexpr const char* kValueAttribute = "value";
inline constexpr const char* kVersionAttribute = "tarnwickStateVersion";

// Version 2 added Neutral at gear index 0; version 1 (and every state without a version) counted from gear 1.
inline constexpr int kCurrentVersion = 2;

// Brings a loaded document to the live tree's current form, in place: names the root "STATE" whatever its case,
// drops the attributes older builds wrote (noting each in `dropped` when given), moves version-1 gear indices up by
// one into 1 to 6, and removes the version attribute.
void migrateToCurrentVersion (juce::XmlElement& root, juce::StringArray* dropped = nullptr);

// Gives every parameter an entry with a value: a parameter with no "PARAM" child, or one with no value, gets its
// default, so that loading sets every parameter.
void fillInDefaults (juce::XmlElement& root, const juce::Array<juce::AudioProcessorParameter*>& parameters);
} // namespace tarnwickstate
