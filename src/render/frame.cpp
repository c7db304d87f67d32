#include "render/frame.h"

#include <GL/freeglut.h>

#include <cctype>
#include <cstdio>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "ui/windows.h"

unsigned int frame_clear_mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
int double_buffered = 1;
static bool clear_colour_flag = true, clear_depth_flag = true;

void init_graphics() {
    glEnable(GL_DEPTH_TEST);
    glDrawBuffer(double_buffered ? GL_BACK : GL_FRONT);
    set_clear_colour_cached((unsigned)prm::background);
}

// ---------------------------------------------------------------------------
// The redraw check

// The settings whose change alone makes the picture out of date, in comparison order.
struct DirtSetting {
    const int* int_value;
    const double* real_value;
    double read() const { return int_value ? (double)*int_value : *real_value; }
};

static const DirtSetting dirt_settings[] = {
    {nullptr, &prm::trx},       {nullptr, &prm::try_},    {nullptr, &prm::vscale},
    {&prm::background, nullptr}, {nullptr, &prm::twist},   {nullptr, &prm::hstart},
    {nullptr, &prm::hincr},     {nullptr, &prm::saturation}, {nullptr, &prm::value},
    {&prm::grmode, nullptr},    {&prm::vcn, nullptr},     {nullptr, &prm::vcphi},
    {&prm::scmode, nullptr},    {&prm::ccmode, nullptr},  {nullptr, &prm::cluster_radius},
    {nullptr, &prm::vcA},       {&prm::nsegments, nullptr}, {nullptr, &prm::sradius},
    {nullptr, &prm::cradius},   {&prm::grmajor, nullptr}, {&prm::grminor, nullptr},
    {nullptr, &prm::grsize},
};
constexpr int kDirtSettingCount = sizeof dirt_settings / sizeof dirt_settings[0];

// All zero at start, so the first check always finds dirt.
static double dirt_copy[kDirtSettingCount];
static bool dirt_copy_taken = false;

int check_for_dirt() {
    bool same = dirt_copy_taken;
    for (int i = 0; same && i < kDirtSettingCount; i++) same = dirt_settings[i].read() == dirt_copy[i];
    if (same) return prm::dirty;
    prm::dirty = 1;
    if (prm::Debug > 3) print_output_text("check_for_dirt () finds dirt.\n");
    for (int i = 0; i < kDirtSettingCount; i++) dirt_copy[i] = dirt_settings[i].read();
    dirt_copy_taken = true;
    return 1;
}

// ---------------------------------------------------------------------------
// Frame settings

static void update_clear_mask() {
    frame_clear_mask = (clear_colour_flag ? GL_COLOR_BUFFER_BIT : 0) | (clear_depth_flag ? GL_DEPTH_BUFFER_BIT : 0);
}

void set_frame_clear_mask(int kind, const char* letters, int, int) {
    if (letters && std::isalpha((unsigned char)letters[0])) {
        bool colour = false, depth = false;
        for (const char* p = letters; *p; p++) {
            switch (*p) {
                case 'c': case 'f': colour = true; break;
                case 'd': case 'z': depth = true; break;
                case 'n': colour = depth = false; break;
                default:
                    report_message("!Unknown option.");
                    return;
            }
        }
        clear_colour_flag = colour;
        clear_depth_flag = depth;
    } else {
        switch (kind) {
            case 0: clear_colour_flag = clear_depth_flag = true; break;
            case 1: clear_colour_flag = false, clear_depth_flag = true; break;
            case 2: clear_colour_flag = true, clear_depth_flag = false; break;
            case 3: clear_colour_flag = clear_depth_flag = false; break;
            default: break;
        }
    }
    update_clear_mask();
}

void set_double_buffering(int on) {
    double_buffered = on;
    if (!graphics_on || !window_table[kViewWindow].open) return;
    glutSetWindow(window_table[kViewWindow].id);
    glDrawBuffer(on ? GL_BACK : GL_FRONT);
    if (prm::Debug) write_text(stderr, on ? "Set to doublebuffering.\n" : "Set to singlebuffering.\n");
}

void select_drawing_function(const char*) { prm::dirty = 1; }

void install_default_drawing_hooks() {}

static unsigned int last_clear_colour = 0;
static bool clear_colour_set = false;

void set_clear_colour_cached(unsigned int c) {
    if (clear_colour_set && c == last_clear_colour) return;
    last_clear_colour = c;
    clear_colour_set = true;
    glClearColor((c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// The frame

void display_view_window() {
    set_clear_colour_cached((unsigned)prm::background);
    if (frame_clear_mask) glClear(frame_clear_mask);
    prm::dirty = 0;
    prm::locdirty = 0;
    if (double_buffered)
        glutSwapBuffers();
    else
        glFlush();
}
