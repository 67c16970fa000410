// Every limit of the state reader held from both sides (the largest block it accepts and the smallest it refuses),
// every class of text its byte check refuses, what an accepted block keeps so that its save loads again, and how
// the parameters read normalised values that fall between their steps.
#include "ProcessorHarness.h"

#include <StateBlockReader.h>
#include <StateBlocks.h>
#include <StateTextCheck.h>
#include <gtest/gtest.h>

#include <cmath>

using stateblocks::Bytes;
using stateblocks::repeated;
using stateblocks::wrapText;
using tarnwickstate::TextFault;

namespace
{
tarnwickstate::StateReading read (ProcessorHarness& h, const Bytes& block)
{
    return tarnwickstate::readStateBlock (block.data(), block.size(), h.processor->getParameters());
}

// An element with `count` attributes a0="" a1="" ...
std::string attributes (int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";
    return text;
}

// A root padded with spaces inside its tag to make a block of exactly `size` bytes.
Bytes blockOfSize (size_t size)
{
    const std::string bare = "<STATE/>";
    const auto padding = size - 9 - bare.size();
    return wrapText ("<STATE" + std::string (padding, ' ') + "/>");
}

std::string nested (int levels)
{
    return "<STATE>" + repeated ("<a>", levels - 1) + repeated ("</a>", levels - 1) + "</STATE>";
}

Bytes withoutClosingZero (Bytes block, std::uint32_t declaredExtra)
{
    block.pop_back();
    stateblocks::setDeclaredLength (block, static_cast<std::uint32_t> (block.size() - 8) + declaredExtra);
    return block;
}
} // namespace

TEST (StateLimits, EveryLimitOfTheReaderHoldsFromBothSides)
{
    struct Limit
    {
        const char* what;
        Bytes largestAccepted;
        Bytes smallestRefused;
        const char* reason; // a part of the refusal
    };
    const auto element = [] (const std::string& inner) { return wrapText ("<STATE>" + inner + "</STATE>"); };
    const Limit limits[] = {
        {"the block's size", blockOfSize (tarnwickstate::kMaxStateBytes),
         blockOfSize (tarnwickstate::kMaxStateBytes + 1), "larger than any state"},
        {"the declared text length (the closing zero may be left out)", withoutClosingZero (wrapText ("<STATE/>"), 0),
         withoutClosingZero (wrapText ("<STATE/>"), 1), "declares"},
        {"the depth of elements", wrapText (nested (tarnwickstate::kMaxTextDepth)),
         wrapText (nested (tarnwickstate::kMaxTextDepth + 1)), "nested too deeply"},
        {"attributes on one element", element ("<a" + attributes (tarnwickstate::kMaxAttributesPerElement) + "/>"),
         element ("<a" + attributes (tarnwickstate::kMaxAttributesPerElement + 1) + "/>"), "too many attributes"},
        {"hexadecimal digits of a character reference", element ("&#x00003E;"), element ("&#x000003E;"), "reference"},
        {"decimal digits of a character reference", element ("&#0000062;"), element ("&#00000062;"), "reference"},
        {"the highest character reference", element ("&#x10FFFF;"), element ("&#x110000;"), "reference"},
        {"the code point of a four-byte sequence", element ("\xf4\x8f\xbf\xbf"), element ("\xf4\x90\x80\x80"), "UTF-8"},
    };

    ProcessorHarness h;
    for (const auto& limit : limits)
    {
        SCOPED_TRACE (limit.what);
        const auto accepted = read (h, limit.largestAccepted);
        EXPECT_TRUE (accepted.accepted()) << accepted.refusal;
        const auto refused = read (h, limit.smallestRefused);
        EXPECT_FALSE (refused.accepted());
        EXPECT_TRUE (refused.refusal.contains (limit.reason)) << refused.refusal;
    }
}

// The byte check, class by class: what it lets through at the edge of each class, and what it refuses.
TEST (StateLimits, TheByteCheckRefusesEveryClassOfBadText)
{
    struct Case
    {
        const char* what;
        std::string inside; // put between <STATE> and </STATE>
        TextFault expected;
    };
    const auto none = TextFault::none;
    const auto invalid = TextFault::invalidCharacter;
    const auto reference = TextFault::badReference;
    const Case cases[] = {
        // UTF-8: the first and last of each length, and every kind of bad sequence.
        {"U+007F", "\x7f", none},
        {"U+0080, the first two-byte character", "\xc2\x80", none},
        {"U+07FF", "\xdf\xbf", none},
        {"U+0800, the first three-byte character", "\xe0\xa0\x80", none},
        {"U+D7FF, the last before the surrogates", "\xed\x9f\xbf", none},
        {"U+E000, the first after the surrogates", "\xee\x80\x80", none},
        {"U+FFFD", "\xef\xbf\xbd", none},
        {"U+10000, the first four-byte character", "\xf0\x90\x80\x80", none},
        {"U+10FFFF, the last character", "\xf4\x8f\xbf\xbf", none},
        {"an overlong two-byte NUL", "\xc0\x80", invalid},
        {"an overlong two-byte '?'", "\xc1\xbf", invalid},
        {"an overlong three-byte U+07FF", "\xe0\x9f\xbf", invalid},
        {"an overlong three-byte NUL", "\xe0\x80\x80", invalid},
        {"an overlong four-byte U+FFFF", "\xf0\x8f\xbf\xbf", invalid},
        {"an overlong four-byte NUL", "\xf0\x80\x80\x80", invalid},
        {"an overlong four-byte U+FFFD", "\xf0\x8f\xbf\xbd", invalid},
        {"the first surrogate, U+D800", "\xed\xa0\x80", invalid},
        {"the last surrogate, U+DFFF", "\xed\xbf\xbf", invalid},
        {"U+110000, above the last character", "\xf4\x90\x80\x80", invalid},
        {"a lead byte for U+140000 and above", "\xf5\x80\x80\x80", invalid},
        {"a five-byte lead byte", "\xf8\x88\x80\x80\x80", invalid},
        {"0xFE", "\xfe", invalid},
        {"0xFF", "\xff", invalid},
        {"a lone continuation byte", "\x80", invalid},
        {"a two-byte sequence cut short", "\xc3x", invalid},
        {"a three-byte sequence cut short", "\xe2\x82x", invalid},
        {"a four-byte sequence cut short", "\xf0\x9f\x98x", invalid},
        {"a continuation byte too many", "\xc3\xa9\xa9", invalid},
        {"U+FFFE, a non-character XML forbids", "\xef\xbf\xbe", invalid},
        {"U+FFFF, a non-character XML forbids", "\xef\xbf\xbf", invalid},
        // Control characters: XML allows tab, line feed and carriage return only.
        {"tab, line feed, carriage return", "\t\n\r", none},
        {"U+0001", "\x01", invalid},
        {"U+0008", "\x08", invalid},
        {"U+000B", "\x0b", invalid},
        {"U+000C", "\x0c", invalid},
        {"U+000E", "\x0e", invalid},
        {"U+001F", "\x1f", invalid},
        // Character references name a character XML allows, in at most 6 hexadecimal or 7 decimal digits.
        {"the predefined entities", "&amp;&lt;&gt;&quot;&apos;", none},
        {"references to tab, space, U+D7FF, U+E000, U+FFFD, U+10000", "&#9;&#32;&#xD7FF;&#xE000;&#xFFFD;&#x10000;",
         none},
        {"a reference to NUL", "&#0;", reference},
        {"a reference to U+0008", "&#8;", reference},
        {"a reference to U+001F", "&#x1F;", reference},
        {"a reference to the first surrogate", "&#xD800;", reference},
        {"a reference to the last surrogate", "&#57343;", reference},
        {"a reference to U+FFFE", "&#xFFFE;", reference},
        {"a reference to U+FFFF", "&#65535;", reference},
        {"a reference above U+10FFFF", "&#1114112;", reference},
        {"an unknown entity", "&nbsp;", reference},
        {"an entity in another case", "&AMP;", reference},
        {"a reference with no digits", "&#;", reference},
        {"a hexadecimal reference with no digits", "&#x;", reference},
        {"a digit that is not hexadecimal", "&#xG;", reference},
        {"an upper-case X before hexadecimal digits", "&#X41;", reference},
        {"a letter in a decimal reference", "&#1a;", reference},
        {"an ampersand alone", "a & b", reference},
        {"a reference never closed", "&#x41", reference},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = "<STATE>" + c.inside + "</STATE>";
        EXPECT_EQ (tarnwickstate::checkStateText (text.data(), text.size()), c.expected)
            << tarnwickstate::describe (tarnwickstate::checkStateText (text.data(), text.size()));

        // The same in an attribute's value, where JUCE's parser reads references too.
        if (c.inside.find_first_of ("\"<") == std::string::npos)
        {
            const auto inAttribute = "<STATE a=\"" + c.inside + "\"/>";
            EXPECT_EQ (tarnwickstate::checkStateText (inAttribute.data(), inAttribute.size()), c.expected)
                << "in an attribute";
        }
    }
}

// JUCE writes each '>' of a text as "&gt;" and a tab as "&#9;", so a block within the limits can save as one
// beyond them, which the plug-in would then refuse. What is kept is what saves as a block the reader accepts; when
// a block's unknown content would not, that content is dropped and the parameters load.
TEST (StateLimits, AnAcceptedBlockAlwaysSavesAsOneThatLoadsAgain)
{
    // The saved state of gear 4, blend 70 and Send with more attributes on its root; as version 1, without its
    // version and with gear 3 for gear 4; or with values the parameters round to those (each saved as the number
    // the parameter holds, so the block saves as long as the exact one).
    enum class Form
    {
        saved,
        versionOne,
        rounded
    };
    const auto stateWith = [] (const std::string& rootAttributes, Form form)
    {
        auto text = stateblocks::kSavedGear4Blend70Send;
        const auto replace = [&text] (const std::string& from, const std::string& to)
        { text.replace (text.find (from), from.size(), to); };
        if (form == Form::versionOne)
        {
            replace (R"( tarnwickStateVersion="2")", "");
            replace (R"(value="4.0")", R"(value="3.0")");
        }
        if (form == Form::rounded)
        {
            replace (R"(value="4.0")", R"(value="3.6")");
            replace (R"(value="70.0")", R"(value="70.04")");
            replace (R"(value="1.0")", R"(value="0.7")");
        }
        text.insert (text.find ("<STATE") + 6, rootAttributes);
        return wrapText (text);
    };

    // The saved size of a state whose unknown attribute holds `angles` '>' and `letters` 'a', with nothing dropped.
    const auto unknownAttribute = [] (int angles, int letters)
    {
        return " extra=\"" + std::string (static_cast<size_t> (angles), '>') +
               std::string (static_cast<size_t> (letters), 'a') + "\"";
    };

    ProcessorHarness probe;
    const auto emptyAttribute = stateWith (unknownAttribute (0, 0), Form::saved);
    ASSERT_TRUE (probe.processor->loadState (emptyAttribute.data(), emptyAttribute.size()));
    const auto emptyAttributeSaved = probe.savedBlock().size();
    const auto room = tarnwickstate::kMaxStateBytes - emptyAttributeSaved;
    const int angles = static_cast<int> (room / 4), letters = static_cast<int> (room % 4);

    struct Case
    {
        const char* what;
        Bytes block;
        bool unknownKept;
    };
    const Case cases[] = {
        // The block of the report: 16,589 bytes whose attribute of 16,400 '>' saved as 65,789.
        {"16,400 '>' in an unknown attribute", stateWith (unknownAttribute (16400, 0), Form::saved), false},
        {"an unknown attribute that saves at exactly the size limit",
         stateWith (unknownAttribute (angles, letters), Form::saved), true},
        {"the same beside values the parameters round", stateWith (unknownAttribute (angles, letters), Form::rounded),
         true},
        {"an unknown attribute that saves one byte beyond it",
         stateWith (unknownAttribute (angles, letters + 1), Form::saved), false},
        // Saving adds the version to the root's attributes.
        {"a version-1 root with one attribute fewer than the limit",
         stateWith (attributes (tarnwickstate::kMaxAttributesPerElement - 1), Form::versionOne), true},
        {"a version-1 root with as many attributes as the limit",
         stateWith (attributes (tarnwickstate::kMaxAttributesPerElement), Form::versionOne), false},
    };

    ASSERT_EQ (cases[0].block.size(), 16589u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h;
        h.setGear (1);
        const auto reading = read (h, c.block);
        ASSERT_TRUE (reading.accepted()) << reading.refusal;
        EXPECT_TRUE (h.processor->loadState (c.block.data(), c.block.size()));
        EXPECT_EQ (valuesOf (h), (Values{4, 70, 1}));

        const auto saved = h.savedBlock();
        std::cout << "  " << c.what << ": a block of " << c.block.size() << " bytes saves as " << saved.size() << "\n";
        EXPECT_LE (saved.size(), tarnwickstate::kMaxStateBytes);
        const auto unknownSaved = stateblocks::unwrapText (saved).find (" a0=") != std::string::npos ||
                                  stateblocks::unwrapText (saved).find (" extra=") != std::string::npos;
        EXPECT_EQ (unknownSaved, c.unknownKept);
        EXPECT_EQ (reading.dropped.joinIntoString ("\n").contains ("once saved"), !c.unknownKept)
            << reading.dropped.joinIntoString ("\n");
        if (c.unknownKept && stateblocks::unwrapText (c.block).find (" extra=") != std::string::npos)
        {
            EXPECT_EQ (saved.size(), tarnwickstate::kMaxStateBytes);
        }

        ProcessorHarness again;
        const auto savedReading = read (again, saved);
        ASSERT_TRUE (savedReading.accepted()) << savedReading.refusal;
        EXPECT_TRUE (savedReading.dropped.isEmpty()) << savedReading.dropped.joinIntoString ("\n");
        ASSERT_TRUE (again.processor->loadState (saved.data(), saved.size()));
        EXPECT_EQ (valuesOf (again), (Values{4, 70, 1}));
        EXPECT_EQ (again.savedBlock(), saved);
    }
}

// A host may hand a parameter any normalised value, also one that falls between two of its steps: a choice takes
// the nearest index, a tie the even one (JUCE's roundToInt); blend the nearest tenth; beyond 0 to 1 the nearer end.
// (NaN and infinities: ProcessorHostValueTests.)
TEST (ParameterReading, NormalisedValuesBetweenStepsTakeTheNearestStep)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
    };
    const Case cases[] = {
        // gear: index = normalised * 6
        {paramids::kGear, 0.0f, 0},
        {paramids::kGear, 0.08f, 0},   // 0.48
        {paramids::kGear, 0.0834f, 1}, // 0.5004
        {paramids::kGear, 0.25f, 2},   // 1.5, a tie: the even index
        {paramids::kGear, 0.4166f, 2}, // 2.4996
        {paramids::kGear, 0.4167f, 3}, // 2.5002
        {paramids::kGear, 0.75f, 4},   // 4.5, a tie: the even index
        {paramids::kGear, 0.9999f, 6},
        {paramids::kGear, 1.0f, 6},
        {paramids::kGear, -0.3f, 0},
        {paramids::kGear, 1.7f, 6},
        // mode: index = normalised
        {paramids::kMode, 0.49f, 0},
        {paramids::kMode, 0.5f, 0}, // a tie: the even index
        {paramids::kMode, 0.51f, 1},
        {paramids::kMode, 2.0f, 1},
        // blend: 0 to 100 in tenths
        {paramids::kBlend, 0.12341f, 12.3f},
        {paramids::kBlend, 0.12361f, 12.4f},
        {paramids::kBlend, 0.00049f, 0.0f},
        {paramids::kBlend, 0.99951f, 100.0f},
        {paramids::kBlend, -1.0f, 0.0f},
        {paramids::kBlend, 5.0f, 100.0f},
    };

    ProcessorHarness h;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised, 5));
        auto& parameter = h.parameter (c.id);
        const auto& range = parameter.getNormalisableRange();
        h.setPlain (c.id, c.plain == range.start ? range.end : range.start); // away from what is expected
        parameter.setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (h.plain (c.id), c.plain);
        EXPECT_FLOAT_EQ (h.processor->parameterTree.getRawParameterValue (c.id)->load(), c.plain);
        if (juce::String (c.id) != paramids::kBlend)
        {
            EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (parameter).getIndex(), static_cast<int> (c.plain));
        }
    }
}
