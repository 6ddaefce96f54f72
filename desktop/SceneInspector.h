#pragma once
// Looks at the running scene the way a tester does: which nodes are shown,
// where they are on the window, what picture or text they carry; and writes
// the scene, the audio state and the ad mediation's state as JSON.

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace desktop {

// The name the game class of a node has ("MainMenuScene"), or "" for engine classes.
std::string gameClassName(const engine::Node& node);
// The picture file a node draws ("" for none) and its label text (none: not a label).
std::string pictureOf(const engine::Node& node);
const std::string* textOf(const engine::Node& node);
// The part of the node's box a player can see: visible with every ancestor,
// inside the window and inside every scroll view above it; none when no part is.
std::optional<engine::Rect> visiblePart(const engine::Node& node);
// Some part of it visible, and for a node that draws, drawn above opacity 0.
bool isShown(const engine::Node& node);

// Shown nodes of the running scene in draw order whose picture (or text) matches.
std::vector<engine::Node*> findShownByPicture(const std::string& file);
std::vector<engine::Node*> findShownByText(const std::string& text);
// Nodes visible in the tree whose picture matches, shown or scrolled out of view, in draw order.
std::vector<engine::Node*> findPresentByPicture(const std::string& file);

// {"time":…, "scene": NODE, "audio": {…}, "ads": {…}} of the running scene and the ad service.
std::string dumpJson();

}  // namespace desktop
