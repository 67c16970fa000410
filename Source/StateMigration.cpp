#include "StateMigration.h"

#include "ParameterIds.h"
#include "StateNumberReader.h"

#include <algorithm>
#include <cmath>

namespace tarnwickstate
{
namespace
{
// Attributes that builds before this one put on the root; nothing reads them any more.
constexpr const char* kDroppedAttributes[] = {"singerLevelDb", "singerSeconds"};

// A version-1 gear index c (0 gear 1 ... 5 Reverse) as today's choice index. Limited in double before the
// conversion, so huge values cannot wrap around to a negative int.
int migratedGearIndex (double versionOneValue)
{
    const double limited = std::clamp (std::round (versionOneValue), 0.0, 5.0);
    return static_cast<int> (limited) + 1;
}

// Entries are matched by their exact tag, as the tree matches them (and XmlElement::hasTagName ignores case).
bool isParamEntry (const juce::XmlElement& element)
{
    return element.getTagName() == kParamTag;
}

juce::ValueTree entryFor (const juce::ValueTree& state, const juce::String& id)
{
    for (auto child : state)
        if (child.hasType (kParamTag) && child.getProperty (kIdAttribute).toString() == id)
            return child;
    return {};
}

double versionOf (const juce::XmlElement& root, juce::StringArray* dropped)
{
    if (!root.hasAttribute (kVersionAttribute))
        return 1.0;

    const auto text = root.getStringAttribute (kVersionAttribute);
    const auto number = readStateNumber (text.toStdString());
    if (number.has_value() && std::isfinite (*number))
        return *number;

    if (dropped != nullptr)
        dropped->add (juce::String (kVersionAttribute) + " " + text.substring (0, 40).quoted() +
                      ": not a finite number, so read as version 1");
    return 1.0;
}

// The plain value the parameter tree ends up holding when given `plain`: it hands the parameter the normalised
// value, which the parameter snaps as it stores it, and reads the parameter's value back through its range again.
float heldValue (const juce::RangedAudioParameter& parameter, float plain)
{
    const auto stored = parameter.convertFrom0to1 (parameter.convertTo0to1 (plain));
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (stored));
}
} // namespace

std::optional<double> readParameterValue (const juce::String& text)
{
    const auto number = readStateNumber (text.toStdString());
    if (!number.has_value() || !std::isfinite (static_cast<float> (*number)))
        return std::nullopt;
    return number;
}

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

    if (versionOf (root, dropped) < kCurrentVersion)
    {
        for (auto* child : root.getChildIterator())
        {
            if (!isParamEntry (*child) || child->getStringAttribute (kIdAttribute) != paramids::kGear ||
                !child->hasAttribute (kValueAttribute))
                continue;

            // Version-1 builds read text that is no number as index 0, gear 1, and so does the migration. A value
            // that reads as NaN or infinity (a host's, saved by an older build) is left for the parameter to treat
            // as missing: it returns to its default.
            const auto number = readStateNumber (child->getStringAttribute (kValueAttribute).toStdString());
            if (!number.has_value())
                child->setAttribute (kValueAttribute, migratedGearIndex (0.0));
            else if (std::isfinite (*number))
                child->setAttribute (kValueAttribute, migratedGearIndex (*number));
        }
    }

    root.removeAttribute (kVersionAttribute);
}

juce::ValueTree makeLiveState (const juce::XmlElement& root,
                               const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    auto state = juce::ValueTree::fromXml (root);

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        auto entry = entryFor (state, ranged->paramID);
        if (!entry.isValid())
        {
            entry = juce::ValueTree (kParamTag);
            entry.setProperty (kIdAttribute, ranged->paramID, nullptr);
            state.appendChild (entry, nullptr);
        }

        const auto number = readParameterValue (entry.getProperty (kValueAttribute).toString());
        const auto value =
            number.has_value() ? static_cast<float> (*number) : ranged->convertFrom0to1 (ranged->getDefaultValue());
        entry.setProperty (kValueAttribute, static_cast<double> (heldValue (*ranged, value)), nullptr);
    }

    return state;
}
} // namespace tarnwickstate
