#pragma once

#include "ClapAbi.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The host's transport as JUCE's play head, so that the processor reads the tempo (and the rest of the position)
// from a CLAP host as from any other. Audio thread only: the client updates it before each piece of a block and
// the processor reads it inside processBlock.
class ClapPlayHead : public juce::AudioPlayHead
{
public:
    void setSampleRate (double rate) { sampleRate = rate; }

    // A block without transport (the host is free running) reports no position at all.
    void clear() { hasTransport = false; }

    void setTransport (const clapabi::clap_event_transport_t& transport)
    {
        current = transport;
        hasTransport = true;
        samplesSinceTransport = 0;
    }

    // The position moves on with the audio, so that each piece of a split block sees where it starts.
    void advance (uint32_t samples) { samplesSinceTransport += samples; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasTransport)
            return {};

        PositionInfo info;
        const auto flags = current.flags;
        const auto offsetSeconds = sampleRate > 0.0 ? static_cast<double> (samplesSinceTransport) / sampleRate : 0.0;
        const auto hasTempo = (flags & clapabi::CLAP_TRANSPORT_HAS_TEMPO) != 0;
        const auto beatsPerSecond = hasTempo ? current.tempo / 60.0 : 0.0;
        const auto playing = (flags & clapabi::CLAP_TRANSPORT_IS_PLAYING) != 0;

        if (hasTempo)
            info.setBpm (current.tempo);

        if ((flags & clapabi::CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0)
            info.setTimeSignature (TimeSignature{current.tsig_num, current.tsig_denom});

        if ((flags & clapabi::CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
        {
            const auto seconds = fromSecTime (current.song_pos_seconds) + (playing ? offsetSeconds : 0.0);
            info.setTimeInSeconds (seconds);
            info.setTimeInSamples (static_cast<int64_t> (std::llround (seconds * sampleRate)));
        }

        if ((flags & clapabi::CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
        {
            info.setPpqPosition (fromBeatTime (current.song_pos_beats) +
                                 (playing ? offsetSeconds * beatsPerSecond : 0.0));
            info.setPpqPositionOfLastBarStart (fromBeatTime (current.bar_start));
            info.setBarCount (current.bar_number);

            if ((flags & clapabi::CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0)
                info.setLoopPoints (
                    LoopPoints{fromBeatTime (current.loop_start_beats), fromBeatTime (current.loop_end_beats)});
        }

        info.setIsPlaying (playing);
        info.setIsRecording ((flags & clapabi::CLAP_TRANSPORT_IS_RECORDING) != 0);
        info.setIsLooping ((flags & clapabi::CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);
        return info;
    }

private:
    static double fromBeatTime (clapabi::clap_beattime t)
    {
        return static_cast<double> (t) / static_cast<double> (clapabi::CLAP_BEATTIME_FACTOR);
    }

    static double fromSecTime (clapabi::clap_sectime t)
    {
        return static_cast<double> (t) / static_cast<double> (clapabi::CLAP_SECTIME_FACTOR);
    }

    clapabi::clap_event_transport_t current{};
    bool hasTransport = false;
    uint64_t samplesSinceTransport = 0;
    double sampleRate = 44100.0;
};
