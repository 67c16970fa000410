#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnwickstate
{
// Writes a parameter tree's state as a saved block, replacing what `block` held: the tree as XML with the version
// attribute added, in JUCE's binary XML wrapper (copyXmlToBinary). Leaves `block` as it was when the tree gives no
// XML. The one way a state is written: getStateInformation saves with it, and the reader judges with it what an
// accepted block will become when it is saved again.
void writeStateBlock (const juce::ValueTree& state, juce::MemoryBlock& block);
} // namespace tarnwickstate
