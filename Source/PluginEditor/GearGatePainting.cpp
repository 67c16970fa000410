#include "GearGate.h"

#include "KeyboardNavigation.h"
#include "StickLayers.h"

#include <kit/ArtEntry.h>
#include <kit/Fonts.h>
#include <kit/Palette.h>

namespace tarnwickui
{
namespace
{
bool isPresent (const kw::ArtEntry* entry)
{
    return entry != nullptr && entry->maxScale > 0;
}

const juce::Colour kPrintedDotColour{0xffd42a1e};
const juce::Colour kPrintedDotOutline = juce::Colour (40, 10, 8).withAlpha (0.75f);
const juce::Colour kLeverShade{(juce::uint8)8, (juce::uint8)8, (juce::uint8)10};
// Where the lever's shade lies in the lever's frame: art pixels from the mouth, the rod pointing up.
const juce::Rectangle<int> kLeverShadeArea (-32, -14, 64, 28);
} // namespace

void GearGate::paint (juce::Graphics& g)
{
    if (isFaceMode())
        paintStick (g);
    else
        paintFlatGate (g);
}

void GearGate::paintOverChildren (juce::Graphics& g)
{
    if (!isFaceMode())
    {
        paintFlatKnob (g);
        return;
    }

    // The print buttons over the printed labels are invisible, so their focus rings are drawn here.
    if (!keyboardNavigationActive (*this))
        return;

    g.setColour (kw::palette::accent.withAlpha (0.8f));
    for (auto* button : printButtons)
        if (button->hasKeyboardFocus (false))
            g.drawEllipse (button->getBounds().toFloat().reduced (2.0f), 2.0f);
}

void GearGate::paintStick (juce::Graphics& g)
{
    const float ps = skin->physicalScale (g);
    const float s = (float)getWidth() / kArtWidth;
    updateKeptPictures (ps, kw::DeviceGrid::of (g, *this));
    paintedPosition = position;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    shownBoot.paint (g);

    const auto pose = stickPoseFrom (leverPoseFor ((double)position.x, (double)position.y));

    if (auto* lever = skin->find ("lever"); isPresent (lever))
    {
        const auto& img = lever->imageFor (ps);
        const float length = pose.leverLength();

        if (img.isValid() && length > 1.0f)
        {
            const auto frame = leverFrame (pose, s);
            const auto stretch = juce::AffineTransform::scale (kLeverPictureWidth / (float)img.getWidth(),
                                                               (length + kLeverBelowMouth) / (float)img.getHeight());
            g.drawImageTransformed (img, stretch.followedBy (leverPlacement (pose, s)), false);

            {
                // The lever darkens where it goes into the rubber: the shade covers the rod itself, through the
                // picture's alpha, and not the rubber beside it. The clip is narrowed to the shade's own box first:
                // JUCE samples a picture's alpha over the clip's whole width, so this keeps the shade's pixels the
                // same whatever part of the gate is being repainted.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (kLeverShadeArea.toFloat().transformedBy (frame).getSmallestIntegerContainer());
                g.addTransform (frame);
                g.reduceClipRegion (kLeverShadeArea);
                g.setGradientFill (juce::ColourGradient (kLeverShade.withAlpha (0.0f), 0.0f, kLeverShadeArea.getY(),
                                                         kLeverShade.withAlpha (0.85f), 0.0f,
                                                         kLeverShadeArea.getBottom(), false));
                g.drawImageTransformed (img, stretch.translated (-kLeverPictureWidth / 2.0f, -length), true);
            }

            {
                // The front lip of the boot covers the lever's lower end, so the lever enters the mouth.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (bootLipClip (pose, s).getSmallestIntegerContainer());
                g.reduceClipRegion (bootLip (pose), juce::AffineTransform::scale (s));
                shownBoot.paint (g);
            }
        }
    }

    knobLayer.paint (g);

    const auto dot = printedDotArea (position, s);
    g.setColour (kPrintedDotColour);
    g.fillEllipse (dot);
    g.setColour (kPrintedDotOutline);
    g.drawEllipse (dot, 2.0f * s);

    if (hasKeyboardFocus (false) && keyboardNavigationActive (*this))
    {
        const auto ring = knobFocusRingArea (pose, s);
        g.setColour (kw::palette::accent.withAlpha (0.6f));
        g.drawRoundedRectangle (ring, ring.getWidth() * 0.5f, 2.0f);
    }
}

void GearGate::updateKeptPictures (float physicalScale, const kw::DeviceGrid& grid)
{
    const float s = (float)getWidth() / kArtWidth;

    auto* boot = skin->find ("boot");
    auto* weight = skin->find ("bootweight");
    auto* panel = skin->panel;
    if (isPresent (boot) && isPresent (weight) && isPresent (panel) && panel->imageFor (physicalScale).isValid())
    {
        // The pictures' density: the face picture's pixels per art pixel.
        const double c = (double)panel->imageFor (physicalScale).getWidth() / (double)kArtWidth;
        shownBoot.update (boot->imageFor (physicalScale), weight->imageFor (physicalScale), c, grid, s, position);
    }
    else
    {
        shownBoot.clear();
    }

    const auto imageOf = [this, physicalScale] (const char* name) -> juce::Image
    {
        auto* entry = skin->find (name);
        return isPresent (entry) ? entry->imageFor (physicalScale) : juce::Image();
    };
    const auto pose = stickPoseFrom (leverPoseFor ((double)position.x, (double)position.y));
    // The knob is largest where the lever leans furthest toward the viewer: the middle of the bottom row.
    const auto nearest = stickPoseFrom (leverPoseFor (0.0, 1.0));
    knobLayer.update (imageOf ("knob"), imageOf ("knobshadow"), knobPictureArea (pose, s), knobShadowArea (pose, s),
                      grid, knobPictureArea (nearest, s).getUnion (knobShadowArea (nearest, s)));
}

void GearGate::releaseKeptPictures()
{
    shownBoot.clear();
    knobLayer.clear();
}

juce::RectangleList<int> GearGate::stickChangeRegions (juce::Point<float> from, juce::Point<float> to) const
{
    juce::RectangleList<int> regions;
    if (!isFaceMode())
        return regions;

    const float s = (float)getWidth() / kArtWidth;
    // Everything drawn round the stick at one position; a pixel more each way for the edges' smoothing.
    const auto stickAt = [s] (juce::Point<float> stick)
    {
        const auto pose = stickPoseFrom (leverPoseFor ((double)stick.x, (double)stick.y));
        const juce::Rectangle<float> leverPicture (0.0f, 0.0f, kLeverPictureWidth,
                                                   pose.leverLength() + kLeverBelowMouth);
        return leverPicture.transformedBy (leverPlacement (pose, s))
            .getUnion (bootLipClip (pose, s))
            .getUnion (knobShadowArea (pose, s))
            .getUnion (knobPictureArea (pose, s))
            .getUnion (knobFocusRingArea (pose, s))
            .expanded (2.0f);
    };
    auto stick = stickAt (from).getUnion (stickAt (to));
    if (const auto boot = shownBoot.movingArea(); from != to && !boot.isEmpty())
        stick = stick.getUnion (boot.expanded (2.0f));

    // The dot with its outline, 2 * s wide across its edge.
    const auto dotAt = [s] (juce::Point<float> p) { return printedDotArea (p, s).expanded (s + 2.0f); };
    const auto dot = dotAt (from).getUnion (dotAt (to)).getSmallestIntegerContainer();

    // One rectangle round the stick, so that every layer JUCE draws there is drawn whole, as in a full paint.
    const auto stickPixels = stick.getSmallestIntegerContainer();
    if (stickPixels.intersects (dot))
        regions.add (stickPixels.getUnion (dot));
    else
    {
        regions.add (stickPixels);
        regions.add (dot);
    }
    regions.clipTo (getLocalBounds());
    return regions;
}

void GearGate::paintFlatGate (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (kw::palette::panel);
    g.fillRoundedRectangle (bounds, 14.0f);
    g.setColour (kw::palette::outline);
    g.drawRoundedRectangle (bounds.reduced (1.0f), 14.0f, 2.0f);

    const float slotWidth = std::max (knobSize * 0.28f, 6.0f);
    const float half = slotWidth / 2.0f;

    juce::Path slots;
    for (int column = -1; column <= 1; ++column)
    {
        const auto top = flatGatePoint ((float)column, -1.0f);
        const auto bottom = flatGatePoint ((float)column, 1.0f);
        slots.addRoundedRectangle (top.x - half, top.y, slotWidth, bottom.y - top.y, half);
    }
    const auto left = flatGatePoint (-1.0f, 0.0f);
    const auto right = flatGatePoint (1.0f, 0.0f);
    slots.addRoundedRectangle (left.x, left.y - half, right.x - left.x, slotWidth, half);

    g.setColour (kw::palette::background);
    g.fillPath (slots);
    g.setColour (kw::palette::outline.darker (0.4f));
    g.strokePath (slots, juce::PathStrokeType (1.5f));
}

void GearGate::paintFlatKnob (juce::Graphics& g)
{
    const auto knob = knobCentre (position.x, position.y);
    const float r = knobSize * 0.42f;
    const juce::Rectangle<float> body (knob.x - r, knob.y - r, 2.0f * r, 2.0f * r);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillEllipse (body.translated (2.0f, 3.0f));

    g.setGradientFill (juce::ColourGradient (kw::palette::accent.brighter (0.35f), knob.x - 0.4f * r, knob.y - 0.5f * r,
                                             kw::palette::accentDark, knob.x + r, knob.y + r, true));
    g.fillEllipse (body);

    // The gear's name shows only while the knob rests on a gear.
    const int index = gearIndexAt (position.x, position.y);
    if (animating || dragging || index < 0 || index >= printButtons.size())
        return;

    g.setColour (kw::palette::text);
    g.setFont (kw::boldFont (1.1f * r));
    g.drawText (printButtons[index]->getButtonText(), body, juce::Justification::centred, true);
}
} // namespace tarnwickui
