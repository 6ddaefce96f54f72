/*
 * Runs the repeating actions built by ActionsManager on bare nodes in a scene and compares scale,
 * rotation and position with values worked out by hand. Each motion test adds its node to the
 * running scene, starts the action, then advances the game through the fixture and samples the
 * node. The last test runs no action and follows only the reference count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ActionsManager.h"
#include "GameFixture.h"

namespace {

using ActionsManagerTest = GameFixture;

TEST_F(ActionsManagerTest, BreathingScaleStaysInItsBoundsAndRepeatsEverySecond) {
    auto* scene = runScene();
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.94f, 1.0f));
    // Both start at the opposite end of the range, so the samples must pull them to 0.94 and 1.0;
    // an overshoot past either bound fails too.
    float low = 1, high = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        low = std::min(low, node->getScale());
        high = std::max(high, node->getScale());
    }
    EXPECT_NEAR(low, 0.94f, 1e-4);
    EXPECT_NEAR(high, 1.0f, 1e-4);
    // It goes to s2 first: after half a period it rests at 1.0, after a whole one at 0.94.
    auto* fresh = engine::Node::create();
    scene->addChild(fresh);
    // 0.5 lies outside the range, so the checks below show that the action scales to absolute
    // values, whatever scale the node starts with.
    fresh->setScale(0.5f);
    fresh->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.94f, 1.0f));
    for (int cycle = 1; cycle <= 5; ++cycle) {
        wait(0.5);
        EXPECT_NEAR(fresh->getScale(), 1.0f, 1e-4) << cycle;
        wait(0.5);
        EXPECT_NEAR(fresh->getScale(), 0.94f, 1e-4) << cycle;
    }
}

TEST_F(ActionsManagerTest, RotateRecipeSwingsAndComesBackToItsStartEveryFourDurations) {
    auto* scene = runScene();
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->setRotation(10);
    node->runAction(ActionsManager::getRepeatingRotateAction(0.25f, 30));
    // From 10 with a swing of 30: 10+30=40, 40-30=10, 10-30=-20, -20+30=10. Drift would add up
    // over the cycles.
    const float expected[] = {40, 10, -20, 10};  // each quarter: +a, back, -a, back
    for (int cycle = 0; cycle < 3; ++cycle)
        for (float angle : expected) {
            wait(0.25);
            EXPECT_NEAR(node->getRotation(), angle, 1e-3) << "cycle " << cycle;
        }
}

TEST_F(ActionsManagerTest, ToAndFroMovesAlongItsLineHalfASecondEachWay) {
    auto* scene = runScene();
    auto* node = engine::Node::create();
    scene->addChild(node);
    node->setPosition(0, 0);  // off the line: it jumps onto it in the first half second
    node->runAction(ActionsManager::getRepeatingToFroAction(100, 300, 50));
    // Halfway from (0, 0) to (300, 50).
    wait(0.25);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    wait(0.25);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    wait(0.5);  // the next cycle starts at once: leftover time is carried, so "near"
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    // This cycle starts from x 100, not 0, so its midpoint is 200 where the first one's was 150.
    wait(0.25);
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);

    auto* still = engine::Node::create();
    scene->addChild(still);
    still->runAction(ActionsManager::getRepeatingToFroAction(80, 80, 40));
    // The node starts off the point and needs the first half second to reach it; after that equal
    // ends must hold it exactly there.
    wait(0.5);
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_EQ(still->getPosition(), engine::Vec2(80, 40));
    }
}

TEST_F(ActionsManagerTest, RecipesAreReleasedUnlessRun) {
    engine::Ptr<engine::Action> kept = ActionsManager::getRepeatingScaleAction(1, 1, 2);
    EXPECT_EQ(kept->referenceCount(), 2);  // ours and the pool's
    // The frame lets the pool drop its reference, leaving the one held by `kept`.
    frames(1);
    EXPECT_EQ(kept->referenceCount(), 1);
}

}  // namespace
