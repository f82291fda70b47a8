// Every test program starts JUCE once (message manager, leak detector) before the first test runs.

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // A program started without a display runs headless. The framework would otherwise fall back to ":0.0",
    // which may be the virtual server of a display test running beside it: the program would then draw on a
    // stranger's screen and die with an I/O error when that test ends and takes its server away. No server
    // ever takes this number (each picks the lowest free one).
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0')
        ::setenv ("DISPLAY", ":65535", 1);

    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
