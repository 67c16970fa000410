// A state block is untrusted input: a damaged or crafted session file must be refused whole, quickly and safely,
// and an accepted one must load exactly the values the state rules give. Every load here runs under a watchdog,
// so a load that never returns fails the run instead of stalling it.
#include "ProcessorHarness.h"

#include <StateBlockReader.h>
#include <StateBlocks.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>

using stateblocks::Bytes;
using stateblocks::wrapText;

namespace
{
constexpr auto kLoadTimeLimit = std::chrono::milliseconds (5000);
const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

void setValues (ProcessorHarness& h, const Values& v)
{
    h.setGear (static_cast<int> (v.gear));
    h.setBlend (v.blend);
    h.setSend (v.mode > 0.5f);
}

Bytes savedBlock (ProcessorHarness& h)
{
    juce::MemoryBlock block;
    h.processor->getStateInformation (block);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    return Bytes (bytes, bytes + block.getSize());
}

std::string repeated (const std::string& piece, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// The values the state rules give for an accepted block, worked out here on their own: each parameter takes the
// value of its one "PARAM" entry (a version-1 gear index c as round(c) limited to 0..5, plus one), and its default
// without an entry or a value. Nothing when the rules leave the block unreadable (two entries for one parameter,
// a value that is not finite), which the loader must then have refused.
std::optional<Values> valuesByTheRules (const Bytes& block, ProcessorHarness& h)
{
    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (block.data() + 4));
    const auto root =
        juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (block.data() + 8), textLength));
    if (root == nullptr || !root->getTagName().equalsIgnoreCase ("STATE"))
        return std::nullopt;

    const int version = root->getIntAttribute ("tarnwickStateVersion", 1);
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
        if (entry != nullptr && entry->hasAttribute ("value"))
        {
            const auto number = entry->getStringAttribute ("value").getDoubleValue();
            if (!std::isfinite (static_cast<float> (number)))
                return std::nullopt;
            plain = static_cast<float> (number);
            if (i == 0 && version < 2)
                plain = static_cast<float> (std::clamp (std::round (number), 0.0, 5.0) + 1.0);
        }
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
    const auto saved = savedBlock (source);
    ASSERT_EQ (saved.size(), 180u) << "the cuts below are the places where a 180-byte state was seen to fail";

    const auto cut = [&saved] (size_t length)
    { return Bytes (saved.begin(), saved.begin() + static_cast<long> (length)); };
    const auto deep = [] (int levels)
    { return "<STATE>" + repeated ("<a>", levels) + repeated ("</a>", levels) + "</STATE>"; };

    struct Case
    {
        const char* what;
        Bytes block;
        const char* reason; // a part of the refusal's wording
    };
    const Case cases[] = {
        {"a processing instruction before text (JUCE's parser never returns)", wrapText ("<STATE><?x?>1</STATE>"),
         "processing instruction"},
        {"30,000 nested elements (JUCE's recursive parser overflows the stack)", wrapText (deep (30000)),
         "larger than any state"},
        {"5,000 nested elements, within the size limit", wrapText (deep (5000)), "nested too deeply"},
        {"17 nested elements", wrapText (deep (16)), "nested too deeply"},
        {"a broken UTF-8 sequence at the end (JUCE reads past the text)", wrapText ("<S>\xe2"), "UTF-8"},
        {"\"&#x\" at the very end (JUCE reads past the text)", wrapText ("<STATE a=\"&#x"), "reference"},
        {"a NUL character", wrapText (std::string ("<STATE>\0</STATE>", 16)), "UTF-8"},
        {"two blend entries, the second NaN",
         wrapText (R"(<STATE><PARAM id="blend" value="50"/><PARAM id="blend" value="nan"/></STATE>)"), "two entries"},
        {"two gear entries", wrapText (R"(<STATE><PARAM id="gear" value="1"/><PARAM id="gear" value="3"/></STATE>)"),
         "two entries"},
        {"a second singerLevelDb on the root",
         wrapText (R"(<STATE singerLevelDb="-20" singerLevelDb="-3"><PARAM id="gear" value="2"/></STATE>)"),
         "same attribute twice"},
        {"a NaN value", wrapText (R"(<STATE tarnwickStateVersion="2"><PARAM id="blend" value="nan"/></STATE>)"),
         "not a finite number"},
        {"a version-1 gear of infinity", wrapText (R"(<STATE><PARAM id="gear" value="-inf"/></STATE>)"),
         "not a finite number"},
        {"a value beyond float's range", wrapText (R"(<STATE><PARAM id="mode" value="1e39"/></STATE>)"),
         "not a finite number"},
        {"a binary attribute beside the value",
         wrapText (R"(<STATE><PARAM id="gear" value="1" base64:value="AAAA"/></STATE>)"), "binary"},
        {"a DOCTYPE", wrapText (R"(<!DOCTYPE s [<!ENTITY e "x">]><STATE/>)"), "DOCTYPE"},
        {"the declaration alone", wrapText (kDeclaration), "root element"},
        {"an unterminated root", wrapText (kDeclaration + "<STATE"), "ends before"},
        {"an end tag of another element", wrapText ("<STATE><PARAM></STATE></PARAM>"), "end tag"},
        {"a second root", wrapText ("<STATE/><STATE/>"), "root element"},
        {"text after the root", wrapText ("<STATE/>1"), "root element"},
        {"a saved state cut to 53 bytes", cut (53), "declares"},
        {"a saved state cut to 54 bytes", cut (54), "declares"},
        {"a saved state cut to 75 bytes", cut (75), "declares"},
        {"a saved state cut to 176 bytes", cut (176), "declares"},
        {"a saved state cut to 178 bytes", cut (178), "declares"},
        {"a saved state cut to 176 bytes, its length mended",
         [&]
         {
             auto b = cut (176);
             stateblocks::makeLengthConsistent (b);
             return b;
         }(),
         "ends before"},
    };

    testsupport::Watchdog watchdog (kLoadTimeLimit);
    const Values before{4, 12.5f, 1};

    for (const auto& c : cases)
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
        const auto saved = savedBlock (h);
        const auto text = std::string (saved.begin() + 8, saved.end() - 1);
        EXPECT_EQ (text.find ("OTHER"), std::string::npos) << text;
        EXPECT_EQ (text.find ("<param"), std::string::npos) << text;
        EXPECT_EQ (text.find ("singer"), std::string::npos) << text;
    }
}

TEST (UntrustedState, SeededFuzzRefusesOrLoadsExactlyWhatTheRulesGive)
{
    constexpr int kBlocks = 20000;

    // Seeds: saved states, a version-1 state, one with the attributes of older builds, one in lower case.
    std::vector<Bytes> seeds;
    {
        ProcessorHarness h;
        for (const Values& v : {Values{0, 50, 0}, Values{3, 87.6f, 1}, Values{6, 0.1f, 0}})
        {
            setValues (h, v);
            seeds.push_back (savedBlock (h));
        }
    }
    seeds.push_back (wrapText (kDeclaration + R"(<STATE><PARAM id="gear" value="4"/><PARAM id="blend" value="33"/>)"
                                              R"(<PARAM id="mode" value="0"/></STATE>)"));
    seeds.push_back (wrapText (kDeclaration +
                               R"(<STATE tarnwickStateVersion="2" singerLevelDb="-18" singerSeconds="2">)"
                               R"(<PARAM id="gear" value="2"/><PARAM id="blend" value="60"/></STATE>)"));
    seeds.push_back (wrapText (R"(<state tarnwickStateVersion="2"><PARAM id="mode" value="1"/></state>)"));

    stateblocks::Mutator mutator (seeds, 20240611);
    testsupport::Watchdog watchdog (kLoadTimeLimit);
    ProcessorHarness h, reloaded;
    const Values startingPoints[] = {{5, 12.5f, 1}, {0, 99.9f, 0}, {2, 0, 1}};

    int accepted = 0, refused = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int i = 0; i < kBlocks; ++i)
    {
        const auto block = mutator.next();
        const auto& before = startingPoints[i % 3];
        setValues (h, before);

        const std::string what = "fuzzed block " + std::to_string (i);
        if (!load (h, block, watchdog, what))
        {
            ++refused;
            ASSERT_EQ (valuesOf (h), before)
                << what << " was refused but changed a value: " << stateblocks::hexOf (block);
            continue;
        }

        ++accepted;
        const auto expected = valuesByTheRules (block, h);
        ASSERT_TRUE (expected.has_value())
            << what << " breaks the state rules but was loaded: " << stateblocks::hexOf (block);
        ASSERT_EQ (valuesOf (h), *expected) << what << ": " << stateblocks::hexOf (block);
        for (float v : {expected->gear, expected->blend, expected->mode})
            ASSERT_TRUE (std::isfinite (v));

        // The live tree holds neither the version nor the old attributes, and its next save loads the same again.
        const auto& live = h.processor->parameterTree.state;
        ASSERT_TRUE (live.hasType ("STATE"));
        ASSERT_FALSE (live.hasProperty ("tarnwickStateVersion") || live.hasProperty ("singerLevelDb") ||
                      live.hasProperty ("singerSeconds"))
            << what;
        const auto saved = savedBlock (h);
        ASSERT_TRUE (load (reloaded, saved, watchdog, what + ", saved again")) << what;
        ASSERT_EQ (valuesOf (reloaded), *expected) << what;
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << "  " << kBlocks << " fuzzed blocks: " << accepted << " accepted, " << refused << " refused, in "
              << seconds << " s\n";

    // The fuzz must reach both sides of the judge to mean anything.
    EXPECT_GT (accepted, kBlocks / 50);
    EXPECT_GT (refused, kBlocks / 50);
}
