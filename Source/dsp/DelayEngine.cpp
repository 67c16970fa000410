#include "DelayEngine.h"

#include "Rounding.h"
#include "SampleRuns.h"
#include "SpanKernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

using tarnwick::nearest;

namespace
{
int samplesFor (double seconds, double sampleRate, int atLeast)
{
    return std::max (atLeast, static_cast<int> (nearest (seconds * sampleRate)));
}
} // namespace

double DelayEngine::clampTempo (double tempo)
{
    if (std::isnan (tempo))
        return 120.0;
    return std::clamp (tempo, 40.0, 300.0);
}

void DelayEngine::prepare (double newSampleRate, int blockSize)
{
    sampleRate = (newSampleRate > 0.0 && std::isfinite (newSampleRate)) ? newSampleRate : 44100.0;
    maxBlock = std::max (1, blockSize);
    mono.assign (static_cast<size_t> (maxBlock), 0.0f);
    envelopes.assign (static_cast<size_t> (maxBlock), 0.0f);
    chunkHistory.assign (static_cast<size_t> (maxBlock), 0.0f);

    maxDelay = static_cast<int> (std::ceil (3.0 * sampleRate));
    historySize = maxDelay + 2;
    history.assign (static_cast<size_t> (historySize), 0.0f);
    ringSize = static_cast<int> (std::ceil (0.02 * sampleRate)) + maxDelay + 2;

    for (auto& voice : voices)
    {
        for (auto& ring : voice.rings)
            ring.assign (static_cast<size_t> (ringSize), 0.0f);
        voice.diffuser.prepare (samplesFor (0.005, sampleRate, 1), 0.5f);
        voice.smearStages[0].prepare (samplesFor (0.0071, sampleRate, 1), 0.5f);
        voice.smearStages[1].prepare (samplesFor (0.0113, sampleRate, 1), 0.5f);
        voice.sideAllpass.prepare (samplesFor (0.0127, sampleRate, 1), 0.2f);
        voice.active = false;
    }

    grainLength = samplesFor (0.08, sampleRate, 2);
    PitchShiftReader::hannWindowFor (PitchShiftReader::evenGrainLength (grainLength), hannWindow);
    searchRange = samplesFor (0.012, sampleRate, 0);
    correlationLength = samplesFor (0.0058, sampleRate, 1);
    correlationStep = std::max (1, static_cast<int> (nearest (sampleRate / 22050.0)));
    fadeLength = samplesFor (0.02, sampleRate, 1);

    attackCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.005 * sampleRate)));
    peakDecayPerSample = 3.0f / static_cast<float> (sampleRate);

    sampleCounter = 0;
    cursorIndex = -1;
    followedRow = -1; // the tempo-follow delay depends on the rate
    singerEnvelope = 0.0f;
    singerPeakDb = kFollowerFloorDb;

    wetRamp.length = samplesFor (0.03, sampleRate, 1);
    wetRamp.setImmediately (blendToGain (blend));
    dryRamp.length = samplesFor (0.02, sampleRate, 1);
    dryRamp.setImmediately (sendMode ? 0.0f : 1.0f);

    reset();
}

void DelayEngine::reset()
{
    for (auto& voice : voices)
        voice.active = false;
    currentVoice = -1;
    inputLoud = {}; // a voice started now never reads the history written before
    updateRelease (clampTempo (bpm));
    if (!history.empty())
        startVoice (gearIndex);
}

void DelayEngine::updateRelease (double tempo)
{
    if (tempo == releasedTempo && sampleRate == releasedRate) // as it was: no need to divide again
        return;
    releasedTempo = tempo;
    releasedRate = sampleRate;
    const double releaseSeconds = std::clamp (30.0 / tempo, 0.12, 0.4); // an eighth note
    releasePerSample = static_cast<float> (1.0 / (releaseSeconds * sampleRate));
}

int DelayEngine::delaySamplesFor (int row, double tempo) const
{
    const auto& gear = kGearSettings[static_cast<size_t> (clampGearRow (row))];
    const double seconds = gear.beats > 0.0 ? gear.beats * 60.0 / clampTempo (tempo) : gear.delayMs * 0.001;
    const double d = static_cast<double> (nearest (seconds * sampleRate));
    if (d > maxDelay)
        return maxDelay;
    return std::max (static_cast<int> (d), 1);
}

void DelayEngine::process (float* const* channels, int numInputChannels, int numSamples)
{
    for (int start = 0; start < numSamples; start += maxBlock)
    {
        float* const chunk[2] = {channels[0] + start, channels[1] + start};
        processChunk (chunk, numInputChannels, std::min (maxBlock, numSamples - start));
    }
}

void DelayEngine::processChunk (float* const* channels, int numInputChannels, int numSamples)
{
    if (numSamples <= 0 || history.empty()) // nothing to do, or not prepared yet
        return;
    if (numSamples > maxBlock) // more than the mono scratch holds: walk it in pieces instead of overrunning
    {
        process (channels, numInputChannels, numSamples);
        return;
    }

    const double tempo = clampTempo (bpm);
    updateRelease (tempo);
    chooseVoice (tempo);
    setLevelTargets();

    float* const left = channels[0];
    float* const right = channels[1];
    const bool stereoIn = numInputChannels >= 2;
    if (restThroughSilence (left, right, stereoIn, numSamples))
        return;
    readChunkInput (left, stereoIn ? right : nullptr, numSamples);
    inputLoud.note (chunkHistory.data(), sampleCounter, numSamples);

    if (cursorIndex != sampleCounter) // the cursor follows the chunks; only the first after prepare divides
    {
        cursorIndex = sampleCounter;
        cursorHistory = static_cast<int> (sampleCounter % historySize);
        cursorRing = static_cast<int> (sampleCounter % ringSize);
    }
    for (int start = 0; start < numSamples;)
    {
        const int count = std::min (numSamples - start, spanLimit());
        processSpan (start, count, left + start, right + start, (stereoIn ? right : left) + start);
        start += count;
    }
    sampleCounter += numSamples;
}

void DelayEngine::chooseVoice (double tempo)
{
    // A new gear starts a new voice; so does a change of tempo by more than 1 % of the current delay.
    const int row = clampGearRow (gearIndex);
    if (currentVoice < 0 || voices[currentVoice].gearIndex != row)
    {
        startVoice (row);
        return;
    }
    if (tempo != followedTempo || row != followedRow)
    {
        followedDelay = delaySamplesFor (row, tempo);
        followedTempo = tempo;
        followedRow = row;
    }
    const double d = followedDelay;
    const double current = voices[currentVoice].delaySamples;
    if (std::abs (d - current) > 0.01 * current)
        startVoice (row);
}

void DelayEngine::setLevelTargets()
{
    if (!(blend == rampedBlend)) // blendToGain only for a new blend
    {
        rampedBlend = blend;
        rampedBlendGain = blendToGain (blend);
    }
    wetRamp.rampTo (rampedBlendGain);
    dryRamp.rampTo (sendMode ? 0.0f : 1.0f);
}

void DelayEngine::readChunkInput (const float* left, const float* right, int numSamples)
{
    // The follower's input levels (the envelope follows span by span), and what enters the history.
    tarnwick::spankernels::readChunkInput (left, right, numSamples, mono.data(), envelopes.data(), chunkHistory.data());
}

void DelayEngine::processSpan (int start, int count, float* left, float* right, const float* dryRight)
{
    const int64_t n0 = sampleCounter + start;
    float* const envelope = envelopes.data() + start;
    int active[kNumVoices], activeCount = 0;
    for (int slot = 0; slot < kNumVoices; ++slot)
        if (voices[slot].active)
            active[activeCount++] = slot;

    for (int a = 0; a < activeCount; ++a)
    {
        auto& voice = voices[active[a]];
        // A pitched voice takes the input undelayed; the others D samples late, all from before this span.
        const float* const input =
            voice.pitched ? chunkHistory.data() + start : historyFrom (n0 - voice.delaySamples, count);
        beginVoiceSpan (voice, spans[active[a]], n0, cursorRing, count, input);
    }

    // The follower runs beside the current voice's filters (there always is one: the voice choice started it
    // if need be).
    EchoVoice* const current = currentVoice >= 0 && voices[currentVoice].active ? &voices[currentVoice] : nullptr;
    followSingerAndFilter (envelope, current, count);
    for (int a = 0; a < activeCount; ++a)
        if (&voices[active[a]] != current)
            filterVoiceSpan (voices[active[a]], count);

    if (activeCount == 0)
    {
        tarnwick::fillSamples (spanWetLeft, count, 0.0f);
        tarnwick::fillSamples (spanWetRight, count, 0.0f);
    }
    for (int a = 0; a < activeCount; ++a)
        endVoiceSpan (voices[active[a]], spans[active[a]], n0, cursorRing, count, envelope, spanWetLeft, spanWetRight,
                      a == 0 ? SumStart::fresh : SumStart::adding);

    // The span's input enters the history only now, so a voice delayed by nearly the whole history still found
    // its input there.
    for (int j = 0; j < count;)
    {
        const int run = std::min (count - j, historySize - cursorHistory);
        tarnwick::copySamples (chunkHistory.data() + start + j, run, history.data() + cursorHistory);
        j += run;
        cursorHistory = cursorHistory + run == historySize ? 0 : cursorHistory + run;
    }

    mixSpan (left, right, dryRight, count);

    cursorIndex += count;
    cursorRing += count; // a span is far shorter than a ring
    if (cursorRing >= ringSize)
        cursorRing -= ringSize;
}

void DelayEngine::mixSpan (float* left, float* right, const float* dryRightSource, int count)
{
    if (wetRamp.remaining == 0 && dryRamp.remaining == 0)
    {
        const float dry = dryRamp.current, wet = wetRamp.current;
        for (int j = 0; j < count; ++j)
        {
            const float dryLeft = left[j], dryRight = dryRightSource[j];
            left[j] = dry * dryLeft + wet * spanWetLeft[j];
            right[j] = dry * dryRight + wet * spanWetRight[j];
        }
        return;
    }
    // The ramps advance before the sample's output, so the first sample of a new ramp already carries one step.
    for (int j = 0; j < count; ++j)
    {
        const float dryLeft = left[j], dryRight = dryRightSource[j];
        wetRamp.advance();
        dryRamp.advance();
        left[j] = dryRamp.current * dryLeft + wetRamp.current * spanWetLeft[j];
        right[j] = dryRamp.current * dryRight + wetRamp.current * spanWetRight[j];
    }
}

const float* DelayEngine::historyFrom (int64_t first, int count)
{
    // first is at least cursorIndex - maxDelay, so it lies within one history length behind the cursor. The span
    // writes the history only at its end.
    int position = cursorHistory - static_cast<int> (cursorIndex - first);
    if (position < 0)
        position += historySize;
    if (position + count <= historySize)
        return history.data() + position;
    for (int j = 0; j < count;)
    {
        const int run = std::min (count - j, historySize - position);
        tarnwick::copySamples (history.data() + position, run, spanInput + j);
        j += run;
        position = 0;
    }
    return spanInput;
}

void DelayEngine::followSingerAndFilter (float* levelsToEnvelopes, EchoVoice* voice, int count)
{
    tarnwick::spankernels::FollowerState follower{singerPeakDb, singerEnvelope, peakDecayPerSample, attackCoefficient,
                                                  releasePerSample};
    if (voice == nullptr)
    {
        tarnwick::spankernels::followAndFilter (&follower, levelsToEnvelopes, nullptr, count);
    }
    else
    {
        const auto filters = loopFiltersOf (*voice);
        tarnwick::spankernels::followAndFilter (&follower, levelsToEnvelopes, &filters, count);
    }
    singerPeakDb = follower.peakDb;
    singerEnvelope = follower.envelope;
}
