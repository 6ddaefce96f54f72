/*
 * Brings the game to set states for the benches by playing it as a finger would, with touches sent
 * through the dispatcher and frames run between them. Each opener relaunches the game, puts up a
 * scene, then scrolls, taps and drags until the look is complete; the later screens are reached by
 * playing the earlier ones and tapping their next button. When a screen or button is not found, an
 * opener returns early or skips that step and reports nothing. The frame size is shared state,
 * written by one call and read at the next launch. File paths and settings have to be prepared
 * before the first launch.
 */
#include "GameStage.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CharacterSelectionScene.h"
#include "EndScene.h"
#include "GameApplication.h"
#include "GameManager.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "PopupLayer.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "TovlaScrollView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

namespace bench {
namespace {

using engine::Director;
using engine::Vec2;

Director& director() { return *Director::getInstance(); }

// Read only by launchGame(), so a screen that is already open keeps the frame it was launched at.
engine::Size frameSize{float(kWidth), float(kHeight)};

// In world coordinates, which is what the touch dispatcher is given here.
Vec2 centreOf(const engine::Node* node) {
    engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// The point is taken once, so the touch ends where it began even if the node moves in response. No
// frame is run here; callers that need the result run their own.
void tap(int finger, const engine::Node* node) {
    Vec2 p = centreOf(node);
    director().getTouchDispatcher().touchBegan(finger, p);
    director().getTouchDispatcher().touchEnded(finger, p);
}

MainMenuScene* menu() { return findFirst<MainMenuScene>(director().getRunningScene()); }

// Replaces the scene with no fade, so callers need not wait one out before looking for the screen.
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

    // The palette is scrolled until the button's centre is inside the view, its place read again
    // before each tap. A centre below the view's middle takes the up button, otherwise the down
    // button. The limit of 20 taps ends the loop if the button never comes into view.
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
    // The tool's position is in the background's coordinates, hence the conversion. The point is
    // kept in finger_, so that release() can lift at the last place touched.
    void press() {
        finger_ = spa_->background->convertToWorldSpace(spa_->getTool()->getPosition());
        director().getTouchDispatcher().touchBegan(1, finger_);
    }
    // Even moves go to the knee and odd ones to the shin, with a frame after each. An even count
    // therefore ends on the shin: rub(20) makes its last move at i = 19.
    void rub(int moves) {
        for (int i = 0; i < moves; ++i) {
            finger_ = spa_->background->convertToWorldSpace(i % 2 ? kShin : kKnee);
            director().getTouchDispatcher().touchMoved(1, finger_);
            frames(1);
        }
    }
    void release() { director().getTouchDispatcher().touchEnded(1, finger_); }

private:
    // A different id from finger 1, which holds the tool, so the dispatcher can tell the two
    // touches apart.
    static constexpr int kPaletteFinger = 7;
    // In the background's coordinates, converted to world points at each move.
    static constexpr Vec2 kKnee{528, 515}, kShin{483, 408};
    LegSpaScene* spa_;
    Vec2 finger_;
};

// The character is selected before the scene is made. The second press has no release: the hand
// goes out of scope but the touch stays down.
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

// Looks only at the running scene's first child, not deeper, and gives null if that is another
// type. Callers coming from another screen wait out the fade first.
template <class Screen>
Screen* running() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Screen*>(scene->getChildren().front().get());
}

// The dressing screens as a finger plays them: the grid scrolled to a box and
// the box tapped, category buttons tapped, pictures dragged.
class DressingHand {
public:
    static constexpr int kFinger = 1;

    // An index past the end of the row is ignored without a tap.
    void tapBox(const ItemGrid& grid, size_t index) {
        if (index >= grid.boxes().size()) return;
        engine::MenuItem* box = grid.boxes()[index];
        engine::ScrollView* view = grid.scrollView();
        float x = view->getViewSize().width / 2 - box->getPositionX();
        // The offset that would centre the box, held within the scroll range. In a view 600 wide
        // whose least offset is -500, a box at x = 1000 asks for 300 - 1000 = -700 and gets -500;
        // one at x = 100 asks for 200 and gets 0.
        view->setContentOffset({std::clamp(x, view->minContainerOffset().x, 0.0f), 0});
        tap(kFinger, box);
        frames(1);
    }
    // A category button, then the new row's slide.
    void tapCategory(BaseScene* screen, const std::string& picture) {
        // Buttons are told apart by the picture of their normal image, so the path must match
        // exactly.
        auto* button = findButton(screen, picture);
        if (!button) return;
        tap(kFinger, button);
        wait(ItemGrid::kSlideInSeconds);
    }
    // Moves in equal steps with a frame after each, so the game sees a path and not a jump. With
    // 12 moves, the third is a quarter of the way and the last lands exactly on `to`.
    void drag(Vec2 from, Vec2 to, int moves) {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(kFinger, from);
        frames(1);
        for (int i = 1; i <= moves; ++i) {
            touches.touchMoved(kFinger, from + (to - from) * (float(i) / float(moves)));
            frames(1);
        }
        touches.touchEnded(kFinger, to);
        frames(1);
    }
    // Gives items.size() when every item is locked, which tapBox() ignores as long as the row has
    // no more boxes than items.
    static size_t firstUnlocked(const ItemGrid& grid) {
        const auto& items = grid.items();
        return size_t(std::find_if(items.begin(), items.end(), [](BaseItem* i) { return !i->isLocked; }) -
                      items.begin());
    }

private:
    // Depth first, a node before its children; the first match wins.
    static engine::MenuItemSprite* findButton(engine::Node* root, const std::string& picture) {
        if (!root) return nullptr;
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(root)) {
            auto* look = dynamic_cast<engine::Sprite*>(item->getNormalImage());
            if (look && look->getPictureName() == picture) return item;
        }
        for (const auto& child : root->getChildren())
            if (auto* found = findButton(child.get(), picture)) return found;
        return nullptr;
    }
};

// Where the first ten add-ons go, as fractions of the shoe picture; more
// spread over the same part of it.
constexpr Vec2 kAdonSpots[] = {{0.40f, 0.40f}, {0.52f, 0.36f}, {0.64f, 0.30f}, {0.74f, 0.26f}, {0.80f, 0.34f},
                               {0.40f, 0.24f}, {0.50f, 0.16f}, {0.62f, 0.12f}, {0.30f, 0.30f}, {0.72f, 0.40f}};
// Past the table, the fractional parts of two multiples of k scatter the spots, the same for a
// given k on every run. x stays within 0.30 to 0.80 and y within 0.12 to 0.40: k = 10 gives about
// 0.39 and 0.27.
Vec2 adonSpot(size_t k) {
    if (k < std::size(kAdonSpots)) return kAdonSpots[k];
    auto fraction = [](double v) { return float(v - std::floor(v)); };
    return {0.30f + 0.50f * fraction(double(k) * 0.6180339), 0.12f + 0.28f * fraction(double(k) * 0.7548776)};
}

// The shoe making with a heel and a strap chosen and `adons` add-ons dragged onto the shoe.
void openShoeMaking(size_t adons) {
    launchGame();
    GameManager* game = GameManager::sharedGameManager();
    game->player->selectedCharacter = game->characters[1];
    run(ShoesMaking::scene());
    wait(ItemGrid::kSlideInSeconds);
    auto* shoes = running<ShoesMaking>();
    if (!shoes) return;
    DressingHand hand;
    hand.tapBox(shoes->getGrid(), DressingHand::firstUnlocked(shoes->getGrid()) + 1);
    hand.tapCategory(shoes, "4_ShoesMaker/buttons/button_strap.png");
    hand.tapBox(shoes->getGrid(), DressingHand::firstUnlocked(shoes->getGrid()) + 1);
    hand.tapCategory(shoes, "4_ShoesMaker/buttons/button_adons.png");
    engine::Size b = shoes->backgroundSize;
    Vec2 middle = shoes->background->convertToWorldSpace({0.5f * b.width, 0.5f * b.height});
    engine::Rect shoe = shoes->getGirl()->worldBoundingBox();
    // Spots higher than 80% of the background are brought down to this line.
    float ceiling = shoes->background->convertToWorldSpace({0, 0.8f * b.height}).y;
    // Counted after the category tap, so these are the add-on row's boxes.
    size_t count = shoes->getGrid().boxes().size();
    for (size_t k = 0; k < adons; ++k) {
        // Walks back from the last box in threes. With 20 boxes: 19, 16, and so on to 1 at k = 6;
        // at k = 7 the unsigned subtraction wraps and the remainder is 14, still a valid index.
        hand.tapBox(shoes->getGrid(), (count - 1 - k * 3) % count);
        Vec2 at = adonSpot(k);
        Vec2 spot{shoe.minX() + at.x * shoe.size.width, shoe.minY() + at.y * shoe.size.height};
        spot.y = std::min(spot.y, ceiling);
        hand.drag(middle, spot, 12);
    }
    wait(1.5);  // the sparkles die down
}

// The stockings after that shoe, a stocking and a leg decoration chosen.
void openStockings() {
    openShoeMaking(10);
    auto* shoes = running<ShoesMaking>();
    if (!shoes) return;
    tap(DressingHand::kFinger, shoes->nextButton);
    // The extra tenth of a second gets past the end of the fade, so the lookup below finds the new
    // screen.
    wait(BaseScene::kSceneFadeSeconds + 0.1);
    auto* stockings = running<StockingScene>();
    if (!stockings) return;
    wait(ItemGrid::kSlideInSeconds);
    DressingHand hand;
    hand.tapBox(stockings->getGrid(), 2);
    hand.tapCategory(stockings, "5_StockingScene/buttons/button_adons.png");
    hand.tapBox(stockings->getGrid(), DressingHand::firstUnlocked(stockings->getGrid()));
    wait(1.5);
}

// The end scene after those choices, its confetti at full flow.
void openEndScene() {
    openStockings();
    auto* stockings = running<StockingScene>();
    if (!stockings) return;
    tap(DressingHand::kFinger, stockings->nextButton);
    wait(BaseScene::kSceneFadeSeconds + 0.1);
    wait(6.5);  // a confetti's life: the flow is full
}

}  // namespace

// The directory is made once per process and reused by later calls; the process id in its name
// keeps benches running at the same time apart. Settings are reloaded after the writable path has
// been set.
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

void setFrameSize(int width, int height) { frameSize = {float(width), float(height)}; }

// The frame size is set before the application launches, because the launch picks the content
// scale from it. Fixed steps are switched on before the first frame is run.
void launchGame() {
    director().reset();
    engine::GLView::sharedOpenGLView()->setFrameSize(frameSize);
    GameApplication app;
    app.applicationDidFinishLaunching();
    director().setFixedStep(true);
    frames(1);
}

void frames(int n) {
    for (int i = 0; i < n; ++i) director().mainLoop();
}

// Every entry launches the game afresh, so they can be opened in any order or singly. The names
// also serve as keys: the screen bench finds the three add-on screens by exact name for its cost
// per quad, and drops that row if one is missing.
std::vector<Screen> screens() {
    return {
        {"main menu",
         [] {
             launchGame();
             wait(1.0);
         }},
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
             wait(1.6);  // dropped in, its elastic swing over
         }},
        {"character selection",
         [] {
             launchGame();
             run(CharacterSelectionScene::scene());
             wait(1.0);
         }},
        {"leg spa", openLegSpa},
        {"shoe making + ten add-ons", [] { openShoeMaking(10); }},
        {"shoe making + 50 add-ons", [] { openShoeMaking(50); }},
        {"shoe making + 200 add-ons", [] { openShoeMaking(200); }},
        {"stockings", openStockings},
        {"end scene", openEndScene},
    };
}

}  // namespace bench
