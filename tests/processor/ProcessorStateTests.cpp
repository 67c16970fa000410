// Saving and loading the processor's state: the bytes, the round trip, migration of older states, and blocks that
// must be ignored.
#include "ProcessorHarness.h"

#include <StateMigration.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Returns the processor's state exactly as a host would receive it, so tests compare raw bytes
// rather than parsed values.
juce::MemoryBlock saved (TarnwickProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Wraps XML text in the same binary block that getStateInformation produces: a 4-byte magic
// number, a 4-byte little-endian text length, the UTF-8 text and a terminating zero byte.
juce::MemoryBlock wrapped (const juce::String& xmlText)
{
    auto xml = juce::parseXML (xmlText);
    EXPECT_NE (xml, nullptr) << xmlText;
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void load (TarnwickProcessor& processor, const juce::MemoryBlock& block)
{
    // setStateInformation takes an int size, so the block's size is narrowed here; blocks in these
    // tests are small.
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

std::unique_ptr<juce::XmlElement> savedXml (TarnwickProcessor& processor)
{
    const auto block = saved (processor);
    // getXmlFromBinary reverses copyXmlToBinary, so tests can inspect the saved tree by attribute
    // instead of by bytes.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// Values are ordered gear, blend, mode, matching the Values{...} literals throughout.
const Values kDefaults{0.0f, 50.0f, 0.0f};

// Moves every parameter off its default, so a load that resets a value can be told apart from a
// load that leaves it alone; the resulting Values are {4, 12.5, 1}.
void setAwayFromDefaults (ProcessorHarness& h)
{
    h.setGear (4);
    h.setBlend (12.5f);
    h.setSend (true);
}
} // namespace

TEST (ProcessorState, BlockIsWrappedXmlOfTheTreeWithTheVersion)
{
    ProcessorHarness h;
    h.setGear (paramdefs::kGearReverse);
    h.setBlend (33.3f);
    const auto block = saved (*h.processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();

    // At least the 8 header bytes plus the terminator, so the reads below stay inside the block.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length field counts only the text: the block size minus 8 header bytes and the 1
    // terminator byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), static_cast<juce::uint32> (size - 9));
    EXPECT_EQ (bytes[size - 1], 0);

    const juce::String text =
        juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), static_cast<int> (size - 9));
    // The saved XML is written on a single line, with no line breaks.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "STATE");
    EXPECT_EQ (xml->getIntAttribute ("tarnwickStateVersion"), 2);
    // The version is the root's only attribute.
    EXPECT_EQ (xml->getNumAttributes(), 1);
    // Exactly one PARAM per parameter.
    ASSERT_EQ (xml->getNumChildElements(), 3);
    std::map<juce::String, double> values;
    for (auto* param : xml->getChildIterator())
    {
        EXPECT_EQ (param->getTagName(), "PARAM");
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
    }
    EXPECT_EQ (values[paramids::kGear], 6.0);
    // 33.3f widened to double is not exactly 33.3, so a tolerance is needed.
    EXPECT_NEAR (values[paramids::kBlend], 33.3, 1e-4);
    EXPECT_EQ (values[paramids::kMode], 0.0);

    // The version lives only in saved copies, never in the live tree.
    EXPECT_FALSE (h.processor->parameterTree.state.hasProperty ("tarnwickStateVersion"));
}

TEST (ProcessorState, RoundTripRestoresEveryParameterAndSavesTheSameBytesAgain)
{
    ProcessorHarness source;
    source.setGear (5);
    source.setBlend (87.6f);
    source.setSend (true);
    const auto block = saved (*source.processor);

    ProcessorHarness target;
    load (*target.processor, block);
    EXPECT_EQ (valuesOf (target), valuesOf (source));
    // The float reloaded from the saved text must still display as the value that was set.
    EXPECT_EQ (target.parameter (paramids::kBlend).getCurrentValueAsText(), "87.6");
    // Loading and saving again must give byte-identical blocks; this makes sure the load adds and
    // drops nothing.
    EXPECT_EQ (saved (*target.processor), block);
}

TEST (ProcessorState, OlderStatesHaveTheirGearMigrated)
{
    struct Case
    {
        const char* versionAttribute; // nullptr: none, as version-1 builds wrote
        const char* gearValue;
        float expectedGear; // version 1: text that is no number reads as index 0, gear 1
    };
    // A missing version or version 1 means gear values are 0-based indices that are shifted up by
    // one and limited to 1..6 ("5" gives 6, "9" and "1e10" give 6, "-3" gives 1). "2.4" gives 3
    // and "3.6" gives 5. A version that is not a number ("garbage") or is below 1 ("0") is also
    // migrated. Versions 2 and 3 are loaded unchanged.
    const Case cases[] = {
        {nullptr, "0", 1.0f},     {nullptr, "5", 6.0f},    {nullptr, "-3", 1.0f},  {nullptr, "9", 6.0f},
        {nullptr, "2", 3.0f},     {nullptr, "2.4", 3.0f},  {nullptr, "3.6", 5.0f}, {nullptr, "1e10", 6.0f},
        {nullptr, "-1e10", 1.0f}, {nullptr, "gear", 1.0f}, {"1", "0", 1.0f},       {"1", "5", 6.0f},
        {"0", "3", 4.0f},         {"garbage", "3", 4.0f},  {"2", "0", 0.0f},       {"2", "6", 6.0f},
        {"3", "2", 2.0f},
    };

    for (const auto& c : cases)
    {
        juce::XmlElement root ("STATE");
        if (c.versionAttribute != nullptr)
            root.setAttribute ("tarnwickStateVersion", c.versionAttribute);
        auto* gear = root.createNewChildElement ("PARAM");
        gear->setAttribute ("id", paramids::kGear);
        gear->setAttribute ("value", c.gearValue);
        auto* blend = root.createNewChildElement ("PARAM");
        blend->setAttribute ("id", paramids::kBlend);
        blend->setAttribute ("value", "5");
        auto* mode = root.createNewChildElement ("PARAM");
        mode->setAttribute ("id", paramids::kMode);
        mode->setAttribute ("value", "1");

        ProcessorHarness h;
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        load (*h.processor, block);
        const juce::String what =
            juce::String ("version ") + (c.versionAttribute ? c.versionAttribute : "none") + ", gear " + c.gearValue;
        EXPECT_EQ (valuesOf (h), (Values{c.expectedGear, 5.0f, 1.0f})) << what;
        // Whatever version was loaded, the next save is stamped as version 2.
        EXPECT_EQ (savedXml (*h.processor)->getIntAttribute ("tarnwickStateVersion"), 2) << what;
    }
}

TEST (ProcessorState, MigrationTouchesOnlyTheGearEntryByItsExactId)
{
    auto root = juce::parseXML (R"(<STATE><PARAM id="GEAR" value="2"/><PARAM id="gear"/>)"
                                R"(<PARAM id="blend" value="3"/><OTHER id="gear" value="1"/></STATE>)");
    // Only a PARAM whose id is exactly "gear" is eligible. That entry here has no value, so none
    // is invented. The "GEAR" id, the OTHER tag and the blend entry all keep their values.
    tarnwickstate::migrateToCurrentVersion (*root);
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("value"), "2");
    EXPECT_FALSE (root->getChildElement (1)->hasAttribute ("value"));
    EXPECT_EQ (root->getChildElement (2)->getStringAttribute ("value"), "3");
    EXPECT_EQ (root->getChildElement (3)->getStringAttribute ("value"), "1");
    // Migration rewrites entries only; the version attribute is added when saving, not here.
    EXPECT_FALSE (root->hasAttribute ("tarnwickStateVersion"));
}

TEST (ProcessorState, OldRootAttributesAndAnotherCaseOfTheRootLoadButAreNotSavedAgain)
{
    ProcessorHarness h;
    // A lowercase "state" root is accepted as the state. The unknown root attributes are read past
    // without effect.
    load (
        *h.processor,
        wrapped (R"(<state tarnwickStateVersion="2" singerLevelDb="-20" singerSeconds="1.5">)"
                 R"(<PARAM id="gear" value="3"/><PARAM id="blend" value="70"/><PARAM id="mode" value="1"/></state>)"));
    EXPECT_EQ (valuesOf (h), (Values{3.0f, 70.0f, 1.0f}));

    const auto xml = savedXml (*h.processor);
    EXPECT_EQ (xml->getTagName(), "STATE");
    EXPECT_FALSE (xml->hasAttribute ("singerLevelDb"));
    EXPECT_FALSE (xml->hasAttribute ("singerSeconds"));
    // The live tree keeps its own type, not the case of the loaded root, so later saves use
    // "STATE".
    EXPECT_EQ (h.processor->parameterTree.state.getType().toString(), "STATE");

    // The saved block loads into a fresh instance like any other.
    ProcessorHarness again;
    load (*again.processor, saved (*h.processor));
    EXPECT_EQ (valuesOf (again), valuesOf (h));
}

// Tags are compared as the tree compares them, and without XmlElement::hasTagName, which asserts on a match in
// another case: a root in another case is the state, an entry in another case is no entry (and, with an id no
// parameter has, is kept as it is).
TEST (ProcessorState, TagsInAnotherCaseAreComparedWithoutJucesCaseCheck)
{
    ProcessorHarness h;
    // The root has no version, so it is treated as version 1. The "Param" entry in another case is
    // not a parameter entry; it is kept verbatim under its original tag.
    load (*h.processor, wrapped (R"(<State><Param id="speed" value="1"/><PARAM id="gear" value="2"/></State>)"));
    EXPECT_EQ (valuesOf (h), (Values{3.0f, 50.0f, 0.0f})) << "version 1: gear index 2 is gear 3";

    const auto xml = savedXml (*h.processor);
    ASSERT_NE (xml->getChildByAttribute ("id", "speed"), nullptr);
    EXPECT_EQ (xml->getChildByAttribute ("id", "speed")->getTagName(), "Param");
    EXPECT_EQ (xml->getChildByAttribute ("id", "speed")->getStringAttribute ("value"), "1");
}

TEST (ProcessorState, MissingOrUnusableValuesLoadAsDefaults)
{
    struct Case
    {
        const char* what;
        const char* xml;
        Values expected;
    };
    // Each load first resets every parameter to its default and then applies the entries. "only
    // gear" therefore gives blend 50 and mode 0, not the earlier 12.5 and 1. Out-of-range values
    // are limited to each parameter's range: gear 40 gives 6, blend -7 gives 0, mode 3 gives 1.
    const Case cases[] = {
        {"no children", R"(<STATE tarnwickStateVersion="2"/>)", kDefaults},
        {"only gear", R"(<STATE tarnwickStateVersion="2"><PARAM id="gear" value="2"/></STATE>)", {2, 50, 0}},
        {"no value",
         R"(<STATE tarnwickStateVersion="2"><PARAM id="blend"/><PARAM id="gear" value="1"/></STATE>)",
         {1, 50, 0}},
        {"unknown ids are harmless",
         R"(<STATE tarnwickStateVersion="2"><PARAM id="speed" value="9"/><PARAM id="mode" value="1"/></STATE>)",
         {0, 50, 1}},
        {"out of range is limited",
         R"(<STATE tarnwickStateVersion="2"><PARAM id="gear" value="40"/><PARAM id="blend" value="-7"/>)"
         R"(<PARAM id="mode" value="3"/></STATE>)",
         {6, 0, 1}},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        setAwayFromDefaults (h);
        load (*h.processor, wrapped (c.xml));
        EXPECT_EQ (valuesOf (h), c.expected) << c.what;
    }
}

TEST (ProcessorState, MalformedBlocksChangeNothing)
{
    ProcessorHarness source;
    const auto good = saved (*source.processor);
    const auto* goodBytes = static_cast<const char*> (good.getData());

    // Copies the good block and overwrites one byte, so each case differs from a valid state in
    // exactly one place.
    auto withByte = [&good] (size_t index, char value)
    {
        auto copy = good;
        static_cast<char*> (copy.getData())[index] = value;
        return copy;
    };

    // The fixed seed makes the random block the same on every run, so a failure can be reproduced.
    juce::Random random (1234);
    juce::MemoryBlock randomBytes (500);
    random.fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    // The length field is set far beyond the block's real size, so the reader must check the
    // length before trusting it.
    juce::MemoryBlock hugeLength (good);
    *reinterpret_cast<juce::uint32*> (static_cast<char*> (hugeLength.getData()) + 4) = 0xffffffffu;

    // "8 bytes" is a header with no text. "9 bytes" holds one text byte and no terminator. Writing
    // '!' at index 8 replaces the opening '<' of the XML. Only a root tagged STATE at the top
    // level counts as a state.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"empty", juce::MemoryBlock()},
        {"8 bytes", juce::MemoryBlock (goodBytes, 8)},
        {"9 bytes", juce::MemoryBlock (goodBytes, 9)},
        {"wrong magic", withByte (0, 'X')},
        {"wrong root", wrapped (R"(<PRESET><PARAM id="gear" value="3"/></PRESET>)")},
        {"root inside another", wrapped (R"(<HOST><STATE><PARAM id="gear" value="3"/></STATE></HOST>)")},
        {"truncated", juce::MemoryBlock (goodBytes, good.getSize() / 2)},
        {"truncated before the last tag", juce::MemoryBlock (goodBytes, good.getSize() - 5)},
        {"text is not XML", withByte (8, '!')},
        {"length field out of range", hugeLength},
        {"random bytes", randomBytes},
    };

    // Any rejected block must leave every parameter exactly as it was, not reset it to defaults.
    for (const auto& [what, block] : cases)
    {
        ProcessorHarness h;
        setAwayFromDefaults (h);
        const auto before = valuesOf (h);
        load (*h.processor, block);
        EXPECT_EQ (valuesOf (h), before) << what;
    }

    ProcessorHarness h;
    setAwayFromDefaults (h);
    // A null pointer and a negative size are rejected the same way as malformed blocks.
    h.processor->setStateInformation (nullptr, 0);
    h.processor->setStateInformation (goodBytes, -5);
    EXPECT_EQ (valuesOf (h), (Values{4.0f, 12.5f, 1.0f}));
}
