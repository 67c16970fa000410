/*
 * Builds an editor around its own processor for offscreen painting and paints it into an image as
 * a window would, whole or clipped to dirty regions. makeBackBuffer sizes the image in physical
 * pixels; paintAll and paintRegions scale the context by the same factor, so both take the scale
 * used to make the buffer. stickRegions turns the gate's changed regions into editor coordinates
 * for paintRegions. embeddedArtWithout serves the embedded art minus one named set, from name
 * lists kept for the whole run.
 */
#include "EditorPainting.h"

#include <BinaryData.h>
#include <PluginEditor/GateMotion.h>
#include <kit/ResourceName.h>

#include <map>

namespace facepaint
{
EditorUnderTest::EditorUnderTest (int width, int height, const std::string& missingArt)
{
    // An empty missingArt gives the editor all of its embedded art.
    editor = missingArt.empty() ? std::make_unique<TarnwickEditor> (processor)
                                : std::make_unique<TarnwickEditor> (processor, embeddedArtWithout (missingArt));
    editor->setSize (width, height);

    // Searches the editor's direct children only; if several are gear gates, the last one is kept.
    for (auto* child : editor->getChildren())
        if (auto* found = dynamic_cast<tarnwickui::GearGate*> (child))
            gate = found;
}

EditorUnderTest::~EditorUnderTest()
{
    // Run in the destructor body, so the editor goes before any member, including the processor it
    // was built on.
    editor.reset();
}

juce::Image makeBackBuffer (const juce::Component& editor, float physicalScale)
{
    // 1050 by 700 at scale 2 gives 2100 by 1400; true clears the image first.
    return juce::Image (juce::Image::RGB, juce::roundToInt ((float)editor.getWidth() * physicalScale),
                        juce::roundToInt ((float)editor.getHeight() * physicalScale), true);
}

void paintAll (juce::Component& editor, juce::Image& backBuffer, float physicalScale)
{
    juce::Graphics g (backBuffer);
    g.addTransform (juce::AffineTransform::scale (physicalScale));
    editor.paintEntireComponent (g, true);
}

void paintRegions (juce::Component& editor,
                   juce::Image& backBuffer,
                   float physicalScale,
                   const juce::RectangleList<int>& regions)
{
    // A window clips its back buffer to the dirty regions in physical pixels before scaling the context.
    juce::RectangleList<int> physical;
    for (const auto& r : regions)
        physical.add ((r.toFloat() * physicalScale).getSmallestIntegerContainer());

    juce::LowLevelGraphicsSoftwareRenderer context (backBuffer, {}, physical);
    context.addTransform (juce::AffineTransform::scale (physicalScale));
    juce::Graphics g (context);
    editor.paintEntireComponent (g, true);
}

juce::RectangleList<int> stickRegions (const tarnwickui::GearGate& gate, juce::Point<float> from, juce::Point<float> to)
{
    auto regions = gate.stickChangeRegions (from, to);
    // The gate reports regions in its own coordinates; offsetting by its position gives the
    // editor's.
    regions.offsetAll (gate.getPosition());
    return regions;
}

kw::ArtSource embeddedArtWithout (const std::string& artName)
{
    // One name list per set for the whole run: the shared art cache is keyed by the list's address.
    static std::map<std::string, std::vector<const char*>> lists;
    // The map is static, so each list and its data pointer outlive every ArtSource handed out.
    auto& names = lists[artName];

    if (names.empty())
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            juce::String stem, extension;
            int density = 0;
            kw::parseResourceName (BinaryData::namedResourceList[i], stem, density, extension);
            // Only the stem is compared, so every density and extension of the named art is left
            // out.
            if (stem.toStdString() != artName)
                names.push_back (BinaryData::namedResourceList[i]);
        }

    return {names.data(), (int)names.size(), &BinaryData::getNamedResource};
}
} // namespace facepaint
