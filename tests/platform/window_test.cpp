/*
 * Checks ZCNativeWindow's message handling, screen mapping, placement and message boxes. The
 * fixture replaces the global callback slots with loggers, so a call to windowProc can be judged
 * by the line it leaves in g_log. Some tests use a window object without a handle to check the
 * pure calculations, while the placement test uses the shared real window and reads its state back
 * through os. Desktop sizes are overwritten with 1920 by 1080 so that the expected numbers do not
 * depend on the display.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/os/message_box.h"
#include "engine/os/video.h"
#include "engine/shell/native_window.h"
#include "shell_support.h"

using namespace shell_test;
using testing::ElementsAre;

namespace
{
using Window = CallbackLog;

std::vector<std::string> g_messages;
void recordMessage (const char* caption, const char* text, bool hasParent)
{
    // caption must not be null here, so os::showMessage has to turn a null caption into an empty
    // one before it calls the sink; the test below passes one.
    g_messages.push_back (std::string (caption) + "|" + text + "|" + (hasParent ? "parent" : "none"));
}
}

TEST_F (Window, ProcedureMapsActivationFocusAndClose)
{
    ZCNativeWindow window;
    struct Case
    {
        unsigned message;
        // For activation the low 16 bits hold the state and a nonzero high part means minimised.
        // 0x10001 therefore calls nothing, although its low part alone would activate.
        uintptr_t wParam;
        const char* callback; // nullptr: none
    } cases[] = {
        {ZCNativeWindow::messageActivate, 0, "deactivate"},
        {ZCNativeWindow::messageActivate, 1, "activate"},
        {ZCNativeWindow::messageActivate, 2, "activate"},
        {ZCNativeWindow::messageActivate, 0x10001, nullptr}, // minimised
        {ZCNativeWindow::messageActivate, 0x10000, nullptr},
        {ZCNativeWindow::messageSetFocus, 0, "activate"},
        {ZCNativeWindow::messageKillFocus, 0, "deactivate"},
        {ZCNativeWindow::messageClose, 0, "close"},
        {99, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        g_log.clear ();
        // The result is 0 for each message, including the unknown 99.
        EXPECT_EQ (window.windowProc (c.message, c.wParam), 0);
        const std::vector<std::string> expected = c.callback ? std::vector<std::string> {c.callback}
                                                             : std::vector<std::string> {};
        EXPECT_EQ (g_log, expected) << c.message << "/" << c.wParam;
    }

    // Empty slots are skipped.
    delete g_onClose;
    // The fixture's TearDown deletes whatever the slot holds, so it must be null after the delete
    // above or the callback would be freed twice.
    g_onClose = nullptr;
    EXPECT_EQ (window.windowProc (ZCNativeWindow::messageClose, 0), 0);
}

TEST_F (Window, LetterboxScaleWithoutAWindow)
{
    // No handle: every call must be safe, and the mapping is still computed.
    ZCNativeWindow window;
    window.desktopWidth = 1920;
    window.desktopHeight = 1080;
    struct Case
    {
        int width, height;
        // The scale is the smaller of the two ratios. For 1024x768, 1920/1024 = 1.875 and 1080/768
        // = 1.40625, so the picture is 1440 wide and (1920 - 1440) / 2 = 240 is left on each side.
        float scale, offsetX, offsetY;
    } cases[] = {
        {1024, 768, 1.40625f, 240.0f, 0.0f},
        {1920, 1080, 1.0f, 0.0f, 0.0f},
        {1920, 600, 1.0f, 0.0f, 240.0f},
        {0, 0, 1.0f, 0.0f, 0.0f}, // no logical screen: no division by zero
    };
    for (const Case& c : cases)
    {
        window.setMode (c.width, c.height, true, true);
        EXPECT_FLOAT_EQ (window.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ (window.offsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ (window.offsetY, c.offsetY) << c.width << "x" << c.height;
    }
    EXPECT_EQ (window.getHandle (), nullptr);
    window.setMode (800, 600, false, false);
    window.applyWindowedStyle ();
    window.setTitle ("x");
    window.showCursor (false);
    // The wish is recorded even though there is no window to apply it to.
    EXPECT_FALSE (window.cursorVisible);
    ZS_POINTi size;
    window.storeScreenSize (size);
    EXPECT_EQ (size.x, 1920);
    EXPECT_EQ (window.getScreenSize ().y, 1080);
}

TEST_F (Window, WindowedModeCentresTheOuterWindow)
{
    TestWindow test;
    ZCNativeWindow& window = test.window;
    ASSERT_NE (window.handle, nullptr);
    EXPECT_TRUE (os::windowHasOpenGL (window.handle));
    // The constructor read the headless display's size.
    int width = 0, height = 0;
    ASSERT_TRUE (os::desktopSize (width, height));
    EXPECT_EQ (window.getScreenSize ().x, width);
    EXPECT_EQ (window.getScreenSize ().y, height);

    window.desktopWidth = 1920;
    window.desktopHeight = 1080;
    // Real frame sizes depend on the video driver, so they are read and not assumed.
    const os::BorderSizes border = os::borderSizes (window.handle);
    struct Case
    {
        int width, height;
    } cases[] = {{1024, 768}, {800, 600}, {1025, 767}};
    for (const Case& c : cases)
    {
        window.setMode (c.width, c.height, false, false);
        const os::WindowState state = os::windowState (window.handle);
        const int outerWidth = c.width + border.left + border.right;
        const int outerHeight = c.height + border.top + border.bottom;
        // The state gives the position of the content, so the border is subtracted to get the
        // outer corner. The half size is rounded down before the subtraction: without borders a
        // width of 1025 gives 960 - 512 = 448, whereas (1920 - 1025) / 2 would give 447.
        EXPECT_EQ (state.x - border.left, 960 - outerWidth / 2) << c.width;
        EXPECT_EQ (state.y - border.top, 540 - outerHeight / 2) << c.width;
        EXPECT_EQ (state.width, c.width);
        EXPECT_EQ (state.height, c.height);
        EXPECT_TRUE (state.visible);
        EXPECT_FALSE (state.fullscreen);
        EXPECT_TRUE (state.bordered);
        EXPECT_FALSE (state.resizable);
    }

    // Going through fullscreen first shows that the windowed mode below really leaves it.
    window.setMode (1024, 768, true, true);
    EXPECT_TRUE (os::windowState (window.handle).fullscreen);
    // (The headless driver cannot drop the frame, so hasCaption shows only
    // on a desktop; the placement is what matters here.)
    window.hasCaption = false;
    window.setMode (1024, 768, false, false);
    const os::WindowState state = os::windowState (window.handle);
    EXPECT_FALSE (state.fullscreen);
    // Without a caption the borders take no part in the placement: half of 1024 is subtracted from
    // the centre, giving 448.
    EXPECT_EQ (state.x, 960 - 512);
    EXPECT_FALSE (state.grabbed);
}

TEST_F (Window, MessagesGoThroughTheSinkWithTheWindowAsParent)
{
    os::setMessageSink (recordMessage);
    g_messages.clear ();
    ZCNativeWindow window;
    // The window has no handle, yet the sink is still told that there is a parent.
    EXPECT_EQ (window.showMessage ("Warning", "No sound"), 1);
    os::showMessage (nullptr, "off thread", false);
    EXPECT_THAT (g_messages, ElementsAre ("Warning|No sound|parent", "|off thread|none"));

    // The default sink writes to stderr (and, on a desktop, would also wait
    // for a click on its box).
    os::setMessageSink (nullptr);
    // The default sink is already back at this point, so skipping the rest leaves no test sink
    // behind.
    const std::string driver = os::videoDriver ();
    if (driver == "x11" || driver == "wayland")
        GTEST_SKIP () << "a desktop box would wait for a click";
    testing::internal::CaptureStderr ();
    window.showMessage ("Caption", "Text");
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "Caption: Text\n");
}
