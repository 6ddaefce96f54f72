#pragma once
// Every picture file decoded once while it is cached, and shared by all users.
//
// Textures are keyed by the file's full path, so "hair.png" and
// "Images/hair.png" naming the same file give the same texture. The cache
// holds one reference; removeUnusedTextures() frees those nobody else holds.

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file, decoded on first use; null (with a log
    // line naming the file) when it is missing or not a usable picture.
    Texture2D* addImage(const std::string& name);
    // A texture for a picture already in memory, cached under `key`. The
    // image's pixels move into the texture. An existing key wins.
    Texture2D* addImage(Image* image, const std::string& key);
    // A picture file decoded ahead of use (on a worker thread, say), cached as
    // addImage(name) would have cached it: same key, name and reloading. The
    // image's pixels move into the texture. An existing entry wins; null for
    // a file not found or an image without pixels.
    Texture2D* addDecodedImage(const std::string& name, Image* decoded);
    // A cached texture by key or file name; null when it is not cached.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Frees textures that only the cache still references.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a lost drawing context: drops every renderer-side copy and
    // decodes each file-backed texture again from its file.
    void reloadAllTextures();

    size_t getTextureCount() const { return textures_.size(); }
    // Decoded pixels held by the cached textures (4 bytes a pixel), not
    // counting the copies renderers make of them.
    size_t getPixelBytes() const;
    // Bytes of the pre-scaled copies the cached textures hold (Texture2D::getScaledCopyBytes).
    size_t getScaledCopyBytes() const;
    // Files decoded since start (reloads included): proves "decoded once".
    unsigned long getDecodeCount() const { return decodes_; }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    Texture2D* cacheFileTexture(const std::string& path, const std::string& name, Image* decoded);

    struct Entry {
        Ptr<Texture2D> texture;
        bool fromFile = false;
    };
    std::map<std::string, Entry> textures_;
    unsigned long decodes_ = 0;
};

}  // namespace engine
