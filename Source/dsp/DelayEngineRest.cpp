// When DelayEngine is at rest, and the silence it rests through.
#include "DelayEngine.h"

#include "SampleRuns.h"

namespace
{
bool isSilent (const float* x, int count)
{
    for (int j = 0; j < count; ++j)
        if (x[j] != 0.0f)
            return false;
    return true;
}
} // namespace

bool DelayEngine::isAtRest() const
{
    if (wetRamp.remaining > 0 || dryRamp.remaining > 0)
        return false;

    // The follower's state shapes how the next sound is ducked; it stays put under silence only at its floor.
    if (singerEnvelope != 0.0f || singerPeakDb > kFollowerFloorDb)
        return false;

    const int64_t n = sampleCounter;
    for (int slot = 0; slot < kNumVoices; ++slot)
    {
        const auto& voice = voices[slot];
        if (!voice.active)
            continue;
        // A released voice ends by itself after a run of silence; until then it still counts the samples.
        if (slot != currentVoice)
            return false;
        // While the fade-in still applies to input yet to come, the time the engine is not called would matter.
        if (n - voice.startIndex < fadeLength)
            return false;
        // An unpitched voice reads its input D samples late; a pitched one takes it undelayed.
        if (!voice.pitched && !inputLoud.quietFor (n, voice.delaySamples))
            return false;
        if (!loopLoud[slot].quietFor (n, loopReach (voice)))
            return false;
    }
    return true;
}

bool DelayEngine::restThroughSilence (float* left, float* right, bool stereoIn, int numSamples)
{
    if (!isAtRest() || !isSilent (left, numSamples) || (stereoIn && !isSilent (right, numSamples)))
        return false;

    tarnwick::fillSamples (left, numSamples, 0.0f);
    tarnwick::fillSamples (right, numSamples, 0.0f);
    restedFor (numSamples);
    return true;
}

void DelayEngine::restedFor (int64_t samples)
{
    if (samples <= 0 || !isAtRest())
        return;

    // At rest, nothing else that silence would change can be heard: the rings and the history hold nothing at or
    // above the quiet level within reach, the filters and allpasses next to nothing, and the follower sits at its
    // floor. The clock stays, so every read still finds what was written before the rest.
    for (auto& voice : voices)
        if (voice.active && voice.pitched)
            for (auto& reader : voice.readers)
                reader.skipSilence (samples);
}

void DelayEngine::noteLoopLevels (const EchoVoice& voice, const VoiceSpan& work, int64_t n0, int count)
{
    // What finishLoop wrote into the rings: the first loop path, and the second where the voice has one (for the
    // smeared path, its sum and difference, which are loud whenever either ring value is).
    auto& mark = loopLoud[&voice - voices];
    mark.note (work.left, n0, count);
    if (usesBothFilterChains (voice))
        mark.note (work.pairRight, n0, count);
}

int64_t DelayEngine::loopReach (const EchoVoice& voice) const
{
    // As far back as the voice's ending looks (applyGains): past its feedback taps, its right offset and, for a
    // pitched voice, its readers' heads and splice search.
    int64_t reach = voice.offsetSamples + 64 + voice.delaySamples;
    if (voice.pitched)
        reach += searchRange + grainLength;
    return reach;
}
