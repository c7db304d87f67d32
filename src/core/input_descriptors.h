// Descriptors the program watches beside its standard input (the notification bus, the
// OSC listener's pipe): each has a handler that runs on the main thread when the
// descriptor is ready. Without graphics the standard-input loop waits on them with
// poll; with graphics a main-loop timer looks at them every 20 ms.
#pragma once

namespace core {
struct WatchedDescriptor {
    int fd = -1;
    void (*handler)(int fd) = nullptr;
};
}  // namespace core

// Watches FD (a second call for the same descriptor replaces its handler).
void watch_input_descriptor(int fd, void (*handler)(int fd));
// Stops watching FD; a descriptor not watched is ignored.
void unwatch_input_descriptor(int fd);
int watched_descriptor_count();
// Waits until the descriptor `wait_fd` is ready to read (or closed), running the handlers
// of the watched descriptors that become ready meanwhile; timeout_ms < 0 waits as long
// as it takes. A negative wait_fd only looks at the watched ones. True when wait_fd is
// ready.
bool wait_for_descriptor(int wait_fd, int timeout_ms);
