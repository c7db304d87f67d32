/*
 * Passes window questions on to the functions installed last; where a pointer is null a window
 * counts as closed, its size as 0 x 0 and the aspect as 1.0, and redisplays are dropped.
 */
#include "core/window_requests.h"

static WindowService service;

void install_window_service(const WindowService& s) { service = s; }

bool window_is_open(int slot) { return service.is_open && service.is_open(slot); }

bool make_window_current(int slot) { return service.make_current && service.make_current(slot); }

void request_window_redisplay(int slot) {
    if (service.post_redisplay) service.post_redisplay(slot);
}

void get_window_size(int slot, int* width, int* height) {
    *width = *height = 0;
    if (service.size) service.size(slot, width, height);
}

double view_window_aspect() { return service.view_aspect ? service.view_aspect() : 1.0; }
