/*
 * Turns an XML property list into particle settings and runs one node's particles from them.
 * create() parses the text, reads the settings and loads the picture. After that update() ages and
 * moves the living particles, emits new ones up to the configured maximum, and may take the node
 * out of the tree once a finished system is empty. draw() then writes two triangles per particle
 * into a single draw command. All systems share one random generator, so seeding it affects each
 * of them.
 */
#include "engine/scene/ParticleSystem.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <variant>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr double kParticleLimit = 10000;

// Seeded from the random device on first use; seedRandom() replaces that state for all particle
// systems at once.
std::minstd_rand& generator() {
    static std::minstd_rand g{std::random_device{}()};
    return g;
}

// Every random pick of the particle systems goes through here: uniform in [−1, 1].
float randomMinus1To1() { return std::uniform_real_distribution<float>(-1.f, 1.f)(generator()); }

// With value 10 and variance 2 the result lies between 8 and 12. Nothing is clamped here, so
// callers that need a floor or a range apply it themselves.
float vary(float value, float variance) { return value + variance * randomMinus1To1(); }

// The top-level dictionary of an XML property list: numbers, strings and booleans.
class Plist {
public:
    // Empty when the text is a property list, otherwise what is wrong with it.
    std::string parse(const std::string& xml) {
        // The elements belong to this local document and die with it, which is why read() copies
        // names and texts into values_.
        tinyxml2::XMLDocument doc;
        if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return doc.ErrorStr();
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root || std::strcmp(root->Name(), "plist") != 0) return "no <plist> root element";
        const tinyxml2::XMLElement* dict = root->FirstChildElement("dict");
        if (!dict) return "no <dict> in <plist>";
        for (auto* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // Elements that are not keys are stepped over, so a stray value does not shift the
            // pairing of the keys after it.
            if (std::strcmp(e->Name(), "key") != 0) continue;
            // A key's value is simply the next element. A key at the end without one ends the
            // loop, and what was read so far is kept.
            const tinyxml2::XMLElement* value = e->NextSiblingElement();
            if (!value) break;
            // GetText() is null for an empty element, and a std::string must not be built from
            // null.
            read(e->GetText() ? e->GetText() : "", *value);
            // Leaves the loop step to move past the value, so the next round starts at the
            // following key.
            e = value;
        }
        return {};
    }

    // A value of another type counts as missing: a number written as a <string> yields nullopt and
    // the caller's fallback applies.
    std::optional<double> number(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<double>(it->second)) return std::nullopt;
        return std::get<double>(it->second);
    }
    float number(const std::string& key, float fallback) const {
        return static_cast<float>(number(key).value_or(fallback));
    }
    std::string string(const std::string& key) const {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<std::string>(it->second)
                   ? std::get<std::string>(it->second)
                   : "";
    }
    bool boolean(const std::string& key, bool fallback) const {
        auto it = values_.find(key);
        return it != values_.end() && std::holds_alternative<bool>(it->second) ? std::get<bool>(it->second) : fallback;
    }

private:
    void read(const std::string& key, const tinyxml2::XMLElement& value) {
        const char* name = value.Name();
        const char* text = value.GetText() ? value.GetText() : "";
        if (!std::strcmp(name, "real") || !std::strcmp(name, "integer")) {
            // Not strtod: it reads "0.7" as 0 under a decimal-comma locale.
            std::optional<double> d = parseLeadingNumber(text);
            // Text that is no number, or not a finite one, leaves the key unset, so later
            // arithmetic starts from finite values or from fallbacks. When a key occurs twice, the
            // last usable value wins.
            if (d && std::isfinite(*d)) values_[key] = *d;
        } else if (!std::strcmp(name, "string")) {
            values_[key] = std::string(text);
        } else if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
            // The element's name is itself the value; its text is not looked at.
            values_[key] = !std::strcmp(name, "true");
        }
        // Arrays, dictionaries, data and dates carry nothing we use.
    }

    std::map<std::string, std::variant<double, std::string, bool>> values_;
};

// Missing channels become 0, alpha included: a start colour without alpha is fully transparent
// unless its variance lifts it.
ParticleColor readColor(const Plist& plist, const std::string& prefix) {
    return {plist.number(prefix + "Red", 0), plist.number(prefix + "Green", 0), plist.number(prefix + "Blue", 0),
            plist.number(prefix + "Alpha", 0)};
}

std::optional<ParticleConfig> readConfig(const Plist& plist, const std::string& file) {
    std::optional<double> max = plist.number("maxParticles");
    // A missing maximum is the one setting that makes the whole configuration fail; the others
    // have fallbacks.
    if (!max || *max < 1) {
        log("ParticleSystem: %s: maxParticles missing or below 1", file.c_str());
        return std::nullopt;
    }
    if (*max > kParticleLimit) log("ParticleSystem: %s: maxParticles cut to %.0f", file.c_str(), kParticleLimit);
    ParticleConfig c;
    // The limit is applied while the value is still a double, because casting one beyond the range
    // of int is undefined. A fraction is cut off: 12.7 becomes 12.
    c.maxParticles = static_cast<int>(std::min(*max, kParticleLimit));
    // A negative duration means emitting without end, as update() tests it, and that is also the
    // default.
    c.duration = plist.number("duration", -1);
    c.lifespan = plist.number("particleLifespan", 0);
    c.lifespanVariance = plist.number("particleLifespanVariance", 0);
    // Without a rate of its own, a system emits just enough to stay full: 100 particles living 2
    // seconds give 50 per second. A lifespan of 0 would divide by zero, so the rate is 0 then and
    // update() emits nothing.
    c.emissionRate = plist.number("emissionRate", c.lifespan > 0 ? c.maxParticles / c.lifespan : 0);
    c.speed = plist.number("speed", 0);
    c.speedVariance = plist.number("speedVariance", 0);
    c.angle = plist.number("angle", 0);
    c.angleVariance = plist.number("angleVariance", 0);
    c.gravity = {plist.number("gravityx", 0), plist.number("gravityy", 0)};
    c.sourcePositionVariance = {plist.number("sourcePositionVariancex", 0), plist.number("sourcePositionVariancey", 0)};
    c.startSize = plist.number("startParticleSize", 0);
    c.startSizeVariance = plist.number("startParticleSizeVariance", 0);
    // Falls back to the start size, so without variances a particle keeps its size for life.
    c.finishSize = plist.number("finishParticleSize", c.startSize);
    c.finishSizeVariance = plist.number("finishParticleSizeVariance", 0);
    c.startColor = readColor(plist, "startColor");
    c.startColorVariance = readColor(plist, "startColorVariance");
    c.finishColor = readColor(plist, "finishColor");
    c.finishColorVariance = readColor(plist, "finishColorVariance");
    c.rotationStart = plist.number("rotationStart", 0);
    c.rotationStartVariance = plist.number("rotationStartVariance", 0);
    c.rotationEnd = plist.number("rotationEnd", 0);
    c.rotationEndVariance = plist.number("rotationEndVariance", 0);
    c.textureFileName = plist.string("textureFileName");
    c.blendAdditive = plist.boolean("blendAdditive", false);
    return c;
}

// The particle picture, looked up beside the property list first.
Texture2D* loadTexture(const std::string& name, const std::string& plistFile) {
    // The `/` operator drops the directory when the name is an absolute path. If no file is found
    // beside the list, the bare name goes to the cache instead.
    std::string beside = (std::filesystem::path(plistFile).parent_path() / name).string();
    return TextureCache::getInstance()->addImage(FileUtils::getInstance()->isFileExist(beside) ? beside : name);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Each channel gets its own random pick, so the variance shifts the hue as well as the brightness.
// Braces evaluate left to right, which keeps the order of picks fixed for a seeded run.
ParticleColor varyColor(const ParticleColor& c, const ParticleColor& v) {
    return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)), clamp01(vary(c.a, v.a))};
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

// The linear part of a transform (scale, rotation), without its translation.
Vec2 linear(const AffineTransform& t, Vec2 v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::optional<std::string> xml = FileUtils::getInstance()->getFileData(plistFile);
    if (!xml) {
        log("ParticleSystem: cannot read %s", plistFile.c_str());
        return nullptr;
    }
    Plist plist;
    if (std::string error = plist.parse(*xml); !error.empty()) {
        log("ParticleSystem: %s is no property list: %s", plistFile.c_str(), error.c_str());
        return nullptr;
    }
    std::optional<ParticleConfig> config = readConfig(plist, plistFile);
    if (!config) return nullptr;
    // The constructor gets a copy, so config can still be read below.
    auto* system = pooled(new ParticleSystem(*config));
    if (!config->textureFileName.empty()) {
        // A picture that fails to load does not fail create(): the texture stays null and the
        // system is returned all the same.
        system->setTexture(loadTexture(config->textureFileName, plistFile));
        if (!system->getTexture())
            log("ParticleSystem: %s: texture %s not loaded, drawing plain squares", plistFile.c_str(),
                config->textureFileName.c_str());
    }
    return system;
}

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(std::move(config)) {
    // update() keeps the number of living particles within this maximum, so its emissions cause no
    // reallocation.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
}

ParticleSystem::~ParticleSystem() = default;

// The same seed repeats the same picks only if the systems also ask for them in the same order,
// since they draw from one sequence.
void ParticleSystem::seedRandom(unsigned seed) { generator().seed(seed); }

void ParticleSystem::setTexture(Texture2D* texture) { texture_ = texture; }

// Ends emission only: living particles play out their lives in advance(). The saved emission time
// is dropped, so no fraction of a particle carries over to a restart.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Starts again from nothing; particles still in flight vanish at once.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Updates are scheduled on entering and unscheduled on leaving. Particles are not cleared in
// between, so a system that comes back goes on with those it had.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    // Old particles move before new ones are emitted, so a newborn is first drawn in its start
    // state and dead ones have already made room.
    advance(dt);
    if (active_) {
        bool forever = config_.duration < 0;
        // In a finite run only the part of the frame before the end counts. With duration 1,
        // elapsed 0.9 and dt 0.25, just 0.1 seconds are emitted.
        double emitTime = forever ? dt : std::clamp(config_.duration - elapsed_, 0.0, static_cast<double>(dt));
        elapsed_ += dt;
        if (config_.emissionRate > 0) {
            // emitCounter_ holds time not yet turned into particles. At 10 per second a frame of
            // 0.25 gives 2.5, so 2 are due and 0.05 seconds stay; the next such frame has 0.3
            // seconds and 3 are due.
            emitCounter_ += emitTime;
            // The small slack keeps round-off from losing a particle now and then.
            double due = std::floor(emitCounter_ * config_.emissionRate + 1e-9);
            // The slack can make the rest slightly negative, and an infinite rate makes it NaN.
            // std::max with 0.0 as its first argument returns 0 in both cases.
            emitCounter_ = std::max(0.0, emitCounter_ - due / config_.emissionRate);
            // Particles due beyond the free room are lost, not postponed, because their time was
            // already taken off. With a maximum of 10, 8 alive and 5 due, 2 are emitted and 3
            // dropped.
            double room = static_cast<double>(config_.maxParticles) - static_cast<double>(particles_.size());
            // A rate too large for a float is infinite, and 0 × ∞ is NaN: no count at all.
            double count = std::min(due, room);
            // The comparison is false for NaN as well as for a full system, so the cast sees only
            // a real count.
            if (count >= 1) emit(static_cast<int>(count));
        }
        // The epsilon lets a duration of whole frames end on its last frame despite round-off. A
        // duration of 0 stops on the first update without emitting.
        if (!forever && elapsed_ + kTimeEpsilon >= config_.duration) stopSystem();
    }
    // Comes last because it may take this node out of the tree.
    finishIfDone();
}

void ParticleSystem::advance(float dt) {
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // Velocity changes before position, so gravity acts within the same step: from rest,
        // gravity −100 and dt 0.1 give velocity −10 and a move of −1. Swapping the two lines would
        // alter the paths.
        p.velocity = p.velocity + config_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        // Colours may drift slightly out of [0, 1] here; toByte() clamps them when drawing.
        p.color.r += p.colorPerSecond.r * dt;
        p.color.g += p.colorPerSecond.g * dt;
        p.color.b += p.colorPerSecond.b * dt;
        p.color.a += p.colorPerSecond.a * dt;
        // A last step longer than the remaining life could push a shrinking size below zero, which
        // would turn the square inside out.
        p.size = std::max(0.f, p.size + p.sizePerSecond * dt);
        p.rotation += p.rotationPerSecond * dt;
    }
    // A life of n whole frames ends on its n-th frame, round-off notwithstanding.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kTimeEpsilon; });
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    // A free particle remembers where the node stood in the world at its birth, so it stays behind
    // when the node moves. Otherwise the origin is zero and the particle follows the node.
    Vec2 origin = positionType_ == PositionType::Free ? nodeToWorldTransform().apply({0, 0}) : Vec2{};
    const ParticleConfig& c = config_;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // A variance larger than the lifespan can give a negative life. It becomes 0, and the
        // particle goes in the next advance().
        p.timeToLive = std::max(0.f, vary(c.lifespan, c.lifespanVariance));
        p.origin = origin;
        // Spread evenly over a box around the node's own origin, reaching one variance to each
        // side.
        p.position = {c.sourcePositionVariance.x * randomMinus1To1(), c.sourcePositionVariance.y * randomMinus1To1()};
        // Degrees, counterclockwise from the x axis: 0 sends a particle along +x, 90 along +y. A
        // negative speed sends it the opposite way.
        float angle = vary(c.angle, c.angleVariance) * std::numbers::pi_v<float> / 180;
        float speed = vary(c.speed, c.speedVariance);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;

        // Changes per second that bring each value to its finish at the end of the life.
        float perSecond = p.timeToLive > 0 ? static_cast<float>(1 / p.timeToLive) : 0;
        p.color = varyColor(c.startColor, c.startColorVariance);
        ParticleColor finish = varyColor(c.finishColor, c.finishColorVariance);
        // An alpha going from 1 to 0 in 2 seconds changes by −0.5 per second. The finish is picked
        // once at birth, so update steps need no further random numbers.
        p.colorPerSecond = {(finish.r - p.color.r) * perSecond, (finish.g - p.color.g) * perSecond,
                            (finish.b - p.color.b) * perSecond, (finish.a - p.color.a) * perSecond};
        p.size = std::max(0.f, vary(c.startSize, c.startSizeVariance));
        // The finish is clamped before the difference is taken; a negative one would make the
        // particle vanish before its life is over.
        p.sizePerSecond = (std::max(0.f, vary(c.finishSize, c.finishSizeVariance)) - p.size) * perSecond;
        p.rotation = vary(c.rotationStart, c.rotationStartVariance);
        // Angles are not wrapped, so 0 to 720 degrees in 2 seconds means two full turns.
        p.rotationPerSecond = (vary(c.rotationEnd, c.rotationEndVariance) - p.rotation) * perSecond;
        particles_.push_back(p);
    }
}

void ParticleSystem::finishIfDone() {
    // An endless system gets past this test only after stopSystem(), and then only once its last
    // particle has died.
    if (active_ || !particles_.empty() || !autoRemove_ || !getParent()) return;
    // This runs inside our own update: live on to the end of the frame.
    retain();
    // Hands the reference taken by retain() to the pool, so the count comes out even after the
    // parent lets go.
    autorelease();
    removeFromParent();
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& world) {
    if (particles_.empty()) return;
    DrawCommand& cmd = list.add(DrawCommand::Kind::Triangles);
    cmd.texture = texture_.get();
    cmd.blend = config_.blendAdditive ? BlendMode::Additive : BlendMode::Alpha;
    cmd.color = {255, 255, 255, 255};  // colour and opacity are in the vertices
    // Six vertices per particle: two triangles that share no entries.
    cmd.vertices.reserve(particles_.size() * 6);

    // Free particles keep world points; `toDrawn` maps those into the space this
    // frame is drawn in, which differs from the world while a transition moves the scene.
    AffineTransform logical = nodeToWorldTransform();
    // The right-hand transform applies first: world point to node space, then node space to the
    // drawn space. When both placements agree, this changes nothing.
    AffineTransform toDrawn = world.concat(logical.inverse());
    float opacity = getDisplayedOpacity() / 255.f;
    const Vec2 corners[4] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};  // top-left, bottom-left, top-right, bottom-right
    const Vec2 texCoords[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};    // texture rows run downwards
    // The two triangles share the diagonal from bottom-left (1) to top-right (2).
    const int order[6] = {0, 1, 2, 2, 1, 3};

    for (const Particle& p : particles_) {
        // The corners are at ±1, so a size of 32 puts them 16 from the centre.
        float half = p.size / 2;
        float rad = -p.rotation * std::numbers::pi_v<float> / 180;  // clockwise on screen
        float cs = std::cos(rad), sn = std::sin(rad);
        // The node's opacity scales alpha alone: particle alpha 0.5 under a displayed opacity of
        // 128 gives 64.
        Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a * opacity)};
        Vec2 placed[4];
        for (int k = 0; k < 4; ++k) {
            Vec2 offset = corners[k] * half;
            Vec2 local = p.position + Vec2{offset.x * cs - offset.y * sn, offset.x * sn + offset.y * cs};
            // Only the birth position of a free particle is frozen. The node's present scale and
            // rotation still act on its path and its square, so turning the node turns particles
            // already in flight.
            placed[k] = positionType_ == PositionType::Free ? toDrawn.apply(p.origin + linear(logical, local))
                                                            : world.apply(local);
        }
        for (int k : order) cmd.vertices.push_back({placed[k], texCoords[k], color});
    }
}

}  // namespace engine
