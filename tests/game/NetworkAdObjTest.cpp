// Ad network ids, their display and server names, the network entry, the
// priority ordering and the two list queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostCallLog.h"
#include "NetworkAdObj.h"
#include "TovlaAdServiceX.h"
#include "engine/core/Ref.h"

namespace {

using Entries = TovlaAdServiceX::EntryList;

// Entries are created into the frame's pool; the pool lets them go after each test.
class BubbleSortTest : public ::testing::Test {
protected:
    // Draining here also covers tests that end early on a failed ASSERT, since gtest still runs
    // TearDown after one.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

// With no arguments both strings are empty and both numbers are 0. This is a plain TEST with no
// fixture, so it has to empty the pool itself at the end.
TEST(NetworkAdObjTest, CreateFormsSetTheFourFieldsAndAreReleasedWithTheFrame) {
    NetworkAdObj* empty = NetworkAdObj::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getAdName(), "");
    EXPECT_EQ(empty->getAdID(), 0);
    EXPECT_EQ(empty->getAdPriority(), 0);
    EXPECT_EQ(empty->getAdType(), "");
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(empty));

    // The static create and the free function networkAdObj must give the same result, so one loop
    // checks the four fields and the pool membership for both.
    for (NetworkAdObj* entry : {NetworkAdObj::create("ADMOB", 3, 7, "Banner"), networkAdObj("ADMOB", 3, 7, "Banner")}) {
        EXPECT_EQ(entry->getAdName(), "ADMOB");
        EXPECT_EQ(entry->getAdID(), 3);
        EXPECT_EQ(entry->getAdPriority(), 7);
        EXPECT_EQ(entry->getAdType(), "Banner");
        EXPECT_TRUE(engine::AutoreleasePool::current().contains(entry));
    }
    // The raw pointers above own nothing, so no entry may be touched after this drain.
    engine::AutoreleasePool::current().drain();
}

// The ids run one past each end of the named range, and the gaps at 0, 3 and 13 give the same
// fallback text as -2 and 18. Id 3 has a server name in the next test but no display name here, so
// the two tables can't be derived from each other.
TEST(NetworkNamesTest, DisplayNameOfEveryId) {
    const std::vector<std::pair<int, std::string>> cases = {
        {-2, "No Ad Network found"},
        {-1, "House Ads"},
        {0, "No Ad Network found"},
        {1, "iAds"},
        {2, "Leadbolt"},
        {3, "No Ad Network found"},
        {4, "InMobi"},
        {5, "Heyzap"},
        {6, "Chartboost"},
        {7, "AdColony"},
        {8, "AdMob"},
        {9, "Vungle"},
        {10, "MobiGirl"},
        {11, "Airpush"},
        {12, "AppLovin"},
        {13, "No Ad Network found"},
        {14, "StartApp"},
        {15, "AppNext"},
        {16, "MobileCore"},
        {17, "RevMob"},
        {18, "No Ad Network found"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(TovlaAdServiceX::getNetworkName(id), name) << "id " << id;
}

// The match is exact in case and length: "iADS" gives 1 but "IADS" gives -1, and so does "ADMOB "
// with its trailing space. As -1 is also the id of "HOUSE_AD", a caller can't tell an unknown name
// from a house ad by the result.
TEST(NetworkNamesTest, ServerNameToId) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"iADS", 1},
        {"LEADBOLT", 2},
        {"PLAYHAVEN", 3},
        {"INMOBI", 4},
        {"HEYZAP", 5},
        {"CHARTBOOST", 6},
        {"ADCOLONY", 7},
        {"ADMOB", 8},
        {"VUNGLE", 9},
        {"MOBIGIRL", 10},
        {"AIRPUSH", 11},
        {"HOUSE_AD", -1},
        // Anything else ends the walk on "HOUSE_AD": other case, display names, near misses.
        {"admob", -1},
        {"RevMob", -1},
        {"AdMob", -1},
        {"ADMOB ", -1},
        {"", -1},
        {"IADS", -1},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(TovlaAdServiceX::IntegerValueforString(name), id) << name;
}

// The priorities arrive as 2, 1, 2, 0 and must end as 0, 1, 2, 2. CHARTBOOST and HEYZAP share
// priority 2 and keep their order, because equal neighbours aren't swapped.
TEST_F(BubbleSortTest, OrdersByPriorityKeepingEqualOnesInArrivalOrderAndLogsEachStep) {
    Entries entries = {networkAdObj("CHARTBOOST", 0, 2, "Interstitial"), networkAdObj("ADMOB", 1, 1, "Interstitial"),
                       networkAdObj("HEYZAP", 2, 2, "Interstitial"), networkAdObj("VUNGLE", 3, 0, "Interstitial")};
    // The sort rearranges `entries` itself, so the arrival order is copied first and the expected
    // order is built from the copy.
    const Entries arrived = entries;
    HostCallLog log;

    Entries& sorted = TovlaAdServiceX::bubble_sort(entries);

    // The result is a reference to the argument, not to a sorted copy.
    EXPECT_EQ(&sorted, &entries);
    const Entries expected = {arrived[3], arrived[1], arrived[0], arrived[2]};
    EXPECT_EQ(entries, expected);
    // Here x is the pass and y the left one of the two neighbours compared. Four entries take four
    // full passes of three comparisons, even once the order is right: pass x==3 swaps nothing.
    // "Sorted Array Count 4" follows only a swap. In pass 0, 2 against 1 swaps, 2 against 2
    // doesn't, and 2 against 0 swaps, leaving 1, 2, 0, 2. The closing count and the names in final
    // order come last.
    const std::vector<std::string> lines = {
        "Sorted Array y==0 x==0",      "Sorted Array obj==2 obj1==1", "Sorted Array Count 4",
        "Sorted Array y==1 x==0",      "Sorted Array obj==2 obj1==2", "Sorted Array y==2 x==0",
        "Sorted Array obj==2 obj1==0", "Sorted Array Count 4",        "Sorted Array y==0 x==1",
        "Sorted Array obj==1 obj1==2", "Sorted Array y==1 x==1",      "Sorted Array obj==2 obj1==0",
        "Sorted Array Count 4",        "Sorted Array y==2 x==1",      "Sorted Array obj==2 obj1==2",
        "Sorted Array y==0 x==2",      "Sorted Array obj==1 obj1==0", "Sorted Array Count 4",
        "Sorted Array y==1 x==2",      "Sorted Array obj==1 obj1==2", "Sorted Array y==2 x==2",
        "Sorted Array obj==2 obj1==2", "Sorted Array y==0 x==3",      "Sorted Array obj==0 obj1==1",
        "Sorted Array y==1 x==3",      "Sorted Array obj==1 obj1==2", "Sorted Array y==2 x==3",
        "Sorted Array obj==2 obj1==2", "Sorted Array Count End 4",    "priority List VUNGLE",
        "priority List ADMOB",         "priority List CHARTBOOST",    "priority List HEYZAP",
    };
    EXPECT_EQ(log.all(), lines);
}

// With no entry or a single one there is no neighbour to compare, so only the closing count is
// logged, followed by the name if there is an entry. Each block has a log of its own.
TEST_F(BubbleSortTest, EmptyAndSingleEntryArrays) {
    {
        Entries none;
        HostCallLog log;
        TovlaAdServiceX::bubble_sort(none);
        EXPECT_EQ(log.all(), std::vector<std::string>{"Sorted Array Count End 0"});
    }
    {
        Entries one = {networkAdObj("ADMOB", 0, 5, "Banner")};
        HostCallLog log;
        TovlaAdServiceX::bubble_sort(one);
        EXPECT_EQ(log.all(), (std::vector<std::string>{"Sorted Array Count End 1", "priority List ADMOB"}));
    }
}

// For id 6 in {5, 6, 6} the index is 1, the first match. The id -1 can itself be listed, as in {8,
// -1} where it sits at index 1, while a result of -1 means not found. Availability must agree with
// the index for the same id and list.
TEST(ListQueryTest, FirstOccurrenceDecides) {
    struct Case {
        int id;
        TovlaAdServiceX::IdList list;
        int index;
    };
    const std::vector<Case> cases = {
        {8, {}, -1},      {-1, {}, -1},      {8, {8, -1}, 0},    {-1, {8, -1}, 1},
        {6, {8, -1}, -1}, {6, {5, 6, 6}, 1}, {0, {1, 2, 3}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TovlaAdServiceX::indexOfNetworkInList(c.id, c.list), c.index) << "id " << c.id;
        EXPECT_EQ(TovlaAdServiceX::isNetworkAvailable(c.id, c.list), c.index >= 0) << "id " << c.id;
    }
}

}  // namespace
