#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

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

// A parameter's value as a saved state holds it, read with readStateNumber: nothing unless it is a number that is
// finite as the parameter's float (a number beyond float's range would be infinity there).
std::optional<double> readParameterValue (const juce::String& text);

// Brings a loaded document to the live tree's current form, in place: names the root "STATE" whatever its case,
// drops the attributes older builds wrote, moves version-1 gear indices up by one into 1 to 6, and removes the
// version attribute. A version that is no finite number reads as 1, the version of states without one. Each thing
// dropped or read otherwise than it says is noted in `dropped`, when given.
void migrateToCurrentVersion (juce::XmlElement& root, juce::StringArray* dropped = nullptr);

// The live tree's state for a migrated document that holds no text elements: the document as a value tree in which
// every parameter has a "PARAM" entry whose value is the number the parameter will hold once the tree takes it
// (its default when the entry, its value, or a usable value is missing), so the tree reads no text of its own.
juce::ValueTree makeLiveState (const juce::XmlElement& root,
                               const juce::Array<juce::AudioProcessorParameter*>& parameters);
} // namespace tarnwickstate
