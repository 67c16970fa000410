/*
 * Builds a table, once, that gives each of the processor's parameters a CLAP id made from a hash
 * of its string id, and answers the host's parameter questions from that table. toPlain and
 * toNormalised convert between JUCE's normalised 0 to 1 values and the plain values a host sees,
 * using the parameter's NormalisableRange when it has one. fillInfo, textFor and plainForText
 * build on these conversions, and applyHostValue writes a host's value back. The constructor is
 * the only code that fills the vector, so the Entry pointers that atIndex and find return stay
 * valid for the table's lifetime.
 */
#include "ClapParameters.h"

#include "ClapStrings.h"

#include <cmath>

ClapParameters::ClapParameters (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    // The table is allocated once here and is never resized afterwards.
    entries.reserve (static_cast<size_t> (parameters.size()));

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];
        Entry entry;
        entry.parameter = parameter;
        // This stays null for a parameter without a range, and the conversions below then treat
        // its plain value as its normalised value.
        entry.ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // Parameters without a string id are known to JUCE by their index written as text.
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            entry.id = idForStringId (withId->paramID);
        else
            entry.id = idForStringId (juce::String (index));

        // find returns the first entry whose id matches, so every id must be unique and valid;
        // this is checked only in debug builds.
        jassert (entry.id != clapabi::CLAP_INVALID_ID && find (entry.id) == nullptr);
        entries.push_back (entry);
    }
}

clapabi::clap_id ClapParameters::idForStringId (const juce::String& stringId)
{
    // JUCE's hash is a signed int, and the cast keeps its 32 bits, so a negative hash becomes an
    // id in the upper half of the unsigned range.
    return static_cast<clapabi::clap_id> (stringId.hashCode());
}

const ClapParameters::Entry* ClapParameters::atIndex (int index) const
{
    // A negative index gives null, and so does an index at or past the end. That includes a large
    // uint32 from fillInfo that became negative when cast to int.
    if (index < 0 || index >= static_cast<int> (entries.size()))
        return nullptr;

    return &entries[static_cast<size_t> (index)];
}

const ClapParameters::Entry* ClapParameters::find (clapabi::clap_id id) const
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

static bool hasIntegerSteps (const ClapParameters::Entry& entry)
{
    if (entry.ranged == nullptr || !entry.parameter->isDiscrete())
        return false;

    const auto& range = entry.ranged->getNormalisableRange();
    // A range of 0 to 6 with interval 1 counts as stepped. A discrete range with interval 0.5, or
    // with a start of 0.5, does not, so its values are never truncated.
    return range.interval == 1.0f && std::floor (range.start) == range.start;
}

bool ClapParameters::fillInfo (uint32_t index, clapabi::clap_param_info_t& info) const
{
    const auto* entry = atIndex (static_cast<int> (index));

    if (entry == nullptr)
        return false;

    // Zeroing the whole struct first means flags starts empty and any field not set below is zero.
    info = {};
    info.id = entry->id;
    info.cookie = nullptr;

    if (entry->parameter->isAutomatable())
        info.flags |= clapabi::CLAP_PARAM_IS_AUTOMATABLE;

    if (hasIntegerSteps (*entry))
    {
        info.flags |= clapabi::CLAP_PARAM_IS_STEPPED;

        // Among stepped parameters, only choice parameters also get the enum flag.
        if (dynamic_cast<juce::AudioParameterChoice*> (entry->parameter) != nullptr)
            info.flags |= clapabi::CLAP_PARAM_IS_ENUM;
    }

    // The name's length is capped at one less than the buffer size, leaving room for the
    // terminator. copyToFixedBuffer still cuts at a character boundary if the UTF-8 bytes run
    // longer.
    copyToFixedBuffer (entry->parameter->getName (static_cast<int> (clapabi::CLAP_NAME_SIZE) - 1), info.name,
                       sizeof (info.name));
    info.module[0] = 0;

    if (entry->ranged != nullptr)
    {
        const auto& range = entry->ranged->getNormalisableRange();
        info.min_value = range.start;
        info.max_value = range.end;
    }
    else
    {
        info.min_value = 0.0;
        info.max_value = 1.0;
    }

    // JUCE keeps the default as a normalised value, so it is converted to lie in the same min to
    // max span reported above.
    info.default_value = toPlain (*entry, entry->parameter->getDefaultValue());
    return true;
}

double ClapParameters::toPlain (const Entry& entry, float normalised)
{
    if (entry.ranged != nullptr)
        return entry.ranged->convertFrom0to1 (normalised);

    return normalised;
}

float ClapParameters::toNormalised (const Entry& entry, double plain)
{
    // A stepped parameter's value is converted to an integer by a cast, as the params extension says: 0.7 is 0.
    if (hasIntegerSteps (entry))
        plain = std::trunc (plain);

    if (entry.ranged != nullptr)
        return entry.ranged->convertTo0to1 (static_cast<float> (plain));

    // Without a range, the plain value is the normalised value clamped to 0 to 1, so a host value
    // of 1.5 becomes 1.0.
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (plain));
}

double ClapParameters::currentPlainValue (const Entry& entry)
{
    return toPlain (entry, entry.parameter->getValue());
}

void ClapParameters::applyHostValue (const Entry& entry, double plain)
{
    const auto normalised = toNormalised (entry, plain);

    // An unchanged value returns here, so listeners are not notified for it.
    if (normalised == entry.parameter->getValue())
        return;

    // setValue alone tells no listener. The next line informs them directly instead of going
    // through JUCE's host-notifying setter.
    entry.parameter->setValue (normalised);
    entry.parameter->sendValueChangedMessageToListeners (normalised);
}

juce::String ClapParameters::textFor (const Entry& entry, double plain)
{
    // getText expects a normalised value, so the plain value is converted first; truncation also
    // applies to stepped values here.
    return entry.parameter->getText (toNormalised (entry, plain), 1024);
}

namespace
{
// An optional sign, digits with at most one decimal point, and at least one digit: no exponent, no "nan" or "inf".
bool isPlainDecimal (const juce::String& text)
{
    // For example, "-0.5" and "7" pass, while "." (no digit), "1.2.3" and "1e3" fail.
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;

    bool digits = false, point = false;
    for (; !p.isEmpty(); ++p)
    {
        if (p.isDigit())
            digits = true;
        else if (*p == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}
} // namespace

bool ClapParameters::plainForText (const Entry& entry, const char* text, double& plain)
{
    // Every value's text is short plain ASCII. Anything else names no value, and never reaches JUCE's string
    // classes (which would read past the end of a broken UTF-8 sequence).
    constexpr size_t kLongestText = 64;
    size_t length = 0;
    // The scan stops with false at the 65th byte, or at any control or non-ASCII byte. Text such
    // as "12 dB" passes this scan but fails isPlainDecimal below.
    for (; text[length] != 0; ++length)
    {
        const auto byte = static_cast<unsigned char> (text[length]);
        if (length == kLongestText || byte < 0x20 || byte > 0x7e)
            return false;
    }

    const auto trimmed = juce::String (text, length).trim();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (entry.parameter))
    {
        // The match ignores case, so "tape" finds "Tape". The plain value is the choice's position
        // in its list.
        const auto index = choice->choices.indexOf (trimmed, true);
        if (index < 0)
            return false;

        plain = index;
        return true;
    }

    if (entry.ranged == nullptr || !isPlainDecimal (trimmed))
        return false;

    const auto& range = entry.ranged->getNormalisableRange();
    const auto number = trimmed.getDoubleValue();
    // Out-of-range numbers are refused, not clamped: a blend of "150" gives false.
    if (!(number >= range.start && number <= range.end))
        return false;

    // snapToLegalValue rounds to the range's interval, so "2.6" on a range with interval 1 gives
    // 3.
    plain = range.snapToLegalValue (static_cast<float> (number));
    return true;
}
