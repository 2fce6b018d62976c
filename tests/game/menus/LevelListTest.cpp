// The level list: locks up to the highest unlocked level, the star total, the page it opens on,
// and each button's stars and picture. A list of 70 levels built in code.
#include "MenuFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "game/menus/PopupSelectLV.h"
#include "game/menus/SetStarForBT.h"

namespace game::test {
namespace {

// Builds the level list's canvas in code and checks what opening it does with saved progress. A
// test first writes unlocks, stars and map types through Data, then calls build() and opens the
// popup, and after a frame reads the button children, the star text and the selector's page. The
// saved state has to be in place before the popup opens, because locks, total and starting page
// are worked out from it. The tests depend on the order in which build() creates each button's
// children, since they pick them by index.
constexpr int kLevels = 70;

class LevelList : public MenuTest {
protected:
    // Wires everything while the canvas is inactive, wakes it, and runs one frame so that the
    // components have started before a test opens the popup.
    void build(int levels = kLevels) {
        engine::Object* canvas = world().createObject("Canvas");
        canvas->setActive(false);  // wired before it wakes, as the loader does
        canvas->addComponent<engine::Canvas>();
        auto* start = canvas->addComponent<StartController>();
        start->listSpriteBT = {"Sprites/lvbt_1", "Sprites/lvbt_2", "Sprites/lvbt_3"};
        popup = element("popupLevel", canvas);
        engine::Object* content = element("you", popup);
        // The starting x is deliberately not zero: page positions are offsets from it, so page 2
        // lies at 100 - 2800 and not at -2800.
        content->getComponent<engine::UiRect>()->anchoredPosition = {100, 0};
        for (int n = 1; n <= levels; ++n) {
            engine::Object* b = element(std::to_string(n), content);
            b->addComponent<engine::UiButton>();
            // A marker, not a real sprite: a picture that still reads "designed" was left alone by
            // the code under test.
            element("Picture", b)->addComponent<engine::UiImage>()->image = "designed";
            // Children are, by index, 0 Picture, 1 Open, 2 Lock, 3 Star3, 4 Star2, 5 Star1. Each
            // button starts out looking locked, so an unlocked look has to come from opening the
            // list.
            element("Open", b)->setActive(false);
            element("Lock", b);
            for (const char* star : {"Star3", "Star2", "Star1"}) element(star, b)->addComponent<engine::UiImage>()->image = "designed";
            b->addComponent<SetStarForBT>();
            start->ListBtSelectLevel.emplace_back(b);
        }
        start->popupLevel = popup;
        start->textStar = element("textStar", canvas)->addComponent<engine::UiText>();
        selector = popup->addComponent<PopupSelectLV>();
        selector->you = content->getComponent<engine::UiRect>();
        // Hidden before the canvas wakes, so that the popup first becomes active when a test opens
        // it.
        popup->setActive(false);
        canvas->setActive(true);
        frames(1);
    }
    engine::Object* element(const std::string& name, engine::Object* parent) {
        engine::Object* o = world().createObject(name, parent);
        o->addComponent<engine::UiRect>();
        return o;
    }
    // Levels count from 1 and the list from 0, so n must lie between 1 and the number of buttons
    // built.
    engine::Object* button(int n) { return StartController::instance->ListBtSelectLevel[static_cast<size_t>(n - 1)].get(); }
    // Both children are checked: a button that shows Open and Lock together, or neither, passes as
    // neither unlocked nor locked.
    bool unlockedLook(int n) {
        const auto& kids = button(n)->children();
        return kids[1]->activeSelf() && !kids[2]->activeSelf();
    }
    bool lockedLook(int n) {
        const auto& kids = button(n)->children();
        return !kids[1]->activeSelf() && kids[2]->activeSelf();
    }
    float contentX() { return selector->you->anchoredPosition.x; }

    engine::Object* popup = nullptr;
    PopupSelectLV* selector = nullptr;
};

TEST_F(LevelList, UnlocksTheLevelsUpToTheHighestAndSumsTheirStars) {
    Data::levelUnlock(23);
    int stars = 0;
    for (int n = 1; n <= kLevels; ++n) {
        // Locked levels get stars too, which must not count. The first 20 levels hold five rounds
        // of 1 + 2 + 3 + 0 = 30 stars and levels 21 to 23 add 6, so the text reads 36/210.
        Data::SetSaveStarLevel(n, n % 4);
        if (n <= 23) stars += n % 4;
    }
    build();
    StartController::instance->openPopupLevel();
    frames(1);
    for (int n = 1; n <= kLevels; ++n) {
        if (n <= 23) EXPECT_TRUE(unlockedLook(n)) << n;
        else EXPECT_TRUE(lockedLook(n)) << n;
    }
    EXPECT_EQ(StartController::instance->countStar, stars);
    EXPECT_EQ(StartController::instance->textStar->text, std::to_string(stars) + "/210");
    EXPECT_EQ(selector->n, 2) << "levels 21 to 30 are the third page";
    EXPECT_FLOAT_EQ(contentX(), 100 - 2 * 1400);
}

// Past the last button every level is open: the highest is the last level, not one before it.
TEST_F(LevelList, AnUnlockPastTheLastLevelStopsAtTheLastLevel) {
    Data::levelUnlock(71);
    build();
    StartController::instance->openPopupLevel();
    frames(1);
    // Opening the list also writes the lowered value back to the save, from 71 to 70.
    EXPECT_EQ(Data::levelUnlock(), 70);
    EXPECT_TRUE(unlockedLook(70));
    EXPECT_EQ(selector->n, 6);
}

TEST_F(LevelList, TheListOpensOnThePageOfTheHighestLevel) {
    struct Case { int unlocked, page; };
    // Ten levels share a page, so the page is (unlocked - 1) / 10 rounded down: level 10 is still
    // on page 0, level 11 on page 1. The pairs around each border would catch an error of one.
    for (const Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1}, Case{70, 6}}) {
        // Gives each case a fresh store and world. The test framework's own SetUp comes before the
        // first pair and its TearDown after the last, so the calls stay balanced.
        TearDown();
        SetUp();
        Data::levelUnlock(c.unlocked);
        build();
        StartController::instance->openPopupLevel();
        frames(1);
        EXPECT_EQ(selector->n, c.page) << c.unlocked;
        EXPECT_FLOAT_EQ(contentX(), 100 - 1400.0f * c.page) << c.unlocked;
    }
}

TEST_F(LevelList, ThePageButtonsTurnOnePageAndStopAtTheEnds) {
    Data::levelUnlock(15);
    // 25 buttons make three pages, 0 to 2, and level 15 puts the start on the middle one, so there
    // is room to turn both ways.
    build(25);
    StartController::instance->openPopupLevel();
    frames(1);
    ASSERT_EQ(selector->n, 1);
    selector->btNextPage();
    // The page number and the content's position are separate: the content is given half a second
    // to arrive, and is compared with a tolerance.
    run(0.5f);
    EXPECT_EQ(selector->n, 2);
    EXPECT_NEAR(contentX(), 100 - 2800, 0.5);
    selector->btNextPage();  // the last page
    EXPECT_EQ(selector->n, 2);
    // Three presses for two pages, so the last one must do nothing. No frame runs in between, so a
    // press during a turn has to count as well.
    selector->btPrevPage();
    selector->btPrevPage();
    selector->btPrevPage();
    run(0.5f);
    EXPECT_EQ(selector->n, 0);
    EXPECT_NEAR(contentX(), 100, 0.5);
}

// The places of levels still to come are pages of the list too, though no button stands there.
TEST_F(LevelList, ThePagesReachThePlacesOfTheLevelsStillToCome) {
    struct Case { int buttons, places, pages; };
    // The page count follows the larger of buttons and places, in tens rounded up: 27 buttons with
    // 40 places give 4, while 31 buttons with 12 places also give 4 because of the buttons.
    for (const Case c : {Case{27, 40, 4}, Case{27, 0, 3}, Case{30, 30, 3}, Case{31, 12, 4}}) {
        TearDown();
        SetUp();
        Data::levelUnlock(27);
        build(c.buttons);
        selector->places = c.places;
        StartController::instance->openPopupLevel();
        frames(1);
        EXPECT_EQ(selector->pageCount(), c.pages) << c.buttons << " buttons, " << c.places << " places";
        // Five turns are more than the longest case needs, so each case runs into its last page.
        for (int turn = 0; turn < 5; ++turn) selector->btNextPage();
        EXPECT_EQ(selector->n, c.pages - 1) << c.buttons << " buttons, " << c.places << " places";
        // 27 buttons give 0/81 even with 40 places; the zero is there because nothing was saved in
        // the fresh store.
        EXPECT_EQ(StartController::instance->textStar->text, "0/" + std::to_string(c.buttons * 3))
            << "only shipped levels have stars to earn";
    }
}

TEST_F(LevelList, AButtonShowsItsSavedStarsAndItsMapPicture) {
    for (int n = 1; n <= 5; ++n) Data::SetSaveStarLevel(n, n - 1);  // 0, 1, 2, 3, then 4 (not a star count)
    // Entries belong to levels by position, the first to level 1. Types 1 to 3 pick from the three
    // button sprites in order; 9 and 0 have no sprite, so the picture stays as designed.
    Data::Config_map(R"({"map":[{"typeMap":1},{"typeMap":2},{"typeMap":3},{"typeMap":9},{"typeMap":0}]})");
    build(5);
    StartController::instance->openPopupLevel();
    frames(1);
    struct Case { int level; const char* first; const char* second; const char* third; const char* picture; };
    const Case cases[] = {
        {1, "Sprites/star_empty", "Sprites/star_empty", "Sprites/star_empty", "Sprites/lvbt_1"},
        {2, "Sprites/star", "designed", "designed", "Sprites/lvbt_2"},
        {3, "Sprites/star", "Sprites/star", "designed", "Sprites/lvbt_3"},
        {4, "Sprites/star", "Sprites/star", "Sprites/star", "designed"},  // a map type past the pictures
        {5, "Sprites/star_empty", "Sprites/star_empty", "Sprites/star_empty", "designed"},  // map type 0
    };
    for (const Case& c : cases) {
        const auto& kids = button(c.level)->children();
        // The first star is child 5 and the third is child 3, since build() adds them in reverse.
        EXPECT_EQ(kids[5]->getComponent<engine::UiImage>()->image, c.first) << c.level;
        EXPECT_EQ(kids[4]->getComponent<engine::UiImage>()->image, c.second) << c.level;
        EXPECT_EQ(kids[3]->getComponent<engine::UiImage>()->image, c.third) << c.level;
        EXPECT_EQ(kids[0]->getComponent<engine::UiImage>()->image, c.picture) << c.level;
    }
}

TEST_F(LevelList, ALockedLevelIsRememberedButNotPlayed) {
    Data::levelUnlock(3);
    build(10);
    // Level 5 is above the unlocked 3: the choice is stored, but no scene may load.
    StartController::instance->btSelectLevel(5);
    frames(1);
    EXPECT_EQ(Data::levelSelected(), 5);
    EXPECT_EQ(world().sceneIndex(), -1) << "no scene was loaded";
    // An empty scene is enough here, as only the load itself is checked.
    world().registerScene(1, "Gameplay", [](engine::World&) {});
    StartController::instance->btSelectLevel(2);
    // The load is carried out at the end of the frame, so the scene name can only be checked after
    // one.
    frames(1);
    EXPECT_EQ(world().sceneName(), "Gameplay");
    EXPECT_EQ(Data::levelSelected(), 2);
    EXPECT_GT(Data::timeLoading(), 0);
}

}  // namespace
}  // namespace game::test
