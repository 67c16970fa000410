#pragma once

#include "FaceKey.h"
#include "FaceSliderLook.h"
#include "GearGate.h"
#include "KeyboardNavigation.h"
#include "TemperatureLook.h"

#include <kit/ArtSource.h>
#include <kit/ButtonGroup.h>
#include <kit/EditorBase.h>

#include <functional>
#include <memory>

class TarnwickProcessor;

// Tarnwick's editor: the gearstick bound to "gear", the heater slider bound to "blend" and the Insert/Send choice
// bound to "mode". With all face art present it shows the painted face (the slider and the keys paint only focus
// rings over the editor's own tab and key pictures); otherwise a plainly drawn fallback layout. Which of the two
// is settled once, by the constructor. Built, used and destroyed on the message thread.
class TarnwickEditor : public kw::EditorBase, public tarnwickui::KeyboardNavigationOwner
{
public:
    explicit TarnwickEditor (TarnwickProcessor& processorToEdit);
    // The same on another resource set than the embedded face (a set that lacks pictures shows the fallback).
    TarnwickEditor (TarnwickProcessor& processorToEdit, const kw::ArtSource& artSource);
    ~TarnwickEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void layoutContent (juce::Rectangle<int> content) override;
    void artCachesPurged() override;

    // All face pictures and the panel are present in the editor's skin.
    bool hasFaceArt() const;

    bool isKeyboardNavigationActive() const override { return keyboardNavigation; }
    void setKeyboardNavigation (bool active) override;
    // Sets "mode" to Send or Insert as one complete gesture; nothing without the face's binding.
    void setSendMode (bool sendMode);
    // Moves "blend" by delta (in its own units, clamped to 0 to 100) as one gesture, sent even when unchanged.
    void nudgeBlend (float delta);

private:
    friend struct TarnwickEditorProbe; // lets the tests see the children and mirrors

    // A focused slider would step "blend" by its interval with no gesture; its arrow keys nudge like the editor's.
    struct BlendArrowKeys : juce::KeyListener
    {
        explicit BlendArrowKeys (TarnwickEditor& e)
            : editor (e)
        {
        }
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
        TarnwickEditor& editor;
    };

    // The blend slider. On the face its focus ring is drawn by the editor round the painted well, partly outside
    // the slider, so a change of the slider's focus repaints that part of the editor too.
    struct BlendSlider : juce::Slider
    {
        using juce::Slider::Slider;
        void focusOfChildComponentChanged (FocusChangeType cause) override;
        std::function<void()> onFocusChange;
    };

    void setupFace();
    void paintFace (juce::Graphics& g);
    void paintFallback (juce::Graphics& g);
    // The blend slider's focus ring round the heater's well, and the editor area it covers.
    juce::Rectangle<float> blendRingArea (float& cornerSize) const;

    TarnwickProcessor& processorRef;
    tarnwickui::GearGate gearGate;
    tarnwickui::TemperatureLook temperatureLook;
    tarnwickui::FaceSliderLook faceSliderLook;
    BlendSlider blendSlider{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};
    juce::AudioProcessorValueTreeState::SliderAttachment blendAttachment;
    kw::ButtonGroup modeGroup;
    tarnwickui::FaceKey insertKey{"Insert"};
    tarnwickui::FaceKey sendKey{"Send"};
    std::unique_ptr<juce::ParameterAttachment> modeAttachment;
    std::unique_ptr<juce::ParameterAttachment> blendFaceAttachment;
    bool hasFace = false;
    bool keyboardNavigation = false;
    bool isSend = false;      // mirror of "mode" on the face: Send when its value is above 0.5
    float shownBlend = 50.0f; // mirror of "blend" (0 to 100) on the face: places the tab picture
    // The fallback's painted areas in editor pixels, written by layoutContent.
    juce::Rectangle<int> panelArea, blendLabelArea, coldLabelArea, hotLabelArea, gearLabelArea;
    BlendArrowKeys blendArrowKeys{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickEditor)
};
