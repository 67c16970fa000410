// A host that lets Tarnwick.clap sleep: it stops calling process once the plug-in answers CONTINUE_IF_NOT_QUIET
// and the output is quiet, calls again when input, events or a request to process arrive, and counts the samples it
// slept through in the steady time it passes. Every gear, with short sounds whose echoes have quiet stretches
// between them, against the same session always processed.

#include "ClapPluginFixture.h"

#include <algorithm>
#include <stdexcept>

using namespace claptest;

namespace
{
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 128;
constexpr float kHostQuiet = 1.0e-4f; // -80 dBFS: the host's idea of a quiet output block
constexpr float kDropped = 1.0e-5f;   // -100 dBFS: the most the plug-in may drop by letting a host sleep

// Stands for silence in an instance that must never rest: far below anything heard, but never exactly 0.
constexpr float kNotQuiteSilence = 1.0e-30f;

// What the host does before and during one block.
struct Block
{
    std::vector<float> input = std::vector<float> (kBlock, 0.0f);
    InputEvents events;
    bool hasEvents = false;
    bool resetFirst = false;
    double modeFlushedFirst = -1.0; // a mode the host hands over through params.flush before the block
    double bpm = 120.0;
};

// One instance in a host of its own; its output, block after block, with silence for blocks it was not called for.
class Instance
{
public:
    enum class Host
    {
        lettingItSleep,
        alwaysCalling,
        alwaysCallingWithoutSilence // exact silence replaced by kNotQuiteSilence, so the plug-in never rests
    };

    Instance (Host kindIn, double gear)
        : kind (kindIn)
        , host (entry())
        , plugin (host.create (TARNWICK_CLAP_ID))
    {
        if (plugin == nullptr)
            throw std::runtime_error ("no plug-in");
        const auto* params = TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
        InputEvents events;
        events.addParamValue (0, kGearId, gear);
        OutputEvents ignored;
        params->flush (plugin, events.get(), ignored.get());
        if (!plugin->activate (plugin, kRate, 1, kBlock) || !plugin->start_processing (plugin))
            throw std::runtime_error ("not activated");
    }

    ~Instance()
    {
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    void run (const Block& block)
    {
        if (block.resetFirst)
            plugin->reset (plugin);
        if (block.modeFlushedFirst >= 0.0)
        {
            InputEvents events;
            events.addParamValue (0, kModeId, block.modeFlushedFirst);
            OutputEvents ignored;
            TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS)
                ->flush (plugin, events.get(), ignored.get());
        }

        const auto requested = host.requestProcessCount != requestsSeen;
        requestsSeen = host.requestProcessCount;
        const auto hasInput = std::any_of (block.input.begin(), block.input.end(), [] (float x) { return x != 0.0f; });

        if (kind == Host::lettingItSleep && asleep && !hasInput && !block.hasEvents && !requested)
        {
            // A sleeping plug-in's output is silence.
            left.insert (left.end(), kBlock, 0.0f);
            right.insert (right.end(), kBlock, 0.0f);
            ++sleptBlocks;
            return;
        }

        auto input = block.input;
        if (kind == Host::alwaysCallingWithoutSilence)
            for (auto& x : input)
                x = x == 0.0f ? kNotQuiteSilence : x;

        const auto transport = tempoTransport (block.bpm);
        std::vector<float> outL, outR;
        const auto status =
            processStereo (plugin, input, input, outL, outR, block.events, &transport, nullptr, steadyTime());
        const auto quiet = std::all_of (outL.begin(), outL.end(), [] (float x) { return std::abs (x) < kHostQuiet; }) &&
                           std::all_of (outR.begin(), outR.end(), [] (float x) { return std::abs (x) < kHostQuiet; });
        asleep = status == CLAP_PROCESS_CONTINUE_IF_NOT_QUIET && quiet;
        sleptBlocks = 0;
        left.insert (left.end(), outL.begin(), outL.end());
        right.insert (right.end(), outR.begin(), outR.end());
        if (status != CLAP_PROCESS_CONTINUE && status != CLAP_PROCESS_CONTINUE_IF_NOT_QUIET)
            throw std::runtime_error ("process failed");
    }

    // The host's count of samples since the session started: how long the plug-in slept shows in it.
    int64_t steadyTime() const { return static_cast<int64_t> (left.size()); }

    bool isAsleep() const { return asleep; }
    int blocksAsleep() const { return sleptBlocks; }

    std::vector<float> left, right;

private:
    Host kind;
    TestHost host;
    const clap_plugin_t* plugin;
    int requestsSeen = 0;
    bool asleep = false;
    int sleptBlocks = 0;
};

// A short sound, 20 ms of 660 Hz, continued into the block from its sample soundAt on.
constexpr size_t kSoundLength = 960;

void addShortSound (std::vector<float>& input, size_t& soundAt, float amplitude)
{
    for (size_t i = 0; i < input.size() && soundAt < kSoundLength; ++i, ++soundAt)
        input[i] =
            amplitude * static_cast<float> (std::sin (2.0 * M_PI * 660.0 * static_cast<double> (soundAt) / kRate));
}

// The first sample at which the two signals differ by more than the tolerance, or -1.
long firstDifference (const std::vector<float>& a, const std::vector<float>& b, size_t count, float tolerance)
{
    for (size_t i = 0; i < count; ++i)
        if (!(std::abs (a[i] - b[i]) <= tolerance))
            return static_cast<long> (i);
    return -1;
}
} // namespace

// The session: a sound from the start, then one step each time the sleeping host has let the plug-in sleep for half
// a second: a gear, mode (Send) and tempo change as events, a quiet sound, a reset (the plug-in asks to be called
// again), a quiet sound, the mode back to Insert through params.flush (it asks again), a quiet sound, and the end.
// Each sound comes while whatever the step before set off (a voice's fade, a ramp, the crossfade out of or into
// Neutral) would still be running, had the plug-in let the host stop calling too early or not asked to be called.
// The sleeping host must hear exactly what the always-calling host hears, block for block. Against a host whose
// silence is never exact (so that the plug-in never rests) nothing louder than -100 dBFS may be missing; since a
// pitched voice's grain phase depends on how long it ran, that comparison stops at the first wake in R.
TEST (ClapSleep, EchoesRingOutInFullAndAWokenPlugInCarriesOnExactly)
{
    const struct
    {
        const char* name;
        double gear, nextGear;
        bool pitched;
    } cases[] = {
        {"N to 3", 0, 3, false}, {"1 to 5", 1, 5, false}, {"2 to 4", 2, 4, false}, {"3 to N", 3, 0, false},
        {"4 to 1", 4, 1, false}, {"5 to 2", 5, 2, false}, {"R to R", 6, 6, true},
    };

    enum class Step
    {
        sound,
        changes,
        reset,
        flushInsert,
        end
    };
    const struct
    {
        Step step;
        float amplitude;
    } steps[] = {
        {Step::sound, 0.01f},  {Step::changes, 0},     {Step::sound, 0.001f}, {Step::reset, 0},
        {Step::sound, 0.001f}, {Step::flushInsert, 0}, {Step::sound, 0.001f}, {Step::end, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Instance sleeping (Instance::Host::lettingItSleep, c.gear);
        Instance calling (Instance::Host::alwaysCalling, c.gear);
        Instance neverResting (Instance::Host::alwaysCallingWithoutSilence, c.gear);

        size_t next = 0, soundAt = kSoundLength, firstWake = 0;
        float amplitude = 0.0f;
        double bpm = 120.0;
        const int halfSecond = static_cast<int> (kRate / 2 / kBlock);

        for (int b = 0; b < static_cast<int> (150 * kRate / kBlock) && next < std::size (steps); ++b)
        {
            Block block;
            if (soundAt == kSoundLength &&
                (next == 0 || (sleeping.isAsleep() && sleeping.blocksAsleep() >= halfSecond)))
            {
                firstWake = next == 1 ? sleeping.left.size() : firstWake;
                const auto& step = steps[next++];
                switch (step.step)
                {
                case Step::sound:
                    soundAt = 0;
                    amplitude = step.amplitude;
                    break;
                case Step::changes:
                    bpm = 300.0;
                    block.events.addParamValue (0, kGearId, c.nextGear);
                    block.events.addParamValue (0, kModeId, 1.0);
                    block.hasEvents = true;
                    break;
                case Step::reset:
                    block.resetFirst = true;
                    break;
                case Step::flushInsert:
                    block.modeFlushedFirst = 0.0;
                    break;
                case Step::end:
                    continue;
                }
            }
            if (soundAt < kSoundLength)
                addShortSound (block.input, soundAt, amplitude);

            block.bpm = bpm;
            sleeping.run (block);
            calling.run (block);
            neverResting.run (block);
        }

        ASSERT_EQ (next, std::size (steps)) << "the plug-in slept before every step of the session";
        const auto length = sleeping.left.size();
        EXPECT_EQ (firstDifference (sleeping.left, calling.left, length, 0.0f), -1);
        EXPECT_EQ (firstDifference (sleeping.right, calling.right, length, 0.0f), -1);

        const auto compared = c.pitched ? firstWake : length;
        EXPECT_EQ (firstDifference (sleeping.left, neverResting.left, compared, kDropped), -1);
        EXPECT_EQ (firstDifference (sleeping.right, neverResting.right, compared, kDropped), -1);
    }
}
