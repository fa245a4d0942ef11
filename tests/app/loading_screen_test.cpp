// The loading screen on a recording renderer, driven frame by frame at 1/60 s
// without a loader thread: the tests set the progress themselves, so the
// timeline of the splashes and the moment the screen is done never depend on
// a thread's speed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/os/message_box.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/loading_screen.h"
#include "game/app/services.h"
#include "tests/media/sprite_fixture.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
const char kDescriptionFile[] = "data/share/main/other/screen_loading.xml";

int noLoad (ZEK::ZC_LOADER*)
{
    return 1;
}

// Counts the manager's calls of its open window.
class CountingWindow : public ZCWindow
{
public:
    int updates = 0;
    int draws = 0;
    int update () override { return ++updates, 1; }
    void draw () override { ++draws; }
    void onButton (int) override {}
};

class LoadingScreen : public SpriteFixture
{
protected:
    void SetUp () override
    {
        SpriteFixture::SetUp ();
        fs::create_directories (fs::path (resourcesDir ()) / "data/share/main/other");
        fs::create_directories (fs::path (resourcesDir ()) / "loading");
        for (const char* name : {"loading/one.png", "loading/two.png", "loading/three.png"})
            addPicture (name, 40, 30);
        addPicture ("loading_bg.png", 64, 48);
        gcLoadingScreen::skipFirstUpdate = 1;
        g_frameTime = kFrame;
    }

    void TearDown () override
    {
        if (manager)
        {
            gcServices::setWindowManager (nullptr);
            delete manager;
        }
        SpriteFixture::TearDown ();
    }

    // The description with these "splashes" attributes and children (no
    // element at all for a null attributes text), then a repository over it.
    void describe (const char* attributes, const std::string& children = "")
    {
        std::string text = "<screen_loading><background><FILE>loading_bg.png</FILE><POS>512 384</POS></background>";
        if (attributes)
            text += std::string ("<splashes ") + attributes + ">" + children + "</splashes>";
        text += "</screen_loading>";
        addText (kDescriptionFile, text);
        mount ();
    }

    void mount ()
    {
        delete g_repository;
        g_repository = new ZCResourceRepository;
        ASSERT_EQ (g_repository->load (""), 1);
        ASSERT_EQ (g_repository->load ("data/share/main/other"), 1);
    }

    static std::string splash (const char* file)
    {
        return std::string ("<splash><FILE>") + file + "</FILE><POS>512 384</POS><HOT_SPOT/></splash>";
    }

    static std::string threeSplashes ()
    {
        return splash ("loading/one.png") + splash ("loading/two.png") + splash ("loading/three.png");
    }

    static unsigned alphaOf (const ZEK::ZC_QUAD* quad) { return quad->getColor () >> 24; }

    // One loading frame as the game runs it: update, then draw.
    static void frame (gcLoadingScreen& screen)
    {
        screen.update ();
        screen.draw ();
    }

    // A main window manager with one open counting window.
    CountingWindow* openWindow ()
    {
        manager = new ZCWindowManager (nullptr, nullptr);
        auto* window = new CountingWindow;
        manager->windows.push_back (window);
        manager->openWindows.push_back (window);
        gcServices::setWindowManager (manager);
        return window;
    }

    ZCWindowManager* manager = nullptr;
};
}

// Three splashes of 2 s each, no key: the first update of the program is
// skipped, then each splash starts its fade after 2 s of updates of its
// own; the screen is done only once the loader also reached 100, and then
// for good.
TEST_F (LoadingScreen, SplashesFadeOnTheirTimeAndTheScreenIsDoneAfterTheLastAndTheLoad)
{
    describe ("time_per_splash=\"2\" time_fade=\"0.2\" back_color=\"255 0 0 0\"", threeSplashes ());
    gcLoadingScreen screen (noLoad);
    ASSERT_EQ (screen.splashes.size (), 3u);
    EXPECT_EQ (screen.splashTime, 2.0f);

    int fadeStart[3] = {0, 0, 0};
    int frames = 0;
    bool doneEarly = false;
    while (frames < 60 * 8)
    {
        const int before = screen.splashIndex;
        ++frames;
        frame (screen);
        if (screen.splashIndex != before)
        {
            ASSERT_EQ (screen.splashIndex, before + 1) << "one splash a frame at most";
            fadeStart[before] = frames;
        }
        if (frames == 5 * 60)
            screen.setProgress (100); // between the second and the third splash
        doneEarly = doneEarly || (screen.isDone () && screen.splashIndex < 3);
    }
    EXPECT_FALSE (doneEarly);
    for (int k = 0; k < 3; ++k)
    {
        // Updates run from the second frame on.
        const double seconds = (fadeStart[k] - 1) * double (kFrame);
        EXPECT_NEAR (seconds, 2.0 * (k + 1), (k + 1) * kFrame + 1e-6) << "splash " << k;
        EXPECT_EQ (alphaOf (screen.splashes[size_t (k)]), 0u) << "faded within time_fade";
    }
    EXPECT_TRUE (screen.isDone ());
    screen.setProgress (50);
    frame (screen);
    EXPECT_TRUE (screen.isDone ()) << "done stays set";
}

TEST_F (LoadingScreen, NotDoneBeforeTheLoaderReaches100EvenWithEverySplashGone)
{
    describe ("time_per_splash=\"0.1\"", splash ("loading/one.png"));
    gcLoadingScreen screen (noLoad);
    for (int i = 0; i < 60; ++i)
        frame (screen);
    EXPECT_EQ (screen.splashIndex, 1);
    screen.setProgress (99);
    EXPECT_FALSE (screen.isDone ());
    screen.setProgress (100);
    EXPECT_TRUE (screen.isDone ());
}

// A long frame (the loader starving the main thread) dismisses one splash,
// not every splash whose time it covers.
TEST_F (LoadingScreen, ALongFrameDismissesOneSplashOnly)
{
    describe ("time_per_splash=\"2\"", threeSplashes ());
    gcLoadingScreen screen (noLoad);
    frame (screen);
    g_frameTime = 7.0f;
    frame (screen);
    EXPECT_EQ (screen.splashIndex, 1);
    EXPECT_EQ (screen.splashTimer, 0.0f);
    frame (screen);
    EXPECT_EQ (screen.splashIndex, 2);
}

// Two presses dismiss two splashes at once, each fading in time_fade; more
// presses start no further fade and leave the remaining picture as it is.
TEST_F (LoadingScreen, KeyPressesDismissOneSplashEachAndExtraPressesChangeNothing)
{
    describe ("time_per_splash=\"2\" time_fade=\"0.2\"", threeSplashes ());
    gcLoadingScreen screen (noLoad);
    frame (screen); // the skipped first update
    screen.skipSplash ();
    screen.skipSplash ();
    EXPECT_EQ (screen.splashIndex, 2);
    EXPECT_EQ (screen.fades.size (), 2u);
    for (int i = 0; i < 14; ++i) // 0.2 s and a frame
        frame (screen);
    EXPECT_EQ (alphaOf (screen.splashes[0]), 0u);
    EXPECT_EQ (alphaOf (screen.splashes[1]), 0u);
    EXPECT_EQ (alphaOf (screen.splashes[2]), 255u);
    EXPECT_TRUE (screen.fades.empty ()) << "finished fades are gone";

    screen.skipSplash ();
    for (int i = 0; i < 3; ++i)
        screen.skipSplash ();
    EXPECT_EQ (screen.fades.size (), 1u) << "only the third splash fades";
    for (int i = 0; i < 14; ++i)
        frame (screen);
    EXPECT_EQ (alphaOf (screen.splashes[2]), 0u);
    screen.setProgress (100);
    EXPECT_TRUE (screen.isDone ());
}

// While a splash shows, the main window manager is left alone; without
// splashes its windows are drawn from the first frame and updated from the
// second (the first update of the program does nothing).
TEST_F (LoadingScreen, WindowsRunOnlyOnceEverySplashIsGone)
{
    {
        describe (nullptr);
        CountingWindow* window = openWindow ();
        gcLoadingScreen screen (noLoad);
        frame (screen);
        EXPECT_EQ (window->draws, 1);
        EXPECT_EQ (window->updates, 0);
        frame (screen);
        EXPECT_EQ (window->draws, 2);
        EXPECT_EQ (window->updates, 1);
        screen.setProgress (100);
        EXPECT_TRUE (screen.isDone ()) << "no splashes: done with the load";
    }
    gcServices::setWindowManager (nullptr);
    delete manager;
    manager = nullptr;

    describe ("time_per_splash=\"2\"", splash ("loading/one.png"));
    CountingWindow* window = openWindow ();
    gcLoadingScreen screen (noLoad);
    for (int i = 0; i < 30; ++i)
        frame (screen);
    EXPECT_EQ (window->draws + window->updates, 0);
    screen.skipSplash ();
    frame (screen);
    EXPECT_EQ (window->updates, 1);
    EXPECT_EQ (window->draws, 1);
}

// The loader fills the window manager under the load lock: a frame that
// finds it taken skips the windows (and the side bars), not the screen.
TEST_F (LoadingScreen, AFrameWhileTheLoaderHoldsTheLockSkipsOnlyTheWindows)
{
    describe ("time_per_splash=\"2\"", splash ("loading/one.png"));
    CountingWindow* window = openWindow ();
    gcLoadingScreen screen (noLoad);
    frame (screen);
    screen.skipSplash ();

    std::promise<void> locked, release;
    std::thread loader ([&] {
        std::lock_guard<std::recursive_mutex> hold (screen.lock);
        locked.set_value ();
        release.get_future ().wait ();
    });
    locked.get_future ().wait ();
    for (int i = 0; i < 14; ++i)
        frame (screen);
    const unsigned fadedWhileLocked = alphaOf (screen.splashes[0]);
    release.set_value ();
    loader.join ();
    EXPECT_EQ (window->updates + window->draws, 0);
    EXPECT_EQ (fadedWhileLocked, 0u) << "the splash went on fading";

    frame (screen);
    EXPECT_EQ (window->updates, 1);
    EXPECT_EQ (window->draws, 1);
}

// A splash is a quad of its picture's size, opaque white, placed by POS and
// anchored at its centre by HOT_SPOT; an element whose file is missing is
// left out. The backdrop's alpha follows the splash it is drawn behind.
TEST_F (LoadingScreen, SplashesAreQuadsOfTheirPicturesAndMissingFilesAreSkipped)
{
    describe ("back_color=\"255 10 20 30\"",
              splash ("loading/one.png") + splash ("loading/none.png") + "<splash><POS>1 2</POS></splash>"
                  + "<splash><FILE>loading/two.png</FILE></splash>");
    gcLoadingScreen screen (noLoad);
    ASSERT_EQ (screen.splashes.size (), 2u);
    const ZEK::ZC_QUAD* first = screen.splashes[0];
    EXPECT_EQ (first->vertices[2].x - first->vertices[0].x, 40.0f);
    EXPECT_EQ (first->vertices[2].y - first->vertices[0].y, 30.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (first->vertices[i].color, 0xFFFFFFFFu);
    ASSERT_NE (first->transform, nullptr);
    EXPECT_EQ (first->transform->position.x, 512.0f);
    EXPECT_EQ (first->transform->position.y, 384.0f);
    EXPECT_EQ (first->transform->anchor.x, 20.0f);
    EXPECT_EQ (first->transform->anchor.y, 15.0f);
    const ZEK::ZC_QUAD* second = screen.splashes[1];
    EXPECT_EQ (second->transform->position.x, 0.0f) << "no POS: the default place";
    EXPECT_EQ (second->transform->anchor.x, 0.0f) << "no HOT_SPOT: the default anchor";

    EXPECT_EQ (screen.backdrop.getWidth (), 1024.0f);
    EXPECT_EQ (screen.backdrop.getHeight (), 768.0f);
    EXPECT_EQ (screen.backdrop.transform->position.x, 512.0f);
    EXPECT_EQ (screen.backdrop.transform->position.y, 384.0f);
    frame (screen);
    screen.skipSplash ();
    for (int i = 0; i < 6; ++i)
        frame (screen);
    const unsigned alpha = alphaOf (screen.splashes[0]);
    EXPECT_GT (alpha, 0u);
    EXPECT_LT (alpha, 255u);
    // The first splash is drawn last, its backdrop just before it.
    EXPECT_EQ (screen.backdrop.getColor (), (alpha << 24) | 0x00FFFFFFu);
}

// Every texture the screen made goes back with it; without "back_color" it
// makes no backdrop texture at all.
TEST_F (LoadingScreen, TheScreenGivesBackTheTexturesItMade)
{
    const int before = renderer->getLiveTextureCount ();
    describe ("time_per_splash=\"2\"", splash ("loading/one.png") + splash ("loading/two.png"));
    {
        gcLoadingScreen screen (noLoad);
        EXPECT_EQ (renderer->getLiveTextureCount (), before + 2) << "the two splashes, no backdrop";
        EXPECT_FALSE (screen.backdrop.isLoaded ());
        frame (screen);
        frame (screen);
    }
    EXPECT_EQ (renderer->getLiveTextureCount (), before);

    describe ("back_color=\"255 0 0 0\"", splash ("loading/one.png"));
    {
        gcLoadingScreen screen (noLoad);
        EXPECT_EQ (renderer->getLiveTextureCount (), before + 2) << "a splash and the backdrop";
    }
    EXPECT_EQ (renderer->getLiveTextureCount (), before);
}

TEST_F (LoadingScreen, AMissingDescriptionEndsTheProgramNamingTheFile)
{
    fs::remove (fs::path (resourcesDir ()) / kDescriptionFile);
    addText ("data/share/main/other/keep.txt", "an empty group does not mount");
    mount ();
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            os::setMessageSink ([] (const char* caption, const char* text, bool) {
                std::fprintf (stderr, "%s: %s\n", caption, text);
            });
            gcLoadingScreen screen (noLoad);
        },
        testing::ExitedWithCode (255), "screen_loading.xml");
}
