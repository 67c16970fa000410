#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The processor's editor, embedded in a window that the host owns (an X11 window on Linux, an HWND on Windows).
//
// A plain component sits between the host's window and the editor: it is what goes on the desktop, and the editor
// inside it carries the host's scale as a transform. Sizes given to and asked by the host are this component's
// size in pixels, that is the editor's size times the scale. Message thread only.
class ClapEditorHost : private juce::ComponentListener
{
public:
    using ResizeRequest = std::function<void (int width, int height)>;

    // Asks the processor for its editor; check isValid() afterwards.
    ClapEditorHost (juce::AudioProcessor& processor, ResizeRequest requestHostResize);

    // Deletes the editor, before the processor can go.
    ~ClapEditorHost() override;

    bool isValid() const { return editor != nullptr; }

    bool setScale (double scale);
    juce::Rectangle<int> getHostSize() const;
    bool canResize() const;
    bool getAspectRatio (int& width, int& height) const;
    juce::Rectangle<int> adjustHostSize (juce::Rectangle<int> wanted) const;
    bool setHostSize (int width, int height);
    bool attachTo (void* nativeParentWindow);
    void setVisible (bool shouldBeVisible);

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void fitWrapperToEditor();

    juce::Component wrapper;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ResizeRequest requestHostResize;
    double scale = 1.0;
    bool resizingFromHost = false;
};
