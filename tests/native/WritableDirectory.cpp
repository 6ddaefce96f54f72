// The game's files go to a folder of this run's own, made before any suite
// launches the game: not to the default folder under the temporary
// directory, which every run would share and leave behind.

#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"

namespace {

class WritableDirectory : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<TempDir>();
        ASSERT_FALSE(dir_->path().empty());
        engine::FileUtils::getInstance()->setWritablePath(dir_->path());
    }
    // Once the writes still queued have landed, or they would keep the folder.
    void TearDown() override {
        engine::BackgroundWriter::getInstance()->waitForPending();
        dir_.reset();
    }

private:
    std::unique_ptr<TempDir> dir_;
};

[[maybe_unused]] const ::testing::Environment* const kWritableDirectory =
    ::testing::AddGlobalTestEnvironment(new WritableDirectory);

}  // namespace
