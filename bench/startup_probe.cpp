// SPDX-License-Identifier: GPL-3.0-or-later
// Times a program's start-up from outside, as a user sees it, on the X display
// in $DISPLAY (a private Xvfb, bench/run-all):
//   startup_probe [--callgrind] WINDOWS PROGRAM [ARGUMENTS...]
// starts PROGRAM and waits until WINDOWS top-level windows of its process are
// mapped and its main thread has then gone quiet (no processor time for
// kQuietMs): the moment it last ran is the end of its start-up. Half a second
// later it reads the resident memory, ends the program and prints one line:
//   mapped_ms=… ready_ms=… rss_kb=… cpu_ms=…
// where cpu_ms is the processor time of all its threads, those that ended on
// the way too, up to its end (the idle half second adds next to nothing).
// PROGRAM may be a command that ends in the program with the same process,
// such as taskset or valgrind. With --callgrind, PROGRAM is valgrind's
// callgrind: it waits longer, takes a quiet second for the end, and has
// callgrind write its counts (callgrind_control --dump) at the end, before
// the program is ended.
// Exit status 1 when the program ends or does not show its windows in time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

extern char** environ;

namespace {

constexpr double kQuietMs = 100;
constexpr double kTimeoutMs = 30000;
constexpr double kSettleMs = 500;

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Processor time of the process's main thread in nanoseconds, -1 when gone.
long long mainThreadCpuNs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    in >> ns;
    return in ? ns : -1;
}

long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            long kb = -1;
            in >> kb;
            return kb;
        }
        in.ignore(1 << 16, '\n');
    }
    return -1;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The _NET_WM_PID a window carries, 0 when none.
pid_t windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 4)
        pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(r)));
    free(r);
    return pid;
}

// Has callgrind write the counts of the process so far; whether it did.
bool dumpCallgrind(pid_t pid) {
    const std::string target = std::to_string(pid);
    char* args[] = {const_cast<char*>("callgrind_control"), const_cast<char*>("--dump"),
                    const_cast<char*>(target.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t control = 0;
    const int rc = posix_spawnp(&control, args[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(control, &status, 0) == control && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool callgrind = argc > 1 && strcmp(argv[1], "--callgrind") == 0;
    if (callgrind) --argc, ++argv;
    if (argc < 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: %s [--callgrind] WINDOWS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const size_t windows = size_t(atoi(argv[1]));
    // Under callgrind a program runs some fifty times slower, one thread at a time.
    const double timeoutMs = callgrind ? 20 * kTimeoutMs : kTimeoutMs;
    const double quietMs = callgrind ? 10 * kQuietMs : kQuietMs;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    xcb_flush(c);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = nowMs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fprintf(stderr, "cannot start %s: %s\n", argv[2], strerror(rc));
        return 1;
    }

    // Maps are told by events; the process's processor time is sampled every
    // millisecond meanwhile.
    std::set<xcb_window_t> mapped;
    double mappedAt = -1, lastRun = start;
    long long lastCpu = 0;
    bool ok = false, exited = false;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (nowMs() - start < timeoutMs) {
        poll(&pfd, 1, 1);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!m->override_redirect && windowPid(c, m->window, netWmPid) == pid) mapped.insert(m->window);
                if (mappedAt < 0 && mapped.size() >= windows) mappedAt = nowMs();
            }
            free(e);
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            break;
        }
        const long long cpu = mainThreadCpuNs(pid);
        const double t = nowMs();
        if (cpu != lastCpu) {
            lastCpu = cpu;
            lastRun = t;
        }
        if (mappedAt >= 0 && t - std::max(lastRun, mappedAt) >= quietMs) {
            ok = true;
            break;
        }
    }
    long rss = -1;
    if (ok && callgrind && !dumpCallgrind(pid)) {
        fprintf(stderr, "callgrind_control could not dump the counts of %s\n", argv[2]);
        ok = false;
    }
    if (ok) {
        usleep(useconds_t(kSettleMs * 1000));
        rss = residentKb(pid);
    } else {
        fprintf(stderr, "%s did not show %zu windows (%zu seen)\n", argv[2], windows, mapped.size());
    }
    // The processor time of every thread, those that ended on the way too,
    // is known once the program is gone.
    rusage usage{};
    if (!exited) {
        kill(pid, SIGKILL);
        wait4(pid, nullptr, 0, &usage);
    }
    if (ok) {
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        printf("mapped_ms=%.1f ready_ms=%.1f rss_kb=%ld cpu_ms=%.1f\n", mappedAt - start,
               std::max(lastRun, mappedAt) - start, rss, ms(usage.ru_utime) + ms(usage.ru_stime));
    }
    xcb_disconnect(c);
    return ok && rss > 0 ? 0 : 1;
}
