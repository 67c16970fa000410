// Times Tarnwick.clap rendering through the CLAP test host, the way a host runs it: one instance, activated at
// 48 kHz, blocks of 512 samples (or the size given) with the host's tempo, a steady signal in. For each gear it prints
// the audio rendered, the wall-clock time it took and their ratio (how many times faster than real time). The same
// program is built for Linux and for Windows, where it runs under Wine: Windows speed is measured in the Windows DLL.
//
//     tarnwick_clap_render_timer [SECONDS_PER_GEAR [BLOCK]]        (default 10 s, 512 samples)

#include "ClapTestHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace claptest;

int main (int argc, char** argv)
{
    const double secondsPerGear = argc > 1 ? std::atof (argv[1]) : 10.0;
    constexpr double kRate = 48000.0;
    const auto blockSize = static_cast<uint32_t> (argc > 2 ? std::atoi (argv[2]) : 512);

    const auto* entry = loadEntry (TARNWICK_CLAP_PATH);

    if (entry == nullptr || !(secondsPerGear > 0.0) || blockSize < 1 || blockSize > 8192)
    {
        std::fprintf (stderr, "cannot load %s (or no time or no block size of 1 to 8192 given)\n", TARNWICK_CLAP_PATH);
        return 1;
    }

    TestHost host (*entry);
    const auto* plugin = host.create (TARNWICK_CLAP_ID);

    if (plugin == nullptr || !plugin->activate (plugin, kRate, 1, blockSize) || !plugin->start_processing (plugin))
    {
        std::fprintf (stderr, "cannot create and start %s\n", TARNWICK_CLAP_ID);
        return 1;
    }

    // A voice-like signal, made beforehand and played in a loop: a slow swell of two partials, loud enough to open
    // the ducking and fill the echoes.
    constexpr double kTwoPi = 6.283185307179586;
    constexpr size_t kLoop = 48000;
    std::vector<float> signalLeft (kLoop), signalRight (kLoop);

    for (size_t i = 0; i < kLoop; ++i)
    {
        const auto t = static_cast<double> (i) / kRate;
        const auto swell = 0.5 - 0.5 * std::cos (kTwoPi * t);
        signalLeft[i] = static_cast<float> (0.3 * swell * std::sin (kTwoPi * 220.0 * t));
        signalRight[i] = static_cast<float> (0.3 * swell * std::sin (kTwoPi * 330.0 * t));
    }

    std::vector<float> left (blockSize), right (blockSize), outLeft, outRight;
    const auto transport = tempoTransport (120.0);
    const auto blocks = static_cast<long> (secondsPerGear * kRate / blockSize);
    const auto gearId = juceHash ("gear");
    const char* const names[] = {"N", "1", "2", "3", "4", "5", "R"};
    size_t at = 0;

    for (int gear = 0; gear <= 6; ++gear)
    {
        InputEvents toGear;
        toGear.addParamValue (0, gearId, gear);
        processStereo (plugin, left, right, outLeft, outRight, toGear, &transport);

        const auto start = std::chrono::steady_clock::now();

        for (long b = 0; b < blocks; ++b)
        {
            for (uint32_t i = 0; i < blockSize; ++i, at = (at + 1) % kLoop)
            {
                left[i] = signalLeft[at];
                right[i] = signalRight[at];
            }

            processStereo (plugin, left, right, outLeft, outRight, InputEvents(), &transport);
        }

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const auto rendered = static_cast<double> (blocks * blockSize) / kRate;
        std::printf ("gear %s: %.1f s of audio in %.3f s, %.1f times real time\n", names[gear], rendered, took.count(),
                     rendered / took.count());
    }

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    plugin->destroy (plugin);
    return 0;
}
