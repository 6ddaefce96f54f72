/*
 * Checks how pictures are decoded from bytes or files, measured from their header alone, and saved
 * again. The fixture gives a test a temporary folder and a four-colour picture; encoders turn that
 * picture into PNG, JPEG or TIFF bytes, which go back through Image and are compared at known
 * pixels. The refusal tests cut such bytes short or rewrite the size they claim, and expect the
 * load to fail with a log line. The pixel limit and the file lookup are state shared by the whole
 * process, so the fixture puts both back around a test.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace testpics;

namespace {

// Saturated primaries, so a decoder that swaps channels turns red into blue and fails. All four
// are opaque, so a picture made of them must decode as having no alpha.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class ImageTest : public EngineFixture {
protected:
    // The base class comes first, and the lookup is then reset so that search paths set by an
    // earlier test cannot find files for this one.
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance()->reset();
    }
    // Undone in the reverse order of SetUp(), with the base class last. The limit is static: left
    // at 3071 by one test, it would make later ones refuse the 64×48 picture.
    void TearDown() override {
        Image::setMaxPixels(Image::kDefaultMaxPixels);
        FileUtils::getInstance()->reset();
        EngineFixture::TearDown();
    }
    // 64×48: not square, so a swapped width and height shows.
    engine::Pixels picture() const { return quadrants(64, 48, kRed, kGreen, kBlue, kWhite); }
    // The PNG as bytes; making it also writes q.png into the test's folder.
    std::string pngBytes() const { return savePng(picture(), dir.file("q.png")); }

    // Compares the centre of each 32×24 quadrant, as far as possible from the colour edges, where
    // JPEG smears neighbours into each other. An ASSERT that fails here leaves this helper only,
    // and the calling test goes on.
    void expectQuadrants(const Image& image, int tolerance) const {
        ASSERT_EQ(image.getWidth(), 64);
        ASSERT_EQ(image.getHeight(), 48);
        const Pixels& s = image.getPixels();
        // Stride counts pixels, not bytes: 64 means the rows lie end to end with no padding.
        EXPECT_EQ(s.stride(), 64);
        EXPECT_PRED3(near, pixelAt(s, 16, 12), kRed, tolerance);
        EXPECT_PRED3(near, pixelAt(s, 48, 12), kGreen, tolerance);
        EXPECT_PRED3(near, pixelAt(s, 16, 36), kBlue, tolerance);
        EXPECT_PRED3(near, pixelAt(s, 48, 36), kWhite, tolerance);
    }

    // gtest builds a new fixture object for each test, so the folder starts afresh and tests can
    // reuse file names such as q.png.
    TempDir dir;
};

// One encoder and what its output must decode to. The tolerance is the difference allowed per
// comparison: 0 for the lossless formats, 8 for JPEG, whose compression shifts colours a little.
struct Encoded {
    const char* name;
    Image::Format format;
    std::function<std::string(const Pixels&, const TempDir&)> encode;
    int tolerance;
    bool alpha;
};

// Format, size and pixels are asked for separately, because detectFormat() and readPixelSize()
// answer from the bytes without an Image, and both have to agree with what the full decode then
// finds.
TEST_F(ImageTest, DecodesPngJpegAndTiffFromTheirBytes) {
    const Encoded cases[] = {
        {"png", Image::Format::Png, [](const Pixels& s, const TempDir& d) { return savePng(s, d.file("a.png")); }, 0,
         false},
        {"jpeg", Image::Format::Jpeg, [](const Pixels& s, const TempDir& d) { return saveJpeg(s, d.file("a.jpg")); }, 8,
         false},
        {"tiff", Image::Format::Tiff, [](const Pixels& s, const TempDir&) { return tiffOf(s); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.encode(picture(), dir);
        EXPECT_EQ(Image::detectFormat(bytes), c.format);
        auto size = Image::readPixelSize(bytes);
        // Must be an ASSERT: the lines below dereference the optional.
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, 64u);
        EXPECT_EQ(size->height, 48u);

        Ptr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageData(bytes));
        EXPECT_EQ(image->getFormat(), c.format);
        EXPECT_EQ(image->hasAlpha(), c.alpha);
        expectQuadrants(*image, c.tolerance);
    }
}

// A PNG of the given layout written by libpng from raw rows (as stored:
// big-endian samples, low bit depths packed from the high bit).
struct PngLayout {
    // The pair has to be one the PNG format permits, such as palette with 8 bits; libpng rejects
    // others when the header is set.
    int colorType, bitDepth;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<png_byte> transparency = {};
};

// The rows are taken by value because libpng wants pointers to non-const bytes; the caller's rows
// stay as they were. There must be h of them, each long enough for w pixels of the layout.
std::string writePng(const PngLayout& layout, int w, int h, std::vector<std::vector<png_byte>> rows) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Sends libpng's output into `out` instead of a FILE. The lambda captures nothing, as a C
    // callback must, and finds the string again through the io pointer registered here.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency have to be set before png_write_info(), which writes the chunks
    // that come ahead of the pixel data. An empty vector means the chunk is left out altogether.
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_info(png, info);
    // Writes the whole picture at once, which lets libpng run all the Adam7 passes itself when the
    // layout is interlaced; writing row by row would need a loop over the passes here.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every layout a PNG may come in decodes to the same ARGB8888 as its pixels:
// the pack's pictures are 8-bit RGBA, downloaded icons may be anything.
TEST_F(ImageTest, EveryKindOfPngDecodesToItsPixels) {
    constexpr int w = 9, h = 7;  // more than 8 a side, so every interlace pass has pixels
    // Differs between neighbours in both directions, so a shifted or swapped pixel shows. It wraps
    // at 256: (8, 6) gives 296 + 546 = 842, stored as 74.
    auto v = [](int x, int y) { return png_byte((x * 37 + y * 91) & 0xFF); };
    // Goes from 0 in row 0 to 240 in row 6. Row 0 is wholly transparent yet its colours are still
    // expected back, so a decoder that premultiplied and lost them would fail.
    auto alpha = [](int y) { return png_byte(y * 40); };
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const struct {
        const char* name;
        PngLayout layout;
        std::function<std::vector<png_byte>(int x, int y)> stored;  // one pixel's bytes (or bits, see below)
        std::function<Color4B(int x, int y)> expected;
    } cases[] = {
        {"RGBA, 8 bits",
         {PNG_COLOR_TYPE_RGBA, 8},
         [&](int x, int y) {
             return std::vector<png_byte>{v(x, y), png_byte(255 - v(x, y)), png_byte(x * 20), alpha(y)};
         },
         [&](int x, int y) {
             return Color4B{v(x, y), uint8_t(255 - v(x, y)), uint8_t(x * 20), alpha(y)};
         }},
        {"RGB, 8 bits",
         {PNG_COLOR_TYPE_RGB, 8},
         [&](int x, int y) {
             return std::vector<png_byte>{v(x, y), png_byte(x * 20), png_byte(y * 30)};
         },
         [&](int x, int y) {
             return Color4B{v(x, y), uint8_t(x * 20), uint8_t(y * 30), 255};
         }},
        {"RGB, 8 bits, interlaced",
         {PNG_COLOR_TYPE_RGB, 8, true},
         [&](int x, int y) {
             return std::vector<png_byte>{v(x, y), png_byte(x * 20), png_byte(y * 30)};
         },
         [&](int x, int y) {
             return Color4B{v(x, y), uint8_t(x * 20), uint8_t(y * 30), 255};
         }},
        {"grey, 8 bits",
         {PNG_COLOR_TYPE_GRAY, 8},
         [&](int x, int y) { return std::vector<png_byte>{v(x, y)}; },
         [&](int x, int y) {
             return Color4B{v(x, y), v(x, y), v(x, y), 255};
         }},
        {"grey and alpha, 8 bits",
         {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
         [&](int x, int y) {
             return std::vector<png_byte>{v(x, y), alpha(y)};
         },
         [&](int x, int y) {
             return Color4B{v(x, y), v(x, y), v(x, y), alpha(y)};
         }},
        {"RGBA, 16 bits",
         {PNG_COLOR_TYPE_RGBA, 16},
         [&](int x, int y) {
             // Each sample is two bytes, high byte first, and the decoder must keep the high byte
             // rather than round. In row 1 blue is 30 × 256 + 200 = 7880; scaled by 257 and
             // rounded it would be 31, while 30 is expected.
             return std::vector<png_byte>{v(x, y),          png_byte(x), png_byte(x * 20), 7,
                                          png_byte(y * 30), 200,         alpha(y),         9};
         },
         [&](int x, int y) {
             return Color4B{v(x, y), uint8_t(x * 20), uint8_t(y * 30), alpha(y)};
         }},
        {"palette, partly transparent",
         {PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}},
         [&](int x, int y) { return std::vector<png_byte>{png_byte((x + y) % 3)}; },
         [&](int x, int y) {
             // The palette has three colours but the transparency list only two entries. PNG
             // counts a missing entry as opaque, so index 2 has alpha 255.
             const png_color& c = palette[size_t((x + y) % 3)];
             const uint8_t alphas[] = {0, 128, 255};
             return Color4B{c.red, c.green, c.blue, alphas[(x + y) % 3]};
         }},
        {"grey, 1 bit",
         {PNG_COLOR_TYPE_GRAY, 1},
         [&](int x, int y) { return std::vector<png_byte>{png_byte((x + y) & 1)}; },
         [&](int x, int y) {
             // A single bit is stretched to the full range: 1 becomes 255, not 1.
             return Color4B{uint8_t((x + y) & 1 ? 255 : 0), uint8_t((x + y) & 1 ? 255 : 0),
                            uint8_t((x + y) & 1 ? 255 : 0), 255};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<png_byte>> rows(h);
        for (int y = 0; y < h; ++y) {
            // Bits are OR-ed into place below, so the row needs its zeroed bytes first: 9 pixels
            // take (9 + 7) / 8 = 2 bytes. Other depths grow the row pixel by pixel.
            if (c.layout.bitDepth == 1) rows[size_t(y)].assign((w + 7) / 8, 0);
            for (int x = 0; x < w; ++x) {
                std::vector<png_byte> pixel = c.stored(x, y);
                // The leftmost pixel takes the highest bit: x = 0 lands in bit 7 of byte 0, and x
                // = 8 in bit 7 of byte 1.
                if (c.layout.bitDepth == 1)
                    rows[size_t(y)][size_t(x / 8)] |= png_byte(pixel[0] << (7 - x % 8));
                else
                    rows[size_t(y)].insert(rows[size_t(y)].end(), pixel.begin(), pixel.end());
            }
        }
        Ptr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageData(writePng(c.layout, w, h, rows)));
        ASSERT_EQ(image->getWidth(), w);
        ASSERT_EQ(image->getHeight(), h);
        EXPECT_EQ(image->getPixels().stride(), w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(pixelAt(image->getPixels(), x, y), c.expected(x, y)) << x << "," << y;
    }
}

TEST_F(ImageTest, FileFormatComesFromTheContentNotTheName) {
    for (const char* misleading : {"photo.jpg", "scan.tif", "noextension"}) {
        SCOPED_TRACE(misleading);
        writeFile(dir.file(misleading), pngBytes());
        Ptr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(dir.file(misleading)));
        EXPECT_EQ(image->getFormat(), Image::Format::Png);
        expectQuadrants(*image, 0);
    }
    writeFile(dir.file("looks.png"), tiffOf(picture()));
    Ptr<Image> tiff = Image::create();
    ASSERT_TRUE(tiff->initWithImageFile(dir.file("looks.png")));
    EXPECT_EQ(tiff->getFormat(), Image::Format::Tiff);
}

// The bare name q.png resolves only by joining the search path, the resource directory and the
// name. The picture therefore lies in Images/ and not directly in the search path.
TEST_F(ImageTest, FileIsFoundThroughTheResourceDirectory) {
    std::filesystem::create_directories(dir.file("Images"));
    writeFile(dir.file("Images/q.png"), pngBytes());
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    FileUtils::getInstance()->setResourceDirectory("Images");
    Ptr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithImageFile("q.png"));
    expectQuadrants(*image, 0);
}

TEST_F(ImageTest, SavedPngKeepsAlphaOnlyWhenAskedOrPresent) {
    // Only the top left quadrant is translucent, which is enough for the whole image to count as
    // having alpha.
    engine::Pixels translucent = quadrants(64, 48, {255, 0, 0, 128}, kGreen, kBlue, kWhite);
    Ptr<Image> withAlpha = Image::create();
    ASSERT_TRUE(withAlpha->initWithImageData(savePng(translucent, dir.file("t.png"))));
    ASSERT_TRUE(withAlpha->hasAlpha());

    Ptr<Image> jpeg = Image::create();
    ASSERT_TRUE(jpeg->initWithImageData(saveJpeg(picture(), dir.file("j.jpg"))));

    // One save and what the written file must hold. The colour types are PNG's own: 2 is RGB, 6 is
    // RGBA. The image pointers are borrowed from `jpeg` and `withAlpha`, which must outlive the
    // table.
    struct Case {
        const char* name;
        Image* image;
        Image::Channels channels;
        int colourType;
        uint8_t topLeftAlpha;
    } cases[] = {
        {"jpeg as png", jpeg.get(), Image::Channels::Auto, 2, 255},
        {"alpha kept", withAlpha.get(), Image::Channels::Auto, 6, 128},
        {"alpha dropped", withAlpha.get(), Image::Channels::Rgb, 2, 255},
        {"alpha added", jpeg.get(), Image::Channels::Rgba, 6, 255},
    };
    // The colour type is read from the written bytes, and the alpha from decoding them again. Both
    // are needed: "alpha added" and "jpeg as png" each decode to alpha 255 and differ only in the
    // stored type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(c.image->saveToFile(path, c.channels));
        std::string written = readFile(path);
        EXPECT_EQ(pngColourType(written), c.colourType);

        Ptr<Image> back = Image::create();
        ASSERT_TRUE(back->initWithImageData(written));
        EXPECT_EQ(back->getWidth(), 64);
        EXPECT_EQ(back->getHeight(), 48);
        Color4B tl = pixelAt(back->getPixels(), 16, 12);
        EXPECT_EQ(tl.a, c.topLeftAlpha);
        // Two of the cases start from a JPEG, so white may already be slightly off before it is
        // saved.
        EXPECT_PRED3(near, pixelAt(back->getPixels(), 48, 36), kWhite, 8);
    }
}

TEST_F(ImageTest, RefusesWhatIsNoWholePictureWithoutCrashing) {
    std::string png = pngBytes();
    std::string jpeg = saveJpeg(picture(), dir.file("j.jpg"));
    std::string tiff = tiffOf(picture());
    // FF C0 starts a baseline JPEG frame header, which holds the size. Cutting just before it
    // leaves a JPEG start with no size to check.
    size_t jpegFrame = jpeg.find("\xFF\xC0");
    ASSERT_NE(jpegFrame, std::string::npos);
    // The cuts follow the formats' layout. A PNG signature is 8 bytes, and 20 bytes end after the
    // width but before the height. The closing IEND chunk is 12 bytes, so that case holds all its
    // pixel data and must still be refused.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a picture at all"},
        {"png signature only", png.substr(0, 8)},
        {"png cut inside its header", png.substr(0, 20)},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png without its end", png.substr(0, png.size() - 12)},
        {"jpeg before its frame header", jpeg.substr(0, jpegFrame)},
        {"jpeg cut inside its scan", jpeg.substr(0, jpeg.size() - 40)},
        {"tiff header only", tiff.substr(0, 8)},
        {"tiff cut inside its pixels", tiff.substr(0, tiff.size() / 2)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A fresh capture for each case, so a line logged for an earlier one cannot satisfy the
        // check below.
        LogCapture log;
        Ptr<Image> image = Image::create();
        EXPECT_FALSE(image->initWithImageData(bytes));
        // A load that fails partway, as the cut scans do, must not leave the rows decoded so far
        // in the image.
        EXPECT_TRUE(image->getPixels().empty());
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_FALSE(log.lines().empty());
    }
}

// The log has to carry the name as the caller gave it, since false alone does not tell which
// picture was missing.
TEST_F(ImageTest, MissingFileIsRefusedWithItsName) {
    LogCapture log;
    Ptr<Image> image = Image::create();
    EXPECT_FALSE(image->initWithImageFile("no-such-picture.png"));
    EXPECT_TRUE(log.contains("no-such-picture.png"));
}

// Rewrites the size a header claims, leaving everything else as it was.
std::string claimSize(std::string bytes, Image::Format format, uint32_t w, uint32_t h) {
    // Writes the low n bytes of v at `at`, in either byte order. For 600 (0x0258) in two bytes,
    // big gives 02 58 and little gives 58 02.
    auto put = [&bytes](size_t at, uint32_t v, int n, bool big) {
        for (int i = 0; i < n; ++i) {
            int shift = big ? 8 * (n - 1 - i) : 8 * i;
            bytes[at + i] = static_cast<char>((v >> shift) & 0xFF);
        }
    };
    // The fixed offsets hold for files laid out as this test's encoders write them, not for PNG,
    // JPEG or TIFF files in general.
    switch (format) {
        case Image::Format::Png:
            // IHDR comes first: 8 bytes of signature, 4 of length and 4 of type put the width at
            // 16 and the height at 20. The chunk's checksum is left stale, so the size has to be
            // readable without verifying it.
            put(16, w, 4, true);
            put(20, h, 4, true);
            break;
        case Image::Format::Jpeg: {
            // After the marker come two bytes of length and one of precision, then the height
            // ahead of the width. The bytes must contain a baseline frame header; it may also be
            // the very first thing in them, as when a lone segment is passed in.
            size_t sof = bytes.find("\xFF\xC0");
            put(sof + 5, h, 2, true);
            put(sof + 7, w, 2, true);
            break;
        }
        case Image::Format::Tiff:
            // The first two entries become LONG width and height.
            put(12, 4, 2, false);
            // Little-endian, with the directory at byte 8 and its entries from byte 10. An entry
            // is tag, type, count and value in 2 + 2 + 4 + 4 bytes, so the width's type is at 12
            // and its value at 18, and the height's the same 12 bytes later. LONG is type 4; a
            // SHORT could not hold 100000.
            put(18, w, 4, false);
            put(24, 4, 2, false);
            put(30, h, 4, false);
            break;
        case Image::Format::Unknown:
            break;
    }
    return bytes;
}

TEST_F(ImageTest, HugeClaimedSizeIsRefusedFromTheHeaderAlone) {
    engine::Pixels p = picture();
    const std::pair<Image::Format, std::string> cases[] = {
        {Image::Format::Png, savePng(p, dir.file("h.png"))},
        {Image::Format::Tiff, tiffOf(p)},
    };
    for (const auto& [format, bytes] : cases) {
        SCOPED_TRACE(formatName(format));
        // 100000 × 100000 is 10,000,000,000 pixels, more than 32 bits hold. A product cut to 32
        // bits would come out as 1,410,065,408, so the multiplication behind the limit needs a
        // wider type.
        std::string bomb = claimSize(bytes, format, 100000, 100000);
        auto claimed = Image::readPixelSize(bomb);
        ASSERT_TRUE(claimed);
        EXPECT_EQ(claimed->width, 100000u);
        EXPECT_EQ(claimed->height, 100000u);
        LogCapture log;
        Ptr<Image> image = Image::create();
        EXPECT_FALSE(image->initWithImageData(bomb));
        // The claimed size in the log shows that the refusal came from the size check and not from
        // a decoder stumbling over the altered file.
        EXPECT_TRUE(log.contains("100000x100000")) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(log.contains("over the limit"));
    }
    // JPEG stores 16-bit sizes: 65535 × 65535 is its largest claim.
    std::string jpeg = claimSize(saveJpeg(p, dir.file("h.jpg")), Image::Format::Jpeg, 65535, 65535);
    LogCapture log;
    Ptr<Image> image = Image::create();
    // 65535 × 65535 is 4,294,836,225, which still fits in an unsigned 32-bit number but not in a
    // signed one.
    EXPECT_FALSE(image->initWithImageData(jpeg));
    EXPECT_TRUE(log.contains("65535x65535"));
    EXPECT_TRUE(log.contains("over the limit"));
}

// The limit is the largest count allowed, not the first one refused: 64 × 48 = 3072 pixels fail
// under 3071 and pass under 3072. It is read when a picture is loaded, so the same Image, once
// refused, loads after the limit is raised.
TEST_F(ImageTest, PixelLimitIsSettable) {
    std::string png = pngBytes();
    Image::setMaxPixels(64 * 48 - 1);
    Ptr<Image> image = Image::create();
    LogCapture log;
    EXPECT_FALSE(image->initWithImageData(png));
    EXPECT_TRUE(log.contains("over the limit of 3071"));
    Image::setMaxPixels(64 * 48);
    EXPECT_TRUE(image->initWithImageData(png));
}

// The header is checked as one format, so only that format's decoder may read
// the bytes. Picked by sniffing, a JPEG start that the sniffer doubts, with
// "<svg" in it, went to the drawing decoder and was rendered at the size the
// drawing asked for, past the pixel limit.
TEST_F(ImageTest, BytesAreDecodedOnlyAsTheFormatTheirHeaderWasCheckedAs) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)"
                            R"(<rect width="400" height="400" fill="red"/></svg>)";
    // A 257 × 257 frame header whose segment runs past the end, then a scan and an end marker.
    std::string jpeg = std::string("\xFF\xD8\xFF\xC0\xFF\xF0\x08\x01\x01\x01\x01\x01\x01\x11\x01", 15) + svg +
                       std::string("\xFF\xDA\x01\x02\xFF\xD9", 6);
    // The segment claims 0xFFF0 = 65520 bytes, far more than follow, yet the size fields
    // themselves are present and must be reported.
    auto claimed = Image::readPixelSize(jpeg);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->width, 257u);
    EXPECT_EQ(claimed->height, 257u);
    // Exactly the claimed 66,049 pixels, so the size check lets the bytes through and the refusal
    // has to come from the JPEG decoder. The drawing's 400 × 400 = 160,000 would be over the
    // limit.
    Image::setMaxPixels(257 * 257);
    LogCapture log;
    Ptr<Image> image = Image::create();
    EXPECT_FALSE(image->initWithImageData(jpeg)) << image->getWidth() << "x" << image->getHeight();
    EXPECT_TRUE(image->getPixels().empty());
    EXPECT_TRUE(log.contains("cannot decode JPEG")) << (log.lines().empty() ? "" : log.lines().back());
}

// The size is read from the header the decoder itself will use. A JPEG frame
// header behind a stuffed zero ("FF 00", which the decoder skips as stray
// bytes) and a TIFF entry repeated with another value (the decoder keeps the
// first) each showed the size check a small picture while the decoder made a
// large one.
TEST_F(ImageTest, SizeCheckReadsTheHeaderTheDecoderUses) {
    engine::Pixels p = picture();
    // Two bytes, high one first, as JPEG stores segment lengths. The length counts its own two
    // bytes, hence the "2 +" wherever it is used below.
    auto be16 = [](size_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };

    std::string jpeg = saveJpeg(p, dir.file("s.jpg"));
    size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Size of the whole frame segment: the two marker bytes plus the stored length. The casts
    // matter where char is signed, since a byte of 0x80 or more would otherwise spread its sign
    // over the high bits.
    size_t sofSize = 2 + ((static_cast<uint8_t>(jpeg[sof + 2]) << 8) | static_cast<uint8_t>(jpeg[sof + 3]));
    // `shown` keeps the true 64×48, `real` claims 600×500, and `rest` is the JPEG without its
    // start marker and frame header.
    std::string shown = jpeg.substr(sof, sofSize);
    std::string real = claimSize(shown, Image::Format::Jpeg, 600, 500);
    std::string rest = jpeg.substr(2, sof - 2) + jpeg.substr(sof + sofSize);
    // A reader that takes FF 00 for a segment jumps by the length after it, over `real` and the 4
    // bytes of FF E1 and its length, and lands on `shown`: for a 19-byte header, 2 + 19 + 4 = 25.
    // A reader that skips the stuffed zero meets `real` first, and then passes over `shown` as the
    // body of an APP1 segment.
    std::string hiddenJpeg = jpeg.substr(0, 2) + std::string("\xFF\x00", 2) + be16(2 + real.size() + 4) + real +
                             "\xFF\xE1" + be16(2 + shown.size()) + shown + rest;

    // Width 600 first, then 64; height 48.
    std::string tiff = tiffOf(p);
    // The entry count becomes 11, and a new first entry gives tag 256, the width, as the LONG
    // 0x0258 = 600. The original ten entries follow from byte 10 on, the first of them being the
    // width of 64.
    std::string repeated = tiff.substr(0, 8) + std::string("\x0B\x00", 2) +
                           std::string("\x00\x01\x04\x00\x01\x00\x00\x00\x58\x02\x00\x00", 12) + tiff.substr(10);
    // Every offset in the file moves by the one entry put in.
    auto shiftOffsets = [](std::string& t, size_t entries, int by) {
        // Runs on the file with the entry already in place, so `entries` counts it too. Offsets
        // left alone would point 12 bytes too early.
        for (size_t i = 0; i < entries; ++i) {
            size_t e = 10 + 12 * i;
            uint16_t tag = static_cast<uint8_t>(t[e]) | (static_cast<uint8_t>(t[e + 1]) << 8);
            if (tag != 258 && tag != 273) continue;  // BitsPerSample and StripOffsets point into the file
            // The value sits in the last 4 bytes of the entry, low byte first. It is put together
            // in a wider number, moved, and written back the same way, so carries between bytes
            // come out right.
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(t[e + 8 + k])) << (8 * k);
            v += by;
            for (int k = 0; k < 4; ++k) t[e + 8 + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    };
    shiftOffsets(repeated, 11, 12);

    const struct {
        const char* name;
        std::string bytes;
        uint32_t width, height;
    } cases[] = {
        {"jpeg frame behind a stuffed zero", hiddenJpeg, 600, 500},
        {"tiff width given twice", repeated, 600, 48},
    };
    // Just enough for the small 64×48 picture. A size check that read the wrong header would let
    // both files through, while the real sizes, 300,000 and 28,800 pixels, are over.
    Image::setMaxPixels(64 * 48);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto claimed = Image::readPixelSize(c.bytes);
        ASSERT_TRUE(claimed);
        EXPECT_EQ(claimed->width, c.width);
        EXPECT_EQ(claimed->height, c.height);
        LogCapture log;
        Ptr<Image> image = Image::create();
        EXPECT_FALSE(image->initWithImageData(c.bytes)) << image->getWidth() << "x" << image->getHeight();
        EXPECT_TRUE(log.contains("over the limit")) << (log.lines().empty() ? "" : log.lines().back());
    }
}

TEST_F(ImageTest, ClaimedSizeIsReadFromEachKindOfHeader) {
    // JPEG: an APP1 segment whose body looks like a frame marker, fill bytes,
    // then the real (progressive) frame header.
    std::string app1 = std::string("\xFF\xE1\x00\x08", 4) + std::string("\xFF\xC0\x01\x02\x03\x04", 6);
    // The extra FF before C2 is a fill byte, which JPEG allows ahead of a marker. Then come length
    // 17, precision 8, height 0x012C = 300 and width 0x0258 = 600.
    std::string sof = std::string("\xFF\xFF\xC2\x00\x11\x08\x01\x2C\x02\x58", 10) + std::string(12, '\0');
    std::string jpeg = std::string("\xFF\xD8", 2) + app1 + sof;
    // Big-endian TIFF: a SHORT width and a LONG height, after an unrelated entry.
    std::string tiff = std::string("MM\0*\0\0\0\x08\0\x03", 10) +
                       std::string("\x01\x03\0\x03\0\0\0\x01\0\x01\0\0", 12) +
                       std::string("\x01\x00\0\x03\0\0\0\x01\x02\x58\0\0", 12) +
                       std::string("\x01\x01\0\x04\0\0\0\x01\0\0\x01\x2C", 12);
    // In the big-endian TIFF a SHORT fills the first two bytes of its 4-byte value field. Read as
    // a LONG, the width would be 0x02580000 = 39,321,600 instead of 600. The cut at 30 bytes ends
    // inside the width's entry, just before that value, though the count still promises three
    // entries.
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::pair<uint32_t, uint32_t>> size;
    } cases[] = {
        {"jpeg past other segments", jpeg, std::pair{600u, 300u}},
        {"big-endian tiff", tiff, std::pair{600u, 300u}},
        {"jpeg scan before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        {"tiff entries past the end", tiff.substr(0, 30), std::nullopt},
        {"png without IHDR", pngBytes().replace(12, 4, "IDAT"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = Image::readPixelSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        // The ASSERT above has made sure both sides agree, so when there is no size there is
        // nothing more to compare, and past this line both optionals hold one.
        if (!size) continue;
        EXPECT_EQ(size->width, c.size->first);
        EXPECT_EQ(size->height, c.size->second);
    }
}

}  // namespace
