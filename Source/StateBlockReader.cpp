#include "StateBlockReader.h"

#include "StateBlockWriter.h"
#include "StateMigration.h"
#include "StateNumberReader.h"
#include "StateTextCheck.h"

#include <set>

namespace tarnwickstate
{
namespace
{
// JUCE's binary XML wrapper: the magic number, the text length (both 32-bit little-endian), the text, a zero.
constexpr juce::uint32 kWrapperMagic = 0x21324356;
constexpr size_t kHeaderBytes = 8;

// How much of a dropped value a note quotes.
constexpr int kQuotedCharacters = 40;

StateReading refused (const juce::String& why)
{
    StateReading reading;
    reading.refusal = why;
    return reading;
}

// The checks of a block's bytes, made before any XML parser sees them: the wrapper, the size, and the text. Returns
// the reason for refusing, or an empty string; then `text` points at the document's `textLength` bytes.
juce::String checkBytes (const void* data, size_t sizeInBytes, const char*& text, size_t& textLength)
{
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return "shorter than the wrapper's header";

    if (sizeInBytes > kMaxStateBytes)
        return "larger than any state (" + juce::String (sizeInBytes) + " bytes)";

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kWrapperMagic)
        return "not JUCE's binary XML wrapper";

    // The text may be followed by the writer's zero byte (and by nothing the reader needs); it must all be there.
    textLength = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (textLength == 0 || textLength > sizeInBytes - kHeaderBytes)
        return "declares " + juce::String (textLength) + " bytes of text but holds " +
               juce::String (sizeInBytes - kHeaderBytes);

    text = bytes + kHeaderBytes;
    if (const auto fault = checkStateText (text, textLength); fault != TextFault::none)
        return describe (fault);

    return {};
}

// Why the block that `state` saves as would be refused by the checks of its bytes; empty when it would not be.
juce::String whySavedFormIsRefused (const juce::ValueTree& state)
{
    juce::MemoryBlock saved;
    writeStateBlock (state, saved);
    const char* text = nullptr;
    size_t textLength = 0;
    return checkBytes (saved.getData(), saved.getSize(), text, textLength);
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

// A value tree has no text nodes (ValueTree::fromXml stops at one with an assertion) and no state of ours holds
// text, so text between elements (and CDATA) is removed at every depth. Returns how many pieces went.
int dropTextElements (juce::XmlElement& element)
{
    int dropped = 0;
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->isTextElement())
        {
            element.removeChildElement (child, true);
            ++dropped;
        }
        else
            dropped += dropTextElements (*child);
        child = next;
    }
    return dropped;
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
// dropped, two entries for one parameter are refused (which one was meant cannot be known), and a value that is
// no finite number is dropped, so that its parameter returns to its default. Returns the reason for refusing, or
// an empty string.
juce::String
checkEntries (juce::XmlElement& root, const std::set<juce::String>& parameterIds, juce::StringArray& dropped)
{
    std::set<juce::String> seen;

    for (auto* child = root.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        const auto id = child->getStringAttribute (kIdAttribute);

        if (parameterIds.count (id) == 0)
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

        if (child->hasAttribute (kValueAttribute))
        {
            const auto text = child->getStringAttribute (kValueAttribute);
            if (!readParameterValue (text).has_value())
            {
                const bool isNumber = readStateNumber (text.toStdString()).has_value();
                dropped.add ("the value of \"" + id + "\", " + text.substring (0, kQuotedCharacters).quoted() +
                             (isNumber ? ", is not a finite number" : ", is not a number") +
                             ", so it loads as its default");
                child->removeAttribute (kValueAttribute);
            }
        }

        child = next;
    }

    return {};
}

// Removes everything the state holds beyond one "PARAM" entry (its id and value) per parameter. Returns how many
// attributes and elements went.
int dropUnknownContent (juce::ValueTree& state, const std::set<juce::String>& parameterIds)
{
    int removed = state.getNumProperties();
    state.removeAllProperties (nullptr);

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        if (!child.hasType (kParamTag) || parameterIds.count (child.getProperty (kIdAttribute).toString()) == 0)
        {
            state.removeChild (i, nullptr);
            ++removed;
            continue;
        }

        for (int p = child.getNumProperties(); --p >= 0;)
        {
            const auto name = child.getPropertyName (p);
            if (name.toString() != kIdAttribute && name.toString() != kValueAttribute)
            {
                child.removeProperty (name, nullptr);
                ++removed;
            }
        }
        removed += child.getNumChildren();
        child.removeAllChildren (nullptr);
    }

    return removed;
}
} // namespace

StateReading
readStateBlock (const void* data, size_t sizeInBytes, const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    const char* text = nullptr;
    size_t textLength = 0;
    if (const auto why = checkBytes (data, sizeInBytes, text, textLength); why.isNotEmpty())
        return refused (why);

    auto root = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textLength)));
    if (root == nullptr)
        return refused ("the XML parser read no element");

    // Any case is accepted; compared here, for XmlElement::hasTagName asserts on a match in another case.
    if (!root->getTagName().equalsIgnoreCase (kStateType))
        return refused ("the root is <" + root->getTagName() + ">, not <" + kStateType + ">");

    if (holdsBinaryAttribute (*root))
        return refused ("a binary (\"base64:\") attribute");

    StateReading reading;
    if (const int pieces = dropTextElements (*root); pieces > 0)
        reading.dropped.add (juce::String (pieces) + " piece(s) of text between elements: not part of a state");

    // Migrated first: a version-1 gear that is no number means gear 1 there, not a value to drop.
    migrateToCurrentVersion (*root, &reading.dropped);

    const auto parameterIds = parameterIdsOf (parameters);
    if (const auto why = checkEntries (*root, parameterIds, reading.dropped); why.isNotEmpty())
        return refused (why);
    auto state = makeLiveState (*root, parameters);

    // What is accepted must load again once saved. Saving adds the version and escapes characters as JUCE writes
    // them (a '>' as "&gt;", a tab as "&#9;"), so a block within the limits can save as one beyond them; then all
    // that no parameter reads is dropped, and the rest always saves small.
    if (const auto why = whySavedFormIsRefused (state); why.isNotEmpty())
    {
        const int removed = dropUnknownContent (state, parameterIds);
        reading.dropped.add (juce::String (removed) + " attribute(s) and element(s) that no parameter reads: " +
                             "once saved, the state would be refused (" + why + ")");
        if (const auto stillWhy = whySavedFormIsRefused (state); stillWhy.isNotEmpty())
            return refused ("once saved, the state would be refused (" + stillWhy + ")");
    }

    reading.state = state;
    return reading;
}
} // namespace tarnwickstate
