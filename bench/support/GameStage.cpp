#include "GameStage.h"

#include <unistd.h>

#include <filesystem>

#include "CharacterSelectionScene.h"
#include "GameApplication.h"
#include "GameManager.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "PopupLayer.h"
#include "TovlaScrollView.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/TouchDispatcher.h"

namespace bench {
namespace {

using engine::Director;
using engine::Vec2;

Director& director() { return *Director::getInstance(); }

Vec2 centreOf(const engine::Node* node) {
    engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

void tap(int finger, const engine::Node* node) {
    Vec2 p = centreOf(node);
    director().getTouchDispatcher().touchBegan(finger, p);
    director().getTouchDispatcher().touchEnded(finger, p);
}

MainMenuScene* menu() { return findFirst<MainMenuScene>(director().getRunningScene()); }

void run(engine::Scene* scene) {
    director().replaceScene(scene);
    frames(1);
}

// The leg spa with the razor half done and the shower held on the shin,
// its jet running: touches go through the dispatcher as a finger's would.
class SpaHand {
public:
    explicit SpaHand(LegSpaScene* spa) : spa_(spa) {}

    // Palette index of each tool, in catalogue order.
    enum Tool { kCream, kRazor, kScrub, kShower, kSoap, kSponge };

    void take(Tool tool) {
        PopupLayer* palette = spa_->getPalette();
        engine::MenuItem* button = palette->getItemButtons().at(tool);
        TovlaScrollView* view = palette->getScrollView();
        for (int i = 0; i < 20 && !view->viewRectInWorld().containsPoint(centreOf(button)); ++i)
            tap(kPaletteFinger, centreOf(button).y < view->viewRectInWorld().midY() ? palette->getUpButton()
                                                                                   : palette->getDownButton());
        tap(kPaletteFinger, button);
        wait(1.0);  // the tool flies in
    }
    void press() {
        finger_ = spa_->background->convertToWorldSpace(spa_->getTool()->getPosition());
        director().getTouchDispatcher().touchBegan(1, finger_);
    }
    void rub(int moves) {
        for (int i = 0; i < moves; ++i) {
            finger_ = spa_->background->convertToWorldSpace(i % 2 ? kShin : kKnee);
            director().getTouchDispatcher().touchMoved(1, finger_);
            frames(1);
        }
    }
    void release() { director().getTouchDispatcher().touchEnded(1, finger_); }

private:
    static constexpr int kPaletteFinger = 7;
    static constexpr Vec2 kKnee{528, 515}, kShin{483, 408};
    LegSpaScene* spa_;
    Vec2 finger_;
};

void openLegSpa() {
    launchGame();
    GameManager* game = GameManager::sharedGameManager();
    game->player->selectedCharacter = game->characters[1];
    run(LegSpaScene::scene());
    wait(0.5);
    auto* spa = findFirst<LegSpaScene>(director().getRunningScene());
    if (!spa) return;
    SpaHand hand(spa);
    hand.take(SpaHand::kRazor);
    hand.press();
    hand.rub(50);
    hand.release();
    hand.take(SpaHand::kShower);
    hand.press();
    hand.rub(20);  // held on: the jet keeps running
}

}  // namespace

void prepareGame() {
    static std::filesystem::path data = [] {
        auto dir = std::filesystem::temp_directory_path() / ("velloria-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setSearchPaths({VELLORIA_ASSETS_DIR});
    files->setResourceDirectory("Images");
    files->setWritablePath(data.string() + "/");
    engine::Settings::getInstance()->reload();
    // Sounds last their length in game time, so every run plays the same.
    engine::AudioEngine::getInstance()->setTimeSource([] { return Director::getInstance()->getTotalTime(); });
}

void launchGame() {
    director().reset();
    engine::GLView::sharedOpenGLView()->setFrameSize({float(kWidth), float(kHeight)});
    GameApplication app;
    app.applicationDidFinishLaunching();
    director().setFixedStep(true);
    frames(1);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) director().mainLoop();
}

std::vector<Screen> screens() {
    return {
        {"main menu", [] { launchGame(); wait(1.0); }},
        {"main menu + bonus board",
         [] {
             launchGame();
             if (auto* m = menu()) m->onDailyBonusButtonButtonCallBack();
             wait(2.1);  // grown in, boxes slid in
         }},
        {"main menu + exit dialog",
         [] {
             launchGame();
             if (auto* m = menu()) m->keyBackClicked();
             wait(1.0);
         }},
        {"main menu + parental gate",
         [] {
             launchGame();
             if (auto* m = menu()) m->feedBackButtonCallBack();
             wait(1.0);
         }},
        {"character selection",
         [] {
             launchGame();
             run(CharacterSelectionScene::scene());
             wait(1.0);
         }},
        {"leg spa", openLegSpa},
    };
}

}  // namespace bench
