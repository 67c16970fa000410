/*
 * Looks up a skin's pictures by name through its art store and works out the physical drawing
 * scale. Also lets a store build a skin with its pictures, a copy of its description and a pointer
 * back to itself.
 */
#include "Skin.h"

#include "ArtStore.h"

namespace kw
{

ArtEntry* Skin::find (const juce::String& name) const
{
    return store != nullptr ? store->find (name) : nullptr;
}

float Skin::physicalScale (juce::Graphics& g) const
{
    // A context at 2 physical pixels per logical pixel with scale 1.5 gives 3.
    return g.getInternalContext().getPhysicalPixelScaleFactor() * scale;
}

Skin ArtStore::makeSkin()
{
    Skin skin;
    skin.knob = find ("knob");
    skin.toggle = find ("toggle");
    skin.button = find ("button");
    skin.lamp = find ("lamp");
    skin.bezel = find ("bezel");
    skin.glyphs = find ("glyphs");
    skin.panel = find ("panel");
    skin.lettering = find ("lettering");
    skin.selector = find ("selector");
    skin.description = description;
    skin.store = this;
    return skin;
}

} // namespace kw
