// Memory over the play loop, driven in-process through the scene factories
// with the game's fade between screens, drawn headless at 768×1024: from the
// main menu to the character selection, the leg spa, the shoe making, the
// stockings and the end scene, whose next-girl button leads back to the
// character selection. On the dressing screens the choices are made through
// the screens' own tap handlers: a heel, a strap and ten add-ons, then a
// stocking and a leg decoration, so the end scene shows the finished look.
// Reported: textures cached and their pixel bytes after each screen, decodes
// per screen visit, and resident memory after one loop and after 50.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "EndScene.h"
#include "GameManager.h"
#include "LegSpaScene.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "support/GameStage.h"
#include "support/Table.h"

using namespace bench;

namespace {

constexpr int kLoops = 50;

// Resident memory once the allocator has handed its free pages back, so
// that the figure follows what is held rather than the heap's last peak.
double residentMb() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
// The high-water mark of resident memory.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Step {
    const char* name;
    std::function<engine::Scene*()> make;
    // The player's choices once the screen is up; none on screens only looked at.
    std::function<void()> play;
};

template <class Screen>
Screen* running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Screen*>(scene->getChildren().front().get());
}

// The n-th box of the grid's row (wrapping), or null on an empty row.
engine::MenuItem* box(const ItemGrid& grid, size_t n) {
    const auto& boxes = grid.boxes();
    return boxes.empty() ? nullptr : boxes[n % boxes.size()].get();
}

constexpr int kAdons = 10;

void makeShoe() {
    auto* shoes = running<ShoesMaking>();
    if (!shoes) return;
    shoes->heelsItemClick(box(shoes->getGrid(), 1));
    shoes->onStarpsItemClick();
    shoes->starpsItemClick(box(shoes->getGrid(), 1));
    shoes->onAdonsItemClick();
    for (int k = 0; k < kAdons; ++k) shoes->adonsItemClick(box(shoes->getGrid(), size_t(k) * 3));
}

void dressLeg() {
    auto* stockings = running<StockingScene>();
    if (!stockings) return;
    stockings->stockingsItemClick(box(stockings->getGrid(), 2));
    stockings->onLegDecoItemClick();
    stockings->legDecoItemClick(box(stockings->getGrid(), 0));
}

// One visit: the fade in, then time on the screen.
struct Visit {
    size_t textures = 0, pixelBytes = 0;
    unsigned long decodes = 0;
};

Visit visit(const Step& step) {
    auto* cache = engine::TextureCache::getInstance();
    unsigned long before = cache->getDecodeCount();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, step.make()));
    wait(0.6);  // the fade has ended
    if (step.play) step.play();
    wait(0.4);
    return {cache->getTextureCount(), cache->getPixelBytes(), cache->getDecodeCount() - before};
}

}  // namespace

int main() {
    prepareGame();
    auto renderer = engine::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) return 1;
    auto* cache = engine::TextureCache::getInstance();
    launchGame();
    renderer->attachToDirector();
    wait(1.0);
    const Visit menu{cache->getTextureCount(), cache->getPixelBytes(), cache->getDecodeCount()};
    GameManager* game = GameManager::sharedGameManager();
    game->player->selectedCharacter = game->characters[1];

    const std::vector<Step> loop = {
        {"character selection", [] { return CharacterSelectionScene::scene(); }, nullptr},
        {"leg spa", [] { return LegSpaScene::scene(); }, nullptr},
        {"shoe making", [] { return ShoesMaking::scene(); }, makeShoe},
        {"stockings", [] { return StockingScene::scene(); }, dressLeg},
        {"end scene", [] { return EndScene::scene(); }, nullptr},
    };
    std::vector<std::vector<Visit>> visits(kLoops);
    double afterOne = 0;
    for (int i = 0; i < kLoops; ++i) {
        for (const Step& step : loop) visits[i].push_back(visit(step));
        if (i == 0) afterOne = residentMb();
    }
    double afterAll = residentMb();
    renderer->detachFromDirector();

    std::printf("%-22s %10s %10s %12s %10s %12s\n", "screen", "textures", "MB pixels", "decodes (1st)", "textures",
                "decodes (50th)");
    std::printf("%-22s %10zu %10.1f %12lu %10s %12s\n", "main menu (launch)", menu.textures,
                double(menu.pixelBytes) / (1024.0 * 1024.0), menu.decodes, "—", "—");
    size_t maxTextures = 0, maxBytes = 0;
    bool decodedOnce = true;
    for (size_t s = 0; s < loop.size(); ++s) {
        const Visit& first = visits.front()[s];
        const Visit& last = visits.back()[s];
        std::printf("%-22s %10zu %10.1f %12lu %10zu %12lu\n", loop[s].name, first.textures,
                    double(first.pixelBytes) / (1024.0 * 1024.0), first.decodes, last.textures, last.decodes);
        for (const auto& v : visits) {
            maxTextures = std::max(maxTextures, v[s].textures);
            maxBytes = std::max(maxBytes, v[s].pixelBytes);
            // More decodes than textures held afterwards: some picture was decoded twice.
            decodedOnce = decodedOnce && v[s].decodes <= v[s].textures;
        }
    }
    unsigned long lastLoopDecodes = 0;
    for (const Visit& v : visits.back()) lastLoopDecodes += v.decodes;

    std::printf("\n");
    printHeader();
    std::printf("%s\n",
                row("memory: resident after 50 loops / after 1", number(afterAll, 1, " MB"), number(afterOne, 1, " MB"),
                    ratio(afterAll, afterOne), "≤ 1.05", afterAll <= afterOne * 1.05)
                    .c_str());
    std::printf("%s\n", row("memory: peak resident over 50 loops", number(peakResidentMb(), 1, " MB"), "", "", "—",
                            std::nullopt)
                            .c_str());
    std::printf("%s\n", row("memory: most textures cached after a screen change (pixel MB)",
                            std::to_string(maxTextures) + " (" + number(double(maxBytes) / 1048576.0, 1, " MB") + ")",
                            "", "", "only the running screen's", std::nullopt)
                            .c_str());
    std::printf("%s\n", row("memory: decodes in the 50th loop; every picture at most once a visit",
                            std::to_string(lastLoopDecodes), "", "", "≤ 1 a picture a visit", decodedOnce)
                            .c_str());
    return 0;
}
