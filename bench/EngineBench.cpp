// Engine throughput as a multiple of real time: 48 kHz, 64-sample stereo blocks, one core.
#include "BenchSignal.h"
#include "DelayEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace benchsupport;

namespace
{
struct EngineRun
{
    std::unique_ptr<DelayEngine> engine = std::make_unique<DelayEngine>();
    std::vector<float> inLeft = phraseSignal (kSampleRate, 6.0, 1.0);
    std::vector<float> inRight = phraseSignal (kSampleRate, 6.0, 1.01);
    float left[kBlock] = {}, right[kBlock] = {};
    size_t position = 0;

    explicit EngineRun (int row)
    {
        engine->gearIndex = row;
        engine->blend = 60.0f;
        engine->prepare (kSampleRate, kBlock);
    }

    void block()
    {
        if (position + kBlock > inLeft.size())
            position = 0;
        std::copy_n (inLeft.data() + position, kBlock, left);
        std::copy_n (inRight.data() + position, kBlock, right);
        position += kBlock;
        float* channels[2] = {left, right};
        engine->process (channels, 2, kBlock);
        benchmark::DoNotOptimize (left[kBlock - 1]);
        benchmark::DoNotOptimize (right[kBlock - 1]);
    }

    // Runs a few seconds first so every echo path is full, as in a song.
    void warmUp (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            block();
    }
};

void report (benchmark::State& state, double blocks)
{
    state.counters["xRealTime"] = benchmark::Counter (blocks * kBlock / kSampleRate, benchmark::Counter::kIsRate);
}

int activeVoices (const DelayEngine& engine)
{
    int count = 0;
    for (const auto& v : engine.voices)
        count += v.active ? 1 : 0;
    return count;
}

// One gear held steady. Arg: the engine row (0 ... 4 gears 1 to 5, 5 R).
void BM_EngineGear (benchmark::State& state)
{
    flushDenormals();
    EngineRun run (static_cast<int> (state.range (0)));
    run.warmUp (4 * 750);
    double blocks = 0;
    for (auto _ : state)
    {
        run.block();
        ++blocks;
    }
    report (state, blocks);
}
BENCHMARK (BM_EngineGear)->DenseRange (0, 5)->ArgName ("row")->MinTime (1.0);

// Worst case: a gear change every 1024 samples, cycling through every row including R, so five voices
// (one in a forced fade now and then) run at once.
void BM_EngineRapidGearChanges (benchmark::State& state)
{
    flushDenormals();
    EngineRun run (0);
    double blocks = 0, voiceSum = 0;
    int row = 0, count = 0;
    for (auto _ : state)
    {
        if (++count % 16 == 0)
            run.engine->gearIndex = row = (row + 1) % kNumGearRows;
        run.block();
        voiceSum += activeVoices (*run.engine);
        ++blocks;
    }
    report (state, blocks);
    state.counters["voices"] = voiceSum / blocks;
}
BENCHMARK (BM_EngineRapidGearChanges)->MinTime (2.0);

// R alone, restarted by tempo changes every 1024 samples, so up to five pitched voices run. Each is stolen or
// faded long before it is one delay old, so its pitch readers only ever play the silence before its start.
void BM_EngineFivePitchedVoices (benchmark::State& state)
{
    flushDenormals();
    EngineRun run (5);
    double blocks = 0, voiceSum = 0;
    int count = 0;
    bool fast = false;
    for (auto _ : state)
    {
        if (++count % 16 == 0)
            run.engine->bpm = (fast = !fast) ? 126.0 : 120.0;
        run.block();
        voiceSum += activeVoices (*run.engine);
        ++blocks;
    }
    report (state, blocks);
    state.counters["voices"] = voiceSum / blocks;
}
BENCHMARK (BM_EngineFivePitchedVoices)->MinTime (2.0);

// Heaviest case: five pitched voices that all sound. R is restarted by a tempo change every second, longer
// than its delay, and a released voice rings on for seconds, so up to five play their rising repeats at once.
void BM_EngineFiveSoundingPitchedVoices (benchmark::State& state)
{
    flushDenormals();
    EngineRun run (5);
    constexpr int kBlocksPerSecond = static_cast<int> (kSampleRate) / kBlock;
    int count = 0;
    bool fast = false;
    auto block = [&]
    {
        if (++count % kBlocksPerSecond == 0)
            run.engine->bpm = (fast = !fast) ? 126.0 : 120.0;
        run.block();
    };
    for (int b = 0; b < 6 * kBlocksPerSecond; ++b) // until every slot holds a ringing voice
        block();
    double blocks = 0, voiceSum = 0;
    for (auto _ : state)
    {
        block();
        voiceSum += activeVoices (*run.engine);
        ++blocks;
    }
    report (state, blocks);
    state.counters["voices"] = voiceSum / blocks;
}
BENCHMARK (BM_EngineFiveSoundingPitchedVoices)->MinTime (3.0);
} // namespace

BENCHMARK_MAIN();
