#include "StateMigration.h"

#include "ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace tarnwickstate
{
namespace
{
// Attributes that builds before this one put on the root; nothing reads them any more.
constexpr const char* kDroppedAttributes[] = {"singerLevelDb", "singerSeconds"};

// A version-1 gear index c (0 gear 1 ... 5 Reverse) as today's choice index. Limited in double before the
// conversion, so huge, infinite or NaN values cannot wrap around to a negative int.
int migratedGearIndex (double versionOneValue)
{
    if (std::isnan (versionOneValue))
        versionOneValue = 0.0;
    const double limited = std::clamp (std::round (versionOneValue), 0.0, 5.0);
    return static_cast<int> (limited) + 1;
}

juce::XmlElement* findParam (juce::XmlElement& root, const juce::String& id)
{
    for (auto* child : root.getChildWithTagNameIterator (kParamTag))
        if (child->getStringAttribute (kIdAttribute) == id)
            return child;
    return nullptr;
}
} // namespace

bool holdsAllItsText (const void* data, int sizeInBytes)
{
    // Bytes 0 to 3 are the wrapper's magic number, 4 to 7 the text length; the text follows.
    constexpr int kHeaderBytes = 8;
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return false;
    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    return static_cast<juce::uint64> (declaredLength) <= static_cast<juce::uint64> (sizeInBytes - kHeaderBytes);
}

void migrateToCurrentVersion (juce::XmlElement& root)
{
    // A root in another case is accepted on load; the next save must still write "STATE".
    root.setTagName (kStateType);

    for (auto* name : kDroppedAttributes)
        root.removeAttribute (name);

    const int version = root.getIntAttribute (kVersionAttribute, 1);
    if (version < kCurrentVersion)
    {
        for (auto* child : root.getChildWithTagNameIterator (kParamTag))
        {
            if (child->getStringAttribute (kIdAttribute) == paramids::kGear && child->hasAttribute (kValueAttribute))
                child->setAttribute (kValueAttribute, migratedGearIndex (child->getDoubleAttribute (kValueAttribute)));
        }
    }

    root.removeAttribute (kVersionAttribute);
}

void fillInDefaults (juce::XmlElement& root, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        auto* child = findParam (root, ranged->paramID);
        if (child == nullptr)
        {
            child = root.createNewChildElement (kParamTag);
            child->setAttribute (kIdAttribute, ranged->paramID);
        }

        const bool hasFiniteValue =
            child->hasAttribute (kValueAttribute) && std::isfinite (child->getDoubleAttribute (kValueAttribute));
        if (!hasFiniteValue)
            child->setAttribute (kValueAttribute, ranged->convertFrom0to1 (ranged->getDefaultValue()));
    }
}
} // namespace tarnwickstate
