// Whole-processor throughput as a multiple of real time: 48 kHz, 64-sample stereo blocks, one core, with the
// parameters set the way a host sets them.
#include "BenchSignal.h"

#include <ParameterIds.h>
#include <TarnwickProcessor.h>

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

using namespace benchsupport;

namespace
{
constexpr int kGearChoices = 7; // N, 1 ... 5, R

struct ProcessorRun
{
    std::unique_ptr<juce::AudioProcessor> processor{createPluginFilter()};
    juce::RangedAudioParameter* gear = nullptr;
    juce::AudioBuffer<float> buffer{2, kBlock};
    juce::MidiBuffer midi;
    std::vector<float> inLeft = phraseSignal (kSampleRate, 6.0, 1.0);
    std::vector<float> inRight = phraseSignal (kSampleRate, 6.0, 1.01);
    size_t position = 0;

    ProcessorRun()
    {
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->paramID == paramids::kGear)
                    gear = ranged;
    }

    void setGear (int index) { gear->setValueNotifyingHost (gear->convertTo0to1 (static_cast<float> (index))); }

    void block()
    {
        if (position + kBlock > inLeft.size())
            position = 0;
        buffer.copyFrom (0, 0, inLeft.data() + position, kBlock);
        buffer.copyFrom (1, 0, inRight.data() + position, kBlock);
        position += kBlock;
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[kBlock - 1]);
    }
};

void report (benchmark::State& state, double blocks)
{
    state.counters["xRealTime"] = benchmark::Counter (blocks * kBlock / kSampleRate, benchmark::Counter::kIsRate);
}

// One gear choice held steady. Arg: the choice index (0 N, 1 ... 5 the gears, 6 R).
void BM_ProcessorGear (benchmark::State& state)
{
    ProcessorRun run;
    if (run.gear == nullptr)
    {
        state.SkipWithError ("the processor has no \"gear\" parameter");
        return;
    }
    run.setGear (static_cast<int> (state.range (0)));
    run.processor->prepareToPlay (kSampleRate, kBlock);
    for (int b = 0; b < 4 * 750; ++b) // a few seconds first, so every echo path is full
        run.block();
    double blocks = 0;
    for (auto _ : state)
    {
        run.block();
        ++blocks;
    }
    report (state, blocks);
}
BENCHMARK (BM_ProcessorGear)->DenseRange (0, kGearChoices - 1)->ArgName ("gear")->MinTime (1.0);

// Worst case: a gear change every 1024 samples through gears 1 ... 5 and R, so five echo voices run at once.
void BM_ProcessorRapidGearChanges (benchmark::State& state)
{
    ProcessorRun run;
    if (run.gear == nullptr)
    {
        state.SkipWithError ("the processor has no \"gear\" parameter");
        return;
    }
    run.setGear (1);
    run.processor->prepareToPlay (kSampleRate, kBlock);
    double blocks = 0;
    int choice = 1, count = 0;
    for (auto _ : state)
    {
        if (++count % 16 == 0)
        {
            choice = choice % (kGearChoices - 1) + 1;
            run.setGear (choice);
        }
        run.block();
        ++blocks;
    }
    report (state, blocks);
}
BENCHMARK (BM_ProcessorRapidGearChanges)->MinTime (2.0);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
