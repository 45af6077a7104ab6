// Song records: profile order, best scores and stars, play counts, the chart and the home song.
#include "profile_fixture.h"

namespace profile_test {
namespace {

using SongsTest = ProfileTest;

std::vector<int> order(const UserProfile* p) {
    std::vector<int> ids;
    for (const auto& s : p->getSongProfiles()) ids.push_back(s->id);
    return ids;
}

TEST_F(SongsTest, RecordsKeepUnlockedFirstThenAscendingId) {
    UserProfile* p = start();
    SongProfile* zero = p->getSongProfileById(0);
    EXPECT_FALSE(p->isUnlocked(7));
    EXPECT_TRUE(p->isDirty()) << "a query that creates a record is a change";
    p->isFavorite(3);
    p->getStar(12);
    p->unlock(12);
    p->playSong(5);
    p->unlock(9);  // creates it, then unlocks: still sorted by its creation
    EXPECT_EQ(order(p), (std::vector<int>{0, 12, 3, 5, 7, 9}));
    p->sortProfile();
    EXPECT_EQ(order(p), (std::vector<int>{0, 9, 12, 3, 5, 7}));
    EXPECT_EQ(p->getSongProfileById(0), zero) << "records do not move in memory when re-sorted";
    EXPECT_EQ(p->getSongProfiles().size(), 6u);
}

TEST_F(SongsTest, BestStarsAndScoreOnlyRise) {
    UserProfile* p = start();
    p->setStar(5, 2);
    tick(p, 0.f);
    p->setStar(5, 1);
    EXPECT_FALSE(p->isDirty());
    EXPECT_EQ(p->getStar(5), 2);
    p->setStar(5, 3);
    EXPECT_EQ(p->getStar(5), 3);

    p->playSong(5);
    p->setScoreForCurrentSong(300);
    p->setScoreForCurrentSong(200);
    EXPECT_EQ(p->getSongProfileById(5)->point, 300);

    UserProfile::destroyInstance();
    // The last song has no record (a file that holds none for it): nothing is created or changed.
    storeSignedFile(R"({"lastSongId":44,"songProfiles":[{"id":0,"unlocked":true}],"timestamp":1})", 1);
    p = restart();
    ASSERT_TRUE(loaded);
    p->setScoreForCurrentSong(999);
    EXPECT_FALSE(p->isDirty());
    EXPECT_EQ(p->getSongProfiles().size(), 1u);
}

TEST_F(SongsTest, PlaySongCountsAndRemembersTheSong) {
    UserProfile* p = start();
    p->playSong(9);
    p->playSong(9);
    EXPECT_EQ(p->getLastSongId(), 9);
    EXPECT_EQ(p->getSongProfileById(9)->playCount, 2);
    EXPECT_FALSE(p->isUnlocked(9));
    EXPECT_EQ(order(p), (std::vector<int>{0, 9}));
}

TEST_F(SongsTest, FavouritesAscending) {
    UserProfile* p = start();
    for (int id : {8, 2, 5}) p->setFavorite(id, true);
    p->unlock(8);
    p->setFavorite(5, false);
    EXPECT_EQ(p->getFavoriteList(), (std::vector<int>{2, 8}));
}

TEST_F(SongsTest, ChartIsTopTenByPlaysThenId) {
    UserProfile* p = start();
    EXPECT_TRUE(p->getChartList().empty());
    // 12 songs: plays of id i are 12 - i except for ties; unlocked and locked mixed so that
    // profile order (unlocked first) differs from id order.
    const struct {
        int id;
        int plays;
        bool unlocked;
    } songs[] = {
        {1, 5, false}, {2, 9, true}, {3, 5, true},  {4, 1, false}, {5, 7, false}, {6, 5, false},
        {7, 2, true},  {8, 3, true}, {9, 4, false}, {10, 8, true}, {11, 6, true}, {12, 1, true},
    };
    for (const auto& s : songs) {
        for (int i = 0; i < s.plays; ++i) p->playSong(s.id);
        if (s.unlocked) p->unlock(s.id);
    }
    p->getSongProfileById(13);  // never played: not in the chart
    // The player's own song, played most: not the catalogue's, so it takes no place in the chart.
    for (int i = 0; i < 20; ++i) p->playSong(SongProfile::kFirstOwnSongId);
    EXPECT_EQ(p->getChartList(), (std::vector<int>{2, 10, 5, 11, 1, 3, 6, 9, 8, 7}));
}

TEST_F(SongsTest, HomeSongIsTheLastOneIfUnlocked) {
    const struct {
        const char* name;
        std::vector<int> unlocked;
        int last;
        int home;
    } cases[] = {
        {"fresh profile", {}, 0, 0},
        {"last song unlocked", {4, 9}, 4, 4},
        {"last song locked", {4, 9}, 6, 9},
    };
    for (const auto& c : cases) {
        UserProfile* p = start();
        for (int id : c.unlocked) p->unlock(id);
        if (c.last != 0) p->playSong(c.last);
        EXPECT_EQ(p->getHomeSongId(), c.home) << c.name;
        UserProfile::destroyInstance();
        std::filesystem::remove(profilePath());
    }
    // No unlocked record at all (a file that holds only locked songs).
    storeSignedFile(R"({"lastSongId":3,"songProfiles":[{"id":3},{"id":5}],"timestamp":1})", 1);
    UserProfile* p = restart();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(p->getHomeSongId(), 0);
}

TEST_F(SongsTest, WalletHasNoFloor) {
    UserProfile* p = start();
    p->addCoin(30);
    p->addCoin(-100);
    EXPECT_EQ(p->getCoin(), -70);
    p->addStar(3);
    p->addGem(-6);
    EXPECT_EQ(p->getStar(), 3);
    EXPECT_EQ(p->getGem(), -1);
}

}  // namespace
}  // namespace profile_test
