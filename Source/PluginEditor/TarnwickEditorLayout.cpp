// TarnwickEditor's layout and painting: the face from the face description and its pictures, or the fallback.
#include "TarnwickEditor.h"

#include "FaceGeometry.h"
#include "FallbackLayout.h"
#include "HeaterColours.h"
#include "KeyboardNavigation.h"

#include <kit/ArtEntry.h>
#include <kit/Fonts.h>
#include <kit/Palette.h>

void TarnwickEditor::layoutContent (juce::Rectangle<int> content)
{
    if (hasFace)
    {
        // The gate covers the design box and measures its print buttons from the box's corner.
        const auto box = designBox();
        gearGate.setBounds (box);

        std::array<juce::Rectangle<int>, tarnwickui::kGearCount> printAreas;
        for (size_t i = 0; i < printAreas.size(); ++i)
            printAreas[i] = layoutRect (tarnwickui::kPrintLayoutKeys[i], {}) - box.getPosition();

        const auto logoArea = layoutRect ("logo", tarnwickui::kLogoDesignArea) - box.getPosition();
        gearGate.setFaceLayout (&skin, printAreas, logoArea);

        blendSlider.setBounds (layoutRect ("blend", tarnwickui::kBlendDesignArea));
        insertKey.setBounds (layoutRect ("insert", tarnwickui::kInsertKeyArea * tarnwickui::kArtToDesign));
        sendKey.setBounds (layoutRect ("send", tarnwickui::kSendKeyArea * tarnwickui::kArtToDesign));
        return;
    }

    // Without the panel picture the editor base draws its plain title bar across the top of the design box. A face
    // description whose "content" covers the whole box would put the fallback under that bar and under the logo
    // beside it, so the fallback keeps to the area below the bar, with the base's own margins.
    const auto s = uiScale();
    if (skin.panel == nullptr || skin.panel->maxScale <= 0)
    {
        const auto titleBarHeight = juce::roundToInt (30.0f * s);
        const auto belowTitleBar = designBox().withTrimmedTop (titleBarHeight).reduced (juce::roundToInt (12.0f * s));
        content = content.getIntersection (belowTitleBar);
    }

    const auto layout = tarnwickui::layoutFallback (content, s);
    gearLabelArea = layout.gearLabel;
    gearGate.setBounds (layout.gate);
    panelArea = layout.panel;
    blendLabelArea = layout.blendLabel;
    blendSlider.setBounds (layout.slider);
    coldLabelArea = layout.coldLabel;
    hotLabelArea = layout.hotLabel;
    modeGroup.setBounds (layout.modeGroup);
}

void TarnwickEditor::paint (juce::Graphics& g)
{
    kw::EditorBase::paint (g);

    if (hasFace)
        paintFace (g);
    else
        paintFallback (g);
}

void TarnwickEditor::artCachesPurged()
{
    // The gate's pictures at the window's pixels were made from the released ones.
    gearGate.releaseKeptPictures();
}

void TarnwickEditor::paintFace (juce::Graphics& g)
{
    const auto physicalScale = skin.physicalScale (g);
    const auto box = designBox();
    const auto artScale = (float)box.getWidth() / tarnwickui::kArtWidth;
    const auto origin = box.getPosition().toFloat();

    const auto drawPicture = [&] (const char* name, juce::Rectangle<float> area)
    {
        if (auto* entry = skin.find (name))
            entry->draw (g, area, physicalScale, juce::RectanglePlacement::stretchToFit);
    };

    drawPicture ("tab", tarnwickui::tabArea (shownBlend, artScale, origin));
    // The key that matches "mode" is drawn pressed.
    drawPicture (isSend ? "keyup" : "keydown", tarnwickui::artToEditor (tarnwickui::kInsertKeyArea, artScale, origin));
    drawPicture (isSend ? "keydown" : "keyup", tarnwickui::artToEditor (tarnwickui::kSendKeyArea, artScale, origin));
}

juce::Rectangle<float> TarnwickEditor::blendRingArea (float& cornerSize) const
{
    const auto box = designBox();
    return tarnwickui::heaterWellRingArea ((float)box.getWidth() / tarnwickui::kArtWidth, box.getPosition().toFloat(),
                                           cornerSize);
}

void TarnwickEditor::paintOverChildren (juce::Graphics& g)
{
    // The fallback's heater draws its own ring; on the face the ring goes round the painted well.
    if (!hasFace || !blendSlider.hasKeyboardFocus (true) || !tarnwickui::keyboardNavigationActive (blendSlider))
        return;

    float corner = 0.0f;
    const auto ring = blendRingArea (corner);
    g.setColour (kw::palette::accent.withAlpha (0.7f));
    g.drawRoundedRectangle (ring, corner, 1.5f);
}

void TarnwickEditor::BlendSlider::focusOfChildComponentChanged (FocusChangeType cause)
{
    juce::Slider::focusOfChildComponentChanged (cause);

    if (onFocusChange)
        onFocusChange();
}

void TarnwickEditor::paintFallback (juce::Graphics& g)
{
    const auto s = uiScale();
    const auto panel = panelArea.toFloat();

    g.setColour (kw::palette::panel.brighter (0.06f));
    g.fillRoundedRectangle (panel, 12.0f * s);
    g.setColour (kw::palette::outline);
    g.drawRoundedRectangle (panel.reduced (1.0f), 12.0f * s, 1.5f);

    g.setColour (kw::palette::textDim);
    g.setFont (kw::plainFont (13.0f * s));
    g.drawText ("BLEND", blendLabelArea, juce::Justification::centredLeft, true);
    g.drawText ("GEAR", gearLabelArea, juce::Justification::centredLeft, true);

    g.setFont (kw::plainFont (11.0f * s));
    g.setColour (tarnwickui::kColdColour.brighter (0.3f));
    g.drawText ("COLD", coldLabelArea, juce::Justification::centredLeft, true);
    g.setColour (tarnwickui::kHotColour.brighter (0.2f));
    g.drawText ("HOT", hotLabelArea, juce::Justification::centredRight, true);
}
