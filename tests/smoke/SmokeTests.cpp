/*
 * Checks that the processor made by createPluginFilter reports its name as "Tarnwick".
 */
#include <TarnwickProcessor.h>
#include <gtest/gtest.h>

TEST (Smoke, ProcessorHasItsName)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    EXPECT_EQ (p->getName(), "Tarnwick");
}
