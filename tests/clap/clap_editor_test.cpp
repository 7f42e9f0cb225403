#include "clap_test_host.h"
#include "x_error_handler.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

// The editor in a window of this host's, on the display DISPLAY names (a virtual one),
// driven only by the host's loop: JUCE's file descriptors, which the plug-in registers,
// are polled here and handed back to it. CORVANE_CLAP_GUI_SCALE is the GUI size stored in
// the settings of the HOME it runs in.
namespace
{
struct EmbeddedEditor : testing::Test
{
    ClapTestHost host { std::getenv ("CORVANE_CLAP_BUNDLE") };
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin_posix_fd_support* fds = nullptr;
    Display* display = nullptr;
    Window parent = 0;
    double guiScale = 1.0;

    void SetUp() override
    {
        ASSERT_TRUE (host.loaded()) << host.error;
        gui = host.extension<clap_plugin_gui> (CLAP_EXT_GUI);
        fds = host.extension<clap_plugin_posix_fd_support> (CLAP_EXT_POSIX_FD_SUPPORT);
        ASSERT_NE (gui, nullptr);
        ASSERT_NE (fds, nullptr);
        if (const char* scale = std::getenv ("CORVANE_CLAP_GUI_SCALE"))
            guiScale = std::atof (scale);
        // A display without a window manager reports harmless errors (as hosts see none).
        ignoreXErrors();
        // A virtual display that has just lost its last client resets and refuses
        // connections for a moment.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while ((display = XOpenDisplay (nullptr)) == nullptr && std::chrono::steady_clock::now() < end)
            usleep (50000);
        ASSERT_NE (display, nullptr);
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 3000, 1000, 0, 0, 0);
        XMapWindow (display, parent);
        XSync (display, False);
    }

    void TearDown() override
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }
    }

    // Audio through the plug-in between the loop's turns, as a host plays while it shows the
    // editor (whose panel shows a plug-in that processes nothing as switched off).
    std::unique_ptr<TestProcessing> playing;
    std::vector<std::vector<float>> block, noSideChain;

    void play()
    {
        playing = std::make_unique<TestProcessing> (host, 2, 0, 256, 48000.0);
        ASSERT_TRUE (playing->active);
        block.assign (2, std::vector<float> (256, 0.0f));
    }

    // Runs the host's loop until `done` holds, for at most a minute (a loaded machine is slow).
    bool runUntil (const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (std::chrono::steady_clock::now() < end)
        {
            if (playing != nullptr)
                playing->run (block, noSideChain, TestEventList().events());
            if (done())
                return true;
            std::vector<pollfd> waiting;
            for (const int fd : host.registeredFds)
                waiting.push_back ({ fd, POLLIN, 0 });
            if (poll (waiting.data(), waiting.size(), 20) > 0)
                for (const auto& w : waiting)
                    if (w.revents & POLLIN)
                        fds->on_fd (host.plugin, w.fd, CLAP_POSIX_FD_READ);
        }
        return done();
    }

    // The editor's window: the only child of ours, with its size and whether it shows.
    struct Child
    {
        Window window = 0;
        int width = 0, height = 0;
        bool viewable = false;
    };
    Child child()
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        Child found;
        XSync (display, False);
        if (XQueryTree (display, parent, &root, &up, &children, &count) && count == 1)
        {
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, children[0], &attributes);
            found = { children[0], attributes.width, attributes.height, attributes.map_state == IsViewable };
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    // The window's picture as a binary PPM file, for comparing with another.
    void savePicture (const Child& shown, const char* path)
    {
        XImage* image = XGetImage (display, shown.window, 0, 0, (unsigned) shown.width, (unsigned) shown.height,
                                   AllPlanes, ZPixmap);
        ASSERT_NE (image, nullptr);
        FILE* file = std::fopen (path, "wb");
        ASSERT_NE (file, nullptr);
        std::fprintf (file, "P6\n%d %d\n255\n", shown.width, shown.height);
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
            {
                const unsigned long pixel = XGetPixel (image, x, y);
                const unsigned char rgb[] = { (unsigned char) ((pixel & image->red_mask) >> 16),
                                              (unsigned char) ((pixel & image->green_mask) >> 8),
                                              (unsigned char) (pixel & image->blue_mask) };
                std::fwrite (rgb, 1, 3, file);
            }
        std::fclose (file);
        XDestroyImage (image);
    }

    // A digest of the window's picture, to see it change.
    size_t digest (const Child& shown)
    {
        XImage* image = XGetImage (display, shown.window, 0, 0, (unsigned) shown.width, (unsigned) shown.height,
                                   AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        size_t sum = 0;
        for (int y = 0; y < shown.height; y += 2)
            for (int x = 0; x < shown.width; x += 2)
                sum = sum * 31 + XGetPixel (image, x, y);
        XDestroyImage (image);
        return sum;
    }

    // Distinct colours in the window's picture: a painted panel has many.
    size_t colours (const Child& shown)
    {
        XImage* image = XGetImage (display, shown.window, 0, 0, (unsigned) shown.width, (unsigned) shown.height,
                                   AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::set<unsigned long> seen;
        for (int y = 0; y < shown.height; y += 3)
            for (int x = 0; x < shown.width; x += 3)
                seen.insert (XGetPixel (image, x, y));
        XDestroyImage (image);
        return seen.size();
    }
};
} // namespace

TEST_F (EmbeddedEditor, CreateShowHideAndDestroyInTheHostsWindow)
{
    EXPECT_TRUE (gui->is_api_supported (host.plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (host.plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (host.plugin, CLAP_WINDOW_API_WIN32, false));
    ASSERT_TRUE (gui->create (host.plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->set_scale (host.plugin, 1.0));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (host.plugin, &width, &height));
    // The panel's size at 100 %, times the stored GUI size.
    EXPECT_EQ (width, (uint32_t) std::lround (1280 * guiScale));
    EXPECT_EQ (height, (uint32_t) std::lround (309 * guiScale));
    EXPECT_FALSE (gui->can_resize (host.plugin));

    clap_window window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent;
    ASSERT_TRUE (gui->set_parent (host.plugin, &window));
    ASSERT_TRUE (gui->show (host.plugin));
    ASSERT_TRUE (runUntil ([&] { return child().viewable; })) << "the editor never showed";
    const auto shown = child();
    EXPECT_EQ ((uint32_t) shown.width, width);
    EXPECT_EQ ((uint32_t) shown.height, height);
    EXPECT_TRUE (runUntil ([&] { return colours (child()) > 50; })) << "the editor was never painted";
    if (const char* path = std::getenv ("CORVANE_CLAP_SCREENSHOT"))
    {
        // Until it plays, the panel shows a plug-in that processes nothing, as switched off.
        const size_t idle = digest (child());
        play();
        EXPECT_TRUE (runUntil ([&] { return digest (child()) != idle; })) << "the panel never showed it running";
        savePicture (child(), path);
        playing.reset();
    }

    ASSERT_TRUE (gui->hide (host.plugin));
    EXPECT_TRUE (runUntil ([&] { return ! child().viewable; })) << "the editor never hid";
    ASSERT_TRUE (gui->show (host.plugin));
    EXPECT_TRUE (runUntil ([&] { return child().viewable; }));
    gui->destroy (host.plugin);
    EXPECT_TRUE (runUntil ([&] { return child().window == 0; })) << "the editor's window stayed";
}

// The host's scale multiplies the GUI size.
TEST_F (EmbeddedEditor, HostScaleMultipliesTheSize)
{
    ASSERT_TRUE (gui->create (host.plugin, CLAP_WINDOW_API_X11, false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->set_scale (host.plugin, 2.0));
    ASSERT_TRUE (gui->get_size (host.plugin, &width, &height));
    EXPECT_EQ (width, (uint32_t) std::lround (1280 * guiScale * 2.0));
    EXPECT_EQ (height, (uint32_t) std::lround (309 * guiScale * 2.0));
    gui->destroy (host.plugin);
}

// A GUI size chosen in the editor's own menu reaches the host as a resize request, and
// the editor's window takes that size: every size the menu offers, in turn.
TEST_F (EmbeddedEditor, MenuGuiSizesReachTheHost)
{
    const char* menuScript = std::getenv ("CORVANE_PANEL_MENU");
    const char* home = std::getenv ("HOME");
    if (menuScript == nullptr || guiScale != 1.0)
        GTEST_SKIP() << "run once, from the stored size 100 %, with CORVANE_PANEL_MENU";
    ASSERT_TRUE (gui->create (host.plugin, CLAP_WINDOW_API_X11, false));
    clap_window window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent;
    ASSERT_TRUE (gui->set_parent (host.plugin, &window));
    ASSERT_TRUE (gui->show (host.plugin));
    ASSERT_TRUE (runUntil ([&] { return colours (child()) > 50; }));

    const struct
    {
        const char* stored;
        double scale;
    } sizes[] = { { "xs", 0.8 }, { "s", 0.9 }, { "l", 1.1 }, { "xl", 1.5 }, { "xxl", 2.0 }, { "m", 1.0 } };
    const int rows[] = { 0, 1, 3, 4, 5, 2 };
    for (size_t k = 0; k < std::size (sizes); ++k)
    {
        SCOPED_TRACE (sizes[k].stored);
        const std::pair<uint32_t, uint32_t> expected { (uint32_t) std::lround (1280 * sizes[k].scale),
                                                       (uint32_t) std::lround (309 * sizes[k].scale) };
        // xdotool drives the menu while this host's loop runs the plug-in.
        const std::string command = std::string (". '") + menuScript + "'; choose_gui_size "
            + std::to_string (child().window) + " " + std::to_string (rows[k]) + " '" + home
            + "/.config/QuillfenAudio/settings.json' " + sizes[k].stored;
        const pid_t driver = fork();
        if (driver == 0)
        {
            execl ("/bin/bash", "bash", "-c", command.c_str(), (char*) nullptr);
            _exit (127);
        }
        int status = -1;
        const bool chosen = runUntil ([&] { return waitpid (driver, &status, WNOHANG) == driver; });
        ASSERT_TRUE (chosen && WIFEXITED (status) && WEXITSTATUS (status) == 0) << "the menu was not driven";
        EXPECT_TRUE (runUntil ([&] { return ! host.resizeRequests.empty() && host.resizeRequests.back() == expected; }))
            << "the host was not asked for " << expected.first << " x " << expected.second;
        uint32_t width = 0, height = 0;
        gui->get_size (host.plugin, &width, &height);
        EXPECT_EQ (std::make_pair (width, height), expected);
        EXPECT_TRUE (runUntil (
            [&]
            {
                const auto shown = child();
                return (uint32_t) shown.width == expected.first && (uint32_t) shown.height == expected.second;
            }))
            << "the editor's window kept its size";
    }
    gui->destroy (host.plugin);
}
