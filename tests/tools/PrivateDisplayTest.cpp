// with-display.sh gives its command a private X server even when DISPLAY
// names another: a command that presses keys, moves the pointer and clicks
// through XTest under it sends the display in DISPLAY no input at all.

#include "tests/tools/AssetsToolSupport.hpp"

// Before Xlib, whose macros (None, Bool, ...) clash with the test framework.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace ironmoat::testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An Xvfb of the test's own whose input events (keys, buttons, motion from
// any client) are recorded through the RECORD extension.
class WatchedDisplay {
public:
    WatchedDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        m_server = ::fork();
        if (m_server == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                     "320x240x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            return;
        }
        m_name = ":" + number;
        m_control = XOpenDisplay(m_name.c_str());
        m_data = XOpenDisplay(m_name.c_str());
        if (m_control == nullptr || m_data == nullptr) {
            return;
        }
        int major = 0, minor = 0;
        if (XRecordQueryVersion(m_control, &major, &minor) == 0) {
            return;
        }
        XRecordRange* range = XRecordAllocRange();
        range->device_events.first = KeyPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = XRecordCreateContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(m_control, False);
        m_recording = m_context != 0 &&
                      XRecordEnableContextAsync(m_data, m_context, &WatchedDisplay::recorded,
                                                reinterpret_cast<XPointer>(this)) != 0;
    }

    ~WatchedDisplay() {
        if (m_recording) {
            // The data connection answers nothing else until the recording
            // has sent its end.
            XRecordDisableContext(m_control, m_context);
            XSync(m_control, False);
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (!m_ended && std::chrono::steady_clock::now() < end) {
                XRecordProcessReplies(m_data);
                std::this_thread::sleep_for(10ms);
            }
        }
        if (m_context != 0) {
            XRecordFreeContext(m_control, m_context);
        }
        if (m_data != nullptr) {
            XCloseDisplay(m_data);
        }
        if (m_control != nullptr) {
            XCloseDisplay(m_control);
        }
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            int status = 0;
            ::waitpid(m_server, &status, 0);
        }
    }
    WatchedDisplay(const WatchedDisplay&) = delete;
    WatchedDisplay& operator=(const WatchedDisplay&) = delete;

    bool recording() const { return m_recording; }
    const std::string& name() const { return m_name; }

    // The input events the display received since the last call, the
    // test's own marker excluded; nothing when the marker never came back.
    // The marker, a pointer move of the test's own sent after everything
    // else, arrives after whatever input reached the server before it, so
    // no wait of a guessed length is needed.
    std::optional<int> eventsSinceLastCall() {
        ++m_markers;
        const int at = 20 + m_markers;
        XTestFakeMotionEvent(m_control, 0, at, at, 0);
        XSync(m_control, False);
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (m_markerAt != at) {
            if (std::chrono::steady_clock::now() > end) {
                return std::nullopt;
            }
            XRecordProcessReplies(m_data);
            std::this_thread::sleep_for(10ms);
        }
        const int events = m_events;
        m_events = 0;
        m_markerAt = -1;
        return events;
    }

private:
    static void recorded(XPointer self, XRecordInterceptData* data) {
        auto* watched = reinterpret_cast<WatchedDisplay*>(self);
        if (data->category == XRecordFromServer) {
            const auto* event = reinterpret_cast<const xEvent*>(data->data);
            const int x = event->u.keyButtonPointer.rootX;
            if (event->u.u.type == MotionNotify && x == 20 + watched->m_markers &&
                event->u.keyButtonPointer.rootY == x) {
                watched->m_markerAt = x;
            } else {
                ++watched->m_events;
            }
        } else if (data->category == XRecordEndOfData) {
            watched->m_ended = true;
        }
        XRecordFreeData(data);
    }

    pid_t m_server = -1;
    std::string m_name;
    Display* m_control = nullptr;
    Display* m_data = nullptr;
    XRecordContext m_context = 0;
    bool m_recording = false;
    bool m_ended = false;
    int m_events = 0;
    int m_markers = 0;
    int m_markerAt = -1;
};

} // namespace

TEST(PrivateDisplay, CommandsUnderWithDisplaySendTheCallersDisplayNoInput) {
    WatchedDisplay watched;
    ASSERT_TRUE(watched.recording()) << "no Xvfb with the RECORD extension could be started";
    const TempDir dir;
    const fs::path ranOn = dir.path() / "display";
    const std::string input = "xdotool mousemove 50 60 click 1 key Return a";

    // The watch itself sees input sent straight to the display.
    ASSERT_EQ(runCommand("DISPLAY=" + watched.name() + " " + input).exitCode, 0);
    const std::optional<int> direct = watched.eventsSinceLastCall();
    ASSERT_TRUE(direct.has_value());
    EXPECT_GE(*direct, 5);

    // The same input under with-display.sh lands on another server.
    const CommandResult run = runCommand(
        "DISPLAY=" + watched.name() + " " + quoted(sourceDir() / "tools/scripts/with-display.sh") +
        " sh -c '" + input + " && echo \"$DISPLAY\" >" + quoted(ranOn) + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string display = readFile(ranOn);
    EXPECT_NE(display, "");
    EXPECT_NE(display, watched.name() + "\n");
    EXPECT_EQ(watched.eventsSinceLastCall(), std::optional<int>(0));
}
