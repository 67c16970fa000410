// How a saved state's numbers are read: the same answer on every platform (this program runs on Linux and under
// Wine with the same expectations), every number a save writes read back exactly, and a defined answer for every
// other text.
#include "ProcessorHarness.h"

#include <StateBlockReader.h>
#include <StateBlocks.h>
#include <StateNumberReader.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <optional>

using tarnwickstate::readStateNumber;

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Unicode spaces that one C library skips before a number and another does not.
struct UnicodeSpace
{
    const char* utf8;
    const char* name;
};
const UnicodeSpace kUnicodeSpaces[] = {
    {"\xc2\xa0", "U+00A0"},     {"\xe1\x9a\x80", "U+1680"}, {"\xe2\x80\x83", "U+2003"},
    {"\xe2\x80\xa8", "U+2028"}, {"\xe3\x80\x80", "U+3000"},
};

std::string savedText (ProcessorHarness& h)
{
    return stateblocks::unwrapText (h.savedBlock());
}

// The value texts of a saved state, in the order of its entries.
std::vector<juce::String> savedValueTexts (ProcessorHarness& h)
{
    std::vector<juce::String> texts;
    const auto xml = juce::parseXML (savedText (h));
    for (auto* entry : xml->getChildIterator())
        texts.push_back (entry->getStringAttribute ("value"));
    return texts;
}

bool load (ProcessorHarness& h, const std::string& text)
{
    const auto block = stateblocks::wrapText (text);
    return h.processor->loadState (block.data(), block.size());
}
} // namespace

TEST (StateNumbers, TheReaderGivesOneDefinedAnswerForEveryText)
{
    struct Case
    {
        const char* text;
        std::optional<double> expected; // NaN stands for any NaN
    };
    const Case cases[] = {
        // What JUCE writes for the parameters' values and the version, and the forms a number may take.
        {"3.0", 3.0},
        {"2", 2.0},
        {"87.59999847412109", 87.59999847412109},
        {"0.1000000014901161", 0.1000000014901161},
        {"1.0e-6", 1.0e-6},
        {"-2.5E+3", -2500.0},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"007", 7.0},
        {"-0", -0.0},
        // XML's white space around a number, and nothing else.
        {" 3 ", 3.0},
        {"\t\r\n3\n", 3.0},
        {"\xc2\xa0"
         "3",
         std::nullopt},
        {"3\xe3\x80\x80", std::nullopt},
        {"\v3", std::nullopt},
        {"\f3", std::nullopt},
        // Texts that name no finite number, as a C library writes them.
        {"nan", kNaN},
        {"-nan", kNaN},
        {"NaN", kNaN},
        {"nan(ind)", kNaN},
        {"inf", kInf},
        {"-inf", -kInf},
        {"Infinity", kInf},
        // Beyond double's range, both ways, however the digits are placed.
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e-999", 0.0},
        {"0.00000000000000000000000000000000000000000000000001e400", kInf},
        {"100000000000000000000000000000000000000000000000000e-400", 0.0},
        {"1e99999999999999999999999", kInf},
        // Everything else is no number at all.
        {"", std::nullopt},
        {" ", std::nullopt},
        {"3abc", std::nullopt},
        {"3 4", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"e1", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"++3", std::nullopt},
        {"+-3", std::nullopt},
        {"infin", std::nullopt},
        {"gear", std::nullopt},
        {"1,5", std::nullopt},
        {"\xef\xbc\x93", std::nullopt}, // a fullwidth digit three
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.text + "\"");
        const auto read = readStateNumber (c.text);
        ASSERT_EQ (read.has_value(), c.expected.has_value());
        if (!read.has_value())
            continue;
        if (std::isnan (*c.expected))
            EXPECT_TRUE (std::isnan (*read)) << *read;
        else
        {
            EXPECT_EQ (*read, *c.expected);
            EXPECT_EQ (std::signbit (*read), std::signbit (*c.expected));
        }
    }
}

// The table the platforms disagreed on: JUCE's reading skips a Unicode space before a value on Windows and reads
// 0 on Linux. Such a text is no number, so its parameter takes its default, the same everywhere.
TEST (StateNumbers, AUnicodeSpaceBeforeAValueGivesTheDefaultOnEveryPlatform)
{
    struct Entry
    {
        const char* id;
        const char* value;     // the value after the space
        const char* otherwise; // the value when another entry is the one tried
    };
    const Entry entries[] = {
        {paramids::kGear, "3.0", "2.0"}, {paramids::kBlend, "70.0", "20.0"}, {paramids::kMode, "1.0", "1.0"}};

    for (const auto& space : kUnicodeSpaces)
    {
        for (const auto& entry : entries)
        {
            const std::string what = std::string (entry.id) + " = " + space.name + " " + entry.value;
            SCOPED_TRACE (what);
            std::string text = R"(<STATE tarnwickStateVersion="2">)";
            for (const auto& other : entries)
                text +=
                    std::string (R"(<PARAM id=")") + other.id + R"(" value=")" +
                    (other.id == entry.id ? std::string (space.utf8) + other.value : std::string (other.otherwise)) +
                    R"("/>)";
            text += "</STATE>";

            ProcessorHarness h;
            h.setGear (5);
            h.setBlend (12.5f);
            h.setSend (true);
            ASSERT_TRUE (load (h, text));
            EXPECT_EQ (valuesOf (h), withDefaultOf (h, {2.0f, 20.0f, 1.0f}, entry.id));
            std::cout << "  " << what << ": " << valuesOf (h) << "\n";
        }
    }
}

// The version and the version-1 gear go through the same reader: a version that is no finite number is version 1,
// as is a state without one; the gear of a version-1 state that is no number reads as index 0 (gear 1), as
// version-1 builds read it, and one that is NaN or infinite takes the default.
TEST (StateNumbers, TheVersionAndTheMigratedGearAreReadTheSameWay)
{
    struct Case
    {
        const char* version; // nullptr: none
        const char* gear;
        float expectedGear;
    };
    const Case cases[] = {
        {" 2 ", "3", 3.0f},
        {"2.0", "3", 3.0f},
        {"+2", "3", 3.0f},
        {"1.5", "3", 4.0f},
        {"2e0", "3", 3.0f},
        {"20e-1", "3", 3.0f},
        {"nan", "3", 4.0f},
        {"inf", "3", 4.0f},
        {"\xc2\xa0"
         "2",
         "3", 4.0f},
        {"2abc", "3", 4.0f},
        {nullptr, " 2 ", 3.0f},
        {nullptr, "2.5", 4.0f},
        {nullptr, "-0.4", 1.0f},
        {nullptr,
         "\xe2\x80\x83"
         "2",
         1.0f},
        {nullptr, "2x", 1.0f},
        {nullptr, "1e39", 6.0f},
        {nullptr, "1e999", 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("version ") + (c.version ? c.version : "none") + ", gear " + c.gear);
        std::string text = "<STATE";
        if (c.version != nullptr)
            text += std::string (R"( tarnwickStateVersion=")") + c.version + "\"";
        text += std::string (R"(><PARAM id="gear" value=")") + c.gear + R"("/></STATE>)";

        ProcessorHarness h;
        h.setGear (5);
        ASSERT_TRUE (load (h, text));
        EXPECT_EQ (h.plain (paramids::kGear), c.expectedGear);
    }
}

// Every value the parameters can hold is saved as JUCE writes it, read back as exactly that number, and loads as
// the same value, whose next save is the same block.
TEST (StateNumbers, EveryValueTheParametersHoldSurvivesASaveAndALoad)
{
    ProcessorHarness source, target;

    const auto check = [&] (const char* id, float plain)
    {
        SCOPED_TRACE (juce::String (id) + " " + juce::String (plain));
        source.setPlain (id, plain);
        const auto held = source.plain (id);
        juce::MemoryBlock saved;
        source.processor->getStateInformation (saved);

        for (const auto& text : savedValueTexts (source))
        {
            const auto read = readStateNumber (text.toStdString());
            ASSERT_TRUE (read.has_value()) << text;
#if !JUCE_MINGW
            // JUCE reads through the C library here; with MinGW it has a reading of its own that may differ in the
            // last digit of a double (never in the float the parameter takes).
            EXPECT_EQ (*read, text.getDoubleValue()) << text;
#endif
            EXPECT_EQ (static_cast<float> (*read), static_cast<float> (text.getDoubleValue())) << text;
        }

        ASSERT_TRUE (target.processor->loadState (saved.getData(), saved.getSize()));
        ASSERT_EQ (target.plain (id), held);
        juce::MemoryBlock savedAgain;
        target.processor->getStateInformation (savedAgain);
        ASSERT_EQ (savedAgain, saved);
    };

    for (int tenths = 0; tenths <= 1000; ++tenths)
        check (paramids::kBlend, static_cast<float> (tenths) / 10.0f);
    for (int index = 0; index <= 6; ++index)
        check (paramids::kGear, static_cast<float> (index));
    for (int index = 0; index <= 1; ++index)
        check (paramids::kMode, static_cast<float> (index));
}
