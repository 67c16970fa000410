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

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    if (!bootPaintedBelow)
        paintBoot (g, ps);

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
                const juce::Rectangle<int> shadeArea (-32, -14, 64, 28);
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (shadeArea.toFloat().transformedBy (frame).getSmallestIntegerContainer());
                g.addTransform (frame);
                g.reduceClipRegion (shadeArea);
                g.setGradientFill (juce::ColourGradient (kLeverShade.withAlpha (0.0f), 0.0f, -14.0f,
                                                         kLeverShade.withAlpha (0.85f), 0.0f, 14.0f, false));
                g.drawImageTransformed (img, stretch.translated (-kLeverPictureWidth / 2.0f, -length), true);
            }

            if (bootWarp.warped.isValid() && bootWarp.drawnArea.getWidth() > 0.0f &&
                bootWarp.drawnArea.getHeight() > 0.0f)
            {
                // The front lip of the boot covers the lever's lower end, so the lever enters the mouth.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (
                    juce::Rectangle<float> ((pose.holeX - 70.0f) * s, (pose.holeY + 1.0f) * s, 140.0f * s, 60.0f * s)
                        .getSmallestIntegerContainer());
                juce::Path lip;
                lip.addEllipse (pose.holeX - 54.0f, pose.holeY + 2.0f - 40.0f, 108.0f, 80.0f);
                lip.addEllipse (pose.holeX - 31.0f, pose.holeY - 3.0f - 19.0f, 62.0f, 38.0f);
                lip.setUsingNonZeroWinding (false);
                g.reduceClipRegion (lip, juce::AffineTransform::scale (s));
                g.drawImage (bootWarp.picture(), bootWarp.drawnArea, juce::RectanglePlacement::stretchToFit);
            }
        }
    }

    if (auto* shadow = skin->find ("knobshadow"); isPresent (shadow))
        shadow->draw (g, knobShadowArea (pose, s), ps, juce::RectanglePlacement::stretchToFit);

    if (auto* knob = skin->find ("knob"); isPresent (knob))
        knob->draw (g, knobPictureArea (pose, s), ps, juce::RectanglePlacement::stretchToFit);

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

GearGate::BootLayer GearGate::prepareBoot (float physicalScale)
{
    if (!isFaceMode())
        return {};

    auto* boot = skin->find ("boot");
    auto* weight = skin->find ("bootweight");
    auto* panel = skin->panel;
    if (!isPresent (boot) || !isPresent (weight) || !isPresent (panel))
        return {};

    const auto& bootImage = boot->imageFor (physicalScale);
    const auto& weightImage = weight->imageFor (physicalScale);
    const auto& panelImage = panel->imageFor (physicalScale);
    if (!bootImage.isValid() || !weightImage.isValid() || !panelImage.isValid())
        return {};

    const double c = (double)panelImage.getWidth() / (double)kArtWidth;
    const auto target =
        bootTargetArea (bootPixelOrigin (c), bootImage.getWidth(), bootImage.getHeight(), c, artScale());

    // A mask of another size: the plain boot, none of which moves.
    if (weightImage.getWidth() != bootImage.getWidth() || weightImage.getHeight() != bootImage.getHeight())
        return {&bootImage, target, {}};

    bootWarp.update (bootImage, weightImage, c, position);
    bootWarp.drawnArea = target;

    // The rows that can move, widened by a picture row each way for the resampling that draws them.
    juce::Range<float> movingRows;
    if (bootWarp.firstMovingRow <= bootWarp.lastMovingRow)
    {
        const float rowHeight = target.getHeight() / (float)bootImage.getHeight();
        movingRows = juce::Range<float> (target.getY() + rowHeight * (float)(bootWarp.firstMovingRow - 1),
                                         target.getY() + rowHeight * (float)(bootWarp.lastMovingRow + 2))
                         .getIntersectionWith ({target.getY(), target.getBottom()});
    }
    return {&bootWarp.picture(), target, movingRows};
}

void GearGate::paintBoot (juce::Graphics& g, float physicalScale)
{
    const auto layer = prepareBoot (physicalScale);
    if (layer.picture != nullptr)
        g.drawImage (*layer.picture, layer.area, juce::RectanglePlacement::stretchToFit);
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
