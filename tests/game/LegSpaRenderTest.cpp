// The leg spa drawn headless: the treatment pictures sit on the drawn leg and
// change what the leg looks like.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LegSpaFixture.h"
#include "engine/Renderer.h"

namespace {

class LegSpaRenderTest : public LegSpaFixture {
protected:
    void SetUp() override {
        LegSpaFixture::SetUp();
        renderer_ = engine::Renderer::createHeadless(768, 1024);
        ASSERT_NE(renderer_, nullptr);
        renderer_->attachToDirector();
    }
    void TearDown() override {
        renderer_->detachFromDirector();
        LegSpaFixture::TearDown();
    }
    void shoot(const std::string& name) {
        frames(1);
        if (const char* dir = std::getenv("VELLORIA_SCREENSHOT_DIR"))
            renderer_->saveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(LegSpaRenderTest, Treatment) {
    shoot("legspa_before");
    take(kRazor);
    press();
    rub(60);
    shoot("legspa_razor_half");
    rub(42);
    release();
    stroke(kSoap, 40);
    shoot("legspa_soap_on");
    stroke(kSoap, 62);
    stroke(kScrub, 80);
    shoot("legspa_scrub_on");
    stroke(kShower, 30);
    stroke(kSponge, 102);
    stroke(kCream, 100);
    shoot("legspa_cream_on");
    wait(2.0);
    shoot("legspa_after");
}

}  // namespace
