/*
 * Common base of kit editors. Each editor holds the process-wide art cache, takes a skin from the
 * store of its resource set, and hands that skin to its look-and-feel and logo badge. All layout
 * comes from the design box, recomputed from the current bounds. resized updates the skin's scale,
 * drops the kept face, places the logo and about panel, and passes contentRect to layoutContent.
 * paint draws either the panel-picture face through stillFace or a plain title bar, and
 * purgeArtCaches drops decoded pictures and repaints.
 */
#include "kit/EditorBase.h"

#include "kit/AboutPanel.h"
#include "kit/ArtStoreCache.h"
#include "kit/DesignBox.h"
#include "kit/Fonts.h"
#include "kit/Palette.h"
#include "kit/ProductInfo.h"

#include <algorithm>
#include <cmath>

namespace kw
{
namespace
{
// All members are null, so the store built for it is empty; every editor without resources shares
// the one store keyed by a null name list.
const ArtSource kNoResources{nullptr, 0, nullptr};

bool isPresent (const ArtEntry* entry)
{
    return entry != nullptr && entry->maxScale > 0;
}
} // namespace

// skin is made from artCache, so artCache has to be initialised before it.
EditorBase::EditorBase (juce::AudioProcessor& processorToEdit,
                        const ArtSource& source,
                        int designWidthToUse,
                        int designHeightToUse)
    : juce::AudioProcessorEditor (processorToEdit)
    , artCache (ArtStoreCache::getShared())
    , skin (artCache->getOrCreate (source)->makeSkin())
    , logo (kMakerName)
    , designWidth (designWidthToUse)
    , designHeight (designHeightToUse)
{
    lookAndFeel.skin = &skin;
    setLookAndFeel (&lookAndFeel);

    logo.skin = &skin;
    logo.setTitle (kMakerName);
    logo.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The badge starts hidden; resized shows it only when the skin finds a logo picture.
    logo.onClick = [this] { showAboutPanel(); };
    addChildComponent (logo);

    // paintFace fills the whole editor first, which is what the opaque flag promises.
    setOpaque (true);
}

EditorBase::EditorBase (juce::AudioProcessor& processorToEdit, int designWidthToUse, int designHeightToUse)
    : EditorBase (processorToEdit, kNoResources, designWidthToUse, designHeightToUse)
{
}

EditorBase::~EditorBase()
{
    // Detached before the editor's own lookAndFeel member is destroyed.
    setLookAndFeel (nullptr);
}

//==============================================================================
juce::Rectangle<int> EditorBase::designBox() const
{
    return designBoxFor (getLocalBounds(), designWidth, designHeight);
}

float EditorBase::uiScale() const
{
    return uiScaleFor (designBox(), designWidth);
}

juce::Rectangle<int> EditorBase::layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const
{
    return designToEditor (skin.description.layoutRect (name, fallback), designBox(), uiScale());
}

bool EditorBase::hasPanelPicture() const
{
    return isPresent (skin.panel);
}

juce::Rectangle<int> EditorBase::contentRect() const
{
    // For a design of 600 by 400, the fallback is x 12, y 30, 576 wide and 358 high.
    if (hasPanelPicture() || skin.description.hasLayout ("content"))
        return layoutRect ("content", {12.0f, 30.0f, (float)(designWidth - 24), (float)(designHeight - 42)});

    // Below the plain title bar, with a margin all round.
    const auto box = designBox();
    const auto s = uiScale();
    const auto titleHeight = juce::roundToInt (30.0f * s);
    const auto margin = juce::roundToInt (12.0f * s);

    // The max calls keep width and height at zero or above in a very small box.
    return {box.getX() + margin, box.getY() + titleHeight + margin, std::max (0, box.getWidth() - 2 * margin),
            std::max (0, std::max (0, box.getHeight() - titleHeight) - 2 * margin)};
}

juce::Rectangle<int> EditorBase::logoRect() const
{
    if (hasPanelPicture() && skin.description.hasLayout ("logo"))
        return layoutRect ("logo", {});

    // Top-right corner of the design box, beside the plain title bar.
    const auto box = designBox();
    const auto s = uiScale();
    const auto side = juce::roundToInt (24.0f * s);

    // With a design width of 600 and a scale of 2, the badge sits 1128 across and 6 down from the
    // box's corner, and is 48 pixels square.
    return {box.getX() + juce::roundToInt (s * (float)(designWidth - 36)), box.getY() + juce::roundToInt (3.0f * s),
            side, side};
}

//==============================================================================
void EditorBase::paint (juce::Graphics& g)
{
    // The face picture is resampled to the window's pixels once, and copied on every later paint.
    if (hasPanelPicture() && stillFace.draw (g, *this, [this] (juce::Graphics& still) { paintFace (still); }))
        return;

    // Paints directly when there is no panel picture or stillFace drew nothing.
    paintFace (g);
}

void EditorBase::paintFace (juce::Graphics& g)
{
    g.fillAll (palette::background);

    const auto box = designBox();

    if (hasPanelPicture())
    {
        const auto physicalScale = skin.physicalScale (g);
        paintBackdrop (g);

        if (box.getWidth() > 0 && box.getHeight() > 0)
        {
            const auto& panelImage = skin.panel->imageFor (physicalScale);

            if (panelImage.isValid())
                g.drawImage (panelImage, box.toFloat(), juce::RectanglePlacement::stretchToFit, false);

            if (isPresent (skin.lettering))
            {
                const auto& letteringImage = skin.lettering->imageFor (physicalScale);

                if (letteringImage.isValid())
                    g.drawImage (letteringImage, box.toFloat(), juce::RectanglePlacement::stretchToFit, false);
            }
        }

        return;
    }

    const auto s = uiScale();
    const auto titleHeight = juce::roundToInt (30.0f * s);
    const auto margin = juce::roundToInt (12.0f * s);
    juce::Rectangle<int> textArea (box.getX() + margin, box.getY(), std::max (0, box.getWidth() - 2 * margin),
                                   std::max (0, std::min (titleHeight, box.getHeight())));

    g.setColour (palette::text);
    g.setFont (boldFont (16.0f * s));
    g.drawText (kProductName, textArea, juce::Justification::centredLeft, true);

    if (logo.isVisible())
    {
        // The version and the separator stop short of the badge.
        const auto right = logo.getX() - juce::roundToInt (6.0f * s);
        // min keeps the width from going negative when the badge sits left of the title.
        const auto left = std::min (textArea.getX(), right);
        textArea = {left, textArea.getY(), right - left, textArea.getHeight()};
    }

    g.setColour (palette::textDim);
    g.setFont (plainFont (12.0f * s));
    g.drawText (juce::String ("v") + kProductVersion, textArea, juce::Justification::centredRight, true);

    g.setColour (palette::outline);
    // A one-pixel rule under the title bar.
    g.fillRect (textArea.getX(), box.getY() + textArea.getHeight(), textArea.getWidth(), 1);
}

void EditorBase::paintBackdrop (juce::Graphics& g)
{
    auto* backdrop = skin.find ("backdrop");

    if (backdrop == nullptr)
        return;

    const auto& tile = backdrop->imageFor (skin.physicalScale (g));

    if (!tile.isValid())
        return;

    g.setTiledImageFill (tile, 0, 0, 1.0f);
    g.fillAll();

    // Darken the spare window around the face towards the corners, only when there is noticeable spare room.
    const auto box = designBox();
    const auto bounds = getLocalBounds();
    const auto faceHalfDiagonal = std::hypot ((float)box.getWidth(), (float)box.getHeight()) / 2.0f;
    const auto editorHalfDiagonal = std::hypot ((float)bounds.getWidth(), (float)bounds.getHeight()) / 2.0f;

    // Skipped when the face's half diagonal is within 2 % of the editor's.
    if (faceHalfDiagonal * 1.02f >= editorHalfDiagonal)
        return;

    const auto centre = bounds.toFloat().getCentre();
    juce::ColourGradient vignette (juce::Colours::transparentBlack, centre, juce::Colour (0x4d000000u),
                                   centre.translated (0.0f, editorHalfDiagonal), true);
    // The fill stays transparent out to the face's share of the radius, then darkens towards the
    // corners: a face half diagonal of 400 in an editor of 500 puts the stop at 0.8. jlimit keeps
    // the stop strictly between the gradient's ends.
    vignette.addColour (juce::jlimit (0.001, 0.999, (double)(faceHalfDiagonal / editorHalfDiagonal)),
                        juce::Colours::transparentBlack);
    g.setGradientFill (vignette);
    g.fillAll();
}

//==============================================================================
void EditorBase::resized()
{
    // Set before layoutContent runs, so children laid out there see the new scale.
    skin.scale = uiScale();
    // Any kept copy of the face was made for the old size.
    stillFace.invalidate();

    if (aboutPanel != nullptr)
        aboutPanel->setBounds (getLocalBounds());

    if (skin.find ("logo") != nullptr)
    {
        logo.setBounds (logoRect());
        logo.setVisible (true);
    }
    else
    {
        logo.setVisible (false);
    }

    layoutContent (contentRect());
}

void EditorBase::layoutContent (juce::Rectangle<int>) {}

void EditorBase::artCachesPurged() {}

void EditorBase::setInitialSize()
{
    setResizable (true, true);
    // The window can never be smaller than the design size.
    setResizeLimits (designWidth, designHeight, 6000, 6000);

    const auto s = initialScaleFor (designWidth, designHeight);
    // A scale of 1.5 turns 600 by 400 into 900 by 600.
    setSize (juce::roundToInt ((float)designWidth * s), juce::roundToInt ((float)designHeight * s));
}

float EditorBase::initialScaleFor (int designWidthToFit, int designHeightToFit)
{
    if (designWidthToFit <= 0 || designHeightToFit <= 0)
        return 1.0f;

    // The primary screen and the one under the mouse, where the host is likely to open the window.
    std::vector<juce::Rectangle<int>> userAreas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    if (auto* primary = displays.getPrimaryDisplay())
    {
        userAreas.push_back (primary->userArea);

        // The screen under the mouse may be the primary one again; the minimum taken later makes
        // the repeat harmless.
        if (auto* underMouse = displays.getDisplayForPoint (juce::Desktop::getMousePosition()))
            userAreas.push_back (underMouse->userArea);
    }

    return initialScaleForScreens (designWidthToFit, designHeightToFit, userAreas);
}

void EditorBase::purgeArtCaches()
{
    if (skin.store != nullptr)
        skin.store->purgeAll();
    // The kept face was drawn from the dropped pictures, so it goes too, before the hook and the
    // repaint.
    stillFace.invalidate();

    artCachesPurged();

    if (isShowing())
        repaint();
}

void EditorBase::showAboutPanel()
{
    // Made once on the first request and kept, hidden or shown, from then on.
    if (aboutPanel == nullptr)
    {
        aboutPanel = std::make_unique<AboutPanel>();
        addChildComponent (*aboutPanel);
    }

    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->setVisible (true);
    aboutPanel->toFront (true);
}

void EditorBase::timerCallback()
{
    // Each startTimer therefore gives a single callback.
    stopTimer();
}
} // namespace kw
