// Writes pictures of the whole editor, painted without a display, for a person to look at: every gear, and the
// fallbacks without the panel or the lever picture, at scale 1 and 2. Not a test; run it by hand:
//     build/tests/editor/tarnwick_face_pictures [folder]   (default: face-pictures in the current folder)
#include "FaceTestSupport.h"

#include <ParameterIds.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

bool writeAtBothScales (TarnwickEditor& editor, const juce::File& folder, const juce::String& name)
{
    bool written = true;
    for (const int scale : {1, 2})
        written = writePng (facetest::snapshot (editor, (float)scale),
                            folder.getChildFile (name + "@" + juce::String (scale) + "x.png")) &&
                  written;
    return written;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "face-pictures");
    if (!folder.createDirectory())
    {
        std::cerr << "cannot make " << folder.getFullPathName() << "\n";
        return 1;
    }

    TarnwickProcessor processor;
    bool written = true;
    const char* const gearNames[] = {"N", "1", "2", "3", "4", "5", "R"};
    for (int gear = 0; gear < 7; ++gear)
    {
        // A new editor shows the gear the parameter holds at once, with no animation.
        facetest::setPlainValue (processor, paramids::kGear, (float)gear);
        TarnwickEditor editor (processor);
        editor.setSize (720, 480);
        written = writeAtBothScales (editor, folder, juce::String ("face-") + gearNames[gear]) && written;
    }

    // Without the panel the editor base draws its plain title bar; without another picture the panel stays.
    facetest::setPlainValue (processor, paramids::kGear, 3.0f);
    for (const auto* missing : {"panel", "lever"})
    {
        TarnwickEditor fallback (processor, facetest::embeddedArtWithout (missing));
        fallback.setSize (720, 480);
        written = writeAtBothScales (fallback, folder, juce::String ("fallback-no-") + missing) && written;
    }

    std::cout << (written ? "pictures in " : "could not write every picture in ") << folder.getFullPathName() << "\n";
    return written ? 0 : 1;
}
