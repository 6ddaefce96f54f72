/*
 * Turns a manifest entry's text parameters into typed values, with the caller's fallback for text
 * that is missing or malformed, and gathers the five recipe families into one book.
 */
#include "PictureJob.h"

#include <cstdio>
#include <cstdlib>

namespace velloria::assets {

float PictureJob::num(const std::string& key, float fallback) const {
    std::string v = entry_.param(key);
    if (v.empty()) return fallback;
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // The number must end the text: "12" is read, while "12px" stops at the p and gives the
    // fallback.
    return (end && *end == '\0') ? f : fallback;
}

Color PictureJob::color(const std::string& key, Color fallback) const {
    auto c = Color::parse(entry_.param(key));
    return c ? *c : fallback;
}

View PictureJob::view(int width, int height) const {
    View v{width * 0.5f, height * 0.5f, 1.0f};
    std::string text = entry_.param("view");
    float x = 0, y = 0, s = 1;
    if (!text.empty() && std::sscanf(text.c_str(), "%f,%f,%f", &x, &y, &s) == 3 && s > 0) v = {x, y, s};
    return v;
}

RecipeBook allRecipes() {
    RecipeBook book;
    addSceneRecipes(book);
    addCharacterRecipes(book);
    addItemRecipes(book);
    addInterfaceRecipes(book);
    addPromoRecipes(book);
    return book;
}

}  // namespace velloria::assets
