/*
 * Hosts the processor's editor inside a plain wrapper component that attachTo puts on the desktop
 * inside a native window the host supplies. Host sizes and editor sizes are converted by dividing
 * or multiplying by the current scale. setScale and setHostSize raise resizingFromHost while they
 * run, so the listener does not echo the host's own change back to it; a resize the editor makes
 * itself refits the wrapper and reports the new size through requestHostResize. With no editor,
 * the methods that act on it refuse or return the wrapper's size.
 */
#include "ClapEditorHost.h"

#include <cmath>

ClapEditorHost::ClapEditorHost (juce::AudioProcessor& processor, ResizeRequest requestHostResizeIn)
    : requestHostResize (std::move (requestHostResizeIn))
{
    // An effect without an editor leaves editor null and isValid() false, and attachTo then
    // refuses to put the empty wrapper on the desktop.
    if (!processor.hasEditor())
        return;

    // Takes ownership of the editor; the destructor hands it back through editorBeingDeleted
    // before deleting it.
    editor.reset (processor.createEditorIfNeeded());

    if (editor == nullptr)
        return;

    wrapper.setOpaque (true);
    wrapper.addAndMakeVisible (*editor);
    editor->addComponentListener (this);
    // Sizes the wrapper from the editor while the scale is still 1.
    fitWrapperToEditor();
}

ClapEditorHost::~ClapEditorHost()
{
    if (editor != nullptr)
    {
        // As JUCE's own clients close an editor: no menu of it left open, and the processor told first, so that it
        // forgets the editor (or it would hand the deleted one to the next createEditorIfNeeded).
        juce::PopupMenu::dismissAllActiveMenus();
        editor->removeComponentListener (this);
        wrapper.removeChildComponent (editor.get());
        editor->processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    if (wrapper.isOnDesktop())
        wrapper.removeFromDesktop();
}

bool ClapEditorHost::setScale (double newScale)
{
    if (editor == nullptr || !std::isfinite (newScale) || newScale <= 0.0)
        return false;

    // Keeps componentMovedOrResized from reporting the resize caused by this scale change back to
    // the host as a request.
    const juce::ScopedValueSetter<bool> fromHost (resizingFromHost, true);
    scale = newScale;
    editor->setScaleFactor (static_cast<float> (scale));
    fitWrapperToEditor();
    return true;
}

juce::Rectangle<int> ClapEditorHost::getHostSize() const
{
    return wrapper.getLocalBounds();
}

bool ClapEditorHost::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapEditorHost::getAspectRatio (int& width, int& height) const
{
    if (editor == nullptr)
        return false;

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto ratio = constrainer->getFixedAspectRatio();

        if (ratio > 0.0)
        {
            // A ratio as a pair of whole numbers, precise to a thousandth.
            width = juce::roundToInt (ratio * 1000.0);
            height = 1000;
            return true;
        }
    }

    return false;
}

juce::Rectangle<int> ClapEditorHost::adjustHostSize (juce::Rectangle<int> wanted) const
{
    if (!canResize())
        return getHostSize();

    // Converts host pixels to editor units before the limits apply: 900 by 600 at scale 1.5
    // becomes 600 by 400, and the result is scaled back at the end.
    auto width = wanted.getWidth() / scale;
    auto height = wanted.getHeight() / scale;

    if (auto* constrainer = editor->getConstrainer())
    {
        width = juce::jlimit ((double)constrainer->getMinimumWidth(), (double)constrainer->getMaximumWidth(), width);
        height =
            juce::jlimit ((double)constrainer->getMinimumHeight(), (double)constrainer->getMaximumHeight(), height);

        const auto ratio = constrainer->getFixedAspectRatio();

        if (ratio > 0.0)
            height = width / ratio;
    }

    return {juce::roundToInt (width * scale), juce::roundToInt (height * scale)};
}

bool ClapEditorHost::setHostSize (int width, int height)
{
    if (editor == nullptr || width <= 0 || height <= 0)
        return false;

    const juce::ScopedValueSetter<bool> fromHost (resizingFromHost, true);
    // The editor takes the unscaled size while the wrapper takes the host's exact size, so
    // rounding never makes the wrapper differ from what the host set.
    editor->setSize (juce::roundToInt (width / scale), juce::roundToInt (height / scale));
    wrapper.setSize (width, height);
    return true;
}

bool ClapEditorHost::attachTo (void* nativeParentWindow)
{
    if (editor == nullptr || nativeParentWindow == nullptr)
        return false;

    // Detaching first lets a repeated call move the wrapper into the new parent window.
    if (wrapper.isOnDesktop())
        wrapper.removeFromDesktop();

    wrapper.addToDesktop (0, nativeParentWindow);
    wrapper.setVisible (true);
    // Reports whether JUCE actually created the wrapper's peer inside the parent.
    return wrapper.isOnDesktop();
}

void ClapEditorHost::setVisible (bool shouldBeVisible)
{
    wrapper.setVisible (shouldBeVisible);
}

void ClapEditorHost::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // Moves are ignored, as are resizes caused by the host's own setScale or setHostSize.
    if (!wasResized || resizingFromHost)
        return;

    fitWrapperToEditor();

    if (requestHostResize)
        requestHostResize (wrapper.getWidth(), wrapper.getHeight());
}

void ClapEditorHost::fitWrapperToEditor()
{
    if (editor == nullptr)
        return;

    editor->setTopLeftPosition (0, 0);
    // getLocalArea applies the scale transform and getSmallestIntegerContainer rounds up: an
    // editor of 401 by 301 at 1.25 covers 501.25 by 376.25, so the wrapper becomes 502 by 377.
    const auto bounds = wrapper.getLocalArea (editor.get(), editor->getLocalBounds()).getSmallestIntegerContainer();
    wrapper.setSize (bounds.getWidth(), bounds.getHeight());
}
