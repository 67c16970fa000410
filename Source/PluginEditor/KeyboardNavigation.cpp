/*
 * Finds the nearest ancestor that implements KeyboardNavigationOwner, so a face part can ask
 * whether its editor is in keyboard navigation and can switch it on after a key press.
 */
#include "KeyboardNavigation.h"

namespace tarnwickui
{
namespace
{
KeyboardNavigationOwner* findOwnerAbove (const juce::Component& component)
{
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* owner = dynamic_cast<KeyboardNavigationOwner*> (parent))
            return owner;

    return nullptr;
}
} // namespace

bool keyboardNavigationActive (const juce::Component& component)
{
    auto* owner = findOwnerAbove (component);
    // With no owner above, the part stands alone, so its focus is shown.
    return owner == nullptr || owner->isKeyboardNavigationActive();
}

void noteKeyboardNavigation (juce::Component& component)
{
    // A part outside any owner ignores the key press.
    if (auto* owner = findOwnerAbove (component))
        owner->setKeyboardNavigation (true);
}
} // namespace tarnwickui
