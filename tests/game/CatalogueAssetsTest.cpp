// Every file the game loads by a name built in code is in the asset pack: the
// pictures of each catalogue item, the sound manager's sounds and the sample
// server document. Missing names are reported together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameManager.h"

namespace {

// The fixed file names of SoundManager.cpp; voice-over names come from the screens.
const char* const kSoundManagerFiles[] = {
    "Sounds/background_loop.wav", "Sounds/end_scene_bgm.wav", "Sounds/click.wav",     "Sounds/spring.wav",
    "Sounds/shimmer.wav",         "Sounds/camera.wav",        "Sounds/item_drop.wav", "Sounds/cream.wav",
    "Sounds/shower.wav",          "Sounds/soap.wav",          "Sounds/razor.wav",     "Sounds/sponge.wav",
    "Sounds/scrub.wav",           "Sounds/select.wav",        "Sounds/welcome.wav",
};

// Collects results instead of stopping at the first bad name: the expect helpers build or take
// names and record them in checked_ and missing_, and the tests judge both at the end. GoogleTest
// makes a new fixture object for each test, so counts and misses do not carry over.
class CatalogueAssetsTest : public GameFixture {
protected:
    // Notes a name that the pack cannot serve, with the item and operation that built it.
    void expectFile(const std::string& name, const std::string& from) {
        // Counted before the lookup, so missing names are part of the total and "2 of 171" style
        // messages stay right.
        ++checked_;
        // An empty name counts as missing without asking the file system, so a getter that returns
        // nothing is reported rather than looked up.
        if (name.empty() || !engine::FileUtils::getInstance()->isFileExist(name))
            missing_.push_back(from + " -> \"" + name + "\"");
    }

    // Each getter is a pair of a label and a pointer to a const method. The label ends up in the
    // report, so a miss can be traced to the method that built the name.
    template <class T, class... Getters>
    void expectPictures(const ItemList<T>& list, const char* listName, Getters... getters) {
        // An empty list would otherwise pass with nothing checked. The ASSERT returns from this
        // helper alone; the calling test runs on, and its later checks still report.
        ASSERT_FALSE(list.empty()) << listName;
        for (const auto& item : list) {
            // The list, item and image name are joined once per item, and each getter's label is
            // added below.
            const std::string from = std::string(listName) + " " + item->name + " (image " + item->imageName + ")";
            (expectFile((item.get()->*getters.second)(), from + " " + getters.first), ...);
        }
    }

    // One line per missing name, or an empty string when there are none, ready to be appended to a
    // failure message.
    std::string report() const {
        std::string text;
        for (const auto& m : missing_) text += "\n  " + m;
        return text;
    }

    int checked_ = 0;
    std::vector<std::string> missing_;
};

// The alias spells out the method type, so braces such as {"grid", &Heel::getGridImageName} can
// build the pair. A getter must be const, take no arguments and return std::string to fit.
template <class T>
using Getter = std::pair<const char*, std::string (T::*)() const>;

TEST_F(CatalogueAssetsTest, EveryPictureNameOfEveryItemIsInThePack) {
    // Uses the shared manager's own lists, so the names are built from the catalogue data the
    // manager holds. A new list or picture getter has to be added here by hand.
    auto* gm = GameManager::sharedGameManager();
    expectPictures(gm->characters, "characters", Getter<Character>{"grid", &Character::getGridImageName},
                   Getter<Character>{"in-game", &Character::getInGameImageName},
                   Getter<Character>{"leg spa", &Character::getLegSpaImageName},
                   Getter<Character>{"shoe", &Character::getShoeImageName},
                   Getter<Character>{"stocking girl", &Character::getStockingGirlImageName},
                   Getter<Character>{"stocking girl back", &Character::getStockingGirl_Back_ImageName},
                   Getter<Character>{"end", &Character::getEndImageName},
                   Getter<Character>{"end body", &Character::getEndBodyImageName});
    expectPictures(gm->spaButtons, "spaButtons", Getter<Button>{"grid", &Button::getGridImageName});
    expectPictures(gm->heels, "heels", Getter<Heel>{"grid", &Heel::getGridImageName},
                   Getter<Heel>{"in-game", &Heel::getInGameImageName},
                   Getter<Heel>{"stocking", &Heel::getStockingHeelImageName});
    expectPictures(gm->straps, "straps", Getter<Strap>{"grid", &Strap::getGridImageName},
                   Getter<Strap>{"in-game", &Strap::getInGameImageName},
                   Getter<Strap>{"stocking", &Strap::getStockingStrapImageName});
    expectPictures(gm->adons, "adons", Getter<Adons>{"grid", &Adons::getGridImageName},
                   Getter<Adons>{"in-game", &Adons::getInGameImageName});
    expectPictures(gm->legDecorations, "legDecorations",
                   Getter<LegDecoration>{"grid", &LegDecoration::getGridImageName},
                   Getter<LegDecoration>{"in-game", &LegDecoration::getInGameImageName});
    expectPictures(gm->stockings, "stockings", Getter<Stocking>{"grid", &Stocking::getGridImageName},
                   Getter<Stocking>{"girl 1", &Stocking::getGirl_first_InGameImageName},
                   Getter<Stocking>{"girl 2", &Stocking::getGirl_second_InGameImageName});
    // 2 girls x 8, 6 tools, 9 heels x 3, 9 straps x 3, 25 add-ons x 2, 9 decorations x 2, 9 stockings x 3.
    EXPECT_EQ(checked_, 16 + 6 + 27 + 27 + 50 + 18 + 27);
    // An empty list of misses means something only beside the expected total of 171 above it: a
    // shrunken catalogue would have fewer names to miss. Adding one heel raises that total by 3,
    // one tool by 1.
    EXPECT_TRUE(missing_.empty()) << missing_.size() << " of " << checked_ << " pictures are missing:" << report();
}

TEST_F(CatalogueAssetsTest, EverySoundOfTheSoundManagerAndTheSampleDocumentAreInThePack) {
    // These names come from the hand-kept table above, so a sound added to the manager needs an
    // entry there too. The 15 sounds and the document make 16 checks.
    for (const char* name : kSoundManagerFiles) expectFile(name, "SoundManager");
    expectFile("SampleJson.txt", "sample server document");
    EXPECT_TRUE(missing_.empty()) << missing_.size() << " of " << checked_ << " files are missing:" << report();
}

// The check itself: a misnamed picture is reported, not passed over.
TEST_F(CatalogueAssetsTest, AMisnamedPictureIsReported) {
    // Built for this test with an image name that has no grid picture in the pack. Were such a
    // picture ever added, the test would need another name.
    auto* heel = Heel::create("heel_x", "Heel", "heel_10", false, 0, "", 0, 0);
    ASSERT_NE(heel, nullptr);
    // A separate list of one item leaves the shared catalogue as it is, while the check runs
    // through the same helper as the real lists.
    ItemList<Heel> list;
    list.emplace_back(heel);
    expectPictures(list, "heels", Getter<Heel>{"grid", &Heel::getGridImageName});
    // Exactly one miss for one item and one getter. It is asserted so that the entry read next
    // exists.
    ASSERT_EQ(missing_.size(), 1u);
    // Searches within the entry because the item's description stands before the name. The full
    // path shows how the getter builds it: folder, image name, then "_grid.png".
    EXPECT_NE(missing_[0].find("4_ShoesMaker/grid_items/heels/heel_10_grid.png"), std::string::npos) << missing_[0];
}

}  // namespace
