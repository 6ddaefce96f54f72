// The generated pack: every file the game loads is there and in the format the
// engine reads, layered pictures line up, and the generator is repeatable.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jansson.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ChildProgram.h"
#include "Manifest.h"
#include "Pitch.h"
#include "engine/storage/FileUtils.h"

namespace fs = std::filesystem;
using namespace velloria::assets;

namespace {

const std::string kPack = VELLORIA_ASSETS_DIR;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8 alphaAt(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; }

class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest_ = new Manifest(loadManifest(VELLORIA_ASSETS_MANIFEST));
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        delete manifest_;
        manifest_ = nullptr;
        IMG_Quit();
    }
    void SetUp() override { ASSERT_TRUE(manifest_->ok()) << manifest_->errors[0]; }

    static std::vector<const ManifestEntry*> entriesOf(EntryKind kind) {
        std::vector<const ManifestEntry*> out;
        for (const auto& e : manifest_->entries)
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
    static fs::path packFile(const std::string& packPath) { return fs::path(kPack) / packPath; }

    static Manifest* manifest_;
};

Manifest* AssetPack::manifest_ = nullptr;

// Finds names the way the game does: search root = the pack, resource folder "Images".
class GameLookup {
public:
    GameLookup() {
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setSearchPaths({kPack});
        files->setResourceDirectory("Images");
        files->setPopupNotify(false);
    }
    ~GameLookup() { engine::FileUtils::getInstance()->reset(); }
    std::string resolve(const std::string& name) const {
        return engine::FileUtils::getInstance()->fullPathForFilename(name);
    }
};

}  // namespace

TEST_F(AssetPack, EveryNameTheGameLoadsResolvesToItsFile) {
    GameLookup lookup;
    ASSERT_GT(manifest_->entries.size(), 300u);
    for (const auto& e : manifest_->entries) {
        std::string found = lookup.resolve(e.name);
        ASSERT_FALSE(found.empty()) << e.name << " is not found from the pack root";
        EXPECT_TRUE(fs::equivalent(found, packFile(e.packPath()))) << e.name << " resolves to " << found;
        EXPECT_GT(fs::file_size(found), 0u) << e.name;
    }
}

TEST_F(AssetPack, HoldsNothingButTheManifestsFiles) {
    std::set<std::string> listed;
    for (const auto& e : manifest_->entries) listed.insert(e.packPath());
    std::size_t files = 0;
    for (const auto& item : fs::recursive_directory_iterator(kPack)) {
        if (!item.is_regular_file()) continue;
        std::string rel = fs::relative(item.path(), kPack).string();
        if (rel.rfind(".velloria-assets", 0) == 0) continue;
        ++files;
        EXPECT_TRUE(listed.count(rel)) << rel << " is in the pack but not in the manifest";
    }
    EXPECT_EQ(files, listed.size());
}

// The item catalogue's picture-name rules, family by family.
TEST_F(AssetPack, CoversEveryCatalogueItemPicture) {
    struct Family {
        const char* pattern;  // %d is the item number, %s the suffix
        int first, last;
        std::vector<const char*> suffixes;
    };
    const Family families[] = {
        {"Images/Grid/Characters/Character_%d/%s.png",
         1,
         2,
         {"selection", "leg_spa", "shoe", "girl", "girl_back", "end", "end_body"}},
        {"Images/4_ShoesMaker/grid_items/heels/heel_%d%s.png", 1, 9, {"_grid", "", "_stocking"}},
        {"Images/4_ShoesMaker/grid_items/straps/straps_%d%s.png", 1, 9, {"_grid", "", "_stocking"}},
        {"Images/4_ShoesMaker/grid_items/adons/adons_%d%s.png", 1, 25, {"_grid", ""}},
        {"Images/5_StockingScene/leg_decorations/decoration_%d%s.png", 1, 9, {"_grid", ""}},
        {"Images/5_StockingScene/stockings/stocking_%d%s.png", 1, 9, {"_grid"}},
        {"Images/5_StockingScene/stockings/girl_1/stocking_%d%s.png", 1, 9, {""}},
        {"Images/5_StockingScene/stockings/girl_2/stocking_%d%s.png", 1, 9, {""}},
        {"Sounds/vo_ah_%d%s.wav", 1, 3, {""}},
        {"Sounds/vo_end_%d%s.wav", 1, 2, {""}},
    };
    for (const auto& f : families)
        for (int n = f.first; n <= f.last; ++n)
            for (const char* suffix : f.suffixes) {
                std::string name = f.pattern;
                name.replace(name.find("%d"), 2, std::to_string(n));
                name.replace(name.find("%s"), 2, suffix);
                EXPECT_NE(manifest_->find(name), nullptr) << name;
            }
    for (const char* tool : {"cream", "razor", "scrub", "shower", "soap", "sponge"}) {
        EXPECT_NE(manifest_->find(std::string("Images/Grid/GridButtons/button_") + tool + ".png"), nullptr) << tool;
        EXPECT_NE(manifest_->find(std::string("Images/3_LegSpaScene/Tools/tool_") + tool + ".png"), nullptr) << tool;
    }
}

TEST_F(AssetPack, PicturesDecodeAtTheirSizesWithTransparencyWhereTheyDoNotCover) {
    // Game icons too: a downloaded icon loses its alpha, so a see-through corner would turn black.
    const std::set<std::string> covering = {"background", "brand_screen", "publisher_banner", "app_icon"};
    for (const auto* e : entriesOf(EntryKind::Picture)) {
        Surface s = loadRgba(packFile(e->packPath()).string());
        ASSERT_TRUE(s) << e->packPath() << ": " << IMG_GetError();
        EXPECT_EQ(s->w, e->pictureSize()->width) << e->packPath();
        EXPECT_EQ(s->h, e->pictureSize()->height) << e->packPath();
        int clear = 0, opaque = 0, drawn = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8 a = alphaAt(s.get(), x, y);
                clear += a == 0;
                opaque += a == 255;
                drawn += a > 0;
            }
        // A band (the palette's arrows) hides what scrolls under it.
        if (covering.count(e->param("recipe")) || !e->param("band").empty())
            EXPECT_EQ(opaque, s->w * s->h) << e->packPath() << " must cover what lies under it";
        else
            EXPECT_GT(clear, 0) << e->packPath() << " has no transparent background";
        EXPECT_GT(drawn, s->w * s->h / 50) << e->packPath() << " is (nearly) empty";
    }
}

namespace {

// The rows of a PNG as stored: each begins with its filter type.
std::optional<std::string> storedRows(const std::string& png, uint32_t& width, uint32_t& height, int& colorType) {
    auto be32 = [&](size_t i) {
        return uint32_t(uint8_t(png[i])) << 24 | uint32_t(uint8_t(png[i + 1])) << 16 |
               uint32_t(uint8_t(png[i + 2])) << 8 | uint8_t(png[i + 3]);
    };
    std::string idat;
    for (size_t pos = 8; pos + 12 <= png.size();) {
        uint32_t length = be32(pos);
        std::string type = png.substr(pos + 4, 4);
        if (type == "IHDR") {
            width = be32(pos + 8);
            height = be32(pos + 12);
            if (png[pos + 16] != 8 || png[pos + 20] != 0) return std::nullopt;  // 8 bits, not interlaced
            colorType = png[pos + 17];
        }
        if (type == "IDAT") idat += png.substr(pos + 8, length);
        pos += 12 + length;
    }
    std::string rows(size_t(height) * (1 + size_t(width) * 4), '\0');
    uLongf size = rows.size();
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                   idat.size()) != Z_OK ||
        size != rows.size())
        return std::nullopt;
    return rows;
}

}  // namespace

TEST_F(AssetPack, PictureRowsAreStoredUnfilteredSoTheyDecodeFast) {
    // Unfiltered rows decode about three times faster than adaptively filtered ones, at no cost in size here.
    for (const auto* e : entriesOf(EntryKind::Picture)) {
        uint32_t width = 0, height = 0;
        int colorType = -1;
        auto rows = storedRows(readAll(packFile(e->packPath())), width, height, colorType);
        ASSERT_TRUE(rows) << e->packPath() << " is no 8-bit RGBA picture zlib can inflate";
        ASSERT_EQ(colorType, 6) << e->packPath();
        size_t stride = 1 + size_t(width) * 4, filtered = 0;
        for (size_t y = 0; y < height; ++y) filtered += (*rows)[y * stride] != 0;
        EXPECT_EQ(filtered, 0u) << e->packPath() << ": rows stored with a filter";
    }
}

// A picture placed by its centre at a point of the background, as the screens do.
struct Placed {
    Surface picture;
    float centreX, centreY;  // background coordinates, y up
    // Alpha at a background point, 0 outside the picture.
    int alphaAtWorld(float wx, float wy) const {
        int x = int(std::floor(wx - (centreX - picture->w * 0.5f)));
        int y = int(std::floor((centreY + picture->h * 0.5f) - wy));
        if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) return 0;
        return alphaAt(picture.get(), x, y);
    }
};

// Share of a layer's visible pixels that lie on visible pixels of its base.
float shareOnBase(const Placed& layer, const Placed& base) {
    long visible = 0, onBase = 0;
    for (int y = 0; y < layer.picture->h; ++y)
        for (int x = 0; x < layer.picture->w; ++x) {
            if (alphaAt(layer.picture.get(), x, y) < 128) continue;
            float wx = layer.centreX - layer.picture->w * 0.5f + x + 0.5f;
            float wy = layer.centreY + layer.picture->h * 0.5f - y - 0.5f;
            ++visible;
            onBase += base.alphaAtWorld(wx, wy) > 64;
        }
    return visible ? float(onBase) / float(visible) : 0.0f;
}

// The daily bonus board lays its day boxes from right to left in whole-number
// steps of 1.35 box widths; Day 1, the leftmost, must not start left of the
// strip's container, or its left half (and its tick) is cut off.
TEST_F(AssetPack, DailyBonusBoardShowsDayOneWholeInItsStrip) {
    Surface board = loadRgba(kPack + "/Images/DailyBonus/StatusBoard/background.png");
    Surface box = loadRgba(kPack + "/Images/DailyBonus/StatusBoard/day_box.png");
    ASSERT_TRUE(board && box);
    const int days = 18;
    const float pw = float(board->w), bw = float(box->w);
    float x = std::floor(0.6f * pw + bw * days);
    for (int k = days - 2; k > 0; --k) x = std::floor(x - 1.35f * bw);
    EXPECT_GE(x - bw * 0.5f, 0.0f) << "Day 1 starts left of the strip";
    EXPECT_LE(bw, 0.146f * pw);
}

// The part of a picture that is drawn (alpha above a trace), in pixels.
struct Drawn {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Drawn drawnArea(SDL_Surface* s) {
    Drawn d;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(s, x, y) > 16) {
                d.left = std::min(d.left, x);
                d.right = std::max(d.right, x);
                d.top = std::min(d.top, y);
                d.bottom = std::max(d.bottom, y);
            }
    return d;
}

// Grid pictures sit at the centre of their box; what they draw stays inside
// the box's rim.
TEST_F(AssetPack, GridPicturesDrawInsideTheirBoxes) {
    struct Family {
        std::string box, pictures;
    };
    const Family families[] = {
        {"4_ShoesMaker/grid_items/box.png", "4_ShoesMaker/grid_items/heels/heel_"},
        {"4_ShoesMaker/grid_items/box.png", "4_ShoesMaker/grid_items/straps/straps_"},
        {"4_ShoesMaker/grid_items/box.png", "4_ShoesMaker/grid_items/adons/adons_"},
        {"4_ShoesMaker/grid_items/box.png", "5_StockingScene/stockings/stocking_"},
        {"4_ShoesMaker/grid_items/box.png", "5_StockingScene/leg_decorations/decoration_"},
    };
    const int rim = 4;
    int checked = 0;
    for (const auto& f : families) {
        Surface box = loadRgba(kPack + "/Images/" + f.box);
        ASSERT_TRUE(box) << f.box;
        for (const auto* e : entriesOf(EntryKind::Picture)) {
            const std::string name = e->name;
            if (name.rfind(f.pictures, 0) != 0) continue;
            if (name.find("_grid.png") == std::string::npos) continue;
            Surface picture = loadRgba(packFile(e->packPath()).string());
            ASSERT_TRUE(picture) << name;
            const Drawn d = drawnArea(picture.get());
            const float dx = (box->w - picture->w) * 0.5f, dy = (box->h - picture->h) * 0.5f;
            EXPECT_GE(d.left + dx, rim) << name << " pokes out of the left of its box";
            EXPECT_LE(d.right + dx, box->w - 1 - rim) << name << " pokes out of the right of its box";
            EXPECT_GE(d.top + dy, rim) << name << " pokes out of the top of its box";
            EXPECT_LE(d.bottom + dy, box->h - 1 - rim) << name << " pokes out of the bottom of its box";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 9 + 9 + 25 + 9 + 9);
}

TEST_F(AssetPack, TreatmentPicturesLieOnTheLegOfBothGirls) {
    const float bw = 768, bh = 1024;
    for (int girl = 1; girl <= 2; ++girl) {
        Placed leg{loadRgba(kPack + "/Images/Grid/Characters/Character_" + std::to_string(girl) + "/leg_spa.png"), 0,
                   0};
        ASSERT_TRUE(leg.picture);
        leg.centreX = bw - leg.picture->w * 0.5f;  // against the right edge
        leg.centreY = 0.5f * bh;
        for (const char* layer : {"hair", "dirt", "scrub", "cream", "soap", "drop"}) {
            Placed overlay{loadRgba(kPack + "/Images/3_LegSpaScene/" + layer + "_leg.png"), 0.645f * bw, 0.455f * bh};
            ASSERT_TRUE(overlay.picture) << layer;
            EXPECT_GT(shareOnBase(overlay, leg), 0.97f) << layer << " strays off girl " << girl << "'s leg";
        }
    }
}

// WCAG relative luminance of an sRGB colour (0-255 channels).
double luminance(const double rgb[3]) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        l[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double contrastRatio(const double a[3], const double b[3]) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a treatment picture shows on the leg and the skin under it: the
// means, over the picture's mostly opaque pixels that lie on the girl's skin,
// of the picture laid over the skin at its own alpha, and of the skin.
struct OnSkin {
    double shown[3] = {0, 0, 0}, skin[3] = {0, 0, 0};
    long pixels = 0;
};
OnSkin onSkin(const Placed& layer, const Placed& base) {
    OnSkin out;
    SDL_Surface* l = layer.picture.get();
    SDL_Surface* b = base.picture.get();
    for (int y = 0; y < l->h; ++y)
        for (int x = 0; x < l->w; ++x) {
            const Uint8* lp = static_cast<Uint8*>(l->pixels) + y * l->pitch + x * 4;
            if (lp[3] < 128) continue;
            const float wx = layer.centreX - l->w * 0.5f + x + 0.5f;
            const float wy = layer.centreY + l->h * 0.5f - y - 0.5f;
            const int bx = int(std::floor(wx - (base.centreX - b->w * 0.5f)));
            const int by = int(std::floor((base.centreY + b->h * 0.5f) - wy));
            if (bx < 0 || by < 0 || bx >= b->w || by >= b->h) continue;
            const Uint8* bp = static_cast<Uint8*>(b->pixels) + by * b->pitch + bx * 4;
            if (bp[3] < 250) continue;
            const double a = lp[3] / 255.0;
            for (int i = 0; i < 3; ++i) {
                out.shown[i] += a * lp[i] + (1 - a) * bp[i];
                out.skin[i] += bp[i];
            }
            ++out.pixels;
        }
    for (int i = 0; i < 3 && out.pixels > 0; ++i) {
        out.shown[i] /= double(out.pixels);
        out.skin[i] /= double(out.pixels);
    }
    return out;
}

// What the child must clean away stands out on either girl's skin.
TEST_F(AssetPack, HairAndDirtStandOutOnBothGirlsSkin) {
    const float bw = 768, bh = 1024;
    for (int girl = 1; girl <= 2; ++girl) {
        Placed leg{loadRgba(kPack + "/Images/Grid/Characters/Character_" + std::to_string(girl) + "/leg_spa.png"), 0,
                   0};
        ASSERT_TRUE(leg.picture);
        leg.centreX = bw - leg.picture->w * 0.5f;
        leg.centreY = 0.5f * bh;
        for (const char* layer : {"hair", "dirt"}) {
            Placed overlay{loadRgba(kPack + "/Images/3_LegSpaScene/" + layer + "_leg.png"), 0.645f * bw, 0.455f * bh};
            ASSERT_TRUE(overlay.picture) << layer;
            const OnSkin seen = onSkin(overlay, leg);
            ASSERT_GT(seen.pixels, 2000) << layer << " on girl " << girl;
            EXPECT_GE(contrastRatio(seen.shown, seen.skin), 3.0) << layer << " on girl " << girl;
        }
    }
}

TEST_F(AssetPack, StockingsLieOnTheLegsOfTheirGirl) {
    for (int girl = 1; girl <= 2; ++girl) {
        const std::string dir = kPack + "/Images/5_StockingScene/stockings/girl_" + std::to_string(girl) + "/";
        Placed legs{loadRgba(kPack + "/Images/Grid/Characters/Character_" + std::to_string(girl) + "/girl.png"), 0, 0};
        ASSERT_TRUE(legs.picture);
        for (int n = 1; n <= 9; ++n) {
            Placed stocking{loadRgba(dir + "stocking_" + std::to_string(n) + ".png"), 0, 0};
            ASSERT_TRUE(stocking.picture) << n;
            ASSERT_EQ(stocking.picture->w, legs.picture->w);
            ASSERT_EQ(stocking.picture->h, legs.picture->h);
            EXPECT_GT(shareOnBase(stocking, legs), 0.97f) << "stocking " << n << " on girl " << girl;
        }
    }
}

// The mean colour of a picture's pixels of alpha at least `least`, each as drawn.
void meanColour(SDL_Surface* s, double out[3], int least = 128) {
    double sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[3] < least) continue;
            for (int i = 0; i < 3; ++i) sum[i] += p[i];
            ++n;
        }
    for (int i = 0; i < 3; ++i) out[i] = n ? sum[i] / double(n) : 0;
}

// Shoe parts drawn over a foot end inside their pictures: a part cut by the
// picture's edge shows a flat toe or heel.
TEST_F(AssetPack, ShoePartsRunOffNoEdgeOfTheirPictures) {
    int checked = 0;
    for (const auto* e : entriesOf(EntryKind::Picture)) {
        const std::string recipe = e->param("recipe"), foot = e->param("foot");
        if ((recipe != "heel" && recipe != "strap") || foot == "grid") continue;
        Surface s = loadRgba(packFile(e->packPath()).string());
        ASSERT_TRUE(s) << e->packPath();
        const Drawn d = drawnArea(s.get());
        EXPECT_GT(d.left, 0) << e->packPath() << " is cut at its left";
        EXPECT_LT(d.right, s->w - 1) << e->packPath() << " is cut at its right";
        EXPECT_GT(d.top, 0) << e->packPath() << " is cut at its top";
        EXPECT_LT(d.bottom, s->h - 1) << e->packPath() << " is cut at its bottom";
        ++checked;
    }
    EXPECT_EQ(checked, 4 * 9);
}

// On the standing girl each shoe is the shoe-making one at half size; worn on
// two feet that stand apart, they span nearly twice one shoe's width.
TEST_F(AssetPack, TheStandingGirlsTwoShoesStandApart) {
    for (int n = 1; n <= 9; ++n) {
        const std::string heel = kPack + "/Images/4_ShoesMaker/grid_items/heels/heel_" + std::to_string(n);
        Surface one = loadRgba(heel + ".png");
        Surface both = loadRgba(heel + "_stocking.png");
        ASSERT_TRUE(one && both) << n;
        const Drawn a = drawnArea(one.get()), b = drawnArea(both.get());
        const float shoe = float(a.right - a.left) * 0.5f;   // the standing feet are drawn at half size
        const float pair = float(b.right - b.left) * 0.63f;  // the picture shows at 0.63
        EXPECT_GT(pair, 1.8f * shoe) << "heel " << n << ": the shoes overlap into one";
    }
}

// The palette's list scrolls under the up arrow: its band, the list's width,
// must reach across the top edge of the list's view, on a 3:4 screen and on
// a narrow one. The view and the arrow are placed as the palette places them:
// view from 170 design units up, 0.65 of the panel high; the arrow's centre
// 1.35 of its height under the panel's top.
TEST_F(AssetPack, ThePalettesUpArrowCoversTheTopOfItsList) {
    Surface panel = loadRgba(kPack + "/Images/Grid/grid_background.png");
    Surface arrow = loadRgba(kPack + "/Images/Grid/button_up.png");
    Surface box = loadRgba(kPack + "/Images/Grid/grid_item_box.png");
    ASSERT_TRUE(panel && arrow && box);
    for (const auto& [w, h] : {std::pair{768.0f, 1024.0f}, std::pair{480.0f, 800.0f}}) {
        SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)));
        const float scale = std::max(1024.0f / h, 768.0f / w);  // pixels per point
        const float bh = float(panel->h) / scale, ah = float(arrow->h) / scale;
        const float viewTop = 170.0f * h / 1024.0f + 0.65f * bh;
        const float arrowMiddle = bh - 1.35f * ah;
        EXPECT_LE(arrowMiddle - 0.5f * ah, viewTop);
        EXPECT_GE(arrowMiddle + 0.5f * ah, viewTop);
    }
    // Across the column of buttons (centred 40 left of half a menu 2.5 boxes wide).
    const float column = std::floor(2.5f * float(box->w)) / 2 - 40;
    const float left = 0.48f * float(panel->w) - 0.5f * float(arrow->w);
    EXPECT_LE(left, column - 0.5f * float(box->w));
    EXPECT_GE(left + float(arrow->w), column + 0.5f * float(box->w));
}

// The shower's water: big drops, tinted to stand out 3:1 on the spa's tiles.
TEST_F(AssetPack, TheShowersJetStandsOutOnTheSpa) {
    const ManifestEntry* jet = nullptr;
    for (const auto* e : entriesOf(EntryKind::Particles))
        if (e->name == "Particles/showerParticle.plist") jet = e;
    ASSERT_NE(jet, nullptr);
    Surface drop = loadRgba(kPack + "/Particles/drop.png");
    Surface tiles = loadRgba(kPack + "/Images/3_LegSpaScene/background.png");
    ASSERT_TRUE(drop && tiles);
    double water[3], wall[3];
    meanColour(drop.get(), water);
    meanColour(tiles.get(), wall);
    const char* tint[3] = {"startColorRed", "startColorGreen", "startColorBlue"};
    for (int i = 0; i < 3; ++i) water[i] *= std::stod(jet->param(tint[i]));
    EXPECT_GE(contrastRatio(water, wall), 3.0);
    EXPECT_GE(std::stod(jet->param("startParticleSize")), 16.0);
}

// The end scene's body hides the top edge of the legs' skirt, so the girl is
// one figure, not a torso stacked on a skirt: the legs' picture's top rows, as
// the scene places and scales it, lie under the body's opaque pixels.
TEST_F(AssetPack, TheEndScenesBodyHidesTheTopOfTheSkirt) {
    const float bw = 768, bh = 1024, legsScale = 0.7f;
    for (int girl = 1; girl <= 2; ++girl) {
        const std::string dir = kPack + "/Images/Grid/Characters/Character_" + std::to_string(girl);
        Surface legs = loadRgba(dir + "/girl.png");
        Placed body{loadRgba(dir + "/end_body.png"), 0.71f * bw, 0.57f * bh};
        ASSERT_TRUE(legs && body.picture);
        long edge = 0, hidden = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < legs->w; ++x) {
                if (alphaAt(legs.get(), x, y) < 128) continue;
                const float wx = 0.54f * bw + (x + 0.5f - legs->w * 0.5f) * legsScale;
                const float wy = 0.26f * bh + (legs->h * 0.5f - y - 0.5f) * legsScale;
                ++edge;
                hidden += body.alphaAtWorld(wx, wy) > 200;
            }
        ASSERT_GT(edge, 100) << girl;
        EXPECT_GT(double(hidden) / double(edge), 0.99) << "girl " << girl;
    }
}

TEST_F(AssetPack, SoundsArePcm16MonoWavesWithSound) {
    for (const auto* e : entriesOf(EntryKind::Sound)) {
        const std::string bytes = readAll(packFile(e->packPath()));
        ASSERT_GE(bytes.size(), 44u) << e->packPath();
        auto u32 = [&](std::size_t at) {
            std::uint32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        auto u16 = [&](std::size_t at) {
            std::uint16_t v;
            std::memcpy(&v, bytes.data() + at, 2);
            return v;
        };
        EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0) << e->packPath();
        EXPECT_EQ(bytes.compare(8, 8, "WAVEfmt "), 0) << e->packPath();
        EXPECT_EQ(u32(4), bytes.size() - 8) << e->packPath();
        EXPECT_EQ(u16(20), 1) << e->packPath() << " is not PCM";
        EXPECT_EQ(u16(22), 1) << e->packPath() << " is not mono";
        EXPECT_EQ(u32(24), 22050u) << e->packPath();
        EXPECT_EQ(u16(34), 16) << e->packPath();
        EXPECT_EQ(bytes.compare(36, 4, "data"), 0) << e->packPath();
        const std::uint32_t dataBytes = u32(40);
        EXPECT_EQ(dataBytes, bytes.size() - 44) << e->packPath();
        EXPECT_GT(dataBytes, 22050u / 50 * 2) << e->packPath() << " is shorter than 20 ms";
        int peak = 0;
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            peak = std::max(peak, std::abs(int(std::int16_t(u16(i)))));
        EXPECT_GT(peak, 3000) << e->packPath() << " is (nearly) silent";
    }
}

// A sound's samples in -1..1; the test above checks the header they follow.
std::vector<float> samplesOf(const fs::path& path) {
    const std::string bytes = readAll(path);
    std::vector<float> out;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        std::int16_t v;
        std::memcpy(&v, bytes.data() + i, 2);
        out.push_back(v / 32768.0f);
    }
    return out;
}

// RMS level in dB of full scale over [from, to), as `sox FILE -n stats` gives it.
double rmsDb(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from && sum > 0 ? 10 * std::log10(sum / double(to - from)) : -200;
}

TEST_F(AssetPack, VoicesStandAboveTheMusicAndEffectsSitBetween) {
    std::map<std::string, std::map<std::string, double>> levels;  // recipe -> file -> RMS dB
    for (const auto* e : entriesOf(EntryKind::Sound)) {
        const std::vector<float> s = samplesOf(packFile(e->packPath()));
        ASSERT_FALSE(s.empty()) << e->packPath();
        levels[e->param("recipe")][e->packPath()] = rmsDb(s);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.97f) << e->packPath() << " clips";
    }
    ASSERT_EQ(levels.size(), 3u) << "speech, effect and music";
    auto extreme = [&](const std::string& recipe, bool loudest) {
        const auto& group = levels[recipe];
        auto cmp = [](const auto& a, const auto& b) { return a.second < b.second; };
        return loudest ? std::max_element(group.begin(), group.end(), cmp)->second
                       : std::min_element(group.begin(), group.end(), cmp)->second;
    };
    const double loudestMusic = extreme("music", true), quietestVoice = extreme("speech", false);
    for (const auto& [file, db] : levels["speech"])
        EXPECT_GE(db, loudestMusic + 6) << file << " at " << db << " dB is not 6 dB over the music at " << loudestMusic;
    for (const auto& [file, db] : levels["effect"]) {
        EXPECT_GT(db, loudestMusic) << file << " at " << db << " dB is under the music";
        EXPECT_LT(db, quietestVoice) << file << " at " << db << " dB is over a voice at " << quietestVoice;
    }
}

// The sounds the game plays over and over: the two music beds and the cream and
// shower loops of the leg spa.
// An exclamation rises and falls as an excited child's would: at least six
// semitones between the 5th and 95th percentile of its pitch, in a voice
// higher than the adult voice's own (a median of 175 Hz).
TEST_F(AssetPack, ExclamationsRangeOverSixSemitonesInAYoungVoice) {
    int lines = 0;
    for (const auto* e : entriesOf(EntryKind::Sound)) {
        const std::string text = e->param("text");
        if (e->param("recipe") != "speech" || text.empty() || text.back() != '!') continue;
        const auto track = pitchTrack(samplesOf(packFile(e->packPath())), 22050);
        EXPECT_GE(pitchRangeSemitones(track), 6.0f) << e->packPath() << ": \"" << text << "\"";
        std::vector<float> voiced;
        for (float hz : track)
            if (hz > 0) voiced.push_back(hz);
        ASSERT_FALSE(voiced.empty()) << e->packPath();
        std::sort(voiced.begin(), voiced.end());
        EXPECT_GT(voiced[voiced.size() / 2], 185.0f) << e->packPath();
        ++lines;
    }
    EXPECT_GE(lines, 24);
}

TEST_F(AssetPack, LoopsRunOnWithoutAGapOrAClick) {
    struct Loop {
        const char* file;
        double minimumSeconds;
    };
    const Loop loops[] = {{"Sounds/background_loop.wav", 15},
                          {"Sounds/end_scene_bgm.wav", 15},
                          {"Sounds/cream.wav", 0.5},
                          {"Sounds/shower.wav", 0.5}};
    for (const auto& loop : loops) {
        const std::vector<float> s = samplesOf(packFile(loop.file));
        ASSERT_GT(s.size(), 22050u / 10) << loop.file;
        EXPECT_GE(double(s.size()) / 22050, loop.minimumSeconds) << loop.file;
        // No stretch of 100 ms (a tail, a rest between notes) falls near silent.
        const double whole = rmsDb(s);
        const std::size_t window = 22050 / 10;
        for (std::size_t at = 0; at + window <= s.size(); at += window)
            EXPECT_GT(rmsDb(s, at, at + window), whole - 12)
                << loop.file << " is near silent at " << double(at) / 22050 << " s";
        // The step from the last sample to the first is no bigger than the
        // steps inside the sound; a jump there clicks on every repeat.
        double steps = 0;
        for (std::size_t i = 1; i < s.size(); ++i) steps += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        const double typicalStep = std::sqrt(steps / double(s.size() - 1));
        EXPECT_LE(std::fabs(s.front() - s.back()), 3 * typicalStep) << loop.file << " clicks at its seam";
    }
}

TEST_F(AssetPack, ParticleListsCarryEveryKeyTheEngineReads) {
    const char* numbers[] = {"maxParticles",
                             "duration",
                             "emissionRate",
                             "particleLifespan",
                             "particleLifespanVariance",
                             "speed",
                             "speedVariance",
                             "angle",
                             "angleVariance",
                             "gravityx",
                             "gravityy",
                             "sourcePositionVariancex",
                             "sourcePositionVariancey",
                             "startParticleSize",
                             "startParticleSizeVariance",
                             "finishParticleSize",
                             "finishParticleSizeVariance"};
    std::vector<std::string> keys(std::begin(numbers), std::end(numbers));
    for (const char* when : {"start", "finish"})
        for (const char* part : {"Red", "Green", "Blue", "Alpha"}) {
            keys.push_back(std::string(when) + "Color" + part);
            keys.push_back(std::string(when) + "ColorVariance" + part);
        }
    GameLookup lookup;
    const auto lists = entriesOf(EntryKind::Particles);
    ASSERT_EQ(lists.size(), 6u);
    for (const auto* e : lists) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(packFile(e->packPath()).c_str()), tinyxml2::XML_SUCCESS) << e->packPath();
        const tinyxml2::XMLElement* dict =
            doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
        ASSERT_NE(dict, nullptr) << e->packPath();
        std::map<std::string, const tinyxml2::XMLElement*> values;
        for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key"))
            values[k->GetText() ? k->GetText() : ""] = k->NextSiblingElement();
        for (const auto& key : keys) {
            ASSERT_TRUE(values.count(key)) << e->packPath() << " lacks " << key;
            ASSERT_NE(values[key], nullptr) << key;
            EXPECT_STREQ(values[key]->Name(), "real") << e->packPath() << " " << key;
            double v = 0;
            EXPECT_EQ(values[key]->QueryDoubleText(&v), tinyxml2::XML_SUCCESS) << e->packPath() << " " << key;
        }
        ASSERT_TRUE(values.count("blendAdditive")) << e->packPath();
        const std::string blend = values["blendAdditive"]->Name();
        EXPECT_TRUE(blend == "true" || blend == "false") << e->packPath();
        ASSERT_TRUE(values.count("textureFileName")) << e->packPath();
        const char* texture = values["textureFileName"]->GetText();
        ASSERT_NE(texture, nullptr) << e->packPath();
        std::string found = lookup.resolve(texture);
        EXPECT_FALSE(found.empty()) << e->packPath() << ": texture " << texture << " is not in the pack";
        EXPECT_TRUE(loadRgba(found)) << texture;
        double maxParticles = 0, duration = 0;
        values["maxParticles"]->QueryDoubleText(&maxParticles);
        values["duration"]->QueryDoubleText(&duration);
        EXPECT_GT(maxParticles, 0) << e->packPath();
        EXPECT_TRUE(duration == -1 || duration > 0) << e->packPath();
    }
}

TEST_F(AssetPack, SampleDocumentHasTheAdAndCrossPromotionSections) {
    GameLookup lookup;
    json_error_t error;
    std::unique_ptr<json_t, void (*)(json_t*)> root(json_load_file((kPack + "/SampleJson.txt").c_str(), 0, &error),
                                                    json_decref);
    ASSERT_TRUE(root) << "line " << error.line << ": " << error.text;
    ASSERT_TRUE(json_is_object(root.get()));
    EXPECT_TRUE(json_is_boolean(json_object_get(root.get(), "crossPromoMode")));

    const std::set<std::string> networks = {"iADS",     "LEADBOLT", "PLAYHAVEN", "INMOBI",   "HEYZAP",  "CHARTBOOST",
                                            "ADCOLONY", "ADMOB",    "VUNGLE",    "MOBIGIRL", "AIRPUSH", "HOUSE_AD"};
    const std::set<std::string> types = {"Interstitial", "Banner", "Video"};
    json_t* placements = json_object_get(root.get(), "adPlacementPriorities");
    ASSERT_TRUE(json_is_array(placements));
    std::set<std::string> tags;
    for (std::size_t i = 0; i < json_array_size(placements); ++i) {
        json_t* p = json_array_get(placements, i);
        ASSERT_TRUE(json_is_object(p));
        ASSERT_TRUE(json_is_string(json_object_get(p, "adPlacementTag")));
        tags.insert(json_string_value(json_object_get(p, "adPlacementTag")));
        json_t* list = json_object_get(p, "adPriorities");
        ASSERT_TRUE(json_is_array(list));
        EXPECT_GT(json_array_size(list), 0u);
        for (std::size_t j = 0; j < json_array_size(list); ++j) {
            json_t* n = json_array_get(list, j);
            ASSERT_TRUE(json_is_object(n));
            ASSERT_TRUE(json_is_string(json_object_get(n, "adNetworkName")));
            ASSERT_TRUE(json_is_string(json_object_get(n, "adTypeTag")));
            EXPECT_TRUE(networks.count(json_string_value(json_object_get(n, "adNetworkName"))));
            EXPECT_TRUE(types.count(json_string_value(json_object_get(n, "adTypeTag"))));
            EXPECT_TRUE(json_is_integer(json_object_get(n, "priority")));
        }
    }
    EXPECT_EQ(tags, (std::set<std::string>{"at_launch", "at_mid", "at_end"}));

    json_t* promo = json_object_get(root.get(), "crossPromo");
    ASSERT_TRUE(json_is_object(promo));
    json_t* details = json_object_get(promo, "crossPromoDetails");
    ASSERT_TRUE(json_is_array(details));
    ASSERT_EQ(json_array_size(details), 10u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < json_array_size(details); ++i) {
        json_t* d = json_array_get(details, i);
        ASSERT_TRUE(json_is_object(d));
        EXPECT_TRUE(json_is_integer(json_object_get(d, "priority")));
        json_t* game = json_object_get(d, "gameImpl");
        ASSERT_TRUE(json_is_object(game));
        for (const char* key : {"gameImplementationName", "icon", "link", "gameImplementationKey", "packageName"})
            ASSERT_TRUE(json_is_string(json_object_get(game, key))) << key;
        const std::string package = json_string_value(json_object_get(game, "packageName"));
        EXPECT_EQ(package.rfind("com.velloria.example.", 0), 0u) << package;
        EXPECT_EQ(std::string(json_string_value(json_object_get(game, "link"))), "market://details?id=" + package);
        EXPECT_EQ(std::strlen(json_string_value(json_object_get(game, "gameImplementationKey"))), 36u);
        names.insert(json_string_value(json_object_get(game, "gameImplementationName")));
        // The icon's address names a picture of the pack, so a local server can hand it out.
        const std::string icon = json_string_value(json_object_get(game, "icon"));
        const std::size_t at = icon.find("/Images/");
        ASSERT_NE(at, std::string::npos) << icon;
        EXPECT_FALSE(lookup.resolve(icon.substr(at + 1)).empty()) << icon;
    }
    EXPECT_EQ(names.size(), 10u) << "icon files are named after the games, so names must differ";
}

namespace {

// Runs the generator into a fresh folder, with `environment` before the command.
fs::path generateAgain(const std::string& tag, const std::string& environment = "") {
    const fs::path out = fs::temp_directory_path() / ("velloria-assets-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = environment + " " + childProgramCommand(VELLORIA_ASSETS_GENERATOR) + " --manifest '" +
                                VELLORIA_ASSETS_MANIFEST + "' --out '" + out.string() + "' --fonts '" +
                                VELLORIA_FONT_DIR + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

}  // namespace

// The build made the pack in the builder's own environment; a run on what looks
// like a brand-new machine (empty home and temporary folder, no caches, no
// settings, no locale) must write the very same bytes, voices included.
TEST_F(AssetPack, GeneratorWritesTheSameBytesOnAFreshMachine) {
    const fs::path root = fs::temp_directory_path() / ("velloria-assets-fresh-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path home = root / "home", tmp = root / "tmp", again = root / "pack";
    fs::create_directories(home);
    fs::create_directories(tmp);
    const char* path = std::getenv("PATH");
    const std::string command = "env -i HOME='" + home.string() + "' TMPDIR='" + tmp.string() + "' PATH='" +
                                (path ? path : "/usr/bin:/bin") + "' " +
                                childProgramCommand(VELLORIA_ASSETS_GENERATOR) + " --manifest '" +
                                VELLORIA_ASSETS_MANIFEST + "' --out '" + again.string() + "' --fonts '" +
                                VELLORIA_FONT_DIR + "' 2>'" + (root / "errors.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << readAll(root / "errors.txt");
    std::size_t sounds = 0;
    for (const auto& e : manifest_->entries) {
        EXPECT_EQ(readAll(again / e.packPath()), readAll(packFile(e.packPath()))) << e.packPath() << " differs";
        sounds += e.kind == EntryKind::Sound && e.param("recipe") == "speech";
    }
    EXPECT_GT(sounds, 10u) << "the voice lines are part of the comparison";
    fs::remove_all(root);
}

// Another machine: no font caches nor settings in its home, so text must not
// depend on them (nor on any system font lookup), and maybe a processor
// without the vector units the compositing uses here.
TEST_F(AssetPack, GeneratorDrawsTheSamePicturesOnAnotherMachine) {
    const fs::path home = fs::temp_directory_path() / ("velloria-fresh-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path again = generateAgain("fresh", "HOME='" + home.string() + "' XDG_CACHE_HOME='" + home.string() +
                                                      "/cache' XDG_CONFIG_HOME='" + home.string() +
                                                      "/config' PIXMAN_DISABLE='mmx sse2 ssse3'");
    for (const auto* e : entriesOf(EntryKind::Picture)) {
        EXPECT_EQ(readAll(again / e->packPath()), readAll(packFile(e->packPath()))) << e->packPath() << " differs";
    }
    fs::remove_all(again);
    fs::remove_all(home);
}

TEST_F(AssetPack, GeneratorLeavesAForeignFolderAlone) {
    const fs::path foreign = fs::temp_directory_path() / ("velloria-not-a-pack-" + std::to_string(::getpid()));
    fs::create_directories(foreign);
    { std::ofstream(foreign / "keep.txt") << "mine"; }
    const std::string command = childProgramCommand(VELLORIA_ASSETS_GENERATOR) + " --manifest '" +
                                VELLORIA_ASSETS_MANIFEST + "' --out '" + foreign.string() + "' --fonts '" +
                                VELLORIA_FONT_DIR + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(readAll(foreign / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(foreign / "SampleJson.txt"));
    fs::remove_all(foreign);
}
