// window_wait TITLE PROGRAM [ARGS...]: starts the program and prints the seconds from its start
// until a top-level window titled TITLE is mapped on the X display ($DISPLAY), then ends the
// program (SIGTERM, then SIGKILL after 2 s). It waits on the display's events (maps and title
// changes of the root's children), never polls. For compare_startup.sh. Exit code 0, 1 when the
// window did not come within 20 s or the program ended first, 2 for a usage error.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

std::string property_text(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string text;
    if (reply)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

void end_program(pid_t child) {
    ::kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_wait TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_wait: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t root_events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &root_events);
    const xcb_atom_t net_wm_name = atom(connection, "_NET_WM_NAME");
    xcb_flush(connection);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    auto titled = [&](xcb_window_t window) {
        return property_text(connection, window, XCB_ATOM_WM_NAME) == title ||
               property_text(connection, window, net_wm_name) == title;
    };
    bool found = false;
    const int fd = xcb_get_file_descriptor(connection);
    while (!found) {
        const auto waited = std::chrono::steady_clock::now() - started;
        const int left =
            20000 -
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count());
        pollfd ready{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, left) <= 0)
            break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // A title given after the map is seen as a property change.
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection, map->window, XCB_CW_EVENT_MASK, &events);
                found = found || titled(map->window);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                found = found || titled(change->window);
            }
            std::free(event);
        }
        if (::waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "window_wait: %s ended first\n", argv[2]);
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    end_program(child);
    xcb_disconnect(connection);
    if (!found) {
        std::fprintf(stderr, "window_wait: no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    std::printf("%.4f\n", seconds);
    return 0;
}
