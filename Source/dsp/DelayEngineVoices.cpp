// Starting and running the echo voices of DelayEngine.
#include "DelayEngine.h"

#include "FastMath.h"
#include "ProcessorFeatures.h"
#include "Rounding.h"
#include "SampleRuns.h"
#include "SpanKernels.h"

#include <algorithm>
#include <cmath>

using tarnwick::nearest;

namespace
{
// pos - by on a ring of the given size, for 0 <= pos < size and 0 <= by < size.
inline int ringBack (int pos, int by, int size)
{
    const int p = pos - by;
    return p < 0 ? p + size : p;
}

// pos + by on a ring of the given size, for 0 <= pos < size and 0 <= by < size.
inline int ringAhead (int pos, int by, int size)
{
    const int p = pos + by;
    return p >= size ? p - size : p;
}

// The loop's soft saturation: 0.7 tanh (x / 0.7).
__attribute__ ((always_inline)) inline float saturated (float x)
{
    return 0.7f * tarnwick::fastmath::tanh (x / 0.7f);
}

// Copies count samples of a ring from position on, wrapping at its end.
__attribute__ ((always_inline)) inline void
readRing (const float* ring, int ringSize, int position, int count, float* out)
{
    for (int j = 0; j < count;)
    {
        const int run = std::min (count - j, ringSize - position);
        tarnwick::copySamples (ring + position, run, out + j);
        j += run;
        position = 0;
    }
}

__attribute__ ((always_inline)) inline void
writeRing (float* ring, int ringSize, int position, int count, const float* in)
{
    for (int j = 0; j < count;)
    {
        const int run = std::min (count - j, ringSize - position);
        tarnwick::copySamples (in + j, run, ring + position);
        j += run;
        position = 0;
    }
}

// The slot to overwrite when every slot is busy: a voice already in a forced fade goes first (the one nearest
// its end), otherwise the oldest; the lower slot wins a tie. The current voice is never taken.
int slotToSteal (const EchoVoice* voices, int count, int current)
{
    int chosen = -1;
    for (int s = 0; s < count; ++s)
    {
        if (s == current)
            continue;
        if (chosen < 0)
        {
            chosen = s;
            continue;
        }
        const auto& v = voices[s];
        const auto& c = voices[chosen];
        const bool vFading = v.fadeCountdown >= 0, cFading = c.fadeCountdown >= 0;
        if (vFading != cFading ? vFading : (vFading ? v.fadeCountdown < c.fadeCountdown : v.startIndex < c.startIndex))
            chosen = s;
    }
    return chosen;
}
} // namespace

bool DelayEngine::wideVoiceSpans = tarnwick::processorHasAvx2();

void DelayEngine::startVoice (int row)
{
    row = clampGearRow (row);

    // The outgoing voice stops taking input from now on (faded over fadeLength) but keeps its echoes.
    if (currentVoice >= 0 && voices[currentVoice].active)
        voices[currentVoice].fadeOutStart = sampleCounter;

    const int slot = slotForNewVoice();
    auto& voice = voices[slot];
    setUpVoice (voice, row);
    restartVoice (voice);
    currentVoice = slot;
    fadeOldestWhenFull (slot);
}

int DelayEngine::slotForNewVoice() const
{
    for (int s = 0; s < kNumVoices; ++s)
        if (!voices[s].active)
            return s;
    return slotToSteal (voices, kNumVoices, currentVoice);
}

void DelayEngine::setUpVoice (EchoVoice& voice, int row)
{
    const auto& gear = kGearSettings[static_cast<size_t> (row)];
    voice.active = true;
    voice.gearIndex = row;
    voice.delaySamples = delaySamplesFor (row, clampTempo (bpm));

    const int d = voice.delaySamples;
    if (gear.rightOffsetMs <= 0.0f)
    {
        voice.offsetSamples = 0;
    }
    else
    {
        // At least one sample, and always less than one delay (none at all when the delay is one sample), even
        // at rates so low that the offset rounds to 0.
        const auto o =
            std::max (1, static_cast<int> (nearest (static_cast<double> (gear.rightOffsetMs) * 0.001 * sampleRate)));
        voice.offsetSamples = std::min (o, d - 1);
    }

    voice.feedback = gear.feedback;
    voice.level = static_cast<float> (std::pow (10.0, static_cast<double> (gear.levelDb) / 20.0));
    voice.duckCoefficient = -gear.duckDb * 0.115129255f; // ln(10) / 20
    voice.crossFeed = gear.width > 0.0f;
    voice.leftInputGain = std::sqrt (1.0f + gear.width);
    voice.rightInputGain = std::sqrt (1.0f - gear.width);
    voice.inputDiffuse = gear.inputDiffuse != 0;
    voice.smear = gear.smear != 0;
    voice.saturate = gear.saturate != 0;
    voice.pitched = gear.pitchSemitones != 0.0f;
    if (voice.pitched)
        for (auto& reader : voice.readers)
            reader.setup (gear.pitchSemitones, d, grainLength, searchRange, correlationLength, correlationStep);

    for (int c = 0; c < 2; ++c)
    {
        voice.highPass[c].makeHighPass (sampleRate, gear.highPassHz);
        voice.lowPass[c].makeLowPass (sampleRate, gear.lowPassHz);
    }
}

void DelayEngine::restartVoice (EchoVoice& voice)
{
    voice.startIndex = sampleCounter;
    loopLoud[&voice - voices] = {}; // the voice never reads its rings from before its start
    voice.silentCount = 0;
    voice.fadeOutStart = EchoVoice::kNotFading;
    voice.fadeCountdown = -1;

    voice.diffuser.clear();
    voice.sideAllpass.clear();
    voice.smearStages[0].clear();
    voice.smearStages[1].clear();
    // The rings keep their old contents: every read before startIndex gives 0.
}

void DelayEngine::fadeOldestWhenFull (int newSlot)
{
    // With every slot busy, fade the oldest other voice out now, so the next change finds a free slot.
    for (const auto& v : voices)
        if (!v.active)
            return;

    int oldest = -1;
    for (int s = 0; s < kNumVoices; ++s)
        if (s != newSlot && voices[s].fadeCountdown == -1 &&
            (oldest < 0 || voices[s].startIndex < voices[oldest].startIndex))
            oldest = s;
    if (oldest >= 0)
        voices[oldest].fadeCountdown = fadeLength;
}

void DelayEngine::processVoice (EchoVoice& voice, int64_t n, float envelope, float& outLeft, float& outRight)
{
    // One sample is a span of its own.
    const int64_t r = voice.pitched ? n : n - voice.delaySamples;
    const float input = r >= 0 ? history[static_cast<size_t> (r % historySize)] : 0.0f;
    const int ringPosition = n == cursorIndex ? cursorRing : static_cast<int> (n % ringSize);
    VoiceSpan& work = spanOf (voice);
    beginVoiceSpan (voice, work, n, ringPosition, 1, &input);
    filterVoiceSpan (voice, 1);
    endVoiceSpan (voice, work, n, ringPosition, 1, &envelope, &outLeft, &outRight);
}

int DelayEngine::spanLimit() const
{
    int limit = VoiceSpan::kMaxLength;
    for (const auto& voice : voices)
        if (voice.active)
        {
            // A voice reads its input and its loop at n - D; a pitched voice's readers reach somewhat nearer.
            const int nearest = voice.delaySamples - (voice.pitched ? voice.readers[0].reachInsideDelay() : 0);
            limit = std::min (limit, std::max (1, nearest));
        }
    return limit;
}

VoiceSpan& DelayEngine::spanOf (const EchoVoice& voice)
{
    return spans[&voice - voices];
}

bool DelayEngine::usesBothFilterChains (const EchoVoice& voice)
{
    return voice.pitched || voice.crossFeed || voice.smear;
}

void DelayEngine::beginVoiceSpan (
    EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput)
{
#if defined(__x86_64__)
    if (wideVoiceSpans)
    {
        beginVoiceSpanWide (voice, work, n0, ringPosition, count, historyInput);
        return;
    }
#endif
    beginVoiceSpanSteps (voice, work, n0, ringPosition, count, historyInput);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void DelayEngine::beginVoiceSpanWide (
    EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput)
{
    beginVoiceSpanSteps (voice, work, n0, ringPosition, count, historyInput);
}
#endif

__attribute__ ((always_inline)) inline void DelayEngine::beginVoiceSpanSteps (
    EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count, const float* historyInput)
{
    // Input: a pitched voice takes it undelayed (its readers supply the delay), the others D samples late, so
    // the fades happen D samples after the voice started or was released.
    fadeInput (voice, work, voice.pitched ? n0 : n0 - voice.delaySamples, count, historyInput);
    if (voice.inputDiffuse)
    {
        if (work.inputValues != work.input)
            tarnwick::copySamples (work.inputValues, count, work.input);
        voice.diffuser.processInPlace (work.input, count);
        work.inputValues = work.input;
    }
    readFeedback (voice, work, n0, ringPosition, count);
    feedLoop (voice, work, count);
}

tarnwick::spankernels::LoopFilters DelayEngine::loopFiltersOf (EchoVoice& voice)
{
    auto& work = spanOf (voice);
    const bool both = usesBothFilterChains (voice);
    return {&voice.highPass[0], &voice.lowPass[0], work.left,
            &voice.highPass[1], &voice.lowPass[1], both ? work.pairRight : nullptr};
}

void DelayEngine::filterVoiceSpan (EchoVoice& voice, int count)
{
    const auto filters = loopFiltersOf (voice);
    tarnwick::spankernels::followAndFilter (nullptr, nullptr, &filters, count);
}

void DelayEngine::endVoiceSpan (EchoVoice& voice,
                                VoiceSpan& work,
                                int64_t n0,
                                int ringPosition,
                                int count,
                                const float* envelope,
                                float* outLeft,
                                float* outRight,
                                SumStart sums)
{
#if defined(__x86_64__)
    if (wideVoiceSpans)
    {
        endVoiceSpanWide (voice, work, n0, ringPosition, count, envelope, outLeft, outRight, sums);
        return;
    }
#endif
    endVoiceSpanSteps (voice, work, n0, ringPosition, count, envelope, outLeft, outRight, sums);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void DelayEngine::endVoiceSpanWide (EchoVoice& voice,
                                                                      VoiceSpan& work,
                                                                      int64_t n0,
                                                                      int ringPosition,
                                                                      int count,
                                                                      const float* envelope,
                                                                      float* outLeft,
                                                                      float* outRight,
                                                                      SumStart sums)
{
    endVoiceSpanSteps (voice, work, n0, ringPosition, count, envelope, outLeft, outRight, sums);
}
#endif

__attribute__ ((always_inline)) inline void DelayEngine::endVoiceSpanSteps (EchoVoice& voice,
                                                                            VoiceSpan& work,
                                                                            int64_t n0,
                                                                            int ringPosition,
                                                                            int count,
                                                                            const float* envelope,
                                                                            float* outLeft,
                                                                            float* outRight,
                                                                            SumStart sums)
{
    finishLoop (voice, work, ringPosition, count);
    noteLoopLevels (voice, work, n0, count);
    tapRightOffset (voice, work, n0, ringPosition, count);
    const int heard = applyGains (voice, work, n0, count, envelope);
    const float* const left = work.pairLeftValues;
    const float* const right = work.rightValues;
    if (sums == SumStart::fresh)
    {
        // 0 + x rather than x, as adding to a sum of zeros gives: a -0 becomes +0.
        for (int j = 0; j < heard; ++j)
        {
            outLeft[j] = 0.0f + work.gain[j] * left[j];
            outRight[j] = 0.0f + work.gain[j] * right[j];
        }
        tarnwick::fillSamples (outLeft + heard, count - heard, 0.0f);
        tarnwick::fillSamples (outRight + heard, count - heard, 0.0f);
        return;
    }
    for (int j = 0; j < heard; ++j)
    {
        outLeft[j] += work.gain[j] * left[j];
        outRight[j] += work.gain[j] * right[j];
    }
}

__attribute__ ((always_inline)) inline void
DelayEngine::fadeInput (const EchoVoice& voice, VoiceSpan& work, int64_t r0, int count, const float* historyInput) const
{
    const int64_t rLast = r0 + count - 1;
    if (r0 - voice.startIndex >= fadeLength && rLast < voice.fadeOutStart) // faded in, not fading out: gain 1
    {
        work.inputValues = historyInput;
        return;
    }
    work.inputValues = work.input;
    if (rLast < voice.startIndex || r0 - voice.fadeOutStart >= fadeLength) // not yet started, or faded out
    {
        tarnwick::fillSamples (work.input, count, 0.0f);
        return;
    }
    const auto fade = static_cast<float> (fadeLength);
    for (int j = 0; j < count; ++j)
    {
        const int64_t r = r0 + j;
        float x = 0.0f;
        if (r >= voice.startIndex)
        {
            float g = std::min (static_cast<float> (r - voice.startIndex) / fade, 1.0f);
            if (r >= voice.fadeOutStart)
                g *= std::max (1.0f - static_cast<float> (r - voice.fadeOutStart) / fade, 0.0f);
            if (g > 0.0f)
                x = g * historyInput[j];
        }
        work.input[j] = x;
    }
}

__attribute__ ((always_inline)) inline void
DelayEngine::readFeedback (EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count)
{
    if (voice.pitched)
    {
        voice.readers[0].readBlock (voice.rings[0], ringSize, n0, count, voice.startIndex, hannWindow.data(),
                                    work.feedbackLeft);
        voice.readers[1].readBlock (voice.rings[1], ringSize, n0, count, voice.startIndex, hannWindow.data(),
                                    work.feedbackRight);
        work.feedbackLeftValues = work.feedbackLeft;
        work.feedbackRightValues = work.feedbackRight;
        return;
    }
    // The taps at n - D; before the voice started they read silence. The span writes the rings only after it has
    // read them, and never where it reads (a span is shorter than the delay).
    const int d = voice.delaySamples;
    const int silent = static_cast<int> (std::clamp<int64_t> (voice.startIndex - (n0 - d), 0, count));
    const int position = ringAhead (ringBack (ringPosition, d, ringSize), silent, ringSize);
    if (silent == 0 && position + count <= ringSize)
    {
        work.feedbackLeftValues = voice.rings[0].data() + position;
        work.feedbackRightValues = voice.rings[1].data() + position;
        return;
    }
    tarnwick::fillSamples (work.feedbackLeft, silent, 0.0f);
    readRing (voice.rings[0].data(), ringSize, position, count - silent, work.feedbackLeft + silent);
    work.feedbackLeftValues = work.feedbackLeft;
    work.feedbackRightValues = work.feedbackRight;
    if (usesBothFilterChains (voice)) // a mono loop without smear never reads its ring 1
    {
        tarnwick::fillSamples (work.feedbackRight, silent, 0.0f);
        readRing (voice.rings[1].data(), ringSize, position, count - silent, work.feedbackRight + silent);
    }
}

__attribute__ ((always_inline)) inline void DelayEngine::feedLoop (EchoVoice& voice, VoiceSpan& work, int count)
{
    // The loop's filter inputs: left for the first filter chain, pairRight for the second.
    const float feedback = voice.feedback;
    const float* const in = work.inputValues;
    const float* const fbLeft = work.feedbackLeftValues;
    const float* const fbRight = work.feedbackRightValues;
    float* const left = work.left;
    float* const pairRight = work.pairRight;

    if (voice.pitched || voice.crossFeed)
    {
        // Ping-pong: each side feeds the other, so repeats alternate.
        for (int j = 0; j < count; ++j)
        {
            left[j] = in[j] * voice.leftInputGain + feedback * fbRight[j];
            pairRight[j] = in[j] * voice.rightInputGain + feedback * fbLeft[j];
        }
        return;
    }

    float* const x = left;
    if (voice.smear)
    {
        // Mid loop through the smear allpasses; a side signal recirculates on its own through ring 1. One pass.
        const auto fed = [in, feedback, fbLeft] (int j) { return in[j] + feedback * fbLeft[j]; };
        const auto smeared = [x, pairRight, feedback, fbRight] (int j, float y)
        {
            x[j] = y;
            pairRight[j] = feedback * fbRight[j];
        };
        if (voice.saturate)
            AllpassStage::processTwoEach (
                voice.smearStages[0], voice.smearStages[1], count, [fed] (int j) { return saturated (fed (j)); },
                smeared);
        else
            AllpassStage::processTwoEach (voice.smearStages[0], voice.smearStages[1], count, fed, smeared);
        return;
    }
    if (voice.saturate)
        for (int j = 0; j < count; ++j)
            x[j] = saturated (in[j] + feedback * fbLeft[j]);
    else
        for (int j = 0; j < count; ++j)
            x[j] = in[j] + feedback * fbLeft[j];
}

__attribute__ ((always_inline)) inline void
DelayEngine::finishLoop (EchoVoice& voice, VoiceSpan& work, int ringPosition, int count)
{
    // The filtered loop signal into the rings, and the voice's output pair.
    float* const left = work.left;
    float* const pairRight = work.pairRight;
    work.pairLeftValues = left;
    work.pairRightValues = pairRight;
    if (voice.pitched || voice.crossFeed)
    {
        writeRing (voice.rings[0].data(), ringSize, ringPosition, count, left);
        writeRing (voice.rings[1].data(), ringSize, ringPosition, count, pairRight);
        if (voice.pitched) // the heard echo is what the readers play back, one pitch step per pass
        {
            work.pairLeftValues = work.feedbackLeftValues;
            work.pairRightValues = work.feedbackRightValues;
        }
        return;
    }

    float* const y0 = left;
    if (voice.smear)
    {
        writeRing (voice.rings[0].data(), ringSize, ringPosition, count, y0);
        // The side signal a: the mid through the side allpass, a quarter of it, plus the side loop's own signal.
        const float* const sideLoop = pairRight;
        float* const side = work.right; // free until the offset tap
        voice.sideAllpass.processEach (y0, count,
                                       [y0, sideLoop, side, left, pairRight] (int j, float diffused)
                                       {
                                           const float mid = y0[j];
                                           const float a = 0.25f * diffused + sideLoop[j];
                                           side[j] = a;
                                           left[j] = mid + a;
                                           pairRight[j] = mid - a;
                                       });
        writeRing (voice.rings[1].data(), ringSize, ringPosition, count, side);
        return;
    }

    // Both sides of the loop are y, and nothing of this voice ever reads its ring 1 (its feedback and its right
    // side's later tap come from ring 0), so only ring 0 is written: a stream less through the memory.
    writeRing (voice.rings[0].data(), ringSize, ringPosition, count, y0);
    work.pairRightValues = y0;
}

__attribute__ ((always_inline)) inline void
DelayEngine::tapRightOffset (const EchoVoice& voice, VoiceSpan& work, int64_t n0, int ringPosition, int count)
{
    const int offset = voice.offsetSamples;
    if (offset <= 0)
    {
        work.rightValues = work.pairRightValues;
        return;
    }
    // The left loop signal, later; the ring already holds this span, and the offset is at least one sample.
    const int silent = static_cast<int> (std::clamp<int64_t> (voice.startIndex - (n0 - offset), 0, count));
    const int position = ringAhead (ringBack (ringPosition, offset, ringSize), silent, ringSize);
    if (silent == 0 && position + count <= ringSize)
    {
        work.rightValues = voice.rings[0].data() + position;
        return;
    }
    work.rightValues = work.right;
    tarnwick::fillSamples (work.right, silent, 0.0f);
    readRing (voice.rings[0].data(), ringSize, position, count - silent, work.right + silent);
}

__attribute__ ((always_inline)) inline int
DelayEngine::applyGains (EchoVoice& voice, VoiceSpan& work, int64_t n0, int count, const float* envelope)
{
    float* const gain = work.gain;
    const float coefficient = voice.duckCoefficient, level = voice.level;
    if (coefficient != 0.0f)
        tarnwick::spankernels::duckGains (coefficient, level, envelope, count, gain);
    else
        tarnwick::fillSamples (gain, count, level);

    int heard = count;
    bool ended = false;
    if (voice.fadeCountdown >= 0)
    {
        // Forced fade: fadeLength + 1 samples from full gain down to exactly 0.
        for (int j = 0; j < heard; ++j)
        {
            gain[j] *= static_cast<float> (voice.fadeCountdown) / static_cast<float> (fadeLength);
            if (--voice.fadeCountdown < 0)
            {
                heard = j + 1;
                ended = true;
            }
        }
    }

    // Released and no longer taking input: end after a long enough run of silence.
    const int64_t r0 = voice.pitched ? n0 : n0 - voice.delaySamples;
    const int64_t inputDone = voice.fadeOutStart + fadeLength;
    if (r0 + heard - 1 > inputDone)
    {
        int64_t limit = voice.offsetSamples + 64 + voice.delaySamples;
        if (voice.pitched)
            limit += searchRange + grainLength;
        for (int j = static_cast<int> (std::max<int64_t> (0, inputDone + 1 - r0)); j < heard; ++j)
        {
            const float loudest =
                std::max (std::max (std::fabs (work.rightValues[j]), std::fabs (work.pairRightValues[j])),
                          std::fabs (work.pairLeftValues[j]));
            voice.silentCount = loudest < 1e-5f ? voice.silentCount + 1 : 0;
            if (voice.silentCount > limit)
            {
                heard = j + 1;
                ended = true;
            }
        }
    }
    if (ended)
        voice.active = false;
    return heard;
}
