// The standalone program as a person meets it: started on a virtual X display with a fresh settings folder, its
// window titled "Tarnwick" is found with xdotool and photographed with ImageMagick's import, and the photograph
// must show the face picture and the gear knob where the lever projection puts it at Neutral.
#include <BinaryData.h>
#include <PluginEditor/LeverProjection.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
constexpr float kArtWidth = 1536.0f;
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 480.0f;

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start (command))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    return output.trim();
}

juce::Image picture (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    return data == nullptr ? juce::Image() : juce::ImageFileFormat::loadFrom (data, (size_t)size);
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int)a.getRed() - (int)b.getRed()) <= tolerance &&
           std::abs ((int)a.getGreen() - (int)b.getGreen()) <= tolerance &&
           std::abs ((int)a.getBlue() - (int)b.getBlue()) <= tolerance;
}

// A picture's pixel at a point of art space (1536 pixels across whatever the picture's density).
juce::Colour artPixel (const juce::Image& image, float artX, float artY, float artWidth = kArtWidth)
{
    const auto k = (float)image.getWidth() / artWidth;
    return image.getPixelAt ((int)(artX * k), (int)(artY * k));
}

// A point of the panel picture whose neighbours all share its colour, so resampling cannot change it.
bool isFlat (const juce::Image& panel, float artX, float artY)
{
    const auto centre = artPixel (panel, artX, artY);
    for (int dy = -6; dy <= 6; dy += 3)
        for (int dx = -6; dx <= 6; dx += 3)
            if (!near (artPixel (panel, artX + (float)dx, artY + (float)dy), centre, 4))
                return false;
    return true;
}

// Where the editor paints things of its own over the panel picture (art pixels): the tab's travel, the keys,
// the gearstick with its boot and shadow, the dot on the printed pattern and the logo.
const juce::Rectangle<float> kPaintedOver[] = {
    {150, 100, 700, 180}, {860, 90, 350, 210}, {300, 250, 750, 774}, {900, 620, 250, 200}, {1400, 880, 136, 144}};

struct StandaloneProgram
{
    StandaloneProgram()
    {
        home = juce::File::createTempFile ("home");
        home.createDirectory();
        started = process.start (juce::StringArray{"env", "HOME=" + home.getFullPathName(), TARNWICK_STANDALONE_PATH});
    }

    ~StandaloneProgram()
    {
        if (process.isRunning())
            process.kill();
        home.deleteRecursively();
    }

    juce::File home;
    juce::ChildProcess process;
    bool started = false;
};

TEST (Standalone, OpensItsWindowShowingTheFace)
{
    juce::ScopedJuceInitialiser_GUI gui; // for image decoding only
    StandaloneProgram program;
    ASSERT_TRUE (program.started);

    const auto panel = picture ("panel2x_png");
    const auto knob = picture ("knob2x_png");
    ASSERT_TRUE (panel.isValid());
    ASSERT_TRUE (knob.isValid());

    const auto shotFile = juce::File (TARNWICK_SHOT_DIR).getChildFile ("standalone.png");
    juce::File (TARNWICK_SHOT_DIR).createDirectory();

    // The knob at Neutral, in art pixels: points on a ring around its centre (half its radius out, clear of the
    // engraving on its top), each with the knob picture's pixel that lands there. The picture's anchor sits at
    // (117.27441, 116.97508) of its 236 by 235 art pixels.
    const auto pose = tarnwickui::leverPoseFor (0.0, 0.0);
    std::vector<juce::Point<float>> knobOffsets;
    std::vector<juce::Colour> knobColours;
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float)i / 8.0f;
        const juce::Point<float> offset (56.0f * std::cos (angle), 56.0f * std::sin (angle));
        knobOffsets.push_back (offset);
        knobColours.push_back (artPixel (knob, 117.27441f + offset.x, 116.97508f + offset.y, 236.0f));
    }
    const auto knobHits = [&] (auto&& colourAt)
    {
        int hits = 0;
        for (size_t i = 0; i < knobOffsets.size(); ++i)
            hits += near (colourAt ((float)pose.knobX + knobOffsets[i].x, (float)pose.knobY + knobOffsets[i].y),
                          knobColours[i], 24)
                        ? 1
                        : 0;
        return hits;
    };

    // Points of the panel that the editor leaves alone and that resampling cannot change.
    std::vector<juce::Point<float>> flatPoints;
    std::vector<juce::Colour> flatColours;
    for (float y = 40.0f; y < 1000.0f; y += 80.0f)
        for (float x = 40.0f; x < 1510.0f; x += 80.0f)
        {
            bool covered = false;
            for (const auto& r : kPaintedOver)
                covered = covered || r.contains (x, y);
            if (!covered && isFlat (panel, x, y))
            {
                flatPoints.push_back ({x, y});
                flatColours.push_back (artPixel (panel, x, y));
            }
        }

    // Wait for the window and for the face to be painted; the program may need a moment to open its device.
    int matched = 0, tested = 0;
    bool knobMatches = false;
    int bestKnobHits = 0;
    juce::String windowId;

    // Once the panel is seen the face has been painted, knob included, and the photograph is judged.
    for (int attempt = 0; attempt < 30 && !(tested > 20 && matched * 10 >= tested * 9); ++attempt)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        ASSERT_TRUE (program.process.isRunning()) << "the standalone program ended early";

        windowId = run ({"xdotool", "search", "--onlyvisible", "--name", "^Tarnwick$"})
                       .upToFirstOccurrenceOf ("\n", false, false);
        if (windowId.isEmpty())
            continue;

        shotFile.deleteFile();
        run ({"import", "-window", windowId, shotFile.getFullPathName()});
        const auto shot = juce::ImageFileFormat::loadFrom (shotFile);
        if (!shot.isValid())
            continue;

        // The face fills the window but for JUCE's frame around it; above it JUCE draws its own title bar and may
        // show a notice about muted input. Try each likely width and height for the face and keep the best fit.
        matched = 0;
        bestKnobHits = 0;
        tested = (int)flatPoints.size();
        for (int faceWidth = shot.getWidth(); faceWidth >= shot.getWidth() - 16; --faceWidth)
        {
            const auto scale = (float)faceWidth / kDesignWidth;
            const auto faceHeight = juce::roundToInt (kDesignHeight * scale);
            const auto toScreen = scale * kDesignWidth / kArtWidth;
            const auto left = (shot.getWidth() - faceWidth) / 2;

            for (int top = 0; top + faceHeight <= shot.getHeight(); ++top)
            {
                const auto screen = [&] (double artX, double artY)
                {
                    return shot.getPixelAt (left + juce::roundToInt ((float)artX * toScreen),
                                            top + juce::roundToInt ((float)artY * toScreen));
                };

                int hits = 0;
                for (size_t i = 0; i < flatPoints.size(); ++i)
                    hits += near (screen (flatPoints[i].x, flatPoints[i].y), flatColours[i], 12) ? 1 : 0;

                // Flat points cannot tell placements a few pixels apart; among equally good fits of the panel
                // the knob decides, so it must sit where the projection puts it to within those few pixels.
                if (hits < matched)
                    continue;
                const auto knobSeen = knobHits (screen);
                if (hits > matched || knobSeen > bestKnobHits)
                {
                    matched = hits;
                    bestKnobHits = knobSeen;
                    knobMatches = knobSeen >= 6;
                }
            }
        }
    }

    ASSERT_FALSE (windowId.isEmpty()) << "no window titled Tarnwick";
    std::printf ("%d of %d panel points match; %d of 8 knob points\n", matched, tested, bestKnobHits);
    EXPECT_GT (tested, 20) << "enough flat points of the panel picture to compare";
    EXPECT_GE (matched * 10, tested * 9) << matched << " of " << tested << " panel points match; see "
                                         << shotFile.getFullPathName();
    EXPECT_TRUE (knobMatches) << "the knob is not at the projected Neutral position; see "
                              << shotFile.getFullPathName();
    EXPECT_LT (knobHits ([&] (float x, float y) { return artPixel (panel, x, y); }), 3)
        << "the knob must look different from the panel beneath it for this check to mean anything";
}
} // namespace
