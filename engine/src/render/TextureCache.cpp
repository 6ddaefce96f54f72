/*
 * Shares one texture among those who ask for the same picture. File pictures are stored under
 * their full path, others under the caller's key, and a flag on each entry tells the two apart so
 * that a reload reads only files. The cache holds a reference to each texture, which is why an
 * unused one stays until it is removed.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::keyFor(const std::string& name) const {
    auto* files = FileUtils::getInstance();
    return files->isFileExist(name) ? files->fullPathForFilename(name) : std::string();
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: cannot load picture %s: file not found", name.c_str());
        return nullptr;
    }
    // Looked up by full path before decoding, so two names that lead to the same file share one
    // texture.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.texture.get();

    Ptr<Image> image = Image::create();
    // Counts attempts, so a file that fails to decode is included.
    ++decodes_;
    if (!image->initWithImageFile(path)) {
        log("TextureCache: cannot load picture %s", name.c_str());
        return nullptr;
    }
    return cacheFileTexture(path, name, image);
}

// For a picture decoded beforehand. A texture already cached wins, and decoded then keeps its
// pixels.
Texture2D* TextureCache::addDecodedImage(const std::string& name, Image* decoded) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return nullptr;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.texture.get();
    if (!decoded || decoded->getPixels().empty()) return nullptr;
    ++decodes_;
    return cacheFileTexture(path, name, decoded);
}

// Takes the pixels out of decoded, so the caller cannot use them afterwards.
Texture2D* TextureCache::cacheFileTexture(const std::string& path, const std::string& name, Image* decoded) {
    Texture2D* texture = Texture2D::createWithPixels(decoded->takePixels(), name);
    if (!texture) return nullptr;
    textures_[path] = {texture, true};
    return texture;
}

// An existing key wins even if the image differs; remove the key first to change its picture.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture.get();
    if (!image || image->getPixels().empty()) {
        log("TextureCache: no picture to cache as %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(image->takePixels(), key);
    if (!texture) return nullptr;
    textures_[key] = {texture, false};
    return texture;
}

// Tries the key as given, then as a file name turned into its full path.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::erase_if(textures_, [texture](const auto& kv) { return kv.second.texture.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

// A count of 1 is the cache's own reference. Director drains the autorelease pool first, since
// references still waiting there would make a dropped texture look used.
void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.texture->referenceCount() == 1; });
}

size_t TextureCache::getPixelBytes() const {
    size_t bytes = 0;
    for (const auto& [key, entry] : textures_)
        bytes += size_t(entry.texture->getPixelsWide()) * size_t(entry.texture->getPixelsHigh()) * 4;
    return bytes;
}

size_t TextureCache::getScaledCopyBytes() const {
    size_t bytes = 0;
    for (const auto& [key, entry] : textures_) bytes += entry.texture->getScaledCopyBytes();
    return bytes;
}

// Textures held elsewhere live on, but loading the same file again then makes a second one.
void TextureCache::removeAllTextures() { textures_.clear(); }

// Replaces pixels inside the existing textures, so nodes that hold them need no change. Pictures
// not from files keep their pixels and only lose their renderer copies, which the next draw makes
// again.
void TextureCache::reloadAllTextures() {
    Texture2D::releaseRendererTextures();
    for (auto& [key, entry] : textures_) {
        if (!entry.fromFile) continue;
        Ptr<Image> image = Image::create();
        ++decodes_;
        // A file that went away keeps its last pixels: better than a hole.
        if (image->initWithImageFile(key))
            entry.texture->replacePixels(image->takePixels());
        else
            log("TextureCache: cannot reload %s, keeping its last pixels", key.c_str());
    }
}

}  // namespace engine
