// A state block is untrusted input: a damaged or crafted session file must be refused whole, quickly and safely,
// and an accepted one must load exactly the values the state rules give. Every load here runs under a watchdog,
// so a load that never returns fails the run instead of stalling it.
#include "ProcessorHarness.h"

#include <StateBlockMutator.h>
#include <StateBlockReader.h>
#include <StateBlocks.h>
#include <Watchdog.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>

using stateblocks::Bytes;
using stateblocks::wrapText;

namespace
{
constexpr auto kLoadTimeLimit = std::chrono::milliseconds (5000);
using stateblocks::kDeclaration;

void setValues (ProcessorHarness& h, const Values& v)
{
    h.setGear (static_cast<int> (v.gear));
    h.setBlend (v.blend);
    h.setSend (v.mode > 0.5f);
}

// A value by the state rules: a decimal number with nothing around it but XML's white space, or NaN or infinity
// as a C library writes them ("nan", "nan(...)", "inf", "infinity", in any case, signed or not); any other text is
// no number.
std::optional<double> numberByTheRules (const juce::String& text)
{
    const auto s = text.toStdString();
    size_t i = 0, end = s.size();
    const auto space = [] (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto digit = [] (char c) { return c >= '0' && c <= '9'; };
    while (i < end && space (s[i]))
        ++i;
    while (end > i && space (s[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';

    const auto word = juce::String (s.substr (i, end - i)).toLowerCase();
    if (word == "inf" || word == "infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (word == "nan" || (word.startsWith ("nan(") && word.endsWith (")") &&
                          word.substring (4, word.length() - 1).containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_")))
        return std::numeric_limits<double>::quiet_NaN();
    size_t digits = 0;
    for (; i < end && digit (s[i]); ++i)
        ++digits;
    if (i < end && s[i] == '.')
        for (++i; i < end && digit (s[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    if (i < end && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        if (i < end && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (i == end || !digit (s[i]))
            return std::nullopt;
        while (i < end && digit (s[i]))
            ++i;
    }
    if (i != end)
        return std::nullopt;
    return text.getDoubleValue();
}

// The values the state rules give for an accepted block, worked out here on their own: each parameter takes the
// value of its one "PARAM" entry (a version-1 gear index c as round(c) limited to 0..5, plus one, where text that
// is no number is c = 0), and its default without an entry, without a value, or with a value that is no number
// finite as a float. The version is 1 without
// the attribute or when it is no finite number. Nothing when the rules leave the block unreadable (two entries for
// one parameter), which the loader must then have refused.
std::optional<Values> valuesByTheRules (const Bytes& block, ProcessorHarness& h)
{
    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (block.data() + 4));
    const auto root =
        juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (block.data() + 8), textLength));
    if (root == nullptr || !root->getTagName().equalsIgnoreCase ("STATE"))
        return std::nullopt;

    double version = 1.0;
    if (root->hasAttribute ("tarnwickStateVersion"))
        if (const auto number = numberByTheRules (root->getStringAttribute ("tarnwickStateVersion"));
            number.has_value() && std::isfinite (*number))
            version = *number;

    float loaded[3];
    const char* ids[] = {paramids::kGear, paramids::kBlend, paramids::kMode};

    for (int i = 0; i < 3; ++i)
    {
        auto& parameter = h.parameter (ids[i]);
        const juce::XmlElement* entry = nullptr;
        for (auto* child : root->getChildIterator())
        {
            if (child->getTagName() != "PARAM" || child->getStringAttribute ("id") != ids[i])
                continue;
            if (entry != nullptr)
                return std::nullopt;
            entry = child;
        }

        float plain = parameter.convertFrom0to1 (parameter.getDefaultValue());
        auto number =
            entry != nullptr ? numberByTheRules (entry->getStringAttribute ("value")) : std::optional<double>();
        if (i == 0 && version < 2 && entry != nullptr && entry->hasAttribute ("value"))
        {
            // A version-1 gear that is no number is index 0; one that is NaN or infinite is no value.
            if (!number.has_value())
                number = 0.0;
            if (std::isfinite (*number))
                number = std::clamp (std::round (*number), 0.0, 5.0) + 1.0;
        }
        if (number.has_value() && std::isfinite (static_cast<float> (*number)))
            plain = static_cast<float> (*number);
        loaded[i] = parameter.convertFrom0to1 (parameter.convertTo0to1 (plain));
    }
    return Values{loaded[0], loaded[1], loaded[2]};
}

bool load (ProcessorHarness& h, const Bytes& block, testsupport::Watchdog& watchdog, const std::string& what)
{
    watchdog.begin (what + ": " + stateblocks::hexOf (block));
    const bool accepted = h.processor->loadState (block.data(), block.size());
    watchdog.end();
    return accepted;
}
} // namespace

TEST (UntrustedState, HarmfulBlocksAreRefusedQuicklyAndChangeNothing)
{
    ProcessorHarness source;
    setValues (source, {4, 70, 1});
    ASSERT_EQ (source.savedBlock(), wrapText (stateblocks::kSavedGear4Blend70Send))
        << "the cuts among the harmful blocks are the places where this state was seen to fail";

    testsupport::Watchdog watchdog (kLoadTimeLimit);
    const Values before{4, 12.5f, 1};

    for (const auto& c : stateblocks::harmfulBlocks())
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h;
        setValues (h, before);

        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE (load (h, c.block, watchdog, c.what));
        const auto took = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started);
        std::cout << "  refused in " << took.count() << " ms: " << c.what << "\n";

        EXPECT_EQ (valuesOf (h), before);
        const auto reading =
            tarnwickstate::readStateBlock (c.block.data(), c.block.size(), h.processor->getParameters());
        EXPECT_FALSE (reading.accepted());
        EXPECT_TRUE (reading.refusal.contains (c.reason)) << reading.refusal;
    }
}

// Builds before the reader judged states saved whatever a host had sent, NaN included. Such a value costs only its
// own parameter, which returns to its default; every other entry loads, and the load says it was taken.
TEST (UntrustedState, AValueThatIsNoFiniteNumberLoadsAsItsParametersDefault)
{
    struct Case
    {
        const char* id;    // the entry with the value
        const char* value; // its text
        bool versionOne;
        const char* note; // a part of the note on what was dropped
    };
    const Case cases[] = {
        {paramids::kBlend, "nan", false, "not a finite number"},
        {paramids::kBlend, "-nan", false, "not a finite number"},
        {paramids::kBlend, "inf", false, "not a finite number"},
        {paramids::kBlend, "-inf", false, "not a finite number"},
        {paramids::kBlend, "1e999", false, "not a finite number"},
        {paramids::kBlend, "3.5e38", false, "not a finite number"}, // finite as a double, not as the float it sets
        {paramids::kGear, "nan", false, "not a finite number"},
        {paramids::kGear, "inf", false, "not a finite number"},
        {paramids::kMode, "nan", false, "not a finite number"},
        {paramids::kMode, "1e39", false, "not a finite number"},
        {paramids::kGear, "nan", true, "not a finite number"},
        {paramids::kGear, "-inf", true, "not a finite number"},
        {paramids::kBlend, "", false, "not a number"},
    };

    // What the other entries hold: gear 3 (as version 1 writes it, gear 2), blend 70, Send.
    const Values loaded{3, 70, 1};
    testsupport::Watchdog watchdog (kLoadTimeLimit);

    for (const auto& c : cases)
    {
        const std::string what = std::string (c.versionOne ? "version 1, " : "") + c.id + " = \"" + c.value + "\"";
        SCOPED_TRACE (what);
        std::string text = c.versionOne ? "<STATE>" : R"(<STATE tarnwickStateVersion="2">)";
        for (const auto& [id, value] : {std::pair<const char*, const char*>{paramids::kGear, c.versionOne ? "2" : "3"},
                                        {paramids::kBlend, "70"},
                                        {paramids::kMode, "1"}})
            text += std::string (R"(<PARAM id=")") + id + R"(" value=")" + (id == c.id ? c.value : value) + R"("/>)";
        text += "</STATE>";

        ProcessorHarness h;
        setValues (h, {5, 12.5f, 0});
        const auto block = wrapText (text);
        EXPECT_TRUE (load (h, block, watchdog, what));

        EXPECT_EQ (valuesOf (h), withDefaultOf (h, loaded, c.id));

        const auto reading = tarnwickstate::readStateBlock (block.data(), block.size(), h.processor->getParameters());
        ASSERT_TRUE (reading.accepted()) << reading.refusal;
        ASSERT_EQ (reading.dropped.size(), 1) << reading.dropped.joinIntoString ("\n");
        EXPECT_TRUE (reading.dropped[0].contains ("\"" + juce::String (c.id) + "\"")) << reading.dropped[0];
        EXPECT_TRUE (reading.dropped[0].contains (c.note)) << reading.dropped[0];
        EXPECT_TRUE (reading.dropped[0].contains ("default")) << reading.dropped[0];

        // The next save holds the default, a finite number.
        const auto saved = stateblocks::unwrapText (h.savedBlock());
        EXPECT_EQ (saved.find ("nan"), std::string::npos) << saved;
        EXPECT_EQ (saved.find ("inf"), std::string::npos) << saved;
    }
}

TEST (UntrustedState, EntriesTheRulesDoNotLoadAreDroppedAndSaid)
{
    struct Case
    {
        const char* what;
        std::string text;
        Values expected;
        const char* dropped; // a part of the note on what was dropped
    };
    const Case cases[] = {
        {"another element with a parameter's id",
         R"(<STATE tarnwickStateVersion="2"><OTHER id="gear" value="3"/><PARAM id="gear" value="2"/></STATE>)",
         {2, 50, 0},
         "<OTHER id=\"gear\">"},
        {"an entry whose tag is in another case",
         R"(<STATE tarnwickStateVersion="2"><param id="mode" value="1"/></STATE>)",
         {0, 50, 0},
         "<param id=\"mode\">"},
        {"the attributes of older builds",
         R"(<STATE singerLevelDb="-20" singerSeconds="1.5"><PARAM id="gear" value="0"/></STATE>)",
         {1, 50, 0},
         "singerSeconds"},
        // A value tree has no text; JUCE's conversion of such a document stops at an assertion.
        {"text between elements, at every depth",
         R"(<STATE tarnwickStateVersion="2">words<PARAM id="gear" value="3">inside</PARAM><![CDATA[x]]>)"
         R"(<EXTRA>deep<INNER>deeper</INNER></EXTRA></STATE>)",
         {3, 50, 0},
         "5 piece(s) of text"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness h;
        setValues (h, {5, 12.5f, 1});
        const auto block = wrapText (c.text);
        const auto reading = tarnwickstate::readStateBlock (block.data(), block.size(), h.processor->getParameters());
        ASSERT_TRUE (reading.accepted()) << reading.refusal;
        EXPECT_TRUE (reading.dropped.joinIntoString ("\n").contains (c.dropped))
            << reading.dropped.joinIntoString ("\n");

        EXPECT_TRUE (h.processor->loadState (block.data(), block.size()));
        EXPECT_EQ (valuesOf (h), c.expected);

        // Nothing dropped comes back with the next save.
        const auto text = stateblocks::unwrapText (h.savedBlock());
        EXPECT_EQ (text.find ("OTHER"), std::string::npos) << text;
        EXPECT_EQ (text.find ("<param"), std::string::npos) << text;
        EXPECT_EQ (text.find ("singer"), std::string::npos) << text;
        for (const char* piece : {"words", "inside", "CDATA", "deep"})
            EXPECT_EQ (text.find (piece), std::string::npos) << text;
    }
}

namespace
{
struct FuzzCounts
{
    int accepted = 0, refused = 0, unknownContentDropped = 0;
};

// Loads `count` blocks from a seeded mutator of `seeds`: each is refused, changing nothing, or loads exactly the
// values the state rules give; and what an accepted block saves is accepted with nothing to drop, loads the same
// values and saves as the same bytes.
FuzzCounts fuzz (const std::vector<Bytes>& seeds, juce::int64 seed, int count)
{
    stateblocks::Mutator mutator (seeds, seed);
    testsupport::Watchdog watchdog (kLoadTimeLimit);
    ProcessorHarness h, reloaded;
    const Values startingPoints[] = {{5, 12.5f, 1}, {0, 99.9f, 0}, {2, 0, 1}};
    FuzzCounts counts;
    const auto started = std::chrono::steady_clock::now();

    for (int i = 0; i < count; ++i)
    {
        const auto block = mutator.next();
        const auto& before = startingPoints[i % 3];
        setValues (h, before);

        const std::string what = "fuzzed block " + std::to_string (i) + " of seed " + std::to_string (seed);
        if (!load (h, block, watchdog, what))
        {
            ++counts.refused;
            EXPECT_EQ (valuesOf (h), before)
                << what << " was refused but changed a value: " << stateblocks::hexOf (block);
            if (!(valuesOf (h) == before))
                break;
            continue;
        }

        ++counts.accepted;
        const auto reading = tarnwickstate::readStateBlock (block.data(), block.size(), h.processor->getParameters());
        if (reading.dropped.joinIntoString ("\n").contains ("once saved"))
            ++counts.unknownContentDropped;

        const auto expected = valuesByTheRules (block, h);
        const auto saved = h.savedBlock();
        const auto again = tarnwickstate::readStateBlock (saved.data(), saved.size(), h.processor->getParameters());
        const auto& live = h.processor->parameterTree.state;
        const bool reloads = load (reloaded, saved, watchdog, what + ", saved again");

        // The live tree holds neither the version nor the old attributes.
        const bool asTheRulesSay = expected.has_value() && valuesOf (h) == *expected && live.hasType ("STATE") &&
                                   !(live.hasProperty ("tarnwickStateVersion") || live.hasProperty ("singerLevelDb") ||
                                     live.hasProperty ("singerSeconds")) &&
                                   again.accepted() && again.dropped.isEmpty() && reloads &&
                                   valuesOf (reloaded) == *expected && reloaded.savedBlock() == saved;

        EXPECT_TRUE (asTheRulesSay) << what << ": " << stateblocks::hexOf (block) << "\n  by the rules: "
                                    << (expected.has_value() ? ::testing::PrintToString (*expected) : "refused")
                                    << "\n  loaded: " << valuesOf (h) << "\n  saved as " << saved.size()
                                    << " bytes, which " << (again.accepted() ? "loads" : "is refused: ")
                                    << again.refusal << " " << again.dropped.joinIntoString ("; ")
                                    << "\n  reloaded: " << valuesOf (reloaded);
        if (!asTheRulesSay)
            break;
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << "  " << count << " fuzzed blocks: " << counts.accepted << " accepted (" << counts.unknownContentDropped
              << " with unknown content dropped so that they save within the limits), " << counts.refused
              << " refused, in " << seconds << " s\n";
    return counts;
}
} // namespace

TEST (UntrustedState, SeededFuzzRefusesOrLoadsExactlyWhatTheRulesGive)
{
    // Seeds: saved states, a version-1 state, one with the attributes of older builds, one in lower case, one with
    // text and values that are no number.
    std::vector<Bytes> seeds;
    {
        ProcessorHarness h;
        for (const Values& v : {Values{0, 50, 0}, Values{3, 87.6f, 1}, Values{6, 0.1f, 0}})
        {
            setValues (h, v);
            seeds.push_back (h.savedBlock());
        }
    }
    seeds.push_back (wrapText (kDeclaration + R"(<STATE><PARAM id="gear" value="4"/><PARAM id="blend" value="33"/>)"
                                              R"(<PARAM id="mode" value="0"/></STATE>)"));
    seeds.push_back (wrapText (kDeclaration +
                               R"(<STATE tarnwickStateVersion="2" singerLevelDb="-18" singerSeconds="2">)"
                               R"(<PARAM id="gear" value="2"/><PARAM id="blend" value="60"/></STATE>)"));
    seeds.push_back (wrapText (R"(<state tarnwickStateVersion="2"><PARAM id="mode" value="1"/></state>)"));
    seeds.push_back (wrapText (R"(<STATE>text<PARAM id="gear" value="nan"/><PARAM id="blend" value=" 7e1 "/>)"
                               R"(<X a="&#9;">more</X><PARAM id="mode" value=")"
                               "\xc2\xa0"
                               R"(1"/></STATE>)"));

    constexpr int kBlocks = 20000;
    const auto counts = fuzz (seeds, 20240611, kBlocks);

    // The fuzz must reach both sides of the judge to mean anything.
    EXPECT_GT (counts.accepted, kBlocks / 50);
    EXPECT_GT (counts.refused, kBlocks / 50);
}

// Blocks whose unknown content saves at about the size limit (JUCE writes each '>' as "&gt;", each tab as "&#9;"),
// so that the fuzz crosses the limit of what is kept both ways. Fewer of them: each is read and written at about
// 64 KiB several times.
TEST (UntrustedState, SeededFuzzNearTheSizeLimitSavesWhatLoadsAgain)
{
    const std::vector<Bytes> seeds{
        wrapText (R"(<STATE tarnwickStateVersion="2" note=")" + std::string (16300, '>') +
                  R"("><PARAM id="gear" value="3"/><PARAM id="blend" value="20"/></STATE>)"),
        wrapText (R"(<STATE><X a=")" + std::string (16330, '\t') + R"("/><PARAM id="gear" value="4"/></STATE>)"),
    };

    constexpr int kBlocks = 400;
    const auto counts = fuzz (seeds, 7, kBlocks);

    EXPECT_GT (counts.accepted, kBlocks / 50);
    EXPECT_GT (counts.unknownContentDropped, 0);
    EXPECT_GT (counts.accepted, counts.unknownContentDropped) << "some keep their unknown content";
}
