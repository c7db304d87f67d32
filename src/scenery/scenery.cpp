/*
 * Owns a doubly linked list of scenery entities, which are placed objects, groups or textured
 * quads, and creates, finds, sorts, draws, saves and deletes them. A new entity goes to the tail
 * and lives until delete_scenery_entity unlinks and frees it. In a frame render_scenery sorts the
 * list by depth if asked to, then works out each entity's position from its attachment, animates
 * its scale and draws it. Two hooks in the relaxation step move free entities and reverse
 * velocities inside solid ones, each behind its own flag. Sorting relinks the list, so searches
 * that stop at the first match depend on the latest order.
 */
#include "scenery/scenery.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "construct/centring.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "fourd/rotation_4d.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/link_extent.h"
#include "physics/relaxation.h"
#include "physics/step_hooks.h"
#include "render/frame.h"
#include "render/specials.h"
#include "render/view.h"
#include "scenery/attached_scenery.h"
#include "scenery/eobj.h"
#include "scenery/groups.h"
#include "scenery/scenery_command.h"
#include "scenery/scenery_sphere.h"
#include "ui/input_hooks.h"
#include "ui/txt_objects.h"

using namespace scenery;

namespace scenery {
// Both are null when the list is empty; otherwise head has no prev and tail has no next. unlink,
// new_scenery_entity and scenery_sort keep this.
SceneryEntity* scenery_head = nullptr;
SceneryEntity* scenery_tail = nullptr;
ScenerySettings scenery_settings;
// Raised when create_scenery_from_string makes a solid object and lowered by scenery_init. It
// spares the step hook a walk of the list; while it is 0, solid objects stop nothing.
unsigned char solid_scenery_present = 0;
unsigned char scenery_dynamic_default = 0;
char scenery_drawing_on = 0;
}  // namespace scenery

namespace {

double previous_pass_time = 0;
double scenery_test_frame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
std::vector<SceneryEntity*> sort_scratch;

void unlink(SceneryEntity* e) {
    if (e->prev)
        e->prev->next = e->next;
    else
        scenery_head = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        scenery_tail = e->prev;
}

// Window coordinates of p under the current modelview and projection matrices.
Point project_to_window(const Point& p, const double* model, const double* proj, const int* viewport) {
    double eye[4], clip[4];
    for (int i = 0; i < 4; i++)
        eye[i] = model[i] * p.x + model[4 + i] * p.y + model[8 + i] * p.z + model[12 + i];
    for (int i = 0; i < 4; i++)
        clip[i] = proj[i] * eye[0] + proj[4 + i] * eye[1] + proj[8 + i] * eye[2] + proj[12 + i] * eye[3];
    // A w of zero would divide by zero, so 1 stands in. The clip range -1 to 1 is then mapped to
    // the viewport: 0.5 on a view 800 wide starting at 0 becomes 600.
    const double w = clip[3] != 0 ? clip[3] : 1;
    return Point{viewport[0] + viewport[2] * (clip[0] / w + 1) / 2,
                 viewport[1] + viewport[3] * (clip[1] / w + 1) / 2, (clip[2] / w + 1) / 2};
}

double sort_model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
double sort_projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
int sort_viewport[4] = {0, 0, 1, 1};

// Puts the farther entity first, so that nearer blended ones are drawn over it. Equal depths fall
// back on the higher priority and then on the lower id, so entities at the same depth do not swap
// places from one sort to the next.
bool sorts_before(const SceneryEntity* a, const SceneryEntity* b) {
    if (a->window_position.z != b->window_position.z) return a->window_position.z > b->window_position.z;
    if (a->priority != b->priority) return a->priority > b->priority;
    return a->id < b->id;
}

void draw_quad(unsigned texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3d(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex3d(-1, -1, 0);
    glTexCoord2d(1, 0);
    glVertex3d(1, -1, 0);
    glTexCoord2d(1, 1);
    glVertex3d(1, 1, 0);
    glTexCoord2d(0, 1);
    glVertex3d(-1, 1, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// The entity takes its properties from the current settings and joins the tail of the list, which
// owns it from then on. Scale and target scale start equal, so nothing grows or shrinks until a
// new target is set.
SceneryEntity* new_scenery_entity(int kind, int flags) {
    auto e = new SceneryEntity;
    const ScenerySettings& s = scenery_settings;
    e->id = scenery_settings.next_id++;
    e->set_key = s.set_key;
    e->priority = s.priority;
    e->kind = kind;
    e->flags = flags | (s.dynamics ? kSceneryFree : 0);
    e->rolling = s.rolling ? 1 : 0;
    e->scale = e->target_scale = s.scale;
    e->grow_rate = s.grow_rate;
    e->shrink_rate = s.shrink_rate;
    e->created = e->last_roll = program_clock_seconds();
    e->offset = s.offset;
    e->prev = scenery_tail;
    if (scenery_tail)
        scenery_tail->next = e;
    else
        scenery_head = e;
    scenery_tail = e;
    return e;
}

// Makes an object entity, or a group entity when object is null. Taking an object adds a
// reference, which delete_scenery_entity gives back through release_eobj.
SceneryEntity* attach_scenery_entity(EobjObject* object, int group, const Point& position, int attachment,
                                     double index_and_fraction, bool follows, const double* w) {
    SceneryEntity* e = new_scenery_entity(object ? kSceneryEobj : kSceneryGroup, 0);
    if (object) {
        e->object = object;
        object->references++;
    } else {
        e->group = group;
    }
    e->position = position;
    e->flags |= attachment;
    if (follows && scenery_settings.movable) e->flags |= kSceneryFollows;
    // 12.25 becomes index 12 and fraction 0.25, on a bead a quarter of the way to the next one.
    // Floor, unlike a cast, keeps the fraction from going negative for negative values.
    e->index = (int)std::floor(index_and_fraction);
    e->fraction = index_and_fraction - e->index;
    if (w) {
        // The 4D point is stored because the position is projected from it again on every pass;
        // the value set here serves until then.
        e->flags |= kSceneryPoint4;
        e->point4[0] = position.x;
        e->point4[1] = position.y;
        e->point4[2] = position.z;
        e->point4[3] = *w;
        project_to_3D(e->position, vector4{position.x, position.y, position.z, *w});
    }
    e->flags |= scenery_settings.display_mode;
    return e;
}

void delete_scenery_entity(SceneryEntity* e) {
    unlink(e);
    if (e->kind == kSceneryEobj) release_eobj(e->object);
    if (e->kind == kSceneryQuad && e->texture != 0 && core::graphics_on) glDeleteTextures(1, &e->texture);
    delete e;
}

void delete_all_scenery() {
    while (scenery_head) delete_scenery_entity(scenery_head);
}

void delete_scenery_set(int key) {
    for (SceneryEntity *e = scenery_head, *next; e; e = next) {
        next = e->next;
        if (e->set_key == key) delete_scenery_entity(e);
    }
}

void delete_scenery_by_name(const char* name) {
    // A null or empty name deletes the whole list; a real name deletes just the first object
    // bearing it.
    if (name == nullptr || *name == '\0') {
        delete_all_scenery();
        return;
    }
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (e->kind == kSceneryEobj && e->object && !e->object->name.empty() && e->object->name == name) {
            delete_scenery_entity(e);
            return;
        }
    }
}

// Detached objects stay where the last pass put them, because an entity without an attachment
// keeps its position, unless it has a 4D point to be projected.
void scenery_detach(const char* name) {
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->kind == kSceneryEobj && e->object && e->object->name == name && *name)
            e->flags &= ~kSceneryAttachMask;
}

// Matches by prefix: `tree` reaches tree1 and tree2 as well. Only the target is set;
// render_scenery then moves the scale towards it frame by frame.
void scenery_set_desired_scale(const char* name, double s) {
    if (name == nullptr || *name == '\0') return;
    const size_t n = std::strlen(name);
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->kind == kSceneryEobj && e->object && e->object->name.compare(0, n, name) == 0)
            e->target_scale = s;
}

void scenery_cull(double y) {
    for (SceneryEntity *e = scenery_head, *next; e; e = next) {
        next = e->next;
        if (e->kind != kSceneryGroup) continue;
        Point ref;
        get_group_position(e->group, ref);
        if (ref.y + e->position.y < y) delete_scenery_entity(e);
    }
}

SceneryEntity* scenery_something_there(int attachment, int index) {
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if ((e->flags & kSceneryAttachMask) == attachment && e->index == index) return e;
    return nullptr;
}

int scenery_entity_count() {
    int n = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next) n++;
    return n;
}

void scenery_list_objects() {
    int n = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next, n++) {
        print_printf("#%d, ", e->id);
        if (e->kind == kSceneryQuad) {
            print_printf("textured quad: \n");
        } else if (e->kind == kSceneryEobj) {
            print_printf("object: %s ", e->object ? e->object->name.c_str() : "");
            print_printf(" loc %f %f %f  scale %f %f %f %f  flags %d\n", e->position.x, e->position.y,
                         e->position.z, e->scale, e->target_scale, e->grow_rate, e->shrink_rate, e->flags);
        }
    }
    print_printf("%d scenery object%s\n", n, n == 1 ? "" : "s");
}

void create_scenery_from_string(const char* text, int flags) {
    EobjObject* object = parse_eobj_text(text ? text : "", flags, scenery_settings.alpha);
    if (object == nullptr) return;
    attach_scenery_entity(object, 0, Point{}, 0, 0, false);
    if (object->flags & kEobjSolid) solid_scenery_present = 1;
}

bool scenery_collide(const Point& p) {
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (e->kind != kSceneryEobj || e->object == nullptr || !(e->object->flags & kEobjSolid)) continue;
        const EobjObject& o = *e->object;
        if (p.x >= o.bbox_min.x && p.x <= o.bbox_max.x && p.y >= o.bbox_min.y && p.y <= o.bbox_max.y &&
            p.z >= o.bbox_min.z && p.z <= o.bbox_max.z)
            return true;
    }
    return false;
}

bool point_inside_scenery(const Point& p) { return scenery_collide(p); }

void move_free_scenery() {
    // The second row of the view rotation is the direction in the link's space that points up on
    // the screen. The par1 drift therefore follows the view: up the screen when par1 is positive,
    // down when it is negative.
    const Point up{render::view_rotation_matrix[1], render::view_rotation_matrix[5],
                   render::view_rotation_matrix[9]};
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (!(e->flags & kSceneryFree)) continue;
        electrostatic_field_at_point(e->velocity, e->position);
        e->velocity = Point{e->velocity.x * prm::par0, e->velocity.y * prm::par0, e->velocity.z * prm::par0};
        e->position = Point{e->position.x + e->velocity.x + prm::par1 * up.x,
                            e->position.y + e->velocity.y + prm::par1 * up.y,
                            e->position.z + e->velocity.z + prm::par1 * up.z};
    }
}

void scenery_sort() {
    int n = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next, n++) {
        // Uses the positions as they stand, since render_scenery sorts before it updates the
        // attachments.
        e->window_position = project_to_window(e->position, sort_model, sort_projection, sort_viewport);
        if (e->kind == kSceneryEobj) {
            if (e->object == nullptr || e->object->entities.empty()) {
                if (prm::Debug) std::fputs("NULL pointer in scenery_sort()!\n", stderr);
                continue;
            }
            // Projected depths normally lie between 0 and 1, so 100000 sends an untextured object
            // without alpha to the front of the list. Opaque things are thus drawn first and
            // blended ones over them.
            if (e->object->entities.front().texture == 0 && !(e->object->flags & kEobjHasAlpha))
                e->window_position.z = 100000;
        }
    }
    if (n < 2) return;
    if ((int)sort_scratch.size() < n) sort_scratch.resize(n + n / 2);
    int i = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next) sort_scratch[i++] = e;
    std::sort(sort_scratch.begin(), sort_scratch.begin() + n, sorts_before);
    for (i = 0; i < n; i++) {
        sort_scratch[i]->prev = i > 0 ? sort_scratch[i - 1] : nullptr;
        sort_scratch[i]->next = i + 1 < n ? sort_scratch[i + 1] : nullptr;
    }
    scenery_head = sort_scratch[0];
    scenery_tail = sort_scratch[n - 1];
}

void scenery_bead_shift(int n) {
    // Without beads the remainder below would divide by zero. It is taken twice because C++ gives
    // it the sign of the dividend: with 100 beads, index 2 shifted by -5 gives -3, then 97.
    if (model::bead_count <= 0) return;
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->flags & kSceneryBead)
            e->index = ((e->index + n) % model::bead_count + model::bead_count) % model::bead_count;
}

void scenery_set_bead(int bead) {
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->flags & kSceneryBead) {
            e->index = bead;
            return;
        }
}

void scenery_translate(const Point& d) {
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->flags & kSceneryFollows) point_subtract(e->position, e->position, d);
}

// Rates are in scale units per second: scale 1 with target 2, grow rate 0.5 and dt 0.5 becomes
// 1.25. Stopping at the target keeps a long gap between frames from overshooting and swinging
// back.
void animate_scenery_scale(SceneryEntity& e, double dt) {
    if (e.scale < e.target_scale) {
        e.scale += dt * e.grow_rate;
        if (e.scale > e.target_scale) e.scale = e.target_scale;
    } else if (e.scale > e.target_scale) {
        e.scale -= dt * e.shrink_rate;
        if (e.scale < e.target_scale) e.scale = e.target_scale;
    }
}

// Refreshes the position from the attachment and returns false when the bead or component does not
// exist; render_scenery then skips the entity for this pass but keeps it in the list. With no
// attachment the position stays as it is.
bool scenery_attachment_position(SceneryEntity& e) {
    const int attach = e.flags & kSceneryAttachMask;
    if (attach == kSceneryBeginComp || attach == kSceneryEndComp || attach == kSceneryCentreComp) {
        if (e.index < 0 || e.index >= model::component_count) return false;
        const Component& c = model::component_table[e.index];
        if (attach == kSceneryBeginComp) {
            e.position = model::bead_positions[c.first_bead];
        } else if (attach == kSceneryEndComp) {
            e.position = model::bead_positions[c.last_bead];
        } else {
            compute_component_centroid(e.position, e.index);
        }
    } else if (attach == kSceneryBead) {
        if (e.index < 0 || e.index >= model::bead_count) return false;
        point_lerp(e.position, model::bead_positions[e.index],
                   model::bead_positions[model::bead_next[e.index]], e.fraction);
    } else if (attach == kSceneryTxt) {
        get_txt_object_anchor(e.position, e.index);
    }
    if (e.flags & kSceneryPoint4)
        project_to_3D(e.position, vector4{e.point4[0], e.point4[1], e.point4[2], e.point4[3]});
    return true;
}

bool scenery_lattice_fill(int id, uint8_t value, uint8_t* lattice, int size, const IntPoint& origin) {
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (e->id != id) continue;
        if (e->kind != kSceneryEobj || e->object == nullptr) {
            report_formatted("!scenery object #%d is not of the right kind", id);
            return false;
        }
        return eobj_lattice_fill(*e->object, value, lattice, size, origin);
    }
    report_formatted("!no scenery with ID number %d", id);
    return false;
}

// Goes over the list three times: for the vertex total, for the vertices themselves, and to call
// eobj_save for each object. The passes must select the same entities in the same order, or the
// offsets no longer fit the vertices.
void scenery_save(const char* path, const char* title) {
    int total = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->kind == kSceneryEobj && e->object) total += (int)e->object->vertices.size();
    if (total <= 0) {
        report_message("!nothing to save");
        return;
    }
    std::string name = (path && *path) ? path : "scenery";
    if (!ends_with_ignoring_case(".eobj", name.c_str())) name += ".eobj";
    FILE* f = nullptr;
    if (!open_file_on_path(name.c_str(), "w", &f)) return;
    std::fprintf(f, "# %s\n%d\n", title && *title ? title : name.c_str(), total);
    for (SceneryEntity* e = scenery_head; e; e = e->next)
        if (e->kind == kSceneryEobj && e->object)
            for (const Point& v : e->object->vertices) std::fprintf(f, "%f %f %f\n", v.x, v.y, v.z);
    // Counts the vertices of the objects already handled: if the first has 8, the second is saved
    // with offset 8, where its own vertices begin in the common list.
    int offset = 0;
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (e->kind != kSceneryEobj || !e->object) continue;
        eobj_save(f, *e->object, offset);
        offset += (int)e->object->vertices.size();
    }
    if (!close_file_checked(f)) return;
    if (prm::verbose != 0) print_printf("scenery saved to file `%s'\n", name.c_str());
}

// Goes back to the defaults, except that the grow and shrink rates, the colour and the snapshot
// settings are carried over, with the snapshot size returning to its reset value. The entities go
// before the cached objects are forgotten, so their references are given back first.
void scenery_init() {
    release_resident_eobj();
    const ScenerySettings old = scenery_settings;
    scenery_settings = ScenerySettings{};
    scenery_settings.grow_rate = old.grow_rate;
    scenery_settings.shrink_rate = old.shrink_rate;
    std::memcpy(scenery_settings.colour, old.colour, sizeof old.colour);
    scenery_settings.snapshot_luxo = old.snapshot_luxo;
    scenery_settings.snapshot_size = scenery_settings.snapshot_size_on_reset = old.snapshot_size_on_reset;
    scenery_drawing_on = 0;
    solid_scenery_present = 0;
    scenery_dynamic_default = 0;
    eobj_vertex_scale = 1;
    eobj_old_fancy_normals = 0;
    delete_all_scenery();
    forget_cached_eobj();
    reset_scenery_sphere();
}

// The columns become u, v and u x v. Nothing is normalised here, so u and v should be
// perpendicular unit vectors if the drawing is to keep its shape.
void set_scenery_test_frame(const Point& u, const Point& v) {
    Point w;
    point_cross(w, u, v);
    const double m[16] = {u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, w.x, w.y, w.z, 0, 0, 0, 0, 1};
    std::memcpy(scenery_test_frame, m, sizeof m);
}

void render_scenery() {
    if (scenery_head == nullptr) {
        if (scenery_sphere_settings.on) scenery_sphere();
        return;
    }
    double rotation[16];
    // The transpose of a rotation is its inverse, so multiplying by it cancels the view's rotation
    // and a billboard faces the viewer.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) rotation[4 * i + j] = render::view_rotation_matrix[4 * j + i];
    if (scenery_settings.sort) {
        glGetDoublev(GL_MODELVIEW_MATRIX, sort_model);
        glGetDoublev(GL_PROJECTION_MATRIX, sort_projection);
        glGetIntegerv(GL_VIEWPORT, sort_viewport);
        scenery_sort();
    }
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const double now = program_clock_seconds();
    for (SceneryEntity* e = scenery_head; e; e = e->next) {
        if (!scenery_attachment_position(*e)) continue;
        // The offset is asked for from last_roll, which then moves to now, so that each stretch of
        // rolling is applied once.
        if (e->rolling) {
            e->position.y -= get_rolling_offset(e->group, e->last_roll);
            e->last_roll = now;
        }
        glPushMatrix();
        glTranslated(e->position.x, e->position.y, e->position.z);
        const int attach = e->flags & kSceneryAttachMask;
        // Entities without a bead of their own take the frame of bead 0. The component indexes
        // below are in range because scenery_attachment_position has refused the others.
        int bead = 0;
        if (attach == kSceneryBead) bead = e->index;
        if (attach == kSceneryBeginComp) bead = model::component_table[e->index].first_bead;
        if (attach == kSceneryEndComp) bead = model::component_table[e->index].last_bead;
        if (e->flags & kSceneryBillboard) {
            glMultMatrixd(rotation);
        } else if (model::bead_count > 0 && (e->flags & kSceneryOrientation)) {
            multiply_bead_frame_view_out(bead);
            // With cyl_rad 0.5 this shifts the entity by 0.7 along the frame's z axis, a little
            // more than the radius.
            glTranslated(0, 0, prm::cyl_rad * 1.2 + 0.1);
        } else if (model::bead_count > 0 && (e->flags & kSceneryWalk)) {
            multiply_bead_frame_world_z(bead);
        } else if (model::bead_count > 0 && (e->flags & kSceneryYOrientation)) {
            multiply_bead_frame_view_up(bead);
        } else if (e->flags & kSceneryTesting) {
            glMultMatrixd(scenery_test_frame);
        }
        if (e->flags & kSceneryFixedSize) glScaled(1 / prm::vscale, 1 / prm::vscale, 1 / prm::vscale);
        animate_scenery_scale(*e, now - previous_pass_time);
        const double s = e->scale * scenery_settings.display_scale;
        glScaled(s, s, s);
        // GL applies the last call first: the shape is spun, then offset, then scaled, oriented
        // and moved into place. The offset is therefore in unscaled units and grows with the
        // entity.
        glTranslated(e->offset.x, e->offset.y, e->offset.z);
        // The remainder keeps the angle within a turn: 90 degrees a second at clock 10 with phase
        // 0 gives 900, drawn as 180.
        glRotated(std::fmod(e->spin_rate * now + e->spin_phase, 360.0), e->spin_axis.x, e->spin_axis.y,
                  e->spin_axis.z);
        if (e->kind == kSceneryGroup)
            draw_group(e->group);
        else if (e->kind == kSceneryEobj && e->object)
            draw_eobj(*e->object);
        else if (e->kind == kSceneryQuad)
            draw_quad(e->texture);
        glPopMatrix();
    }
    glPopAttrib();
    previous_pass_time = now;
    if (scenery_sphere_settings.on) scenery_sphere();
}

static void draw_scenery_part() {
    if (scenery_drawing_on == 1) render_scenery();
}

// Attached scenery moves with the link when it is centred; the scenery is a part of the
// frame, and free and solid scenery take part in the relaxation step; the Lua engine
// adds object descriptions through its slot.
void register_scenery_commands() {
    centring_move_listeners().enter("attached scenery", scenery_translate);
    frame_scene_parts().enter("scenery", draw_scenery_part, kFrameScenery);
    // This hook and the next stay registered and look at their flag in each step, so changing the
    // flag is enough to switch them.
    add_step_hook(StepPoint::kBeforeMoves, "free_scenery", [] {
        if (scenery_dynamic_default == 1) move_free_scenery();
    });
    add_step_hook(StepPoint::kAfterWalls, "solid_scenery", [] {
        if (solid_scenery_present == 1) reverse_velocities_inside(point_inside_scenery);
    });
    register_scenery_command_word();
    ui::scenery_from_text = create_scenery_from_string;
}
