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

void migrateToCurrentVersion (juce::XmlElement& root, juce::StringArray* dropped)
{
    // A root in another case is accepted on load; the next save must still write "STATE".
    root.setTagName (kStateType);

    for (auto* name : kDroppedAttributes)
    {
        if (dropped != nullptr && root.hasAttribute (name))
            dropped->add (juce::String (name) + ": written by older builds, no longer read");
        root.removeAttribute (name);
    }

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

        if (!child->hasAttribute (kValueAttribute))
            child->setAttribute (kValueAttribute, ranged->convertFrom0to1 (ranged->getDefaultValue()));
    }
}
} // namespace tarnwickstate
