/*
 * Helpers for the widget tests. TestSkin gathers in-memory resources and turns them into a
 * kw::Skin through an ArtStore. RepaintCounter hooks into a component's repaint path without a
 * window. paintedImage and anyPixelNear let a test check drawn colours, and pressOn builds a mouse
 * press that can go straight to a handler.
 */
#include "WidgetTestSupport.h"

namespace widgettest
{
TestSkin& TestSkin::picture (const std::string& resourceName)
{
    // Every picture is the same grey square. Tests that need real content use resource with their
    // own bytes.
    return resource (resourceName, testart::solidPng (16, 16, juce::Colours::grey));
}

TestSkin& TestSkin::resource (const std::string& resourceName, const juce::MemoryBlock& bytes)
{
    // ResourceSet::add returns nothing, so the builder returns itself to allow chained calls.
    art.add (resourceName, bytes);
    return *this;
}

TestSkin& TestSkin::json (const std::string& resourceName, const std::string& text)
{
    art.addText (resourceName, text);
    return *this;
}

kw::Skin* TestSkin::build()
{
    // Each build makes a new store from the whole set, and the unique_ptr destroys the previous
    // store. The skin is assigned into the same member, so the returned pointer is the same each
    // time.
    store = std::make_unique<kw::ArtStore> (art.source());
    skin = store->makeSkin();
    return &skin;
}

RepaintCounter& RepaintCounter::attachTo (juce::Component& component)
{
    // The component takes ownership of the counter, so the caller gets a reference and never
    // deletes it.
    auto* counter = new RepaintCounter();
    component.setCachedComponentImage (counter);
    component.setVisible (true);
    counter->repaints = 0; // showing the component asked for one
    return *counter;
}

bool RepaintCounter::invalidateAll()
{
    ++repaints;
    // Returning false ends the repaint request here, so it never travels on to a parent or a
    // window.
    return false;
}

bool RepaintCounter::invalidate (const juce::Rectangle<int>&)
{
    ++repaints;
    return false;
}

juce::Image paintedImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // Only the component's own paint is called, so children and paintOverChildren are left out of
    // the image.
    component.paint (g);
    return image;
}

bool anyPixelNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    // The scan returns at the first match. An image with no pixels gives false.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (testart::near (image.getPixelAt (x, y), colour, tolerance))
                return true;

    return false;
}

juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> corner (1.0f, 1.0f);
    const auto now = juce::Time::getCurrentTime();
    // The position and mouse-down position are both (1, 1), with one click, full pressure and no
    // drag. The event and mouse-down times are the same, so the event reads as a fresh press.
    return {source, corner, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, corner, now, 1, false};
}
} // namespace widgettest
