/*
 * Looks at the running scene from outside, either to find nodes by picture or text or to write the
 * whole state as JSON. Both ways go through childrenOf, which puts children in draw order. The
 * searches use walkVisible, which leaves out invisible subtrees, while dumpNode descends into
 * every child and records whether it is shown. isShown and visiblePart serve both, so a search and
 * a dump agree on what a player can see. Nodes are handed out as plain pointers that own nothing
 * and last no longer than the tree keeps them.
 */
#include "SceneInspector.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <typeinfo>

#include "GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Numbers.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

namespace desktop {
namespace {

// __cxa_demangle allocates the name with malloc, so it is copied into a string before being freed.
// If demangling fails, the raw name is returned.
std::string demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

// Kinds that paint something themselves. For other nodes, such as plain containers, isShown
// ignores the opacity.
bool drawsContent(const engine::Node& node) {
    std::string kind = node.kindName();
    return kind == "Sprite" || kind == "Label" || kind == "LayerColor" || kind == "ParticleSystem";
}

void jsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// JSON's decimal point whatever the locale says.
void jsonNumber(std::string& out, double v) { out += engine::formatNumber(v, 6); }

// A node's children in draw order; a transition draws its two scenes first.
std::vector<engine::Node*> childrenOf(engine::Node& node) {
    // Sorting comes first because getChildren is read in its stored order below. Even a dump or a
    // search may therefore reorder a node's child list.
    node.sortAllChildren();
    std::vector<engine::Node*> kids;
    if (auto* t = dynamic_cast<engine::TransitionScene*>(&node)) {
        // Either scene may be null, and is then left out.
        if (t->getOutScene()) kids.push_back(t->getOutScene());
        if (t->getInScene()) kids.push_back(t->getInScene());
    }
    for (const auto& c : node.getChildren()) kids.push_back(c.get());
    return kids;
}

// Appends one object for the node and, through recursion, its whole subtree. Hidden nodes are
// written too, with "visible" for the node's own flag and "shown" for the result of isShown.
void dumpNode(std::string& out, engine::Node& node) {
    engine::Rect box = node.worldBoundingBox();
    out += "{\"kind\":";
    jsonString(out, node.kindName());
    out += ",\"class\":";
    std::string cls = gameClassName(node);
    if (cls.empty())
        out += "null";
    else
        jsonString(out, cls);
    out += ",\"picture\":";
    std::string picture = pictureOf(node);
    if (picture.empty())
        out += "null";
    else
        jsonString(out, picture);
    out += ",\"text\":";
    // A label with an empty text gives "", and a node that is no label gives null. An empty
    // picture or class name, by contrast, is written as null.
    if (const std::string* text = textOf(node))
        jsonString(out, *text);
    else
        out += "null";
    out += ",\"x\":";
    jsonNumber(out, box.origin.x);
    out += ",\"y\":";
    jsonNumber(out, box.origin.y);
    out += ",\"w\":";
    jsonNumber(out, box.size.width);
    out += ",\"h\":";
    jsonNumber(out, box.size.height);
    out += ",\"visible\":";
    out += node.isVisible() ? "true" : "false";
    out += ",\"shown\":";
    out += isShown(node) ? "true" : "false";
    out += ",\"visibleRect\":";
    if (auto seen = visiblePart(node)) {
        out += "{\"x\":";
        jsonNumber(out, seen->origin.x);
        out += ",\"y\":";
        jsonNumber(out, seen->origin.y);
        out += ",\"w\":";
        jsonNumber(out, seen->size.width);
        out += ",\"h\":";
        jsonNumber(out, seen->size.height);
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"opacity\":" + std::to_string(node.getOpacity());
    out += ",\"z\":" + std::to_string(node.getZOrder());
    out += ",\"tag\":" + std::to_string(node.getTag());
    out += ",\"children\":[";
    bool first = true;
    for (engine::Node* child : childrenOf(node)) {
        if (!first) out += ',';
        first = false;
        dumpNode(out, *child);
    }
    out += "]}";
}

// Visible nodes in draw order; `shownOnly` skips those a player cannot see.
void walkVisible(engine::Node& node, bool shownOnly, const std::function<void(engine::Node&)>& visit) {
    // An invisible node hides its whole subtree, so the walk does not go below it.
    if (!node.isVisible()) return;
    auto kids = childrenOf(node);
    size_t i = 0;
    bool transition = dynamic_cast<engine::TransitionScene*>(&node) != nullptr;
    // Children with a negative z are drawn behind their parent and so are visited before it: with
    // z of -1, 0 and 2 the order is -1, the node, 0, 2. A transition is left out of this because
    // its two scenes head the list whatever their z.
    for (; !transition && i < kids.size() && kids[i]->getZOrder() < 0; ++i) walkVisible(*kids[i], shownOnly, visit);
    // A node that is not shown is only skipped itself; its children are still walked and may be
    // shown.
    if (!shownOnly || isShown(node)) visit(node);
    for (; i < kids.size(); ++i) walkVisible(*kids[i], shownOnly, visit);
}

// Matches come in draw order, so the last one is drawn over the earlier ones where they overlap.
// Without a running scene the result is empty.
std::vector<engine::Node*> find(bool shownOnly, const std::function<bool(engine::Node&)>& match) {
    std::vector<engine::Node*> found;
    if (auto* scene = engine::Director::getInstance()->getRunningScene())
        walkVisible(*scene, shownOnly, [&](engine::Node& n) {
            if (match(n)) found.push_back(&n);
        });
    return found;
}

}  // namespace

// typeid on the reference gives the object's actual class, not Node. A name that starts with
// "engine::" yields an empty string, which the dump writes as null; only classes from outside the
// engine are named.
std::string gameClassName(const engine::Node& node) {
    std::string name = demangled(typeid(node));
    return name.rfind("engine::", 0) == 0 ? std::string() : name;
}

// Empty for any node that is not a sprite, so a search for an empty file name would match those
// nodes.
std::string pictureOf(const engine::Node& node) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->getPictureName();
    return {};
}

// Points to the label's own string without copying it; do not keep the pointer longer than the
// label.
const std::string* textOf(const engine::Node& node) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) return &label->getString();
    return nullptr;
}

std::optional<engine::Rect> visiblePart(const engine::Node& node) {
    if (!node.isShownInTree()) return std::nullopt;
    return node.visibleBoundsInWorld();
}

// Needs a visible part first. A node that paints must also have a displayed opacity above 0, so a
// sprite faded out completely is not shown.
bool isShown(const engine::Node& node) {
    if (!visiblePart(node)) return false;
    return !drawsContent(node) || node.getDisplayedOpacity() > 0;
}

std::vector<engine::Node*> findShownByPicture(const std::string& file) {
    return find(true, [&](engine::Node& n) { return pictureOf(n) == file; });
}

// Also finds nodes that are off the screen or fully transparent, but not those switched invisible
// or below an invisible parent.
std::vector<engine::Node*> findPresentByPicture(const std::string& file) {
    return find(false, [&](engine::Node& n) { return pictureOf(n) == file; });
}

std::vector<engine::Node*> findShownByText(const std::string& text) {
    return find(true, [&](engine::Node& n) {
        const std::string* t = textOf(n);
        return t && *t == text;
    });
}

namespace {

// What the shared ad service is doing: its banner and each placement.
void dumpAds(std::string& out) {
    TovlaAdServiceX::MediationState state = GameApplication::adState();
    const TovlaAdServiceX::BannerState& banner = state.banner;
    // Writes a member without braces of its own, so the caller must have an object open and a
    // comma written before it.
    out += "\"ads\":{\"banner\":{\"network\":";
    jsonString(out, banner.network);
    out += ",\"state\":";
    jsonString(out, banner.state);
    out += ",\"failures\":" + std::to_string(banner.failures) + ",\"nextTryInSeconds\":";
    if (banner.nextTryInSeconds)
        jsonNumber(out, std::round(*banner.nextTryInSeconds * 100) / 100);
    else
        out += "null";
    out += "},\"interstitials\":{";
    bool first = true;
    for (const auto& [placement, shown] : state.interstitials) {
        if (!first) out += ',';
        first = false;
        jsonString(out, placement);
        out += ":{\"network\":";
        jsonString(out, shown.network);
        out += std::string(",\"ready\":") + (shown.ready ? "true" : "false") +
               ",\"shows\":" + std::to_string(shown.shows) + "}";
    }
    out += "}}";
}

}  // namespace

// Reads the director, the audio engine and the ad service at the moment of the call. Without a
// running scene "scene" is null, and the other members are still written.
std::string dumpJson() {
    auto* director = engine::Director::getInstance();
    std::string out = "{\"time\":";
    jsonNumber(out, director->getTotalTime());
    out += ",\"scene\":";
    if (auto* scene = director->getRunningScene())
        dumpNode(out, *scene);
    else
        out += "null";
    auto* audio = engine::AudioEngine::getInstance();
    out += ",\"audio\":{\"music\":";
    auto state = audio->getMusicState();
    if (audio->getMusicFile().empty())
        out += "null";
    else
        jsonString(out, audio->getMusicFile());
    out += ",\"musicState\":";
    // Any state other than playing or paused is written as stopped.
    out += state == engine::AudioEngine::MusicState::Playing  ? "\"playing\""
           : state == engine::AudioEngine::MusicState::Paused ? "\"paused\""
                                                              : "\"stopped\"";
    out += ",\"effects\":[";
    bool first = true;
    for (const auto& e : audio->getPlayingEffects()) {
        if (!first) out += ',';
        first = false;
        jsonString(out, e.file);
    }
    out += "]},";
    dumpAds(out);
    out += "}";
    return out;
}

}  // namespace desktop
