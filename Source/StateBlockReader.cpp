#include "StateBlockReader.h"

#include "StateMigration.h"
#include "StateTextCheck.h"

#include <cmath>
#include <set>

namespace tarnwickstate
{
namespace
{
// JUCE's binary XML wrapper: the magic number, the text length (both 32-bit little-endian), the text, a zero.
constexpr juce::uint32 kWrapperMagic = 0x21324356;
constexpr size_t kHeaderBytes = 8;

StateReading refused (const juce::String& why)
{
    StateReading reading;
    reading.refusal = why;
    return reading;
}

// JUCE's value tree reads an attribute named "base64:x" as the binary property x, which would sit beside a plain
// x: two values under one name. States of ours never hold binary properties.
bool holdsBinaryAttribute (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).startsWith ("base64:"))
            return true;

    for (auto* child : element.getChildIterator())
        if (holdsBinaryAttribute (*child))
            return true;

    return false;
}

std::set<juce::String> parameterIdsOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::set<juce::String> ids;
    for (auto* parameter : parameters)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.insert (withId->paramID);
    return ids;
}

// Looks at every child of the root that carries a parameter's id, the way the parameter tree will: it takes a
// value from any such child, whatever its tag, and from the last of several. So an element of another kind is
// dropped, two entries for one parameter are refused (which one was meant cannot be known), and so is a value
// that reads as NaN or infinity. Returns the reason for refusing, or an empty string.
juce::String
checkEntries (juce::XmlElement& root, const std::set<juce::String>& parameterIds, juce::StringArray& dropped)
{
    std::set<juce::String> seen;

    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        const auto id = child->getStringAttribute (kIdAttribute);

        if (child->isTextElement() || parameterIds.count (id) == 0)
        {
            child = next;
            continue;
        }

        if (child->getTagName() != kParamTag)
        {
            dropped.add ("<" + child->getTagName() + " id=\"" + id + "\">: not a parameter entry, so not loaded");
            root.removeChildElement (child, true);
            child = next;
            continue;
        }

        if (!seen.insert (id).second)
            return "two entries for \"" + id + "\"";

        // The tree reads a value as the parameter's float; a number beyond float's range reads as infinity.
        if (child->hasAttribute (kValueAttribute) &&
            !std::isfinite (static_cast<float> (child->getStringAttribute (kValueAttribute).getDoubleValue())))
            return "the value of \"" + id + "\" is not a finite number";

        child = next;
    }

    return {};
}
} // namespace

StateReading
readStateBlock (const void* data, size_t sizeInBytes, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return refused ("shorter than the wrapper's header");

    if (sizeInBytes > kMaxStateBytes)
        return refused ("larger than any state (" + juce::String (sizeInBytes) + " bytes)");

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kWrapperMagic)
        return refused ("not JUCE's binary XML wrapper");

    // The text may be followed by the writer's zero byte (and by nothing the reader needs); it must all be there.
    const auto textLength = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (textLength == 0 || textLength > sizeInBytes - kHeaderBytes)
        return refused ("declares " + juce::String (textLength) + " bytes of text but holds " +
                        juce::String (sizeInBytes - kHeaderBytes));

    const auto* text = bytes + kHeaderBytes;
    if (const auto fault = checkStateText (text, textLength); fault != TextFault::none)
        return refused (describe (fault));

    auto root = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textLength)));
    if (root == nullptr)
        return refused ("the XML parser read no element");

    if (!root->hasTagName (kStateType))
        return refused ("the root is <" + root->getTagName() + ">, not <" + kStateType + ">");

    if (holdsBinaryAttribute (*root))
        return refused ("a binary (\"base64:\") attribute");

    StateReading reading;
    if (const auto why = checkEntries (*root, parameterIdsOf (parameters), reading.dropped); why.isNotEmpty())
        return refused (why);

    migrateToCurrentVersion (*root, &reading.dropped);
    fillInDefaults (*root, parameters);
    reading.document = std::move (root);
    return reading;
}
} // namespace tarnwickstate
