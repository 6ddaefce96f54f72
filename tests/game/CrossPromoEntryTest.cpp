// Cross-promotion entries: creation, the fields a parsed detail gives, the
// priority sort, and the icon download into the writable directory, hostile
// names included.

#include <jansson.h>

#include <algorithm>
#include <filesystem>

#include "ProgressiveJpeg.h"
#include "ServiceFixture.h"
#include "TestPictures.h"
#include "engine/render/Image.h"

namespace {

using namespace servicetest;

using Strings = std::vector<std::string>;
using engine::Color4B;

// Only the priority and the name are filled in and the other texts are empty, so these lists suit
// the sort tests and have no URL to download from.
CrossPromoList entries(const std::vector<std::pair<std::string, int>>& namesAndPriorities) {
    CrossPromoList list;
    for (const auto& [name, priority] : namesAndPriorities)
        list.emplace_back(CrossPromo::create(priority, name.c_str(), "", "", "", "", ""));
    return list;
}

// Gives the names in list order, so one comparison with a literal checks both the order and the
// length of a list.
Strings namesOf(const CrossPromoList& list) {
    Strings names;
    for (const auto& e : list) names.push_back(e->getName());
    return names;
}

// Entries go back to the pool: the fixture's director drains it.
using CrossPromoTest = EngineFixture;

TEST_F(CrossPromoTest, CreationCopiesEveryTextAndTheEmptyEntryHasNone) {
    engine::Ptr<CrossPromo> empty = CrossPromo::create();
    EXPECT_EQ(empty->getPriority(), 0);
    EXPECT_EQ(empty->getName(), "");
    EXPECT_EQ(empty->getMarketUrl(), "");

    // Texts in buffers that change after creation, and a null text.
    char name[] = "Pony Spa";
    char url[] = "http://icons.example/pony.png";
    // The arguments are priority, name, image URL, local image path, market URL, implementation
    // key and package name. The null package name must read back as an empty string.
    engine::Ptr<CrossPromo> entry =
        CrossPromo::create(7, name, url, "/w/Pony Spa.png", "market://details?id=com.example.pony", "key-1", nullptr);
    name[0] = 'X';
    url[0] = 'X';
    EXPECT_EQ(entry->getPriority(), 7);
    EXPECT_EQ(entry->getName(), "Pony Spa");
    EXPECT_EQ(entry->getImageUrl(), "http://icons.example/pony.png");
    EXPECT_EQ(entry->getLocalImagePath(), "/w/Pony Spa.png");
    EXPECT_EQ(entry->getMarketUrl(), "market://details?id=com.example.pony");
    EXPECT_EQ(entry->getGameImplementationKey(), "key-1");
    EXPECT_EQ(entry->getPackageName(), "");
    entry->setPriority(2);
    entry->setName("Other");
    EXPECT_EQ(entry->getPriority(), 2);
    EXPECT_EQ(entry->getName(), "Other");
}

TEST_F(CrossPromoTest, SortIsAscendingAndKeepsTheOrderOfEqualPriorities) {
    struct Case {
        std::vector<std::pair<std::string, int>> in;
        Strings out;
    };
    // The rows cover an empty list, a single entry, reversed input, all equal, and negative
    // priorities. In the row p 1, q 1, r 0, the 0 moves to the front while p stays ahead of q,
    // which an unstable sort would not guarantee.
    const std::vector<Case> cases = {
        {{{"three", 3}, {"one-first", 1}, {"two", 2}, {"one-second", 1}}, {"one-first", "one-second", "two", "three"}},
        {{}, {}},
        {{{"only", 5}}, {"only"}},
        {{{"c", 3}, {"b", 2}, {"a", 1}}, {"a", "b", "c"}},
        {{{"x", 2}, {"y", 2}, {"z", 2}}, {"x", "y", "z"}},
        {{{"p", 1}, {"q", 1}, {"r", 0}}, {"r", "p", "q"}},
        {{{"neg", -4}, {"zero", 0}, {"big", 1000000}, {"neg2", -4}}, {"neg", "neg2", "zero", "big"}},
    };
    for (const auto& c : cases) {
        CrossPromoList list = entries(c.in);
        // The returned reference must be the argument itself; a sorted copy would have another
        // address and leave the caller's list in its old order.
        CrossPromoList& sorted = TovlaHTTPServiceX::sortPriorities(list);
        EXPECT_EQ(&sorted, &list) << "sorted in place";
        EXPECT_EQ(namesOf(list), c.out);
    }
    // The log line is checked on a list of its own: it gives the final order, each name followed
    // by its priority in brackets.
    engine::LogCapture log;
    CrossPromoList list = entries({{"b", 2}, {"a", 1}});
    TovlaHTTPServiceX::sortPriorities(list);
    EXPECT_TRUE(log.contains("SDK::cross promo order a (1), b (2)"));
}

// The list comes from the server, so it may be long: thousands of entries sort
// with one line in the log, not a line per comparison (n² of them, which held
// the main thread for minutes on a list of a few thousand).
TEST_F(CrossPromoTest, ALongListSortsWithoutALogLinePerComparison) {
    std::vector<std::pair<std::string, int>> in;
    // 7919 leaves 19 when divided by 50, so the priorities run 0, 19, 38, 7 and so on, and reach
    // each value from 0 to 49 once in every 50 entries. That gives 40 entries per priority,
    // scattered through the list: g0 and g50 both get 0, and g0 must come out first.
    for (int i = 0; i < 2000; ++i) in.emplace_back("g" + std::to_string(i), (i * 7919) % 50);
    CrossPromoList list = entries(in);
    engine::LogCapture log;
    TovlaHTTPServiceX::sortPriorities(list);
    EXPECT_LE(log.lines().size(), 2u);
    // The size is checked first, because the loop below compares neighbours only and would not
    // notice a lost entry.
    ASSERT_EQ(list.size(), in.size());
    for (size_t i = 1; i < list.size(); ++i) {
        int before = list[i - 1]->getPriority(), after = list[i]->getPriority();
        ASSERT_LE(before, after) << "at " << i;
        // Equal priorities keep their order: the names' numbers rise.
        if (before == after) {
            // The leading "g" is cut off and the rest compared as a number, since as text "g100"
            // would sort before "g50".
            ASSERT_LT(std::stoi(list[i - 1]->getName().substr(1)), std::stoi(list[i]->getName().substr(1)));
        }
    }
}

// A name becomes one file, "<name>.png", written through a temporary name a
// few bytes longer: what would leave the folder, hide the file, break the
// text or pass the file system's 255 bytes is refused, and nothing else.
TEST_F(CrossPromoTest, IconNamesAreRefusedOnlyWhenUnsafeAsOneFileName) {
    // The longest name that still fits with ".png" and the temporary suffix.
    const std::size_t longest = TovlaHTTPServiceX::kMaxFileNameBytes - 4 - TovlaHTTPServiceX::kMaxTemporarySuffixBytes;
    // Shows that the limit counts bytes, not characters: longest - 1 letters plus this one
    // character make longest + 1 bytes, which the last refused name relies on.
    const std::string e = "\xC3\xA9";  // é, two bytes
    // Dots are accepted inside a name and at its end, as in "Wow..Fun" and "a."; only a leading
    // dot is refused below. Punctuation that some other file systems reserve is accepted too. The
    // last two names are exactly at the length limit.
    const std::vector<std::string> accepted = {"Pony Spa",
                                               "Ballerina: Caf" + e + " Dance",
                                               "Who\xE2\x80\x99s There?",
                                               "Wow..Fun",
                                               "semi;colon*<>|\"",
                                               "~home",
                                               "a.",
                                               "\xF0\x9F\xA6\x84 Unicorn",
                                               "\xE3\x81\x8A\xE3\x81\xB2\xE3\x82\x81",
                                               std::string(longest, 'a'),
                                               std::string(longest - 1, 'a') + "."};
    for (const auto& name : accepted) EXPECT_TRUE(TovlaHTTPServiceX::isSafeIconName(name)) << name;

    // The NUL case passes its length, 5, because a plain literal would end at the NUL. C2 85 is
    // valid UTF-8 but encodes the control character U+0085. The rest of the byte cases are invalid
    // UTF-8: a continuation byte alone, a lead byte with nothing after it, a two-byte form of "/",
    // the surrogate U+D800, U+110000 just past the last code point, and a Latin-1 byte. The
    // "stray" literal is split because the b of "byte" would be read as part of the hex escape.
    const std::vector<std::string> refused = {"",
                                              ".",
                                              "..",
                                              "../escape",
                                              ".hidden",
                                              "sub/dir",
                                              "/abs",
                                              "back\\slash",
                                              "tab\tname",
                                              "line\nbreak",
                                              std::string("nul\0x", 5),
                                              "del\x7F",
                                              "c1\xC2\x85next-line",
                                              "stray\x80"
                                              "byte",
                                              "cut\xC3",
                                              "overlong\xC0\xAF",
                                              "surrogate\xED\xA0\x80",
                                              "past\xF4\x90\x80\x80",
                                              "latin1 caf\xE9",
                                              std::string(longest + 1, 'a'),
                                              std::string(longest - 1, 'a') + e};
    for (const auto& name : refused) EXPECT_FALSE(TovlaHTTPServiceX::isSafeIconName(name)) << name;
}

// Adds picture making and JSON building to the service fixture. Tests register encoded bytes with
// serveIcon, pass details through parseAndSettle, and then look at the files in writable_ and at
// the captured log.
class CrossPromoDownloadTest : public ServiceFixture {
protected:
    // An encoded picture of one colour.
    std::string picture(Color4B colour, bool jpeg = false) {
        // The size matters to the tests: savedColour samples the point 4, 4 inside it, and the
        // pixel limit test counts on 8 × 8 being 64 pixels.
        auto surface = testpics::solid(8, 8, colour);
        std::string path = pictures_.file(jpeg ? "p.jpg" : "p.png");
        // The save helpers return the encoded bytes, which become the body the server sends. The
        // file itself is overwritten by the next call of the same format.
        return jpeg ? testpics::saveJpeg(surface, path) : testpics::savePng(surface, path);
    }
    // Parses a cross-promotion section as the cache would give it and waits for every download.
    void parseAndSettle(const std::vector<std::string>& details) {
        // The details are pasted in as raw JSON, so a test can also pass an element that is not an
        // object, such as "false".
        Json section = parse(R"({"crossPromoDetails":[)" + join(details) + "]}");
        ASSERT_TRUE(section);
        // The result is not checked, so that lists meant to fail can go through here as well. A
        // failed assertion in this helper returns only from the helper, and the calling test goes
        // on.
        service_->parseCrossPromo(section.get(), true);
        ASSERT_TRUE(settle());
    }
    Color4B savedColour(const std::string& name) {
        engine::Ptr<engine::Image> image = engine::Image::create();
        // An unreadable file gives all zeros, which fails the colour checks: even the darkest
        // colour expected, 5, 5, 5 with a tolerance of 2, is too far from it.
        if (!image->initWithImageFile(writable_.file(name))) return {0, 0, 0, 0};
        return testpics::pixelAt(image->getPixels(), 4, 4);
    }

    // json_loads hands over a new reference, and this deleter gives it back when the Json goes out
    // of scope.
    struct JsonFree {
        void operator()(json_t* v) const { json_decref(v); }
    };
    using Json = std::unique_ptr<json_t, JsonFree>;
    // Malformed text gives an empty pointer and the error details are dropped, so a typing mistake
    // in a test's JSON shows up only as a null section.
    static Json parse(const std::string& text) { return Json(json_loads(text.c_str(), 0, nullptr)); }
    static std::string join(const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
        return out;
    }

    // Kept apart from writable_, whose listing the tests compare exactly: the source pictures must
    // not appear there.
    TempDir pictures_;
};

TEST_F(CrossPromoDownloadTest, ParsedEntriesCarryTheirGameAndPointAtTheirIconFile) {
    // The document order is Beta, Zero, Alpha. Zero's priority is a string and reads as 0, so the
    // sorted order is Zero 0, Alpha 1, Beta 2.
    Json section = parse(
        R"({"crossPromoDetails":[)" + doc::detail("Beta", 2, iconUrl("beta")) + "," +
        R"({"priority":"first","gameImpl":{"gameImplementationName":"Zero","icon":"u0","link":"l0","gameImplementationKey":"k0","packageName":"p0"}})" +
        "," + doc::detail("Alpha", 1, iconUrl("alpha")) + "]}");
    engine::LogCapture log;
    ASSERT_TRUE(service_->parseCrossPromo(section.get(), true));
    const auto& list = service_->getCrossPromoList();
    // Stops the test on a mismatch, because the lines below index into the list.
    ASSERT_EQ(namesOf(list), (Strings{"Zero", "Alpha", "Beta"}));
    const CrossPromo& alpha = *list[1];
    EXPECT_EQ(alpha.getPriority(), 1);
    EXPECT_EQ(alpha.getImageUrl(), iconUrl("alpha"));
    EXPECT_EQ(alpha.getLocalImagePath(), writable_.file("Alpha.png"));
    EXPECT_EQ(alpha.getMarketUrl(), "market://details?id=com.example.Alpha");
    EXPECT_EQ(alpha.getGameImplementationKey(), "key-Alpha");
    EXPECT_EQ(alpha.getPackageName(), "com.example.Alpha");
    EXPECT_EQ(list[0]->getPriority(), 0) << "a priority that is not an integer reads as 0";
    EXPECT_TRUE(log.contains("gameName == Beta"));
}

TEST_F(CrossPromoDownloadTest, IconsAreStoredAsThreeChannelPngsWhateverTheyCameAs) {
    // The PNG source is half transparent, so it has an alpha channel to lose. "junk" is delivered
    // but is no picture, and "missing" is not registered at all, so it answers 404: one fails at
    // decoding, the other at the download.
    serveIcon("png", picture({200, 10, 10, 128}));
    serveIcon("jpeg", picture({10, 200, 10, 255}, true));
    serveIcon("junk", "<html>not a picture</html>");
    engine::LogCapture log;
    parseAndSettle({doc::detail("FromPng", 1, iconUrl("png")), doc::detail("FromJpeg", 2, iconUrl("jpeg")),
                    doc::detail("Junk", 3, iconUrl("junk")), doc::detail("Missing", 4, iconUrl("missing"))});

    EXPECT_EQ(writable_.list(), (Strings{"FromJpeg.png", "FromPng.png"})) << "no temporary or failed file is left";
    for (const char* name : {"FromPng.png", "FromJpeg.png"}) {
        std::string bytes = writable_.read(name);
        EXPECT_EQ(bytes.substr(0, 4), "\x89PNG") << name;
        // In the PNG format colour type 2 is red, green and blue without alpha; with alpha it
        // would be 6.
        EXPECT_EQ(testpics::pngColourType(bytes), 2) << name << ": alpha is dropped";
    }
    // JPEG is lossy, hence a tolerance of 8 here where the PNG icons are checked with 2.
    EXPECT_TRUE(testpics::near(savedColour("FromJpeg.png"), {10, 200, 10, 255}, 8));
    EXPECT_TRUE(log.contains("name == FromPng.png"));
    EXPECT_TRUE(log.contains("image saved writable path " + writable_.file("FromPng.png")));
    EXPECT_TRUE(log.contains("Image saved successfully"));
    EXPECT_TRUE(log.contains("Image saved unsuccessfully")) << "the junk body";
    EXPECT_TRUE(log.contains("response code: 404"));
    EXPECT_TRUE(log.contains("response failed"));
    EXPECT_TRUE(log.contains("error buffer: HTTP status 404"));
}

TEST_F(CrossPromoDownloadTest, TheIconSavedLastWinsAndAFailedDownloadKeepsTheEarlierFile) {
    serveIcon("red", picture({255, 0, 0, 255}));
    serveIcon("blue", picture({0, 0, 255, 255}));
    engine::LogCapture quiet;
    // All three rounds use the name "Same", so they aim at one file, Same.png.
    parseAndSettle({doc::detail("Same", 1, iconUrl("red"))});
    EXPECT_TRUE(testpics::near(savedColour("Same.png"), {255, 0, 0, 255}, 2));
    parseAndSettle({doc::detail("Same", 1, iconUrl("blue"))});
    EXPECT_TRUE(testpics::near(savedColour("Same.png"), {0, 0, 255, 255}, 2));
    // The body opens with a GIF signature but holds no picture, so the download succeeds and the
    // save fails. The file must still be the blue one, which shows that a failed save does not
    // truncate or remove what was there.
    serveIcon("broken", "GIF89a nothing more");
    parseAndSettle({doc::detail("Same", 1, iconUrl("broken"))});
    EXPECT_TRUE(testpics::near(savedColour("Same.png"), {0, 0, 255, 255}, 2));
}

// Downloads start in priority order once the whole list is sorted: a list
// that fails part-way downloads nothing.
TEST_F(CrossPromoDownloadTest, AListThatFailsPartWayDownloadsNoIcon) {
    serveIcon("first", picture({1, 2, 3, 255}));
    engine::LogCapture quiet;
    // The parse error goes to stderr rather than to the log, so it has to be captured separately.
    // GoogleTest allows one such capture at a time, and GetCapturedStderr ends it.
    testing::internal::CaptureStderr();
    parseAndSettle({doc::detail("First", 1, iconUrl("first")), "false"});
    std::string errors = testing::internal::GetCapturedStderr();
    // Elements are counted from one: "false" is the second.
    EXPECT_NE(errors.find("error: commit data 2 is not an object\n"), std::string::npos) << errors;
    // The delegate is still called after a failure, with an empty list; "First", although valid
    // and parsed before the error, is neither reported nor fetched.
    ASSERT_NE(delegate_.cross(), nullptr);
    EXPECT_TRUE(delegate_.cross()->names.empty());
    EXPECT_EQ(iconRequests(), 0);
    EXPECT_TRUE(writable_.list().empty());
}

// A flood of entries: the first 64 by priority are kept, one log line says
// so, and their icons come down four at a time, best priority first.
TEST_F(CrossPromoDownloadTest, AFloodKeepsSixtyFourEntriesAndDownloadsFourAtATimeInPriorityOrder) {
    const std::string icon = picture({5, 6, 7, 255});
    std::vector<std::string> details;
    for (int i = 0; i < 100; ++i) {
        std::string name = "Game" + std::to_string(i);
        serveIcon(name, icon);
        // Game0 gets priority 100 and Game99 gets 1, so the 64 best are Game99 down to Game36.
        // Cutting the list before sorting it would keep Game0 to Game63 instead.
        details.push_back(doc::detail(name, 100 - i, iconUrl(name)));  // document order is the reverse of priority
    }
    // Holds each answer back a little, so that downloads running together really overlap at the
    // server and can be counted.
    iconDelay_ = std::chrono::milliseconds(20);
    engine::LogCapture log;
    parseAndSettle(details);

    const auto& list = service_->getCrossPromoList();
    ASSERT_EQ(list.size(), TovlaHTTPServiceX::kMaxCrossPromoEntries);
    EXPECT_EQ(list.front()->getName(), "Game99");
    EXPECT_EQ(list.back()->getName(), "Game36");
    EXPECT_EQ(iconRequests(), 64);
    // The upper bound is the rule itself. The lower one asks only for some overlap, since how many
    // requests meet at the server depends on thread timing.
    EXPECT_LE(maxIconsAtOnce(), 4);
    EXPECT_GE(maxIconsAtOnce(), 2) << "downloads still overlap";
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& l) { return l.find("only the first 64 are used") != std::string::npos; }),
        1);
    Strings started;
    // The start order is read from the log. The prefix "gameName == " is 12 characters long, so
    // the rest of the line is the name.
    for (const auto& line : log.lines())
        if (line.starts_with("gameName == ")) started.push_back(line.substr(12));
    ASSERT_EQ(started.size(), 64u);
    for (size_t i = 0; i < started.size(); ++i) EXPECT_EQ(started[i], "Game" + std::to_string(99 - i));
    EXPECT_EQ(writable_.list().size(), 64u);
}

// The icon limit is read from the header, before any decoding: an icon wider
// or taller than 1024 pixels is refused as a missing one would be.
TEST_F(CrossPromoDownloadTest, AnIconOverTheIconLimitIsRefusedFromItsHeader) {
    // Each call overwrites the same file, which does no harm because the encoded bytes are
    // returned by value.
    auto sized = [this](int w, int h) {
        auto surface = testpics::solid(w, h, {9, 9, 9, 255});
        return testpics::savePng(surface, pictures_.file("sized.png"));
    };
    // One pixel over on a single side is enough: 1025 × 4 is only 4100 pixels, far fewer than the
    // accepted 1024 × 1024, so the rule is about each side and not the area. The edge case shows
    // that 1024 itself is allowed.
    serveIcon("wide", sized(1025, 4));
    serveIcon("tall", sized(4, 1025));
    serveIcon("edge", sized(1024, 1024));
    engine::LogCapture log;
    parseAndSettle({doc::detail("Wide", 1, iconUrl("wide")), doc::detail("Tall", 2, iconUrl("tall")),
                    doc::detail("Edge", 3, iconUrl("edge"))});
    EXPECT_EQ(writable_.list(), Strings{"Edge.png"});
    EXPECT_TRUE(log.contains("Image: refused a 1025x4 icon: over the icon limit of 1024x1024"));
    EXPECT_TRUE(log.contains("Image: refused a 4x1025 icon: over the icon limit of 1024x1024"));
}

// Icons are decoded and saved on a thread of their own: what going to the
// background and exiting wait for (the background writer, with the player's
// settings, photos and cache) never waits for a slow icon.
TEST_F(CrossPromoDownloadTest, TheWaitForThePlayersDataNeverWaitsForASlowIcon) {
    serveIcon("slow", progressiveJpegOfManyScans(1024));
    Json section = parse(R"({"crossPromoDetails":[)" + doc::detail("Slow", 1, iconUrl("slow")) + "]}");
    engine::LogCapture log;
    // parseAndSettle is not used here, because it returns only after the icons are saved, and the
    // test needs the moment between download and save.
    ASSERT_TRUE(service_->parseCrossPromo(section.get(), true));
    // No pending request means the bytes have arrived, so what remains is the decoding and saving.
    ASSERT_TRUE(pumpUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; }));
    engine::BackgroundWriter::getInstance()->waitForPending();
    // This holds only while the decode outlasts the steps above; a picture that decodes quickly
    // would fail the check even though nothing had waited for it.
    EXPECT_FALSE(std::filesystem::exists(writable_.file("Slow.png"))) << "the wait took the icon's decode";
    EXPECT_FALSE(log.contains("Image saved"));

    // This is the wait that does cover icons: once it returns, both the file and its log line must
    // be there.
    TovlaHTTPServiceX::waitForIconSaves();
    EXPECT_TRUE(std::filesystem::exists(writable_.file("Slow.png")));
    EXPECT_TRUE(log.contains("Image saved successfully"));
}

TEST_F(CrossPromoDownloadTest, APictureOverThePixelLimitIsNotSaved) {
    serveIcon("big", picture({9, 9, 9, 255}));  // 8 × 8 = 64 pixels
    const uint64_t limit = engine::Image::getMaxPixels();
    // One less than the picture's 64 pixels. The limit is shared by the whole process, so the old
    // value is put back below, before the checks.
    engine::Image::setMaxPixels(63);
    engine::LogCapture log;
    parseAndSettle({doc::detail("Big", 1, iconUrl("big"))});
    engine::Image::setMaxPixels(limit);
    EXPECT_TRUE(log.contains("Image saved unsuccessfully"));
    EXPECT_TRUE(writable_.list().empty());
}

// What the server sends as a game's name, through the parse and the download.
TEST_F(CrossPromoDownloadTest, StoreTitlesAreSavedUnderTheirOwnNamesAndUnsafeNamesWriteNothing) {
    // The name alone fills the whole file name limit, leaving no room for ".png" or the temporary
    // suffix.
    const std::string tooLong(TovlaHTTPServiceX::kMaxFileNameBytes, 'n');
    const Strings saved = {"Ballerina: Caf\xC3\xA9 Dance", "Who\xE2\x80\x99s There?", "Wow..Fun", "Tom & Jerry's #1",
                           "x\xE2\x80\x94y*"};
    // JSON cannot carry a NUL or invalid UTF-8 into a name: the unit table above covers those.
    const Strings refused = {"../escape", "..", ".", ".profile", "sub/escape", "x\\..\\escape", "bad\nname", tooLong};
    serveIcon("ok", picture({5, 5, 5, 255}));
    std::vector<std::string> details;
    // All names share one icon URL, so only the name decides whether an entry gets a file.
    for (const auto& name : saved) details.push_back(doc::detail(name, 1, iconUrl("ok")));
    for (const auto& name : refused) details.push_back(doc::detail(name, 2, iconUrl("ok")));
    engine::LogCapture log;
    parseAndSettle(details);

    // Requests are made per entry, not per URL: the five accepted names give five requests for the
    // same address, and the eight refused ones add none.
    EXPECT_EQ(iconRequests(), static_cast<int>(saved.size())) << "a refused name is not even fetched";
    Strings expectedFiles;
    for (const auto& name : saved) expectedFiles.push_back(name + ".png");
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(writable_.list(), expectedFiles);
    // "../escape" with ".png" added would land in the folder above the writable one, so that
    // folder is checked as well.
    std::filesystem::path parent = std::filesystem::path(writable_.path()).parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "escape.png"));
    EXPECT_FALSE(std::filesystem::exists(parent / "..png"));
    EXPECT_TRUE(log.contains("SDK::Icon download skipped: the game's name cannot be a file name"));

    const auto& list = service_->getCrossPromoList();
    // Refused names stay in the list, 13 entries in all. Their empty local path is what tells them
    // apart from entries with an icon file.
    ASSERT_EQ(list.size(), saved.size() + refused.size());
    for (const auto& entry : list) {
        bool safe = std::find(saved.begin(), saved.end(), entry->getName()) != saved.end();
        EXPECT_EQ(entry->getLocalImagePath(), safe ? writable_.file(entry->getName() + ".png") : "")
            << entry->getName();
        if (safe) {
            EXPECT_TRUE(testpics::near(savedColour(entry->getName() + ".png"), {5, 5, 5, 255}, 2));
        }
    }
}

}  // namespace
