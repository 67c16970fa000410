#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwickui
{
// The editor that decides when the face draws focus rings: on after a key press reached it or one of its face
// parts, off after a mouse press inside it. The face editor implements it; face parts find it by walking up their
// parents, so they need not know the editor's class.
class KeyboardNavigationOwner
{
public:
    virtual ~KeyboardNavigationOwner() = default;

    virtual bool isKeyboardNavigationActive() const = 0;
    // Stores the flag and repaints the editor when it changes.
    virtual void setKeyboardNavigation (bool active) = 0;
};

// Whether focus rings are to be drawn for this component: the flag of the first ancestor that owns one, or true
// when no ancestor does (a part shown on its own always shows its focus).
bool keyboardNavigationActive (const juce::Component& component);

// Called for every key press that reaches a face part: switches keyboard navigation on in its editor, if any.
void noteKeyboardNavigation (juce::Component& component);
} // namespace tarnwickui
