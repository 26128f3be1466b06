// One timed launch for bench/compare and bench/windows/compare: starts a
// program on the current X display and prints, on one line,
//   microseconds from launch to its first viewable window,
//   CPU microseconds the program had used by then (all its threads),
//   CPU microseconds (user + system) of the whole run,
//   peak resident set size in KB,
// and with --title, the same two figures for its first viewable window of
// that title, after it has stood for a settling time and was closed through
// the window manager (_NET_CLOSE_WINDOW, as a close box or wmctrl -c does).
// A program under Wine is launched as `wine64 PROGRAM.exe`: Wine's loader
// replaces itself with the Windows program, which keeps the process.
//
// It waits on the X server's events rather than polling with helper
// processes, so the watching takes no CPU from the program being timed on a
// machine of two cores. A window counts as the program's when its
// _NET_WM_PID names it, and as visible when the server reports it viewable
// (mapped, and its window manager frame mapped too). The CPU time up to the
// first window is what the program itself spent getting there, without the
// time it waited for a core: on a busy machine it varies far less than the
// time on the clock.
//
// Usage: first_window [--settle MS] [--title TITLE] PROGRAM [ARGUMENT...]
//   (settling time 500 ms by default; TITLE in UTF-8, matched against
//   _NET_WM_NAME with its leading blanks left aside, as the window tests do)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "first_window: %s\n", message.c_str());
  std::exit(1);
}

class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) Fail("cannot reach the X display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    pid_atom_ = Atom("_NET_WM_PID");
    close_atom_ = Atom("_NET_CLOSE_WINDOW");
    name_atom_ = Atom("_NET_WM_NAME");
    utf8_atom_ = Atom("UTF8_STRING");
    // New top-level windows and the mapping of window manager frames.
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  int Fd() const { return xcb_get_file_descriptor(connection_); }

  // Takes the queued events; true when one of them may have made a window
  // viewable or given it its title.
  bool TakeEvents() {
    bool changed = false;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
      switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
          auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
          if (created->parent != root_) break;
          // Its own map events reach us after the window manager has
          // reparented it into a frame.
          uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
          windows_.emplace(created->window, 0);
          break;
        }
        case XCB_DESTROY_NOTIFY:
          windows_.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window);
          break;
        case XCB_MAP_NOTIFY: changed = true; break;
        case XCB_PROPERTY_NOTIFY:
          if (reinterpret_cast<xcb_property_notify_event_t*>(event.get())->atom == name_atom_) changed = true;
          break;
        default: break;
      }
    }
    if (xcb_connection_has_error(connection_)) Fail("lost the X display");
    xcb_flush(connection_);
    return changed;
  }

  // The program's windows that the server reports viewable.
  std::vector<xcb_window_t> Viewable(pid_t pid) {
    std::vector<xcb_window_t> found;
    for (auto& [window, owner] : windows_) {
      if (owner == 0) owner = PidOf(window);
      if (owner != pid) continue;
      Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, window), nullptr)};
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) found.push_back(window);
    }
    return found;
  }

  // Leading blanks left aside.
  std::string TitleOf(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name_atom_, utf8_atom_, 0, 256), nullptr)};
    if (!reply) return {};
    std::string title(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return title.substr(std::min(title.find_first_not_of(' '), title.size()));
  }

  void RequestClose(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = close_atom_;
    message.data.data32[1] = 2;  // from a pager, as wmctrl says
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

 private:
  xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr)};
    if (!reply) Fail(std::string("no atom ") + name);
    return reply->atom;
  }

  // 0 while the window names no process (yet).
  pid_t PidOf(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pid_atom_, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return 0;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_atom_t pid_atom_ = 0;
  xcb_atom_t close_atom_ = 0;
  xcb_atom_t name_atom_ = 0;
  xcb_atom_t utf8_atom_ = 0;
  std::map<xcb_window_t, pid_t> windows_;
};

pid_t Launch(char** command) {
  pid_t pid = fork();
  if (pid < 0) Fail("cannot fork");
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  return pid;
}

long long Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// The CPU time of all threads of a running process, from the scheduler's
// nanosecond counts.
long long CpuMicroseconds(pid_t pid) {
  long long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(
           std::filesystem::path("/proc") / std::to_string(pid) / "task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long nanoseconds = 0;
    if (schedstat >> nanoseconds) total += nanoseconds;
  }
  return total / 1000;
}

long long Microseconds(const timeval& t) { return t.tv_sec * 1000000LL + t.tv_usec; }

}  // namespace

int main(int argc, char** argv) {
  int settle_ms = 500;
  const char* title = nullptr;
  int first = 1;
  for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
    if (std::strcmp(argv[first], "--settle") == 0) {
      settle_ms = std::atoi(argv[first + 1]);
    } else if (std::strcmp(argv[first], "--title") == 0) {
      title = argv[first + 1];
    } else {
      break;
    }
  }
  if (first >= argc || argv[first][0] == '-') {
    std::fprintf(stderr, "usage: %s [--settle MS] [--title TITLE] PROGRAM [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  Display display;
  pollfd x_events{display.Fd(), POLLIN, 0};

  const Clock::time_point start = Clock::now();
  const pid_t pid = Launch(argv + first);
  long long to_window = -1;
  long long cpu_to_window = 0;
  long long to_titled = title == nullptr ? 0 : -1;
  long long cpu_to_titled = 0;
  while (to_window < 0 || to_titled < 0) {
    if (Since(start) > 20'000'000) {
      kill(pid, SIGKILL);
      Fail(to_window < 0 ? "no window within 20 s"
                         : std::string("no window titled ") + title + " within 20 s");
    }
    poll(&x_events, 1, 100);
    if (display.TakeEvents()) {
      std::vector<xcb_window_t> viewable = display.Viewable(pid);
      if (to_window < 0 && !viewable.empty()) {
        to_window = Since(start);
        cpu_to_window = CpuMicroseconds(pid);
      }
      for (xcb_window_t window : viewable) {
        if (to_titled < 0 && display.TitleOf(window) == title) {
          to_titled = Since(start);
          cpu_to_titled = CpuMicroseconds(pid);
        }
      }
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) Fail("the program ended before showing its windows");
  }

  const Clock::time_point shown = Clock::now();
  while (Since(shown) < settle_ms * 1000LL) {
    poll(&x_events, 1, 20);
    display.TakeEvents();
  }

  // The quiz ends when its main window closes; other windows only hide. Each
  // window is asked once, as a user clicks a close box once: asked again
  // while its program is ending, openbox would offer to kill it.
  std::set<xcb_window_t> asked;
  rusage usage{};
  int status = 0;
  const Clock::time_point closing = Clock::now();
  while (wait4(pid, &status, WNOHANG, &usage) != pid) {
    if (Since(closing) > 10'000'000) {
      kill(pid, SIGKILL);
      Fail("the program did not end within 10 s of closing its windows");
    }
    display.TakeEvents();
    for (xcb_window_t window : display.Viewable(pid)) {
      if (asked.insert(window).second) display.RequestClose(window);
    }
    poll(&x_events, 1, 20);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the program did not end with exit code 0");
  std::printf("%lld %lld %lld %ld", to_window, cpu_to_window,
              Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime), usage.ru_maxrss);
  if (title != nullptr) std::printf(" %lld %lld", to_titled, cpu_to_titled);
  std::printf("\n");
  return 0;
}
