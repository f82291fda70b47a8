/*
 * Checks that the factory library holds exactly 442 sounds.
 */
#include <gtest/gtest.h>
#include "library/FactoryLibrary.h"
TEST (Smoke, Size) { EXPECT_EQ (tesk::factoryLibrary().size(), 442u); }
