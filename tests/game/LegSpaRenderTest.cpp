// The leg spa drawn headless: the treatment pictures sit on the drawn leg and
// change what it looks like. With VELLORIA_SCREENSHOT_DIR set, each stage is
// also saved there as a PNG.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "LegSpaFixture.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Vec2;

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
    // Draws a frame (saved when asked) and returns the mean brightness, 0 to
    // 255, of the leg's skin around the knee, the shin and the ankle.
    double shoot(const std::string& name) {
        frames(1);
        if (const char* dir = std::getenv("VELLORIA_SCREENSHOT_DIR")) {
            EXPECT_TRUE(renderer_->saveScreenshot(std::string(dir) + "/" + name + ".png"));
        }
        engine::Pixels frame = renderer_->readPixels();
        double sum = 0;
        int n = 0;
        for (Vec2 centre : {kKnee, kShin, kAnkle}) {
            const Vec2 w = world(centre);
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -6; dx <= 6; ++dx) {
                    const int x = static_cast<int>(w.x) + dx, y = 1024 - static_cast<int>(w.y) + dy;
                    const uint32_t p = frame.at(x, y);
                    sum += (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3.0;
                    ++n;
                }
            }
        }
        return sum / n;
    }
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(LegSpaRenderTest, TheTreatmentShowsOnTheLeg) {
    // Tools are parked away from the leg before each shot, so only the pictures count.
    auto park = [&] {
        press();
        moveTo({0.4f * bg().width, 0.1f * bg().height});
        release();
        wait(1.1);  // the last hairs have fallen
    };
    const double hairy = shoot("legspa_before");
    take(kRazor);
    press();
    rub(60);
    release();
    park();
    const double halfShaved = shoot("legspa_razor_half");
    stroke(kRazor, 42);
    stroke(kSoap, 40);
    park();
    const double soapy = shoot("legspa_soap_on");
    stroke(kSoap, 62);
    stroke(kScrub, 102);
    park();
    const double scrubbed = shoot("legspa_scrub_on");
    stroke(kShower, 30);
    stroke(kSponge, 102);
    stroke(kCream, 102);
    park();
    const double creamed = shoot("legspa_cream_on");
    wait(2.0);
    const double clean = shoot("legspa_after");

    std::printf("brightness: hairy %.1f, half shaved %.1f, soapy %.1f, scrubbed %.1f, creamed %.1f, clean %.1f\n",
                hairy, halfShaved, soapy, scrubbed, creamed, clean);
    // Hair and dirt darken the skin; soap, scrub and cream lighten it.
    EXPECT_LT(hairy + 1, halfShaved);
    EXPECT_LT(halfShaved + 1, clean);
    EXPECT_LT(hairy + 5, clean);
    EXPECT_GT(soapy, halfShaved + 5);
    EXPECT_GT(scrubbed, clean + 5);
    EXPECT_GT(creamed, clean + 5);
    EXPECT_TRUE(spa_->nextButton->isVisible());
}

}  // namespace
