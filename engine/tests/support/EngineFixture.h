#pragma once
// A clean director on a 768×1024 view in fixed-step time, for every engine test.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* d = engine::Director::getInstance();
        d->reset();
        d->setOpenGLView(engine::GLView::create({768, 1024}));
        d->setContentScaleFactor(1.0f);
        d->setAnimationInterval(1.0 / 60.0);
        d->setFixedStep(true);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        // Secrets a test made stay out of the next test's log only.
        engine::clearLogSecrets();
    }

    engine::Director& director() { return *engine::Director::getInstance(); }
    // A running scene to hang nodes on.
    engine::Scene* runScene() {
        auto* s = engine::Scene::create();
        director().runWithScene(s);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop();
    }
    // As the script's `wait S`: round(S ÷ dt) frames.
    void wait(double seconds) { frames(static_cast<int>(std::lround(seconds / director().getAnimationInterval()))); }
};
