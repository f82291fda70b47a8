/*
 * Checks that a default-constructed Breakpoints reports itself valid.
 */
#include <gtest/gtest.h>
#include "engine/Breakpoints.h"
TEST (Breakpoints, DefaultIsValid) { EXPECT_TRUE (tesk::Breakpoints{}.valid()); }
