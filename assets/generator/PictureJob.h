#pragma once
// What a picture recipe gets: its manifest entry (for parameters), the text
// painter, and helpers that read typed parameters with fallbacks.

#include <functional>
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"
#include "TextPainter.h"

namespace velloria::assets {

class PictureJob {
public:
    PictureJob(const ManifestEntry& entry, TextPainter& text) : entry_(entry), text_(text) {}

    const ManifestEntry& entry() const { return entry_; }
    TextPainter& text() const { return text_; }
    int number() const { return entry_.number; }

    std::string str(const std::string& key, const std::string& fallback = "") const {
        return entry_.param(key, fallback);
    }
    bool hasParam(const std::string& key) const { return entry_.hasParam(key); }
    float num(const std::string& key, float fallback) const;
    int integer(const std::string& key, int fallback) const { return int(num(key, float(fallback))); }
    Color color(const std::string& key, Color fallback) const;
    // "view=cx,cy,unitsPerPixel" places the picture in a shared world.
    View view(int width, int height) const;

private:
    const ManifestEntry& entry_;
    TextPainter& text_;
};

using PictureRecipe = std::function<void(Canvas&, const PictureJob&)>;

class RecipeBook {
public:
    void add(const std::string& name, PictureRecipe recipe) { recipes_[name] = std::move(recipe); }
    const PictureRecipe* find(const std::string& name) const {
        auto it = recipes_.find(name);
        return it == recipes_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, PictureRecipe> recipes_;
};

// Each family of recipes registers itself here.
void addSceneRecipes(RecipeBook& book);
void addCharacterRecipes(RecipeBook& book);
void addItemRecipes(RecipeBook& book);
void addInterfaceRecipes(RecipeBook& book);
void addPromoRecipes(RecipeBook& book);

RecipeBook allRecipes();

}  // namespace velloria::assets
