#pragma once

// The two constant tables behind the workshop wavetables.
//
// Threads: constant data, any thread.

#include <array>

namespace tesk
{
/** Per workshop sound k: the frame shapes (waveShapes numbers) of frames 0, 2, 4 and 6 of its A table;
    its B table reads the row backwards, shifted by the sound's slot in its group. */
// clang-format off
inline constexpr std::array<std::array<int, 4>, 48> workshopAnchors {{
    { 0, 1, 6, 9 }, { 0, 9, 5, 4 }, { 1, 6, 3, 6 }, { 0, 4, 5, 2 }, { 6, 9, 1, 0 }, { 3, 2, 0, 9 },
    { 0, 1, 7, 9 }, { 6, 0, 4, 3 }, { 9, 7, 1, 0 }, { 2, 5, 1, 7 }, { 9, 6, 4, 1 }, { 0, 3, 5, 8 },
    { 1, 9, 0, 6 }, { 8, 7, 0, 1 }, { 0, 8, 5, 9 }, { 6, 4, 9, 0 }, { 4, 1, 2, 6 }, { 7, 6, 8, 1 },
    { 0, 8, 1, 8 }, { 7, 8, 0, 9 }, { 9, 0, 8, 6 }, { 1, 8, 6, 7 }, { 8, 6, 7, 0 }, { 6, 0, 8, 9 },
    { 1, 5, 4, 2 }, { 9, 1, 6, 0 }, { 2, 4, 7, 3 }, { 7, 8, 6, 9 }, { 6, 0, 3, 9 }, { 5, 3, 4, 1 },
    { 0, 1, 9, 6 }, { 6, 8, 9, 1 }, { 8, 0, 7, 1 }, { 9, 4, 1, 6 }, { 1, 6, 2, 8 }, { 7, 9, 6, 0 },
    { 0, 7, 3, 8 }, { 4, 5, 3, 0 }, { 9, 1, 6, 4 }, { 7, 8, 2, 1 }, { 6, 0, 3, 8 }, { 2, 4, 0, 9 },
    { 7, 0, 5, 8 }, { 8, 7, 9, 2 }, { 3, 8, 4, 7 }, { 2, 9, 1, 7 }, { 6, 9, 7, 5 }, { 8, 5, 7, 0 },
}};

/** Per slot in a group: a closed contour of eight equally spaced points that colours the frames between
    the anchors. */
inline constexpr std::array<std::array<float, 8>, 6> workshopContours {{
    {  0.0f,  0.7f, -0.2f,  0.9f,  0.0f, -0.8f,  0.3f, -0.6f },
    { -0.8f, -0.4f,  0.9f,  0.2f, -0.1f,  0.6f, -0.7f,  0.0f },
    {  0.0f,  0.9f,  0.9f, -0.6f,  0.1f,  0.1f, -0.9f, -0.2f },
    {  0.5f, -0.8f,  0.2f,  0.8f, -0.4f,  0.7f, -0.1f, -0.6f },
    {  0.0f,  0.2f,  0.9f,  0.3f, -0.7f, -0.2f, -0.9f,  0.4f },
    { -0.3f,  0.8f, -0.6f,  0.4f,  0.9f, -0.8f,  0.1f, -0.2f },
}};
// clang-format on
} // namespace tesk
