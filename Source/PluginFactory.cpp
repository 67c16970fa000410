// Where the processor meets its editor: the one file that sees both. The processor does not include the editor,
// so its code builds and is tested without the face; the format clients (VST3, standalone, CLAP) reach both
// through the two functions here.

#include <PluginEditor/TarnwickEditor.h>
#include <TarnwickProcessor.h>

juce::AudioProcessorEditor* TarnwickProcessor::createEditor()
{
    return new TarnwickEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnwickProcessor();
}
