#pragma once

// The identifier of the source build, printed in the system report and carried by the update
// configuration. A release build defines VINTREL_SOURCE_BUILD (the source revision); any other build is
// "local".
//
// Threads: constant data; any thread. No JUCE include: the update checker reads it without the processor.

#ifndef VINTREL_SOURCE_BUILD
    #define VINTREL_SOURCE_BUILD "local"
#endif

namespace tesk
{
inline constexpr const char* sourceBuildId = VINTREL_SOURCE_BUILD;
} // namespace tesk
