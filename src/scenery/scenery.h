// Scenery objects, as the rest of the program sees them: the scenery list, whose entities
// place EOBJ objects, textured quads and component groups around the link.
#pragma once

#include <cstdint>
#include <string>

#include "model/vector.h"

struct EobjObject;

// Entity flags (at most one attachment; kSceneryAttachMask).
constexpr int kSceneryBillboard = 0x1;
constexpr int kSceneryBeginComp = 0x2;
constexpr int kSceneryEndComp = 0x4;
constexpr int kSceneryBead = 0x8;
constexpr int kSceneryTxt = 0x10;
constexpr int kSceneryFixedSize = 0x20;
constexpr int kSceneryOrientation = 0x40;
constexpr int kSceneryYOrientation = 0x80;
constexpr int kSceneryWalk = 0x100;
constexpr int kSceneryTesting = 0x200;
constexpr int kSceneryPoint4 = 0x400;
constexpr int kSceneryArclength = 0x800;
constexpr int kSceneryCentreComp = 0x1000;
constexpr int kSceneryFollows = 0x2000;
constexpr int kSceneryFree = 0x8000;
constexpr int kSceneryViewport = 0x10000;
constexpr int kSceneryAttachMask = 0x181e;
constexpr int kSceneryDisplayMask = 0x1 | 0x40 | 0x80 | 0x100 | 0x200;

// Entity kinds.
constexpr int kSceneryQuad = 1;
constexpr int kSceneryEobj = 2;
constexpr int kSceneryGroup = 3;

struct SceneryEntity {
    SceneryEntity *next = nullptr, *prev = nullptr;
    EobjObject* object = nullptr;  // kind 2
    unsigned texture = 0;          // kind 1
    int group = 0;                 // kind 3
    int flags = 0, kind = 0, index = 0;
    double fraction = 0;
    int id = 0, set_key = 0, priority = 0;
    uint8_t rolling = 0;
    double scale = 1, target_scale = 1, grow_rate = 1, shrink_rate = 1;
    double spin_rate = 0, spin_phase = 0;
    double created = 0, last_roll = 0;
    Point position, velocity, spin_axis{0, 0, 1};
    double point4[4] = {0, 0, 0, 0};
    Point window_position;
    Point offset;
};

namespace scenery {
// The list, head to tail in drawing order.
extern SceneryEntity* scenery_head;
extern SceneryEntity* scenery_tail;
}  // namespace scenery

// Settings that new entities take over (the `scenery` command changes them).
struct ScenerySettings {
    int movable = 0, dynamics = 0, rolling = 0, avoid = 0, sort = 1, display_mode = 0;
    int set_key = 0, priority = 0, next_id = 0;
    double scale = 1, display_scale = 1, grow_rate = 1, shrink_rate = 1;
    double alpha = 1;
    int eobj_flags = 0;
    double colour[3] = {1, 1, 1};
    Point offset;
    int snapshot_size = 128, snapshot_size_on_reset = 128;
    double snapshot_cyl_rad = 0.9;
    int snapshot_luxo = 0;
};
namespace scenery {
extern ScenerySettings scenery_settings;

// 1 while a solid scenery object exists (relaxation then keeps beads out of it).
extern unsigned char solid_scenery_present;
// 1 when new scenery is free-moving (relaxation then moves it every step).
extern unsigned char scenery_dynamic_default;
// 1 while the scenery list is drawn in every frame.
extern char scenery_drawing_on;
}  // namespace scenery

// Appends a new entity of the kind with the settings' values.
SceneryEntity* new_scenery_entity(int kind, int flags);
// The common tail of the loaders: an entity for the object (kind 2) or group (object
// null, kind 3) at position with the attachment bits, index and fraction. With w (not
// null) the entity stands at the four-dimensional point (position, *w), drawn where the
// current four-dimensional projection puts it.
SceneryEntity* attach_scenery_entity(EobjObject* object, int group, const Point& position, int attachment,
                                     double index_and_fraction, bool follows, const double* w = nullptr);
// Unlinks and frees one entity (its object loses one reference).
void delete_scenery_entity(SceneryEntity* entity);
void delete_all_scenery();
void delete_scenery_set(int key);
void delete_scenery_by_name(const char* name);
void scenery_detach(const char* name);
void scenery_set_desired_scale(const char* name, double s);
void scenery_cull(double y);
SceneryEntity* scenery_something_there(int attachment, int index);
int scenery_entity_count();
void scenery_list_objects();
// Parses EOBJ text with the flags and the scenery alpha; a success becomes an entity at
// the origin without attachment.
void create_scenery_from_string(const char* text, int flags);
// True when the point lies in the bounding box of a solid EOBJ object (own coordinates).
bool scenery_collide(const Point& p);
bool point_inside_scenery(const Point& p);
// Moves the free-moving entities one relaxation step.
void move_free_scenery();
// Depth sort of the list: greater window depth first, then greater priority.
void scenery_sort();
// Every bead-attached entity moves n beads along, modulo the bead count.
void scenery_bead_shift(int n);
void scenery_set_bead(int bead);
// Advances an entity's scale towards its target by dt seconds.
void animate_scenery_scale(SceneryEntity& e, double dt);
// Where the entity is drawn this frame (its attachment, then the projection of its
// four-dimensional point); false when its attachment is out of range.
bool scenery_attachment_position(SceneryEntity& e);
// Rasterises the EOBJ object of the entity with that id into the lattice.
bool scenery_lattice_fill(int id, uint8_t value, uint8_t* lattice, int size, const IntPoint& origin);
// Writes the EOBJ objects of the list as one EOBJ file (the `save` word).
void scenery_save(const char* path, const char* title);
// The reset hook "scenery": settings to their defaults, the list emptied.
void scenery_init();
// The frame of display mode 0x200: columns u, v and u x v (the `test` word).
void set_scenery_test_frame(const Point& u, const Point& v);
// Draws the scenery list (one frame).
void render_scenery();
