// Pictures of the real editor, painted offscreen as a window paints it, to show that a change to the painting
// leaves the pixels alone (or exactly which ones it changes):
//   tarnwick_face_frames write DIR      paints every case into DIR/<case>.png
//   tarnwick_face_frames compare DIR    paints every case again and compares it with DIR/<case>.png
// Cases: every gear, full paints and repaint frames partway through moves, the two fallbacks, at window sizes
// 720x480 and 1050x700 and display scales 1 and 2 (so each picture density is used).
#include "EditorPainting.h"

#include <PluginEditor/GateTable.h>

#include <functional>
#include <iostream>

namespace
{
struct Case
{
    juce::String name;
    juce::Image picture;
};

// Gate positions partway along moves: N to 1, 1 to R, 2 to 4, 5 to N.
const juce::Point<float> kMidMove[] = {{-0.5f, 0.0f}, {-1.0f, -0.55f}, {0.35f, 0.0f}, {1.0f, 0.6f},
                                       {-1.0f, 0.3f}, {0.0f, 0.45f},   {1.0f, -0.8f}, {0.85f, 0.0f}};

void forEachCase (const std::function<void (Case)>& take)
{
    const char* const gearNames[] = {"N", "1", "2", "3", "4", "5", "R"};

    for (const auto size : {juce::Point<int> (720, 480), juce::Point<int> (1050, 700)})
        for (const float scale : {1.0f, 2.0f})
        {
            const auto tag = juce::String (size.x) + "x" + juce::String (size.y) + "@" + juce::String ((int)scale);
            facepaint::EditorUnderTest face (size.x, size.y);

            for (int gear = 0; gear < tarnwickui::kGearCount; ++gear)
            {
                face.gate->jumpTo (tarnwickui::kGateX[gear], tarnwickui::kGateY[gear]);
                auto picture = facepaint::makeBackBuffer (*face.editor, scale);
                facepaint::paintAll (*face.editor, picture, scale);
                take ({"gear-" + juce::String (gearNames[gear]) + "-" + tag, picture});
            }

            int frame = 0;
            for (const auto mid : kMidMove)
            {
                face.gate->jumpTo (mid.x, mid.y);
                auto full = facepaint::makeBackBuffer (*face.editor, scale);
                facepaint::paintAll (*face.editor, full, scale);
                take ({"mid-" + juce::String (frame) + "-full-" + tag, full});

                // The frame a tick shows: the last picture with only the regions the gate asks for painted again.
                face.gate->jumpTo (0.0f, 0.0f);
                auto repainted = facepaint::makeBackBuffer (*face.editor, scale);
                facepaint::paintAll (*face.editor, repainted, scale);
                face.gate->jumpTo (mid.x, mid.y);
                facepaint::paintRegions (*face.editor, repainted, scale,
                                         facepaint::stickRegions (*face.gate, {0.0f, 0.0f}, mid));
                take ({"mid-" + juce::String (frame) + "-tick-" + tag, repainted});
                ++frame;
            }

            for (const auto* missing : {"panel", "lever"})
            {
                facepaint::EditorUnderTest fallback (size.x, size.y, missing);
                auto picture = facepaint::makeBackBuffer (*fallback.editor, scale);
                facepaint::paintAll (*fallback.editor, picture, scale);
                take ({"fallback-no-" + juce::String (missing) + "-" + tag, picture});
            }
        }
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

struct Difference
{
    int pixels = 0;
    int largest = 0;           // of any channel, in levels
    juce::Rectangle<int> area; // around every differing pixel
};

// The pixels that differ, and a picture marking them in red over a darkened copy of a.
Difference difference (const juce::Image& a, const juce::Image& b, juce::Image& marks)
{
    Difference d;
    marks = juce::Image (juce::Image::RGB, a.getWidth(), a.getHeight(), true);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int apart = std::max ({std::abs ((int)p.getRed() - (int)q.getRed()),
                                         std::abs ((int)p.getGreen() - (int)q.getGreen()),
                                         std::abs ((int)p.getBlue() - (int)q.getBlue())});
            if (apart > 0)
            {
                ++d.pixels;
                d.largest = std::max (d.largest, apart);
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({x, y, 1, 1});
                marks.setPixelAt (x, y, juce::Colour ((juce::uint8)std::min (255, 64 + apart * 16), 0, 0));
            }
            else
                marks.setPixelAt (x, y, p.withMultipliedBrightness (0.35f));
        }
    return d;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 || (juce::String (argv[1]) != "write" && juce::String (argv[1]) != "compare"))
    {
        std::cerr << "usage: tarnwick_face_frames write|compare DIR\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    const bool write = juce::String (argv[1]) == "write";
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    folder.createDirectory();
    int cases = 0, differing = 0;

    forEachCase (
        [&] (Case c)
        {
            ++cases;
            const auto file = folder.getChildFile (c.name + ".png");
            if (write)
            {
                if (!writePng (c.picture, file))
                    std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return;
            }

            const auto stored = juce::ImageFileFormat::loadFrom (file);
            if (!stored.isValid() || stored.getBounds() != c.picture.getBounds())
            {
                ++differing;
                std::cout << c.name << ": no stored picture of this size\n";
                return;
            }

            juce::Image marks;
            const auto d = difference (stored, c.picture, marks);
            if (d.pixels > 0)
            {
                ++differing;
                std::cout << c.name << ": " << d.pixels << " pixels differ, by up to " << d.largest << ", within ("
                          << d.area.toString() << ")\n";
                writePng (c.picture, folder.getChildFile ("now-" + c.name + ".png"));
                writePng (marks, folder.getChildFile ("diff-" + c.name + ".png"));
            }
        });

    std::cout << cases << " cases, " << (write ? "written" : juce::String (differing) + " differ") << "\n";
    return differing == 0 ? 0 : 1;
}
