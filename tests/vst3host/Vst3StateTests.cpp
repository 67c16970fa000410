// A host restoring a session hands Tarnwick.vst3 a saved state through IComponent::setState and then
// IEditController::setComponentState with the same bytes. A state the plug-in refuses is answered kResultFalse by
// both and changes nothing, its bypass included; one it accepts is answered kResultTrue by both and loaded. The
// data JUCE's client keeps at the end of a saved state is untrusted like the rest: a length there that does not
// fit the state makes the state a refused one, and whatever that data holds is read quickly.
#include "Vst3SdkHost.h"

#include <ParameterIds.h>
#include <StateBlockMutator.h>
#include <StateBlocks.h>
#include <Watchdog.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <random>
#include <string>

using namespace vst3test;
using stateblocks::wrapText;

namespace
{
// The plug-in's values as its controller shows them, normalised: gear index / 6, blend / 100, mode 0 or 1, bypass.
struct Values
{
    double gear, blend, mode, bypass;

    bool operator== (const Values& other) const
    {
        const auto near = [] (double a, double b) { return std::abs (a - b) < 1e-6; };
        return near (gear, other.gear) && near (blend, other.blend) && near (mode, other.mode) &&
               near (bypass, other.bypass);
    }
    bool operator!= (const Values& other) const { return !(*this == other); }
};

std::ostream& operator<< (std::ostream& out, const Values& v)
{
    return out << "{gear " << v.gear * 6 << ", blend " << v.blend * 100 << ", mode " << v.mode << ", bypass "
               << v.bypass << "}";
}

// Where every case starts: gear 5, blend 12.5 (a value none of the states below holds, so that a state that
// loads always shows), Send, and bypass on (while the client's data in the states below says off).
const StateBytes kStartBlock = wrapText (R"(<STATE tarnwickStateVersion="2"><PARAM id="gear" value="5"/>)"
                                         R"(<PARAM id="blend" value="12.5"/><PARAM id="mode" value="1"/></STATE>)");
const Values kStart{5.0 / 6.0, 0.125, 1.0, 1.0};

// JUCE's client saves the processor's block (its binary XML: magic, text length, text, a zero) and then its own
// data. These split a saved state there.
size_t processorBlockSize (const StateBytes& saved)
{
    return 8 + (saved[4] | saved[5] << 8 | saved[6] << 16 | static_cast<size_t> (saved[7]) << 24) + 1;
}

StateBytes processorBlockOf (const StateBytes& saved)
{
    return StateBytes (saved.begin(), saved.begin() + static_cast<std::ptrdiff_t> (processorBlockSize (saved)));
}

StateBytes clientDataOf (const StateBytes& saved)
{
    return StateBytes (saved.begin() + static_cast<std::ptrdiff_t> (processorBlockSize (saved)), saved.end());
}

StateBytes joined (StateBytes first, const StateBytes& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

// The client's data ends with its length (64-bit little-endian) and the 15 characters "JUCEPrivateData".
constexpr size_t kIdentifierSize = 15;

size_t clientDataLengthAt (const StateBytes& saved)
{
    return saved.size() - kIdentifierSize - 8;
}

StateBytes withClientDataLength (StateBytes saved, std::uint64_t length)
{
    const auto at = clientDataLengthAt (saved);
    for (size_t i = 0; i < 8; ++i)
        saved[at + i] = static_cast<unsigned char> (length >> (8 * i));
    return saved;
}

std::uint64_t clientDataLengthOf (const StateBytes& saved)
{
    std::uint64_t length = 0;
    for (size_t i = 0; i < 8; ++i)
        length |= static_cast<std::uint64_t> (saved[clientDataLengthAt (saved) + i]) << (8 * i);
    return length;
}

// A state of the processor's block followed by the client's data framed as the client frames it, the data being
// a tree named "JUCEPrivateData" with `afterName` as the rest of its bytes (JUCE's binary ValueTree).
StateBytes withClientTree (StateBytes state, const std::string& afterName)
{
    const auto tree = std::string ("JUCEPrivateData", 16) + afterName;
    state.insert (state.end(), 8, 0);
    state.insert (state.end(), tree.begin(), tree.end());
    for (size_t i = 0; i < 8; ++i)
        state.push_back (static_cast<unsigned char> (static_cast<std::uint64_t> (tree.size()) >> (8 * i)));
    state.insert (state.end(), tree.begin(), tree.begin() + kIdentifierSize);
    return state;
}

// The rest of a tree that holds no properties and a chain of children `levels` deep.
std::string nestedChildren (int levels)
{
    // A count of one child, the child's name "a", and its count of no properties.
    const char level[] = {1, 1, 'a', 0, 0};
    std::string tree (1, '\0');
    for (int i = 0; i < levels; ++i)
        tree.append (level, sizeof (level));
    return tree + std::string (1, '\0');
}

class Vst3StateRestore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& module = tarnwickModule();
        ASSERT_NE (module.factory, nullptr) << module.error;
        factory = module.factory;
        plugin = std::make_unique<PluginInstance> (*factory);
        ASSERT_TRUE (plugin->isValid());
        bypass = plugin->parameterWithFlag (Vst::ParameterInfo::kIsBypass);
        ASSERT_NE (bypass, Vst::kNoParamId);
    }

    Values valuesOf (PluginInstance& p) const
    {
        auto& c = *p.controller;
        return {c.getParamNormalized (parameterIdFor (paramids::kGear)),
                c.getParamNormalized (parameterIdFor (paramids::kBlend)),
                c.getParamNormalized (parameterIdFor (paramids::kMode)), c.getParamNormalized (bypass)};
    }

    Values valuesNow() const { return valuesOf (*plugin); }

    // Brings the plug-in to the starting point and returns its saved state there.
    StateBytes start()
    {
        const auto answers = plugin->restoreState (kStartBlock, false);
        EXPECT_EQ (answers.component, kResultTrue);
        plugin->controller->setParamNormalized (bypass, 1.0);
        EXPECT_EQ (valuesNow(), kStart);
        return plugin->savedState();
    }

    // The state another instance saves with the given values (set through its controller, as an editor would),
    // bypass off.
    StateBytes savedWith (int gear, double blend, int mode)
    {
        PluginInstance source (*factory);
        EXPECT_TRUE (source.isValid());
        source.controller->setParamNormalized (parameterIdFor (paramids::kGear), gear / 6.0);
        source.controller->setParamNormalized (parameterIdFor (paramids::kBlend), blend / 100.0);
        source.controller->setParamNormalized (parameterIdFor (paramids::kMode), mode);
        EXPECT_EQ (valuesOf (source), (Values{gear / 6.0, blend / 100.0, static_cast<double> (mode), 0.0}));
        return source.savedState();
    }

    IPluginFactory* factory = nullptr;
    std::unique_ptr<PluginInstance> plugin;
    Vst::ParamID bypass = Vst::kNoParamId;
};

struct Case
{
    const char* what;
    StateBytes state;
};

std::string repeated (const std::string& piece, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}
} // namespace

TEST_F (Vst3StateRestore, RefusedStatesAnswerFalseAndChangeNothing)
{
    const auto saved = savedWith (4, 70.0, 1);
    const auto block = processorBlockOf (saved);
    const auto cut = [&block] (size_t length)
    { return StateBytes (block.begin(), block.begin() + static_cast<std::ptrdiff_t> (length)); };
    auto wrongMagic = block;
    wrongMagic[0] ^= 0x01;
    auto longerThanItsBytes = block;
    stateblocks::setDeclaredLength (longerThanItsBytes, static_cast<std::uint32_t> (block.size()));

    const Case refused[] = {
        {"no bytes", {}},
        {"bytes that are no state", {'h', 'e', 'l', 'l', 'o'}},
        {"another magic number", wrongMagic},
        {"a text length beyond the block", longerThanItsBytes},
        {"a saved state cut inside its text", cut (block.size() / 2)},
        {"a saved state missing the last byte of its text", cut (block.size() - 2)},
        {"a processing instruction before text", wrapText ("<STATE><?x?>1</STATE>")},
        {"5,000 nested elements", wrapText ("<STATE>" + repeated ("<a>", 5000) + repeated ("</a>", 5000) + "</STATE>")},
        {"a broken UTF-8 sequence at the end", wrapText ("<S>\xe2")},
        {"\"&#x\" at the very end", wrapText ("<STATE a=\"&#x")},
        {"a NUL character", wrapText (std::string ("<STATE>\0</STATE>", 16))},
        {"two blend entries",
         wrapText (R"(<STATE><PARAM id="blend" value="50"/><PARAM id="blend" value="60"/></STATE>)")},
        {"a binary attribute beside the value",
         wrapText (R"(<STATE><PARAM id="gear" value="1" base64:value="AAAA"/></STATE>)")},
        {"a DOCTYPE", wrapText (R"(<!DOCTYPE s [<!ENTITY e "x">]><STATE/>)")},
        {"an unterminated root", wrapText ("<STATE")},
        {"an end tag of another element", wrapText ("<STATE><PARAM></STATE></PARAM>")},
        {"a second root", wrapText ("<STATE/><STATE/>")},
        {"text after the root", wrapText ("<STATE/>1")},
    };

    const auto clientData = clientDataOf (saved); // says bypass off
    const auto before = start();
    int tried = 0, componentFalse = 0, controllerFalse = 0;

    for (const auto& c : refused)
        for (const bool withClientData : {false, true})
            for (const bool sizeable : {false, true})
            {
                SCOPED_TRACE (std::string (c.what) + (withClientData ? ", with the client's data" : "") +
                              (sizeable ? ", from a stream that tells its size" : ""));
                const auto answers =
                    plugin->restoreState (withClientData ? joined (c.state, clientData) : c.state, sizeable);
                EXPECT_EQ (answers.component, kResultFalse);
                EXPECT_EQ (answers.controller, kResultFalse);
                EXPECT_EQ (valuesNow(), kStart);
                EXPECT_TRUE (plugin->savedState() == before) << "the plug-in's saved state changed";

                ++tried;
                componentFalse += answers.component == kResultFalse;
                controllerFalse += answers.controller == kResultFalse;
                if (plugin->savedState() != before || valuesNow() != kStart)
                    start();
            }

    std::cout << "  refused states answered kResultFalse: by the component " << componentFalse << " of " << tried
              << ", by the controller " << controllerFalse << " of " << tried << "\n";
}

TEST_F (Vst3StateRestore, AcceptedStatesAnswerTrueAndLoad)
{
    struct Accepted
    {
        const char* what;
        StateBytes block;
        Values expected; // bypass as the client's data says (off); without that data it stays as it was
    };
    const Accepted accepted[] = {
        {"a state another instance saved", processorBlockOf (savedWith (3, 60.0, 0)), {3 / 6.0, 0.6, 0, 0}},
        {"a version-1 state (gear index 2 is gear 3)",
         wrapText (R"(<STATE><PARAM id="gear" value="2"/></STATE>)"),
         {3 / 6.0, 0.5, 0, 0}},
        {"the attributes of older builds",
         wrapText (R"(<STATE singerLevelDb="-20" singerSeconds="1.5"><PARAM id="gear" value="0"/></STATE>)"),
         {1 / 6.0, 0.5, 0, 0}},
        {"Send alone",
         wrapText (R"(<STATE tarnwickStateVersion="2"><PARAM id="mode" value="1"/></STATE>)"),
         {0, 0.5, 1, 0}},
        {"another element with a parameter's id",
         wrapText (R"(<STATE tarnwickStateVersion="2"><OTHER id="gear" value="3"/><PARAM id="gear" value="2"/>)"
                   R"(</STATE>)"),
         {2 / 6.0, 0.5, 0, 0}},
    };
    const auto clientData = clientDataOf (savedWith (0, 50.0, 0));

    for (const auto& c : accepted)
        for (const bool withClientData : {false, true})
            for (const bool sizeable : {false, true})
            {
                SCOPED_TRACE (std::string (c.what) + (withClientData ? ", with the client's data" : "") +
                              (sizeable ? ", from a stream that tells its size" : ""));
                start();
                const auto answers =
                    plugin->restoreState (withClientData ? joined (c.block, clientData) : c.block, sizeable);
                EXPECT_EQ (answers.component, kResultTrue);
                EXPECT_EQ (answers.controller, kResultTrue);

                auto expected = c.expected;
                expected.bypass = withClientData ? 0.0 : kStart.bypass;
                EXPECT_EQ (valuesNow(), expected);
            }
}

// A host's stream may answer a read with part of what was asked for: the pieces make the state, in order.
TEST_F (Vst3StateRestore, AStateHandedOverInPiecesLoadsWhole)
{
    const auto saved = savedWith (3, 60.0, 1);

    for (const size_t piece : {size_t{1}, size_t{7}, size_t{64}})
        for (const bool sizeable : {false, true})
        {
            SCOPED_TRACE ("at most " + std::to_string (piece) + " bytes a read" +
                          (sizeable ? ", from a stream that tells its size" : ""));
            start();
            const auto answers = plugin->restoreState (saved, sizeable, piece);
            EXPECT_EQ (answers.component, kResultTrue);
            EXPECT_EQ (answers.controller, kResultTrue);
            EXPECT_EQ (valuesNow(), (Values{3 / 6.0, 0.6, 1, 0}));
        }
}

// Seeded damage of saved states, with and without the client's data: whatever the answer, it must say whether the
// state loaded (every state that loads changes the blend of the starting point).
TEST_F (Vst3StateRestore, FuzzedStatesAnswerExactlyWhetherTheyLoaded)
{
    constexpr int kStates = 1500;
    std::vector<StateBytes> seeds;
    for (const auto& saved : {savedWith (0, 50.0, 0), savedWith (3, 87.6, 1), savedWith (6, 0.1, 0)})
    {
        seeds.push_back (saved);
        seeds.push_back (processorBlockOf (saved));
    }
    seeds.push_back (wrapText (R"(<STATE><PARAM id="gear" value="4"/><PARAM id="blend" value="33"/></STATE>)"));

    stateblocks::Mutator mutator (seeds, 19);
    testsupport::Watchdog watchdog (std::chrono::milliseconds (5000));
    auto before = start();
    int loaded = 0, refused = 0, componentFalse = 0, controllerFalse = 0, wrong = 0;
    std::string firstWrong;

    for (int i = 0; i < kStates; ++i)
    {
        const auto state = mutator.next();
        watchdog.begin ("restoring fuzzed state " + std::to_string (i) + ": " + stateblocks::hexOf (state));
        const auto answers = plugin->restoreState (state, i % 2 == 1);
        watchdog.end();

        const bool changed = plugin->savedState() != before || valuesNow() != kStart;
        ++(changed ? loaded : refused);
        componentFalse += !changed && answers.component == kResultFalse;
        controllerFalse += !changed && answers.controller == kResultFalse;

        const auto expected = changed ? kResultTrue : kResultFalse;
        if (answers.component != expected || answers.controller != expected)
        {
            if (wrong++ == 0)
                firstWrong = "state " + std::to_string (i) + (changed ? " loaded" : " was refused") +
                             " but the answers were " + std::to_string (answers.component) + " and " +
                             std::to_string (answers.controller) + ": " + stateblocks::hexOf (state);
        }

        if (changed)
            before = start();
    }

    std::cout << "  " << kStates << " fuzzed states: " << loaded << " loaded, " << refused
              << " refused; refused ones answered kResultFalse by the component " << componentFalse
              << ", by the controller " << controllerFalse << "\n";
    EXPECT_EQ (wrong, 0) << firstWrong;
    EXPECT_GT (loaded, 0);
    EXPECT_GT (refused, 0);
}

// The client's data ends with its length. A length that does not fit the state, or that does not put the data
// where the client writes it, makes the whole state a refused one; the processor never gets bytes from outside.
TEST_F (Vst3StateRestore, ClientDataOfAWrongLengthIsRefused)
{
    const auto saved = savedWith (4, 70.0, 1);
    const std::uint64_t size = saved.size();
    const auto realLength = clientDataLengthOf (saved);
    ASSERT_LT (realLength, size - processorBlockSize (saved));

    std::vector<std::pair<std::string, std::uint64_t>> lengths{
        {"the state's size", size},
        {"the state's size + 1", size + 1},
        {"the state's size - 22", size - 22},
        {"2^31", std::uint64_t (1) << 31},
        {"2^31 - 1", (std::uint64_t (1) << 31) - 1},
        {"2^32 - 1", (std::uint64_t (1) << 32) - 1},
        {"2^63", std::uint64_t (1) << 63},
        {"2^64 - 1", ~std::uint64_t (0)},
        {"0", 0},
        {"22", 22},
        {"43", 43},
        {"70", 70},
        {"one less than its own", realLength - 1},
        {"one more than its own", realLength + 1},
    };
    std::mt19937_64 random (20240611);
    for (int i = 0; i < 8; ++i)
        lengths.emplace_back ("random", random());

    std::vector<Case> refused;
    for (const auto& [what, length] : lengths)
        if (length != realLength)
            refused.push_back ({what.c_str(), withClientDataLength (saved, length)});

    const auto lengthAt = static_cast<std::ptrdiff_t> (clientDataLengthAt (saved));
    auto cutLengthField = saved;
    cutLengthField.erase (cutLengthField.begin() + lengthAt, cutLengthField.begin() + lengthAt + 4);
    auto noZeroesBefore = saved;
    noZeroesBefore[processorBlockSize (saved)] = 1;
    refused.push_back ({"a length field cut to 4 bytes", cutLengthField});
    refused.push_back ({"the length and the identifier alone", StateBytes (saved.begin() + lengthAt, saved.end())});
    refused.push_back ({"the last 30 bytes", StateBytes (saved.end() - 30, saved.end())});
    refused.push_back ({"the identifier alone", StateBytes (saved.end() - kIdentifierSize, saved.end())});
    refused.push_back ({"no zero bytes before the client's data", noZeroesBefore});
    refused.push_back ({"client data of 4,500 bytes, far more than the client writes",
                        withClientTree (processorBlockOf (saved), nestedChildren (900))});

    const auto before = start();
    int componentFalse = 0, controllerFalse = 0;
    for (const auto& c : refused)
        for (const bool sizeable : {false, true})
        {
            SCOPED_TRACE (std::string (c.what) + (sizeable ? ", from a stream that tells its size" : "") + ": " +
                          stateblocks::hexOf (c.state, 1000));
            const auto answers = plugin->restoreState (c.state, sizeable);
            EXPECT_EQ (answers.component, kResultFalse);
            EXPECT_EQ (answers.controller, kResultFalse);
            EXPECT_EQ (valuesNow(), kStart);
            EXPECT_TRUE (plugin->savedState() == before) << "the plug-in's saved state changed";

            componentFalse += answers.component == kResultFalse;
            controllerFalse += answers.controller == kResultFalse;
            if (plugin->savedState() != before || valuesNow() != kStart)
                start();
        }
    std::cout << "  states with a wrong length of the client's data answered kResultFalse: by the component "
              << componentFalse << " of " << 2 * refused.size() << ", by the controller " << controllerFalse << "\n";

    // And with its own length, the same state loads.
    const auto answers = plugin->restoreState (withClientDataLength (saved, realLength), true);
    EXPECT_EQ (answers.component, kResultTrue);
    EXPECT_EQ (answers.controller, kResultTrue);
    EXPECT_EQ (valuesNow(), (Values{4 / 6.0, 0.7, 1, 0}));
}

// The client's data is read as a tree (JUCE's binary ValueTree). Counts in it larger than the data can hold must
// neither stall the host nor exhaust its memory, and the state's values still load.
TEST_F (Vst3StateRestore, HostileClientDataIsReadQuickly)
{
    const auto block = processorBlockOf (savedWith (4, 70.0, 1));
    const std::string mostItems ("\x04\xff\xff\xff\x7f", 5); // 2^31-1, as JUCE writes a count
    const std::string bypassNamed ("\x01\x01"
                                   "Bypass\0",
                                   9); // one property, named "Bypass"

    const Case hostile[] = {
        {"2^31-1 properties", withClientTree (block, mostItems)},
        {"a property holding an array of 2^31-1 values",
         withClientTree (block, bypassNamed + "\x01\x01\x07" + mostItems)},
        {"a property holding a binary value of 2^31-2 bytes", withClientTree (block, bypassNamed + mostItems + "\x08")},
        {"2^31-1 children", withClientTree (block, std::string (1, '\0') + mostItems)},
        {"children nested 800 deep", withClientTree (block, nestedChildren (800))},
    };

    testsupport::Watchdog watchdog (std::chrono::milliseconds (5000));
    for (const auto& c : hostile)
    {
        SCOPED_TRACE (c.what);
        start();
        watchdog.begin (std::string ("restoring a state whose client data holds ") + c.what);
        const auto answers = plugin->restoreState (c.state, false);
        watchdog.end();

        EXPECT_EQ (answers.component, kResultTrue);
        EXPECT_EQ (answers.controller, kResultTrue);
        auto loaded = valuesNow();
        loaded.bypass = 0; // whatever the damaged data makes of it
        EXPECT_EQ (loaded, (Values{4 / 6.0, 0.7, 1, 0}));
    }
}
