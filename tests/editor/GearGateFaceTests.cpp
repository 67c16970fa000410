/*
 * Tests the gear gate in face mode, where setFaceLayout lays it out over pictures. They cover move
 * lengths and durations at two widths, the regions each animation tick repaints, the logo area
 * that lets clicks through, the grab radius, and boot and marker painting; they also cover the
 * flat gate's knob label and keyboard-navigation switching. The pictures are plain-coloured PNGs
 * that faceArt puts once into a map, and fakeResource hands them to kw::ArtStore. The FaceGate
 * fixture builds JUCE, processor, host view, skin and gate in declaration order, so the gate is
 * made after the parameter tree it binds to. Its tests call layOut before anything that reads the
 * projected layout.
 */
#include "GearGateProbe.h"
#include "GearTestProcessor.h"

#include <PluginEditor/KeyboardNavigation.h>
#include <kit/ArtStore.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tarnwickui;
using Probe = GearGateProbe;

namespace
{
// A face art set made on the spot: plain-coloured pictures at @1x and @2x, sized like the product's. The bytes are
// kept as plain strings: the map lives on after JUCE's leak detector has counted its objects at exit.
std::map<std::string, std::string>& resources()
{
    // A function-local static, so the map is made on first use and lasts for the whole run;
    // faceArt fills it only while it is empty.
    static std::map<std::string, std::string> blocks;
    return blocks;
}

// The lookup handed to kw::ArtSource: for a stored name it returns the PNG bytes and their length,
// for any other name null with size 0.
const char* fakeResource (const char* name, int& size)
{
    auto found = resources().find (name);
    if (found == resources().end())
    {
        size = 0;
        return nullptr;
    }
    // The pointer points into the map's string, which stays put because map nodes never move and
    // entries are written only in faceArt's single filling pass.
    size = (int)found->second.size();
    return found->second.data();
}

void addPicture (const std::string& name, int w, int h, juce::Colour colour)
{
    // clear fills every pixel with the one colour, so the painting test can tell which picture a
    // pixel came from by its colour alone.
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    // Encoded as PNG, then copied byte for byte into the map under the given name; a second call
    // with the same name would replace the bytes.
    juce::PNGImageFormat().writeImageToStream (image, out);
    resources()[name].assign (static_cast<const char*> (out.getData()), out.getDataSize());
}

const kw::ArtSource& faceArt()
{
    // The names the art source lists; the count 9 given below must match this array's length.
    static const char* const names[] = {"panel_png",  "panel2x_png",    "boot_png",
                                        "boot2x_png", "bootweight_png", "bootweight2x_png",
                                        "knob_png",   "knobshadow_png", "lever_png"};
    // Static, so every caller gets the same source; it refers to names and fakeResource, which
    // both last for the whole run.
    static const kw::ArtSource source{names, 9, fakeResource};

    // Only the first call encodes the nine pictures; later calls find the map filled and return
    // the source as it is. The @2x sizes are about twice the @1x ones (217 by 204 against 433 by
    // 407).
    if (resources().empty())
    {
        addPicture ("panel_png", 720, 480, juce::Colours::black);
        addPicture ("panel2x_png", 1440, 960, juce::Colours::black);
        addPicture ("boot_png", 217, 204, juce::Colours::green);
        addPicture ("boot2x_png", 433, 407, juce::Colours::green);
        addPicture ("bootweight_png", 217, 204, juce::Colours::black); // no rubber moves
        addPicture ("bootweight2x_png", 433, 407, juce::Colours::black);
        addPicture ("knob_png", 236, 235, juce::Colours::blue);
        addPicture ("knobshadow_png", 26, 20, juce::Colours::transparentBlack);
        addPicture ("lever_png", 10, 100, juce::Colours::white);
    }
    return source;
}

// Print button areas in one row: gear i at x = 440 + 20 i, y 280, 16 by 16 pixels, so gear 2 lands
// at (480, 280), which LetsClicksOnTheLogoThrough checks.
std::array<juce::Rectangle<int>, kGearCount> printAreas()
{
    std::array<juce::Rectangle<int>, kGearCount> areas;
    for (int i = 0; i < kGearCount; ++i)
        areas[(size_t)i] = {440 + 20 * i, 280, 16, 16};
    return areas;
}

struct FaceGate : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    HostView host{processor.gear()};
    kw::Skin skin; // no pictures: enough for the motion, which reads only the lever model
    // Built last, after the processor whose parameterTree and gear id it binds to.
    GearGate gate{processor.parameterTree, paramids::kGear};

    // The height is two thirds of the width (720 gives 480, 1440 gives 960). The last rectangle is
    // the logo area where the gate lets clicks through.
    void layOut (int width)
    {
        gate.setBounds (0, 0, width, width * 2 / 3);
        gate.setFaceLayout (&skin, printAreas(), {670, 430, 44, 44});
    }

    // jumpTo puts the stick on the start gear without animating, so moveTo plans its way points
    // from that gear and the probe can read the plan before any tick.
    void moveFromTo (int from, int to)
    {
        gate.jumpTo (kGateX[from], kGateY[from]);
        gate.moveTo (kGateX[to], kGateY[to], to);
    }
};
} // namespace

// The same leg lengths in art pixels are expected at 720 and at 1440 wide, so moves are measured
// on the picture, not in window pixels. For example, 0 to 1 gives legs 112.4 and 77.1 and lasts
// 260.5 ms at both widths.
TEST_F (FaceGate, MovesAreMeasuredOnTheProjectedPictureAtAnyWidth)
{
    struct Case
    {
        int from, to;
        std::vector<float> legs; // art pixels
        double durationMs;
    };
    const Case cases[] = {
        {0, 3, {80.0f}, 162.0},
        {0, 1, {112.4f, 77.1f}, 260.5},
        {1, 6, {77.1f, 224.0f, 89.5f}, 441.5},
    };
    for (int width : {720, 1440})
    {
        layOut (width);
        for (const auto& c : cases)
        {
            moveFromTo (c.from, c.to);
            // A move of n legs has n + 1 way points, the start included.
            ASSERT_EQ (Probe::wayPointCount (gate), (int)c.legs.size() + 1);
            for (size_t i = 0; i < c.legs.size(); ++i)
                EXPECT_NEAR (Probe::segmentLength (gate, (int)i), c.legs[i], 0.1f) << width << ": leg " << i;
            EXPECT_NEAR (Probe::durationMs (gate), c.durationMs, 0.1) << width << ": " << c.from << " to " << c.to;
        }
    }
}

// Key n names the gear already shown, so nothing animates and no gesture opens. With zero bounds
// every leg has length zero, yet the move to 5 must still finish at once and write exactly one
// gesture.
TEST_F (FaceGate, AMoveToWhereTheKnobIsCompletesAtOnceEvenWithoutArea)
{
    layOut (720);
    gate.keyPressed (juce::KeyPress ('n', {}, 'n'));
    EXPECT_FALSE (gate.isAnimating());

    gate.setBounds (0, 0, 0, 0); // every projected point coincides
    gate.keyPressed (juce::KeyPress ('5', {}, '5'));
    EXPECT_FALSE (gate.isAnimating());
    // (1, -1) is gear 5's place in the gate table.
    EXPECT_EQ (gate.getStickPosition(), juce::Point<float> (1.0f, -1.0f));
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
}

// What a component asks to repaint, caught where a cached image of it would be told.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Marks a repaint of the whole gate; the tick test requires this to stay false, so only
    // partial regions count.
    bool invalidateAll() override
    {
        everything = true;
        return true;
    }
    // Collects each partial repaint request the gate makes.
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
    bool everything = false;
};

// Compares the two lists as covered areas: each rectangle of one must lie inside the other's
// union, both ways round, so lists that cut the same area into different rectangles still match.
bool sameArea (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    for (const auto& r : a)
        if (!b.containsRectangle (r))
            return false;
    for (const auto& r : b)
        if (!a.containsRectangle (r))
            return false;
    return true;
}

// Ticks at 0.3, 0.6 and 0.9 of a move from N to gear 1. The expected region runs from where the
// stick was last painted to where it is now.
TEST_F (FaceGate, EachTickRepaintsWhatChangedSinceTheStickWasLastPainted)
{
    layOut (720);
    gate.setVisible (true);
    // Paints the whole gate off screen; the next tick's region is measured from the stick position
    // this paint shows.
    const auto paint = [this]
    {
        juce::Image image (juce::Image::RGB, 720, 480, true);
        juce::Graphics g (image);
        gate.paintEntireComponent (g, false);
    };
    const auto recordTick = [this] (double fraction)
    {
        auto* recorder = new RepaintRecorder; // the gate owns it
        gate.setCachedComponentImage (recorder);
        recorder->everything = false; // taking the recorder on repaints the whole gate once
        Probe::tickAt (gate, fraction);
        // Copied out before the recorder is dropped, since setting the cached image to null
        // deletes it.
        const auto areas = recorder->areas;
        EXPECT_FALSE (recorder->everything);
        gate.setCachedComponentImage (nullptr);
        return areas;
    };

    paint(); // the stick is shown in N
    gate.moveTo (kGateX[1], kGateY[1], 1);
    const auto first = recordTick (0.3);
    const auto atFirst = gate.getStickPosition();
    EXPECT_TRUE (sameArea (first, gate.stickChangeRegions ({0.0f, 0.0f}, atFirst)));

    // No paint came between the ticks: the window still shows N, and the next tick reaches back to it.
    const auto second = recordTick (0.6);
    const auto atSecond = gate.getStickPosition();
    EXPECT_TRUE (sameArea (second, gate.stickChangeRegions ({0.0f, 0.0f}, atSecond)));

    paint();
    const auto third = recordTick (0.9);
    EXPECT_TRUE (sameArea (third, gate.stickChangeRegions (atSecond, gate.getStickPosition())));
    EXPECT_FALSE (third.containsRectangle (gate.stickChangeRegions ({0.0f, 0.0f}, atFirst).getBounds()))
        << "what N covered is not painted again";
}

TEST_F (FaceGate, LetsClicksOnTheLogoThrough)
{
    layOut (720);
    // Logo rectangle (670, 430, 44, 44): hitTest is false for x from 670 through 713 and true at
    // 669 and 714, so clicks there pass to what lies below.
    EXPECT_FALSE (gate.hitTest (670, 430));
    EXPECT_FALSE (gate.hitTest (713, 473));
    EXPECT_TRUE (gate.hitTest (714, 430)) << "the right edge is outside";
    EXPECT_TRUE (gate.hitTest (669, 430));
    EXPECT_EQ (gate.getPrintButton (2)->getBounds(), juce::Rectangle<int> (480, 280, 16, 16));
    EXPECT_EQ (gate.getPrintButton (2)->getAlpha(), 0.0f) << "the face prints the labels itself";
}

TEST_F (FaceGate, GrabRadiusFollowsTheKnobsPerspective)
{
    // Here 1.05 times the 112 art pixel radius is 117.6 pixels, so a press 117 pixels right of the
    // knob centre grabs it and one at 118 does not.
    layOut (1536); // one art pixel per gate pixel
    const auto knob = gate.knobCentre (0.0f, 0.0f);
    gate.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {knob.x + 117.0f, knob.y}, {},
                                      0, 0, 0, 0, 0, &gate, &gate, {}, {}, {}, 1, false));
    EXPECT_TRUE (gate.isDragging()) << "within 1.05 times the 112 art pixel radius";

    // Ending the drag puts the gate back at rest, so the second press starts from the same state
    // as the first.
    gate.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0, &gate,
                                    &gate, {}, {}, {}, 1, false));
    gate.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {knob.x + 118.0f, knob.y}, {},
                                      0, 0, 0, 0, 0, &gate, &gate, {}, {}, {}, 1, false));
    EXPECT_FALSE (gate.isDragging());
}

TEST (FaceGatePainting, DrawsBootKnobAndMarkerAndKeepsTheBootUntilTheDensityChanges)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    kw::ArtStore store (faceArt());
    auto skin = store.makeSkin();
    GearGate gate (processor.parameterTree, paramids::kGear);
    gate.setBounds (0, 0, 720, 480);
    gate.setFaceLayout (&skin, printAreas(), {});

    juce::Image at1x (juce::Image::ARGB, 720, 480, true);
    {
        juce::Graphics g (at1x);
        gate.paintEntireComponent (g, false);
    }
    EXPECT_EQ (at1x.getPixelAt (481, 335).getPixelARGB().getNativeARGB(), 0xffd42a1eu) << "the marker at N";
    // These checks rely on faceArt's plain colours: blue can only come from the knob picture,
    // green only from the boot.
    EXPECT_EQ (at1x.getPixelAt (315, 246), juce::Colours::blue) << "the knob at rest";
    EXPECT_EQ (at1x.getPixelAt (230, 450), juce::Colours::green) << "the boot, away from the lever";

    // The boot is kept at the window's pixels: at scale 1 those of the @1x picture.
    const auto& boot = Probe::shownBoot (gate);
    EXPECT_EQ (boot.picture().getWidth(), 217);

    auto paintAt2x = [&gate]
    {
        juce::Image at2x (juce::Image::ARGB, 1440, 960, true);
        juce::Graphics g (at2x);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        gate.paintEntireComponent (g, false);
        return at2x;
    };

    paintAt2x();
    EXPECT_EQ (boot.picture().getWidth(), 433) << "a new density makes it again";
    // Keeping the pixel data pointer lets the next paints show whether the picture was made again
    // or only drawn again.
    const auto* keptPixels = boot.picture().getPixelData();

    paintAt2x();
    EXPECT_EQ (boot.picture().getPixelData(), keptPixels) << "same density, same stick: the kept picture is drawn";

    // Key 3 starts an animated move; finishMove runs it to its end, so the next paint shows the
    // stick at rest in gear 3.
    gate.keyPressed (juce::KeyPress ('3', {}, '3'));
    Probe::finishMove (gate);
    const auto moved = paintAt2x();
    EXPECT_EQ (boot.picture().getPixelData(), keptPixels) << "a moved stick bends the boot in the same picture";
    EXPECT_EQ (moved.getPixelAt (962, 624).getPixelARGB().getNativeARGB(), 0xffd42a1eu)
        << "the marker at gear 3's end of the printed H, art (1026, 666)";
}

// The gate has no face layout, so it paints its own knob. Counting pixels brighter than 0.85 in a
// 20 by 20 square round the knob centre shows whether a gear name is written on it.
TEST (FlatGatePainting, KnobCarriesTheGearsNameOnlyAtRest)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    GearGate gate (processor.parameterTree, paramids::kGear);
    gate.setBounds (0, 0, 400, 300);

    auto knobPixels = [&gate]
    {
        juce::Image image (juce::Image::ARGB, 400, 300, true);
        juce::Graphics g (image);
        gate.paintEntireComponent (g, false);
        // The square follows the current stick position, so during a move it is cut where the knob
        // is at that tick.
        const auto knob = gate.knobCentre (gate.getStickPosition().x, gate.getStickPosition().y);
        return image.getClippedImage (juce::Rectangle<float> (knob.x - 10, knob.y - 10, 20, 20).toNearestInt())
            .createCopy();
    };
    auto lightPixels = [] (const juce::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getPerceivedBrightness() > 0.85f ? 1 : 0;
        return count;
    };

    EXPECT_FLOAT_EQ (gate.getKnobSize(), 51.0f);
    EXPECT_GT (lightPixels (knobPixels()), 5) << "\"N\" is written on the resting knob";

    gate.keyPressed (juce::KeyPress ('1', {}, '1'));
    // Half-way through the move from N to gear 1 the knob is between gears.
    Probe::tickAt (gate, 0.5);
    EXPECT_EQ (lightPixels (knobPixels()), 0) << "no name while the knob travels or rests between gears";

    Probe::finishMove (gate);
    EXPECT_GT (lightPixels (knobPixels()), 5);
}

namespace
{
// Holds the navigation flag; once the gate is its child, keyboardNavigationActive for the gate and
// its print buttons follows this flag.
struct EditorWithNavigation final : juce::Component, KeyboardNavigationOwner
{
    bool isKeyboardNavigationActive() const override { return active; }
    void setKeyboardNavigation (bool shouldBeActive) override { active = shouldBeActive; }
    bool active = false;
};
} // namespace

// On its own the gate reports navigation as active. Inside the editor it follows the editor's
// flag, which starts false, and any key that reaches the gate, even one it refuses such as ctrl+z,
// turns the flag on for the gate's buttons too.
TEST (GearGateKeyboardNavigation, AnyKeyThatReachesTheGateTurnsFocusRingsOn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    GearGate gate (processor.parameterTree, paramids::kGear);
    EXPECT_TRUE (keyboardNavigationActive (gate)) << "on its own the gate shows its focus";

    EditorWithNavigation editor;
    editor.addAndMakeVisible (gate);
    EXPECT_FALSE (keyboardNavigationActive (gate));
    EXPECT_FALSE (keyboardNavigationActive (*gate.getPrintButton (3)));

    EXPECT_FALSE (gate.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z')));
    EXPECT_TRUE (editor.active) << "also for keys the gate does not take";
    EXPECT_TRUE (keyboardNavigationActive (*gate.getPrintButton (3)));
}
