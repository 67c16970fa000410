#pragma once

#include "BlendToGain.h"
#include "EchoVoice.h"
#include "GainRamp.h"
#include "GearSettings.h"
#include "LoudMark.h"
#include "SpanKernels.h"

#include <cstdint>
#include <vector>

// The echo engine. Keeps one ring of the mono input that every echo reads, a fixed set of voice slots so that
// a gear or tempo change cross-fades from the old echo to the new one, a singer-level follower that ducks the
// echoes while the voice is present, and ramped wet and dry gains.
//
// Threads: prepare runs from the processor's prepareToPlay, never during a block; everything else runs on the
// audio thread. Only prepare allocates. The processor writes gearIndex, blend, sendMode and bpm before a block.
struct DelayEngine
{
    static constexpr int kNumVoices = 5;

    double sampleRate = 44100.0; // Hz
    double bpm = 120.0;          // host tempo; clamped to 40 ... 300 wherever it is used
    int maxBlock = 512;          // samples: the longest chunk processChunk accepts
    int maxDelay = 1;            // samples: the longest echo delay (3 seconds)
    int historySize = 1;         // maxDelay + 2
    int ringSize = 1;            // voice ring length: 20 ms more than historySize
    int fadeLength = 1;          // samples: a voice's input fade (20 ms)
    int grainLength = 2;         // samples: pitch-shift grain (80 ms)
    int searchRange = 0;         // samples: resplice search span (12 ms)
    int correlationLength = 1;   // samples: resplice correlation window (5.8 ms)
    int correlationStep = 1;     // coarse grid step of the resplice search
    int64_t sampleCounter = 0;   // absolute index of the next chunk's first sample since prepare
    std::vector<float> mono;     // the chunk's input summed to mono, maxBlock long
    std::vector<float> history;  // mono input; sample i lives at i mod historySize
    EchoVoice voices[kNumVoices];
    int currentVoice = -1; // the slot taking input now; -1 = none
    int gearIndex = 2;     // gear row 0 ... 5 (gears 1 to 5, then R)
    float blend = 50.0f;   // 0 ... 100
    bool sendMode = false; // true = Send (no dry signal)
    GainRamp wetRamp;
    GainRamp dryRamp;
    float singerEnvelope = 0.0f;     // 0 (not singing) ... 1 (singing)
    float singerPeakDb = -70.0f;     // decaying peak of the input level, dB
    float attackCoefficient = 0.1f;  // one-pole attack of the envelope (5 ms)
    float releasePerSample = 0.001f; // linear envelope release per sample (an eighth note)
    float peakDecayPerSample = 0.0f; // dB per sample (3 dB per second)

    static constexpr float kFollowerFloorDb = -70.0f; // the follower's peak never falls below this

    void prepare (double newSampleRate, int blockSize);
    void reset();

    // channels: exactly two buffers, left and right, processed in place. numInputChannels 1 takes the input
    // from the left buffer only and uses it as the dry right signal too.
    void process (float* const* channels, int numInputChannels, int numSamples);
    // The same for 1 ... maxBlock samples.
    void processChunk (float* const* channels, int numInputChannels, int numSamples);

    // True when nothing the engine holds can be heard again without new input: only the current voice runs, its
    // input has faded in, no gain ramp runs, the follower is at rest, and nothing at or above the quiet level was
    // written within reach of any read of the history or the voice's rings. At rest, a chunk of exactly silent input
    // comes out silent and moves nothing but a pitched voice's grain cycle (as restedFor does), not even the clock;
    // so an engine that is not called while it rests, then told for how long, carries on exactly as one that was
    // handed the silence. Audio thread, between chunks.
    bool isAtRest() const;

    // The engine was not called for this many samples of silence while at rest: a pitched voice's grain cycle moves
    // on as silence would move it. Does nothing unless the engine is at rest.
    void restedFor (int64_t samples);

    // Echo delay of a gear row at a tempo (clamped to 40 ... 300 bpm), limited to 1 ... maxDelay samples.
    int delaySamplesFor (int row, double tempo) const;

    void startVoice (int row);
    void processVoice (EchoVoice& voice, int64_t n, float envelope, float& outLeft, float& outRight);

    static double clampTempo (double tempo);

    // Which build of the voices' span steps runs: the one for AVX2 where the processor has it, set when the library
    // loads (the two take the same steps). Tests turn it off to hold the two builds to each other; nothing else
    // writes it.
    static bool wideVoiceSpans;

private:
    void updateRelease (double tempo);

    // The steps of startVoice: a free slot (or the one to steal), the gear row's recipe (delay, offset, gains,
    // paths, pitch readers, filters), the voice's running state from now on, and a fade of the oldest other voice
    // when every slot is busy.
    int slotForNewVoice() const;
    void setUpVoice (EchoVoice& voice, int row);
    void restartVoice (EchoVoice& voice);
    void fadeOldestWhenFull (int newSlot);

    // The steps of processChunk: the voice for the gear and tempo, the wet and dry targets, the chunk's input
    // (mono, the follower's levels, the history values), then span by span.
    void chooseVoice (double tempo);
    void setLevelTargets();
    void readChunkInput (const float* left, const float* right, int numSamples); // right null: mono input
    void processSpan (int start, int count, float* left, float* right, const float* dryRight);

    // DelayEngineRest.cpp: the chunk of silence the engine rests through (true, and the output silenced), and the
    // levels of what each span writes into a voice's rings.
    bool restThroughSilence (float* left, float* right, bool stereoIn, int numSamples);
    void noteLoopLevels (const EchoVoice& voice, const VoiceSpan& work, int64_t n0, int count);
    int64_t loopReach (const EchoVoice& voice) const;

    // The voices run span by span: a span is short enough that no voice reads anything written within it (its
    // delayed input, its feedback taps, its pitch readers), so each step of a voice runs over the whole span.
    // A voice's span has three parts: everything up to its loop filters, the filters (which, for the current
    // voice, share a loop with the follower: both are chains of steps that each wait on the last), and the rest.
    int spanLimit() const;
    // The history from sample index first on, for count samples: where it lies in one piece, in place.
    const float* historyFrom (int64_t first, int count);
    VoiceSpan& spanOf (const EchoVoice& voice);
    static bool usesBothFilterChains (const EchoVoice& voice);
    // historyInput holds the history at each sample's input index, before fades.
    void beginVoiceSpan (
        EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput);
    // The steps of a voice's span before and after its filters are built twice, inlined into a form for any
    // x86-64 processor and one for processors with AVX2 (chosen when the library loads; the same steps, so the
    // same bits).
    void beginVoiceSpanSteps (
        EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput);
    void beginVoiceSpanWide (
        EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput);
    tarnwick::spankernels::LoopFilters loopFiltersOf (EchoVoice& voice);
    void filterVoiceSpan (EchoVoice& voice, int count);
    // The follower over a span, from each sample's input level in dB (replaced by the envelope), with the
    // voice's filters if there is one.
    void followSingerAndFilter (float* levelsToEnvelopes, EchoVoice* voice, int count);
    // Adds the voice's output to the two sums (fresh: to sums of zero, which it writes); may end the voice.
    enum class SumStart
    {
        adding,
        fresh
    };
    void endVoiceSpan (EchoVoice& voice,
                       VoiceSpan& work,
                       int64_t n0,
                       int ringPosition, // n0 mod ringSize
                       int count,
                       const float* envelope,
                       float* outLeft,
                       float* outRight,
                       SumStart sums = SumStart::adding);
    void endVoiceSpanSteps (EchoVoice& voice,
                            VoiceSpan& work,
                            int64_t n0,
                            int ringPosition,
                            int count,
                            const float* envelope,
                            float* outLeft,
                            float* outRight,
                            SumStart sums);
    void endVoiceSpanWide (EchoVoice& voice,
                           VoiceSpan& work,
                           int64_t n0,
                           int ringPosition,
                           int count,
                           const float* envelope,
                           float* outLeft,
                           float* outRight,
                           SumStart sums);
    void fadeInput (const EchoVoice& voice, VoiceSpan& work, int64_t r0, int count, const float* historyInput) const;
    void readFeedback (EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count);
    void feedLoop (EchoVoice& voice, VoiceSpan& work, int count);
    void finishLoop (EchoVoice& voice, VoiceSpan& work, int ringPosition, int count);
    void tapRightOffset (const EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count);
    int applyGains (EchoVoice& voice, VoiceSpan& work, int64_t n0, int count, const float* envelope);
    // Dry and wet gains over a span: left and right hold the dry input and receive the output.
    void mixSpan (float* left, float* right, const float* dryRightSource, int count);

    // The last tempo-follow delay, release and blend's gain, kept while tempo, rate and blend hold still.
    double followedTempo = 0.0;
    double releasedTempo = 0.0;
    double releasedRate = 0.0;
    int followedRow = -1;
    int followedDelay = 0;
    float rampedBlend = -1.0f;
    float rampedBlendGain = 0.0f;

    // Ring positions of the span being processed, so voices need no division per read.
    int64_t cursorIndex = -1;
    int cursorHistory = 0;                       // cursorIndex mod historySize
    int cursorRing = 0;                          // cursorIndex mod ringSize
    std::vector<double> hannWindow;              // the pitch readers' grain window, shared by all of them
    std::vector<float> envelopes;                // the follower's envelope for each sample of the chunk, maxBlock long
    std::vector<float> chunkHistory;             // what the chunk writes into history, maxBlock long
    VoiceSpan spans[kNumVoices];                 // each voice's working values over a span
    float spanInput[VoiceSpan::kMaxLength] = {}; // history that wraps round its end, in one piece
    float spanWetLeft[VoiceSpan::kMaxLength] = {};
    float spanWetRight[VoiceSpan::kMaxLength] = {};

    // Where the last sample at or above the quiet level was written: into the history, and into each slot's rings
    // since its voice started.
    tarnwick::LoudMark inputLoud;
    tarnwick::LoudMark loopLoud[kNumVoices];
};
