#pragma once
// The asset manifest: one line per file of the pack (or per numbered family of
// files), read by the generator to make the pack and by the tests to check it.
//
//   # comment
//   dir Images                      following entries live under Images/
//   png NAME size=WxH recipe=R key=value key="quoted value" ...
//   wav NAME recipe=R ...
//   plist NAME texture=T ...
//   font NAME from=FILE
//   copy NAME from=FILE
//
// A word starting with "#" starts a comment; inside double quotes "\n"
// stands for a line break.
// NAME is the name the game loads the file by. It may hold one range such as
// "heel_{1..9}.png"; the line then stands for one entry per number, "{}" in a
// value is replaced by the number and a value written "a|b|c" picks its
// (number - first)-th choice, cycling.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velloria::assets {

enum class EntryKind { Picture, Sound, Particles, Font, Copy };

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct ManifestEntry {
    EntryKind kind = EntryKind::Picture;
    std::string name;       // as the game loads it, e.g. "Grid/lock.png"
    std::string directory;  // "" for the pack root, else e.g. "Images"
    std::map<std::string, std::string> params;
    int line = 0;
    int number = 0;  // the range number; 0 outside a range

    // The file's place in the pack, relative to the pack root.
    std::string packPath() const;
    std::string param(const std::string& key, const std::string& fallback = "") const;
    bool hasParam(const std::string& key) const { return params.count(key) != 0; }
    // The "size" of a picture; none when absent or malformed.
    std::optional<PixelSize> pictureSize() const;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
    std::vector<std::string> errors;  // "line N: message"

    bool ok() const { return errors.empty(); }
    const ManifestEntry* find(const std::string& packPath) const;
};

Manifest parseManifest(const std::string& text);
Manifest loadManifest(const std::string& path);

}  // namespace velloria::assets
