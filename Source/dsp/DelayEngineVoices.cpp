// Starting and running the echo voices of DelayEngine.
#include "DelayEngine.h"

#include "Rounding.h"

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

void DelayEngine::startVoice (int row)
{
    row = clampGearRow (row);

    // The outgoing voice stops taking input from now on (faded over fadeLength) but keeps its echoes.
    if (currentVoice >= 0 && voices[currentVoice].active)
        voices[currentVoice].fadeOutStart = sampleCounter;

    int slot = -1;
    for (int s = 0; s < kNumVoices && slot < 0; ++s)
        if (!voices[s].active)
            slot = s;
    if (slot < 0)
        slot = slotToSteal (voices, kNumVoices, currentVoice);

    const auto& gear = kGearSettings[static_cast<size_t> (row)];
    auto& voice = voices[slot];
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
    voice.duckEnvelope = 0.0f;
    voice.duckGain = 1.0f;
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

    voice.startIndex = sampleCounter;
    voice.silentCount = 0;
    voice.fadeOutStart = EchoVoice::kNotFading;
    voice.fadeCountdown = -1;

    for (int c = 0; c < 2; ++c)
    {
        voice.highPass[c].makeHighPass (sampleRate, gear.highPassHz);
        voice.lowPass[c].makeLowPass (sampleRate, gear.lowPassHz);
    }
    voice.diffuser.clear();
    voice.sideAllpass.clear();
    voice.smearStages[0].clear();
    voice.smearStages[1].clear();
    // The rings keep their old contents: every read before startIndex gives 0.

    currentVoice = slot;

    // With every slot busy, fade the oldest other voice out now, so the next change finds a free slot.
    bool anyFree = false;
    for (const auto& v : voices)
        anyFree = anyFree || !v.active;
    if (!anyFree)
    {
        int oldest = -1;
        for (int s = 0; s < kNumVoices; ++s)
            if (s != slot && voices[s].fadeCountdown == -1 &&
                (oldest < 0 || voices[s].startIndex < voices[oldest].startIndex))
                oldest = s;
        if (oldest >= 0)
            voices[oldest].fadeCountdown = fadeLength;
    }
}

void DelayEngine::processVoice (EchoVoice& voice, int64_t n, float envelope, float& outLeft, float& outRight)
{
    const int d = voice.delaySamples;
    const bool atCursor = n == cursorIndex;
    const int nRing = atCursor ? cursorRing : static_cast<int> (n % ringSize);
    const int nHistory = atCursor ? cursorHistory : static_cast<int> (n % historySize);

    // Input: a pitched voice takes it undelayed (its readers supply the delay), the others D samples late, so
    // the fades below happen D samples after the voice started or was released.
    const int64_t r = voice.pitched ? n : n - d;
    float in = 0.0f;
    if (r >= voice.startIndex)
    {
        const auto fade = static_cast<float> (fadeLength);
        float g = std::min (static_cast<float> (r - voice.startIndex) / fade, 1.0f);
        if (r >= voice.fadeOutStart)
            g *= std::max (1.0f - static_cast<float> (r - voice.fadeOutStart) / fade, 0.0f);
        if (g > 0.0f)
            in = g * history[static_cast<size_t> (voice.pitched ? nHistory : ringBack (nHistory, d, historySize))];
    }
    if (voice.inputDiffuse)
        in = voice.diffuser.process (in);

    float fbLeft, fbRight;
    if (voice.pitched)
    {
        fbLeft = voice.readers[0].read (voice.rings[0], ringSize, n, voice.startIndex, hannWindow.data(), nRing);
        fbRight = voice.readers[1].read (voice.rings[1], ringSize, n, voice.startIndex, hannWindow.data(), nRing);
    }
    else if (n - d >= voice.startIndex)
    {
        const auto tap = static_cast<size_t> (ringBack (nRing, d, ringSize));
        fbLeft = voice.rings[0][tap];
        fbRight = voice.rings[1][tap];
    }
    else
    {
        fbLeft = fbRight = 0.0f;
    }

    float* const ringLeft = voice.rings[0].data();
    float* const ringRight = voice.rings[1].data();
    const float feedback = voice.feedback;
    float pairLeft, pairRight;
    if (voice.pitched || voice.crossFeed)
    {
        // Ping-pong: each side feeds the other, so repeats alternate.
        const float c0 = in * voice.leftInputGain + feedback * fbRight;
        const float c1 = in * voice.rightInputGain + feedback * fbLeft;
        const float y0 = voice.lowPass[0].process (voice.highPass[0].process (c0));
        const float y1 = voice.lowPass[1].process (voice.highPass[1].process (c1));
        ringLeft[nRing] = y0;
        ringRight[nRing] = y1;
        pairLeft = voice.pitched ? fbLeft : y0;
        pairRight = voice.pitched ? fbRight : y1;
    }
    else
    {
        float x = in + feedback * fbLeft;
        if (voice.saturate)
            x = 0.7f * std::tanh (x / 0.7f);
        if (voice.smear)
        {
            // Mid loop through the smear allpasses; a side signal recirculates on its own through ring 1.
            x = voice.smearStages[1].process (voice.smearStages[0].process (x));
            const float y0 = voice.lowPass[0].process (voice.highPass[0].process (x));
            const float side = voice.lowPass[1].process (voice.highPass[1].process (feedback * fbRight));
            const float a = 0.25f * voice.sideAllpass.process (y0) + side;
            ringLeft[nRing] = y0;
            ringRight[nRing] = a;
            pairLeft = y0 + a;
            pairRight = y0 - a;
        }
        else
        {
            const float y = voice.lowPass[0].process (voice.highPass[0].process (x));
            ringLeft[nRing] = y;
            ringRight[nRing] = y;
            pairLeft = pairRight = y;
        }
    }

    const float left = pairLeft;
    float right = pairRight;
    if (voice.offsetSamples > 0)
        right = n - voice.offsetSamples >= voice.startIndex ? ringLeft[ringBack (nRing, voice.offsetSamples, ringSize)]
                                                            : 0.0f;

    // The envelope often holds still (silence, steady singing), so the last duck gain is kept for reuse.
    if (envelope != voice.duckEnvelope)
    {
        voice.duckEnvelope = envelope;
        voice.duckGain = voice.duckCoefficient != 0.0f ? std::exp (voice.duckCoefficient * envelope) : 1.0f;
    }
    float gain = voice.duckGain;
    gain *= voice.level;
    bool ended = false;
    if (voice.fadeCountdown >= 0)
    {
        // Forced fade: fadeLength + 1 samples from full gain down to exactly 0.
        gain *= static_cast<float> (voice.fadeCountdown) / static_cast<float> (fadeLength);
        ended = --voice.fadeCountdown < 0;
    }
    outLeft += gain * left;
    outRight += gain * right;

    if (r > voice.fadeOutStart + fadeLength)
    {
        // Released and no longer taking input: end after a long enough run of silence.
        const float loudest = std::max (std::max (std::fabs (right), std::fabs (pairRight)), std::fabs (left));
        voice.silentCount = loudest < 1e-5f ? voice.silentCount + 1 : 0;
        int64_t limit = voice.offsetSamples + 64 + d;
        if (voice.pitched)
            limit += searchRange + grainLength;
        if (voice.silentCount > limit)
            ended = true;
    }
    if (ended)
        voice.active = false;
}
