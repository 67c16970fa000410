// Tarnwick.clap's parameters and state, through the params and state extensions.

#include "ClapPluginFixture.h"

#include <StateBlocks.h>
#include <Watchdog.h>

#include <limits>

using namespace claptest;
using stateblocks::wrapText;

TEST_F (ClapPluginTest, ListsTheThreeParametersWithHashedIdsRangesAndDefaults)
{
    // One row per parameter in index order, since the loop below pairs expected[i] with get_info
    // index i.
    struct Expected
    {
        const char* stringId;
        const char* name;
        double min, max, defaultValue;
        // Only the stepped and enum bits are compared, so other flag bits such as automatable are
        // checked on their own.
        uint32_t stepFlags;
    };

    const Expected expected[] = {
        {"gear", "Gear", 0, 6, 0, CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM},
        {"blend", "Blend", 0, 100, 50, 0},
        {"mode", "Insert or send", 0, 1, 0, CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM},
    };

    // get_info for index 3 and get_value for an unknown id both fail (checked at the end), so
    // exactly these three are exposed.
    ASSERT_EQ (params->count (plugin), 3u);

    for (uint32_t i = 0; i < 3; ++i)
    {
        clap_param_info_t info{};
        ASSERT_TRUE (params->get_info (plugin, i, &info));
        const auto& e = expected[i];
        SCOPED_TRACE (e.stringId);
        EXPECT_EQ (info.id, juceHash (e.stringId));
        EXPECT_STREQ (info.name, e.name);
        EXPECT_STREQ (info.module, "");
        EXPECT_EQ (info.min_value, e.min);
        EXPECT_EQ (info.max_value, e.max);
        EXPECT_EQ (info.default_value, e.defaultValue);
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM), e.stepFlags);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        // A fresh instance holds each parameter at its reported default, so the default field and
        // the current value agree here.
        EXPECT_EQ (value (info.id), e.defaultValue);
    }

    clap_param_info_t info{};
    EXPECT_FALSE (params->get_info (plugin, 3, &info));
    double v = 0;
    EXPECT_FALSE (params->get_value (plugin, 12345, &v));
}

TEST_F (ClapPluginTest, TurnsValuesIntoTextAndBackAsTheParametersDo)
{
    struct Case
    {
        clap_id id;
        double value;
        const char* text;
    };

    // Each text must come back through text_to_value to the same value: gear shows 0 as "N" and 6
    // as "R", blend always shows one decimal, and mode shows names.
    const Case cases[] = {
        {kGearId, 0, "N"},        {kGearId, 1, "1"},      {kGearId, 5, "5"},
        {kGearId, 6, "R"},        {kBlendId, 50, "50.0"}, {kBlendId, 12.3, "12.3"},
        {kBlendId, 100, "100.0"}, {kModeId, 0, "Insert"}, {kModeId, 1, "Send"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (text (c.id, c.value), c.text);
        double parsed = -1;
        ASSERT_TRUE (params->text_to_value (plugin, c.id, c.text, &parsed));
        EXPECT_NEAR (parsed, c.value, 1e-4);
    }

    // "Insert" needs 7 bytes but the buffer has 3, so a cut text is "In" plus the terminator in
    // small[2]; the 'x' fill shows whether that byte was written.
    char small[3] = {'x', 'x', 'x'};
    ASSERT_TRUE (params->value_to_text (plugin, kModeId, 0, small, sizeof (small)));
    EXPECT_EQ (small[2], 0) << "a text longer than the buffer is cut and terminated";

    double parsed = 0;
    char buffer[16];
    // 4711 is no parameter's id, so both conversions must refuse it.
    EXPECT_FALSE (params->value_to_text (plugin, 4711, 0, buffer, sizeof (buffer)));
    EXPECT_FALSE (params->text_to_value (plugin, 4711, "1", &parsed));
}

TEST_F (ClapPluginTest, StateRoundTripsThroughANewInstance)
{
    setOffline ({{kGearId, 3}, {kBlendId, 20.5}, {kModeId, 1}});

    MemoryOStream saved;
    ASSERT_TRUE (state->save (plugin, saved.get()));
    ASSERT_GT (saved.bytes.size(), 9u);
    // JUCE's binary XML wrapper: its magic number, the text length, the text and one zero byte.
    const uint32_t magic = saved.bytes[0] | saved.bytes[1] << 8 | saved.bytes[2] << 16 | (uint32_t)saved.bytes[3] << 24;
    EXPECT_EQ (magic, 0x21324356u);
    EXPECT_EQ (saved.bytes.back(), 0);

    const auto* other = host->create (TARNWICK_CLAP_ID);
    ASSERT_NE (other, nullptr);
    const auto* otherState = TestHost::extension<clap_plugin_state_t> (other, CLAP_EXT_STATE);
    const auto* otherParams = TestHost::extension<clap_plugin_params_t> (other, CLAP_EXT_PARAMS);
    // Both are taken just before the load so that only what load itself triggers is counted.
    host->rescanFlags.clear();
    const auto flushRequestsBefore = host->requestFlushCount;

    MemoryIStream in (saved.bytes);
    EXPECT_TRUE (otherState->load (other, in.get()));
    EXPECT_EQ (host->requestFlushCount, flushRequestsBefore) << "a loaded state is not a change made by the plug-in";

    for (const auto& [id, expected] : {std::pair<clap_id, double>{kGearId, 3}, {kBlendId, 20.5}, {kModeId, 1}})
    {
        double v = -1;
        ASSERT_TRUE (otherParams->get_value (other, id, &v));
        EXPECT_NEAR (v, expected, 1e-4);
    }

    // A successful load asks for exactly one rescan, and that rescan includes the values flag.
    ASSERT_EQ (host->rescanFlags.size(), 1u);
    EXPECT_NE (host->rescanFlags[0] & CLAP_PARAM_RESCAN_VALUES, 0u);

    MemoryOStream savedAgain;
    ASSERT_TRUE (otherState->save (other, savedAgain.get()));
    // Saving the loaded instance gives the same bytes, so saved state depends only on the values
    // it holds.
    EXPECT_EQ (savedAgain.bytes, saved.bytes);
    other->destroy (other);
}

TEST_F (ClapPluginTest, RejectsCorruptStateAndKeepsEveryValue)
{
    setOffline ({{kGearId, 4}, {kBlendId, 70}, {kModeId, 1}});

    MemoryOStream saved;
    ASSERT_TRUE (state->save (plugin, saved.get()));

    auto wrongRoot = saved.bytes;
    const auto stateTag = std::string ("STATE");
    const auto found = std::search (wrongRoot.begin(), wrongRoot.end(), stateTag.begin(), stateTag.end());
    ASSERT_NE (found, wrongRoot.end());
    // "OTHER" has the same length as "STATE", so the length field stays right and only the root
    // name is wrong.
    std::copy_n ("OTHER", 5, found);

    auto wrongMagic = saved.bytes;
    // Flipping every bit of the first byte breaks only the magic number and leaves the text
    // intact.
    wrongMagic[0] ^= 0xff;

    const std::vector<unsigned char> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 't', 'a', 't', 'e', '!'};

    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        bool streamFails;
    };

    // The eight-byte case holds the magic number and length but none of the text, and the last
    // case has intact bytes but a stream whose reads fail.
    const Case cases[] = {
        {"empty stream", {}, false},
        {"garbage", garbage, false},
        {"wrong magic number", wrongMagic, false},
        {"another root element", wrongRoot, false},
        {"only the first bytes", {saved.bytes.begin(), saved.bytes.begin() + 8}, false},
        {"a stream that fails", saved.bytes, true},
    };

    host->rescanFlags.clear();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MemoryIStream in (c.bytes, c.streamFails);
        // Each rejected load must leave all three values where setOffline put them.
        EXPECT_FALSE (state->load (plugin, in.get()));
        EXPECT_EQ (value (kGearId), 4);
        EXPECT_EQ (value (kBlendId), 70);
        EXPECT_EQ (value (kModeId), 1);
    }

    // No rejected load, across all cases, asks the host to rescan.
    EXPECT_TRUE (host->rescanFlags.empty());
}

TEST_F (ClapPluginTest, TextsThatNameNoValueGiveNoValue)
{
    struct Case
    {
        clap_id id;
        const char* text;
    };
    // Gear accepts only whole digits and its letters ("3.0" and "7" fail), blend refuses exponent
    // forms, out-of-range values, units and lone signs, and mode refuses fractions and the
    // parameter's own name.
    const Case cases[] = {
        {kGearId, ""},         {kGearId, "garbage"},  {kGearId, "%s%n%s"},
        {kGearId, "\xff\xfe"}, {kGearId, "N\xe2"},    {kGearId, "3.0"},
        {kGearId, "7"},        {kGearId, "-1"},       {kGearId, "Reverse"},
        {kBlendId, ""},        {kBlendId, "garbage"}, {kBlendId, "%s%n%s"},
        {kBlendId, "\xe2"},    {kBlendId, "nan"},     {kBlendId, "NaN"},
        {kBlendId, "inf"},     {kBlendId, "-inf"},    {kBlendId, "1e2"},
        {kBlendId, "150"},     {kBlendId, "-0.5"},    {kBlendId, "50%"},
        {kBlendId, "5 0"},     {kBlendId, "."},       {kBlendId, "+"},
        {kModeId, ""},         {kModeId, "garbage"},  {kModeId, "%s%n%s"},
        {kModeId, "\xc0\x80"}, {kModeId, "0.5"},      {kModeId, "Insert or send"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.text + "\"");
        // The sentinel shows that a failing call leaves the output untouched.
        double parsed = -12345.0;
        EXPECT_FALSE (params->text_to_value (plugin, c.id, c.text, &parsed));
        EXPECT_EQ (parsed, -12345.0) << "nothing is written for a text that names no value";
    }

    // What does name a value, with the spaces and letter case a person may type.
    struct Named
    {
        clap_id id;
        const char* text;
        double value;
    };
    // Surrounding spaces and lower case are accepted, and blend is rounded to one decimal: " 12.34
    // " gives 12.3.
    for (const auto& n : {Named{kGearId, " r ", 6}, Named{kGearId, "n", 0}, Named{kGearId, "3", 3},
                          Named{kModeId, "send", 1}, Named{kBlendId, " 12.34 ", 12.3}, Named{kBlendId, "100", 100},
                          Named{kBlendId, "0", 0}, Named{kBlendId, ".5", 0.5}})
    {
        SCOPED_TRACE (n.text);
        double parsed = -1.0;
        ASSERT_TRUE (params->text_to_value (plugin, n.id, n.text, &parsed));
        EXPECT_NEAR (parsed, n.value, 1e-4);
    }
}

TEST_F (ClapPluginTest, SteppedValuesAreTruncatedAsTheParamsExtensionSays)
{
    struct Case
    {
        clap_id id;
        double value;
        double expected;
        const char* text;
    };
    const Case cases[] = {
        {kGearId, 0.7, 0, "N"},    {kGearId, 1.9, 1, "1"},          {kGearId, 5.999, 5, "5"},
        {kGearId, 6.5, 6, "R"},    {kGearId, -0.7, 0, "N"},         {kModeId, 0.7, 0, "Insert"},
        {kModeId, 1.2, 1, "Send"}, {kBlendId, 12.37, 12.4, "12.4"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Parameters are first set away from each expected result, so a value that was simply left
        // alone cannot pass the check; for example gear is 3 before 1.9 arrives, which must end as
        // 1.
        setOffline ({{kGearId, 3}, {kModeId, 1}, {kBlendId, 80}});
        setOffline ({{c.id, c.value}});
        EXPECT_NEAR (value (c.id), c.expected, 1e-4);
        EXPECT_EQ (text (c.id, c.value), c.text);
    }
}

TEST_F (ClapPluginTest, ValuesThatAreNotFiniteAreIgnored)
{
    setOffline ({{kGearId, 4}, {kBlendId, 70}, {kModeId, 1}});
    activate (44100.0, 256);

    // Each parameter gets quiet NaN, negative NaN and both infinities, at sample offsets 0, 10, 20
    // and 30 in the block.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    InputEvents events;
    for (const auto id : {kGearId, kBlendId, kModeId})
        for (size_t i = 0; i < std::size (bad); ++i)
            events.addParamValue (static_cast<uint32_t> (10 * i), id, bad[i]);

    std::vector<float> in (256, 0.1f), outL, outR;
    ASSERT_TRUE (keepsProcessing (processStereo (plugin, in, in, outL, outR, events)));
    plugin->stop_processing (plugin);
    // Keeps the fixture's processing flag in step with the stop_processing call just made, before
    // the offline path is tried with NaN and infinity as well.
    processing = false;
    setOffline ({{kBlendId, bad[0]}, {kGearId, bad[2]}});

    EXPECT_EQ (value (kGearId), 4);
    EXPECT_EQ (value (kBlendId), 70);
    EXPECT_EQ (value (kModeId), 1);
    // Besides the values staying put, the audio produced from that block must be finite
    // throughout.
    for (float sample : outL)
        ASSERT_TRUE (std::isfinite (sample));
}

TEST_F (ClapPluginTest, LoadSaysExactlyWhetherTheStateWasTaken)
{
    setOffline ({{kGearId, 4}, {kBlendId, 70}, {kModeId, 1}});
    MemoryOStream saved;
    ASSERT_TRUE (state->save (plugin, saved.get()));
    // The harmful blocks are variants of this exact saved text, so the saved bytes must match it
    // byte for byte.
    ASSERT_EQ (saved.bytes, wrapText (stateblocks::kSavedGear4Blend70Send))
        << "the cuts among the harmful blocks are where this state was seen to be taken wrongly";

    host->rescanFlags.clear();
    // Each load runs between begin and end with a 5000 ms limit, so a load that hangs is reported
    // under the case's name.
    testsupport::Watchdog watchdog (std::chrono::milliseconds (5000));
    for (const auto& c : stateblocks::harmfulBlocks())
    {
        SCOPED_TRACE (c.what);
        MemoryIStream in (c.block);
        watchdog.begin ("CLAP load of " + c.what);
        EXPECT_FALSE (state->load (plugin, in.get()));
        watchdog.end();
        EXPECT_EQ (value (kGearId), 4);
        EXPECT_EQ (value (kBlendId), 70);
        EXPECT_EQ (value (kModeId), 1);
    }
    // None of the rejected blocks changed a value.
    EXPECT_TRUE (host->rescanFlags.empty()) << "nothing changed, so there is nothing to rescan";

    // A state the rules accept, though nothing like the saved one: true, and its values taken.
    MemoryIStream accepted (wrapText (R"(<state><OTHER id="mode" value="0"/><PARAM id="gear" value="5"/></state>)"));
    EXPECT_TRUE (state->load (plugin, accepted.get()));
    EXPECT_EQ (value (kGearId), 6) << "a version-1 gear index 5 is Reverse";
    EXPECT_EQ (value (kBlendId), 50);
    EXPECT_EQ (value (kModeId), 0);
    EXPECT_EQ (host->rescanFlags.size(), 1u);
}

// A state an older build saved with a host's NaN in it: that parameter returns to its default, the others load,
// and load says the state was taken.
TEST_F (ClapPluginTest, AStateWithANaNValueLoadsWithThatParameterAtItsDefault)
{
    struct Case
    {
        const char* what;
        std::string text;
        double gear, blend, mode;
    };
    const Case cases[] = {
        {"blend NaN",
         R"(<STATE tarnwickStateVersion="2"><PARAM id="gear" value="3.0"/><PARAM id="blend" value="nan"/>)"
         R"(<PARAM id="mode" value="1.0"/></STATE>)",
         3, 50, 1},
        {"gear NaN in a version-1 state",
         R"(<STATE><PARAM id="gear" value="nan"/><PARAM id="blend" value="70"/><PARAM id="mode" value="1"/></STATE>)",
         0, 70, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The values are reset before each case so that the expected results can only come from
        // the loaded text; mode 0 before a load that gives 1 shows it was taken.
        setOffline ({{kGearId, 5}, {kBlendId, 12.5}, {kModeId, 0}});
        host->rescanFlags.clear();
        MemoryIStream in (wrapText (c.text));
        EXPECT_TRUE (state->load (plugin, in.get()));
        EXPECT_EQ (value (kGearId), c.gear);
        EXPECT_EQ (value (kBlendId), c.blend);
        EXPECT_EQ (value (kModeId), c.mode);
        EXPECT_EQ (host->rescanFlags.size(), 1u);
    }
}

// A block whose unknown attribute holds 16,400 '>' saved, before, as 65,789 bytes (each '>' written as "&gt;"),
// beyond what load accepts: what the plug-in saves must load again.
TEST_F (ClapPluginTest, WhatItSavesItLoadsAgain)
{
    auto text = stateblocks::kSavedGear4Blend70Send;
    // The offset of 6 skips past "<STATE", so the attribute lands inside the root tag.
    text.insert (text.find ("<STATE") + 6, " extra=\"" + std::string (16400, '>') + "\"");
    const auto block = wrapText (text);
    // The 16,409 bytes inserted (extra="" around 16,400 '>') plus the wrapped saved text come to
    // 16,589 bytes, which load accepts.
    ASSERT_EQ (block.size(), 16589u);

    setOffline ({{kGearId, 1}, {kBlendId, 12.5}, {kModeId, 0}});
    MemoryIStream in (block);
    ASSERT_TRUE (state->load (plugin, in.get()));

    MemoryOStream saved;
    ASSERT_TRUE (state->save (plugin, saved.get()));
    // Whatever the plug-in writes after that load must stay within 64 KiB.
    EXPECT_LE (saved.bytes.size(), 64u * 1024u);

    // The values are reset again, so the checks below can only pass if the re-saved bytes carried
    // gear 4, blend 70 and mode 1.
    setOffline ({{kGearId, 1}, {kBlendId, 12.5}, {kModeId, 0}});
    MemoryIStream savedIn (saved.bytes);
    EXPECT_TRUE (state->load (plugin, savedIn.get()));
    EXPECT_EQ (value (kGearId), 4);
    EXPECT_EQ (value (kBlendId), 70);
    EXPECT_EQ (value (kModeId), 1);
}
