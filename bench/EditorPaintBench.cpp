// How long the editor takes to paint, offscreen as a window paints it, in a 1050x700 window at display scale 1
// (the face drawn from its @2x pictures) and 2 (@3x): a full repaint, an animation frame (the regions the gate asks
// to repaint after the stick moved a tick along a move from gear 1 to R, painted as a window paints them), the
// regions of a still stick, and the boot bent on its own picture's pixels at each density. Arg: the display scale,
// or the density for the bend.
//   nice -n -15 build/bench/tarnwick_editor_paint_bench --benchmark_repetitions=9
#include "EditorPainting.h"

#include <BinaryData.h>
#include <PluginEditor/BootWarp.h>
#include <PluginEditor/FaceRig.h>
#include <PluginEditor/GateMotion.h>

#include <benchmark/benchmark.h>

namespace
{
constexpr int kWindowWidth = 1050;
constexpr int kWindowHeight = 700;

// The stick's positions through a move from gear 1 to R, a tick apart.
std::vector<juce::Point<float>> movePositions()
{
    juce::Point<float> wayPoints[tarnwickui::kMaxWayPoints];
    const int count = tarnwickui::planWayPoints ({-1.0f, -1.0f}, {1.0f, 1.0f}, wayPoints);
    float legs[tarnwickui::kMaxWayPoints - 1] = {};
    float total = 0.0f;
    for (int i = 0; i + 1 < count; ++i)
        total += legs[i] = wayPoints[i].getDistanceFrom (wayPoints[i + 1]);

    std::vector<juce::Point<float>> positions;
    constexpr int kTicks = 26; // a 441 ms move at 60 Hz
    for (int tick = 1; tick <= kTicks; ++tick)
    {
        const double eased = tarnwickui::easedProgress ((double)tick / kTicks);
        positions.push_back (tarnwickui::pointAlongPath (wayPoints, count, legs, (float)eased * total));
    }
    return positions;
}

void BM_FullRepaint (benchmark::State& state)
{
    const auto scale = (float)state.range (0);
    facepaint::EditorUnderTest face (kWindowWidth, kWindowHeight);
    auto backBuffer = facepaint::makeBackBuffer (*face.editor, scale);
    facepaint::paintAll (*face.editor, backBuffer, scale); // the first paint decodes the pictures

    for (auto _ : state)
        facepaint::paintAll (*face.editor, backBuffer, scale);
}

void BM_AnimationFrame (benchmark::State& state)
{
    const auto scale = (float)state.range (0);
    facepaint::EditorUnderTest face (kWindowWidth, kWindowHeight);
    auto backBuffer = facepaint::makeBackBuffer (*face.editor, scale);
    facepaint::paintAll (*face.editor, backBuffer, scale);
    const auto positions = movePositions();
    size_t next = 0;

    for (auto _ : state)
    {
        const auto from = face.gate->getStickPosition();
        const auto to = positions[next++ % positions.size()];
        face.gate->jumpTo (to.x, to.y);
        facepaint::paintRegions (*face.editor, backBuffer, scale, facepaint::stickRegions (*face.gate, from, to));
    }
}

void BM_StickRegionsAtRest (benchmark::State& state)
{
    const auto scale = (float)state.range (0);
    facepaint::EditorUnderTest face (kWindowWidth, kWindowHeight);
    auto backBuffer = facepaint::makeBackBuffer (*face.editor, scale);
    facepaint::paintAll (*face.editor, backBuffer, scale);
    const auto at = face.gate->getStickPosition();
    const auto regions = facepaint::stickRegions (*face.gate, at, at);

    for (auto _ : state)
        facepaint::paintRegions (*face.editor, backBuffer, scale, regions);
}

juce::Image embeddedPicture (const juce::String& name, int density)
{
    int size = 0;
    const auto resource = name + juce::String (density) + "x_png";
    const char* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);
    return juce::ImageFileFormat::loadFrom (data, (size_t)size);
}

void BM_BootWarp (benchmark::State& state)
{
    // The boot bent on its own picture's pixels, as the gate bends it on a window's (RGB, opaque).
    const auto density = (int)state.range (0);
    const auto picture = embeddedPicture ("boot", density);
    const double pixelsPerArtUnit = embeddedPicture ("panel", density).getWidth() / (double)tarnwickui::kArtWidth;
    const tarnwickui::BootSource source (picture, tarnwickui::bootWeightsFrom (embeddedPicture ("bootweight", density)),
                                         pixelsPerArtUnit);
    tarnwickui::BootRaster raster (source, (float)pixelsPerArtUnit, {},
                                   {source.origin.x, source.origin.y, picture.getWidth(), picture.getHeight()});
    const auto rest = picture.convertedToFormat (juce::Image::RGB);
    auto bent = rest.createCopy();
    const juce::Image::BitmapData restPixels (rest, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (bent, juce::Image::BitmapData::readWrite);
    const auto positions = movePositions();
    size_t next = 0;

    for (auto _ : state)
    {
        raster.bend (source, positions[next++ % positions.size()], restPixels, out);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (BM_FullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AnimationFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StickRegionsAtRest)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BootWarp)->DenseRange (1, 3)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
