// A particle property list, whatever it holds: loaded, and when it is a
// definition, emitted and drawn for a second of frames.

#include <string>

#include "FuzzSupport.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fuzz::silenceLog();
        return fuzz::scratchSubdir("particles") + "effect.plist";
    }();
    fuzz::writeFile(path, fuzz::asText(data, size));
    engine::ParticleSystem::seedRandom(1);
    engine::Ptr<engine::ParticleSystem> system = engine::ParticleSystem::create(path);
    if (system) {
        const int limit = system->getConfig().maxParticles;
        FUZZ_CHECK(limit >= 1 && limit <= 10000);
        engine::DrawList list;
        for (int frame = 0; frame < 30; ++frame) {
            system->update(1.0f / 30);
            FUZZ_CHECK(system->getParticleCount() <= static_cast<size_t>(limit));
            list.clear();
            system->draw(list, engine::AffineTransform());
        }
    }
    system.reset();
    fuzz::endFrame();
    return 0;
}
