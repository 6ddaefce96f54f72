#pragma once
// The cross-promotion screens on the asset pack: the game manager's switches
// and the controller as a new run has them, the installed games of the test's
// choosing, entries with icons in the writable directory, the host through a
// recording JVM when a test asks for it, and headless screenshots.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "HostRecorder.h"
#include "ScreenFixture.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

class CrossPromoFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        controller().resetForTesting();
    }
    void TearDown() override {
        if (renderer_) renderer_->detachFromDirector();
        renderer_.reset();
        // Icon downloads a test set off end here, before the directories go.
        engine::HttpClient::getInstance()->shutdown();
        controller().resetForTesting();
        ScreenFixture::TearDown();
    }

    static CrossPromoX& controller() { return *CrossPromoX::sharedCrossPromoX(); }

    // Only these packages count as installed.
    static void installed(std::set<std::string> packages) {
        controller().setInstalledCheck(
            [packages = std::move(packages)](const std::string& name) { return packages.count(name) > 0; });
    }

    // The host's recording classes in a real JVM; the calls so far are dropped.
    static void startHost() {
        ASSERT_TRUE(HostRecorder::start());
        HostRecorder::drain();
    }
    static std::vector<std::string> hostCalls() { return HostRecorder::drain(); }

    // n server-style entries "Game 0".."Game n-1" with packages com.velloria.example.game<i>,
    // whose icons (88 × 88) lie in the writable directory.
    CrossPromoList serverEntries(int n, bool withIcons = true) const {
        CrossPromoList list;
        for (int i = 0; i < n; ++i) {
            std::string name = "Game " + std::to_string(i);
            std::string path = iconPath(name);
            std::string package = "com.velloria.example.game" + std::to_string(i);
            std::string market = "market://details?id=" + package;
            list.emplace_back(CrossPromo::create(i + 1, name.c_str(), ("http://127.0.0.1:1/" + name).c_str(),
                                                 path.c_str(), market.c_str(), "", package.c_str()));
            if (withIcons) writeIcon(name);
        }
        return list;
    }
    std::string iconPath(const std::string& name) const { return dataDir() + "/" + name + ".png"; }
    void writeIcon(const std::string& name) const { placeholder::writePicture(iconPath(name), 88, 88); }

    static std::vector<std::string> namesOf(const CrossPromoList& list) {
        std::vector<std::string> names;
        for (const auto& e : list) names.push_back(e->getName());
        return names;
    }

    // A running scene with the node on it (in place of the one running), the first frame done.
    engine::Scene* stage(engine::Node* node, int zOrder = 0) {
        auto* scene = engine::Scene::create();
        if (node) scene->addChild(node, zOrder);
        if (running())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        frames(1);
        return scene;
    }
    // The layer of the running scene, once a transition has handed over.
    engine::Node* runningLayer() {
        engine::Scene* scene = running();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }

    // Draws every frame from now on into a headless 768 × 1024 picture.
    void renderHeadless() {
        renderer_ = engine::Renderer::createHeadless(768, 1024);
        ASSERT_NE(renderer_, nullptr);
        renderer_->attachToDirector();
    }
    bool screenshot(const std::string& path) { return renderer_ && renderer_->saveScreenshot(path); }
    // The last frame's pixel at a window point (y up).
    engine::Color4B pixelAt(engine::Vec2 p) const {
        engine::Pixels pixels = renderer_->readPixels();
        int x = static_cast<int>(p.x), y = 1023 - static_cast<int>(p.y);
        uint32_t v = pixels.at(x, y);
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    }

private:
    std::unique_ptr<engine::Renderer> renderer_;
};
