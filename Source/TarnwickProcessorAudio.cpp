// The audio side of TarnwickProcessor: preparing, running blocks through the delay engine, passing them through in
// Neutral and while bypassed, and the 25 ms crossfade into and out of Neutral.
#include "EngineGearIndex.h"
#include "ScopedFlushDenormals.h"
#include "TarnwickProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kNeutralFadeSeconds = 0.025;
constexpr double kFallbackSampleRate = 44100.0;
constexpr int kSmallestPreparedBlock = 64;

// 1 (fully dry) when the gear is Neutral, else 0 (fully the engine's output).
float neutralTargetFor (int gearChoice)
{
    return gearChoice == paramdefs::kGearNeutral ? 1.0f : 0.0f;
}
} // namespace

void TarnwickProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int gear = roundedGearChoice (gearParameter->load());
    engine.gearIndex = engineGearIndex (gear);
    engine.blend = blendParameter->load();
    engine.sendMode = modeParameter->load() > 0.5f;

    // An infinite rate would stall the crossfade and size the engine beyond memory; treat it like an unknown rate.
    const double usableRate = std::isfinite (sampleRate) ? sampleRate : 0.0;

    const int block = std::max (kSmallestPreparedBlock, maximumExpectedSamplesPerBlock);
    engine.prepare (usableRate, block);

    // assign() keeps the storage when it is large enough, so re-preparing at the same size allocates nothing.
    for (auto& scratch : dryScratch)
        scratch.assign (static_cast<size_t> (block), 0.0f);

    const double rate = usableRate > 0.0 ? usableRate : kFallbackSampleRate;
    neutralStep = static_cast<float> (1.0 / std::max (1.0, kNeutralFadeSeconds * rate));

    const bool inNeutral = gear == paramdefs::kGearNeutral;
    neutralMix = inNeutral ? 1.0f : 0.0f;
    needsReset = inNeutral;

    setLatencySamples (0);
}

void TarnwickProcessor::reset()
{
    // Hosts call this from their own threads (JUCE's VST3 client when processing stops, the CLAP client from the
    // audio thread), possibly while a block runs: so it only asks, and the audio thread clears the engine itself.
    resetRequested.store (true);
}

void TarnwickProcessor::takeResetRequest()
{
    // A plain load first: the locked swap costs more than a whole block in Neutral, and a reset is rare.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false))
        needsReset = true;
}

void TarnwickProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const ScopedFlushDenormals flushDenormals;
    takeResetRequest();

    const int numSamples = buffer.getNumSamples();
    const int numInputChannels = std::min (2, getMainBusNumInputChannels());

    if (buffer.getNumChannels() < 2 || numInputChannels < 1)
    {
        buffer.clear();
        return;
    }

    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const int gear = roundedGearChoice (gearParameter->load());
    const float target = neutralTargetFor (gear);

    if (neutralMix >= 1.0f && target >= 1.0f)
    {
        passThrough (buffer);
        needsReset = true;
        return;
    }

    followHostTempo();

    // In Neutral the engine keeps its last gear row, so the old echoes ring on under the fade to dry.
    if (gear != paramdefs::kGearNeutral)
        engine.gearIndex = engineGearIndex (gear);
    engine.blend = blendParameter->load();
    engine.sendMode = modeParameter->load() > 0.5f;

    if (needsReset)
    {
        engine.reset();
        needsReset = false;
    }

    if (neutralMix <= 0.0f && target <= 0.0f)
        engine.process (buffer.getArrayOfWritePointers(), numInputChannels, numSamples);
    else
        processWithNeutralFade (buffer, numInputChannels, target);
}

bool TarnwickProcessor::isAtRest() const
{
    if (resetRequested.load (std::memory_order_relaxed))
        return false;
    // Fully dry, the engine is not running; it starts afresh when a gear is chosen.
    if (neutralMix >= 1.0f)
        return true;
    if (neutralMix > 0.0f || needsReset)
        return false;
    return engine.isAtRest();
}

void TarnwickProcessor::restedFor (int64_t samples)
{
    // Fully in Neutral the engine does not run, called or not.
    if (isAtRest() && neutralMix <= 0.0f)
        engine.restedFor (samples);
}

void TarnwickProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const ScopedFlushDenormals flushDenormals;
    takeResetRequest();
    passThrough (buffer);
    needsReset = true;
}

void TarnwickProcessor::followHostTempo()
{
    // Until a host reports a tempo the engine keeps its own (120 beats per minute); the standalone program has none.
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (!position.hasValue())
        return;

    const auto tempo = position->getBpm();
    if (tempo.hasValue() && *tempo > 0.0)
        engine.bpm = *tempo;
}

void TarnwickProcessor::passThrough (juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    const int mainInputs = getMainBusNumInputChannels();

    if (buffer.getNumChannels() < 2 || mainInputs < 1)
    {
        buffer.clear();
        return;
    }

    // A mono input is heard on both sides; copyFrom does nothing more than clear when the source is marked clear.
    if (mainInputs == 1 && numSamples > 0)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    for (int channel = 2; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);
}

void TarnwickProcessor::processWithNeutralFade (juce::AudioBuffer<float>& buffer, int numInputChannels, float target)
{
    const int numSamples = buffer.getNumSamples();
    const int chunk = static_cast<int> (dryScratch[0].size());
    if (numSamples <= 0 || chunk <= 0)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const float* dryRightSource = numInputChannels > 1 ? right : left;
    float* dryLeft = dryScratch[0].data();
    float* dryRight = dryScratch[1].data();
    const int engineChunk = std::max (1, engine.maxBlock);

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int pieceLength = std::min (numSamples - start, chunk);
        std::copy_n (left + start, pieceLength, dryLeft);
        std::copy_n (dryRightSource + start, pieceLength, dryRight);

        for (int done = 0; done < pieceLength;)
        {
            const int subLength = std::min (pieceLength - done, engineChunk);
            float* const channels[2]{left + start + done, right + start + done};
            engine.processChunk (channels, numInputChannels, subLength);
            done += subLength;
        }

        for (int i = 0; i < pieceLength; ++i)
        {
            // The mix moves before the sample it weights, and never passes the target.
            neutralMix = target > neutralMix ? std::min (neutralMix + neutralStep, target)
                                             : std::max (neutralMix - neutralStep, target);
            const float wetShare = 1.0f - neutralMix;
            left[start + i] = neutralMix * dryLeft[i] + wetShare * left[start + i];
            right[start + i] = neutralMix * dryRight[i] + wetShare * right[start + i];
        }
    }
}
