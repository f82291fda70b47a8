// The editor builds the look-and-feel (which reads the appearance file) and resolves the favourites and user
// preset files in the per-user data folder: the whole program runs with HOME in a temporary folder, so no
// developer's own files are read or written.

#include <gtest/gtest.h>

#include <memory>

#include "support/TemporaryHome.h"

namespace
{
class EditorEnvironment : public testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<tesk::test::TemporaryHome>(); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<tesk::test::TemporaryHome> home;
};

[[maybe_unused]] auto* const environment = testing::AddGlobalTestEnvironment (new EditorEnvironment);
} // namespace
