#pragma once

#include "kit/ArtSource.h"
#include "kit/KitLookAndFeel.h"
#include "kit/PhysicalImageCache.h"
#include "kit/Skin.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kw
{
class ArtStoreCache;

// Base of every editor built on the kit. It shares the process-wide art cache, makes the editor's skin, scales a
// design box of the design size uniformly into the editor, paints the face picture (or a plain title bar when there
// is none), carries the maker's logo badge and its About panel, and installs the kit look on the editor.
// A derived editor lays out its own controls in layoutContent and calls setInitialSize last in its constructor.
// Message thread only.
class EditorBase : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    struct LogoBadge;
    class AboutPanel;

    EditorBase (juce::AudioProcessor& processorToEdit, const ArtSource& source, int designWidth, int designHeight);
    // An editor without art: an empty store, so no pictures and no face description.
    EditorBase (juce::AudioProcessor& processorToEdit, int designWidth, int designHeight);
    ~EditorBase() override;

    void visibilityChanged() override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The derived editor's layout hook, called from every resized with contentRect.
    virtual void layoutContent (juce::Rectangle<int> content);
    // Called after purgeArtCaches released the decoded pictures.
    virtual void artCachesPurged();

    juce::Rectangle<int> designBox() const;
    float uiScale() const;
    // The face description's rectangle of that name (or the fallback), both in design pixels, in editor pixels.
    juce::Rectangle<int> layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const;
    juce::Rectangle<int> contentRect() const;
    juce::Rectangle<int> logoRect() const;

    void paintBackdrop (juce::Graphics& g);

    // Makes the editor resizable (never below the design size) and gives it its first size.
    void setInitialSize();
    static float initialScaleFor (int designWidth, int designHeight);

    // Releases every decoded picture of the art store (shared with every editor on the same resources).
    void purgeArtCaches();

    // The logo badge's click action.
    void showAboutPanel();
    AboutPanel* getAboutPanel() const noexcept { return aboutPanel.get(); }

    // A button with the maker's logo; draws nothing without "logo" art.
    struct LogoBadge : public juce::Button
    {
        explicit LogoBadge (const juce::String& buttonName);
        ~LogoBadge() override;

        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Skin* skin = nullptr; // not owned; the editor's skin

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoBadge)
    };

    // The base never starts its timer; a stray tick just stops it.
    void timerCallback() override;

private:
    bool hasPanelPicture() const;
    // The background, the backdrop and the face picture, or the plain title bar: everything the base paints.
    void paintFace (juce::Graphics& g);

    std::unique_ptr<AboutPanel> aboutPanel;
    std::shared_ptr<ArtStoreCache> artCache; // keeps the shared store and its pictures alive while this editor lives
    PhysicalImageCache stillFace;            // what paintFace draws with the face picture, at the window's pixels

public:
    // The editor's skin; its scale follows the UI scale on every resize.
    Skin skin;

protected:
    LogoBadge logo;
    LookAndFeel lookAndFeel;
    int designWidth = 0;
    int designHeight = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};
} // namespace kw
