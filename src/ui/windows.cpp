#include "core/registration.h"
#include "core/commands.h"

// Reset runs "vport map 1 0"; it answers quietly until viewports exist.
static COMMAND_HANDLER(vport_stand_in) {}

void register_window_commands() {
    register_command("vport", vport_stand_in);
}

#include "ui/windows.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "core/runtime.h"
#include "render/frame.h"

WindowRecord window_table[kWindowCount];

void init_window_table() {
    for (int i = 0; i < kWindowCount; i++) {
        window_table[i].id = kWindowNotOpen;
        window_table[i].open = 0;
        window_table[i].reserved = 0;
        std::snprintf(window_table[i].name, sizeof window_table[i].name, "Window #%d", i);
    }
}

static void view_display() {
    display_view_window();
    glutSwapBuffers();
}

void open_view_window(int) {
    glutInitWindowSize(640, 640);
    int id = glutCreateWindow("Plexorum");
    window_table[0].id = id;
    window_table[0].open = 1;
    window_table[0].width = 640;
    window_table[0].height = 640;
    glutDisplayFunc(view_display);
}

void post_window_redisplay(int index) {
    if (!graphics_on || index < 0 || index >= kWindowCount || !window_table[index].open) return;
    glutSetWindow(window_table[index].id);
    glutPostRedisplay();
}
