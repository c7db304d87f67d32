// The camera of the view window and its projection: where the eye stands, what it
// looks at and which projection maps the scene to the window; the saved matrices
// from which the whole program converts between model and window coordinates; and
// the camera flight that moves the eye while the relaxation runs.
//
// Window coordinates follow OpenGL: x and y in pixels from the lower left corner of
// the view window's viewport, y upwards, z the depth from 0 (near plane) to 1 (far
// plane). Callers that start from mouse positions flip y themselves.
//
// Every setter does nothing without graphics (set_look_at still records `v-dist`),
// and the two projection setters also do nothing in quad-buffer or anaglyph stereo,
// where the stereo code owns the projection. Each camera or projection change marks
// the saved matrices stale (view_matrices_stale, view.h) and sets `dirty`.
#pragma once

#include <optional>
#include <span>

#include <vector>

#include "model/vector.h"

namespace render {
// The model-view matrix right after the last saved camera placement (column-major).
extern double camera_matrix[16];
// Factors on the field of view and on the aspect ratio (or on the vertical and the
// horizontal orthographic extents) while tiled pictures are rendered; 1 otherwise.
extern double tile_fov_scale;
extern double tile_aspect_scale;
// The pixel aspect factors of the view (`pixaspect`, 1 and 1): the perspective's aspect
// ratio is multiplied by horizontal / vertical and its field of view by vertical.
extern double pixel_aspect_horizontal;
extern double pixel_aspect_vertical;
}  // namespace render
void set_pixel_aspect_factors(double horizontal, double vertical);
namespace render {
// Degrees of rotation about the viewing axis built into the next perspective.
extern double viewport_rotation;
// 1 orthographic, 2 perspective: what reapply_projection applies again.
extern int projection_kind;
// The control panel's Orthographic/Perspective choice (1, 2).
extern int projection_choice;
// The last perspective applied; an omitted value of a later perspective takes these
// (-1 each before the first).
extern double last_perspective_fov, last_perspective_near, last_perspective_far;
// Near and far distances of the perspective in force.
extern double perspective_near, perspective_far;
// Half width, half height and half depth of the last orthographic projection.
extern double ortho_half_extents[3];
// 1 after an orthographic projection, 0 after a perspective one.
extern int projection_is_orthographic;
// The panel's Uncoupled (1) / Coupled (2) choice: while coupled, the field-of-view
// and distance sliders keep their product.
extern int camera_coupling;
extern double coupling_base_fov, coupling_base_distance;
}  // namespace render
// Slider ranges of the field of view (degrees) and of the viewing distance.
constexpr double kFovSliderMin = 5, kFovSliderMax = 75;
constexpr double kDistanceSliderMin = 7, kDistanceSliderMax = 102.2;

namespace render {
// The view window's matrices as the frame uses them for the link, and its viewport
// (x, y, width, height); brought up to date by refresh_view_matrices.
extern double saved_modelview[16];
extern double saved_projection[16];
extern int saved_viewport[4];

// Camera flight: 1 along the warping link, 2 following a component, 3 along three
// paths. The flight itself runs while model_transform_off (frame.h) is set.
extern int fly_method;
// 1: each flight step places the camera checked and saved; 2: a plain look-at.
extern int look_method;
extern double fly_period;      // seconds per round
extern double fly_start_time;  // program-clock seconds at the start
extern int followed_component;
// The three paths of method 3 (eye, centre, up), copied from the link.
extern std::vector<Point> flight_paths[3];
}  // namespace render

// Places the camera at eye looking at centre with up (0, 1, 0) and records eye.z as
// `v-dist`; an eye equal to the centre reports "!View point and eye point can't
// coincide." and changes nothing else.
void set_look_at(const Point& eye, const Point& centre);
// The default camera: eye (0, 0, `v-dist`) looking at the origin.
void set_default_look_at();
// The checked placement of `lookat`, `eye` and the flight: an up vector parallel to
// the viewing direction reports "!up vector can't be parallel to viewing direction"
// and changes nothing. True when the camera was placed (always false without
// graphics, where nothing is placed).
bool place_camera_checked(const Point& eye, const Point& centre, const Point& up);

// The values of a perspective projection; each one not given keeps the last one applied.
struct PerspectiveRequest {
    std::optional<double> fov, near, far;
};
// A perspective projection with gluPerspective from the field of view (degrees), near
// and far distances and the window's aspect. A field of view above 179 is taken as
// tenths of a degree. A near distance of 0 or less changes nothing but `fov`. record
// stores the field of view as the coupling base.
void set_perspective(bool record, const PerspectiveRequest& request);
// `perspective rotate`: records the viewport rotation for the next perspective.
void set_viewport_rotation(double degrees);
// An orthographic projection from the half extents: none (half height 4, half width
// from the window's shape, half depth 22), one (half height), two (x and y) or three.
void set_orthographic(std::span<const double> half_extents);
// Applies the kind of projection in force again (after the window changed its shape):
// the last perspective, or the default orthographic extents.
void reapply_projection();
// The start-up projection and camera: the coupling base from `fov` and `v-dist`, the
// perspective (`fov`, `v-dist` - 7, `v-dist` + 20) recorded, the default camera. Also
// what `reset` restores unless it keeps the view.
void reset_camera_defaults();
// Perspective (`fov`, `v-dist` - 7, `v-dist` + 7) and the camera at distance `v-dist`,
// as the panel's sliders set them; then the coupling base follows.
void apply_coupled_camera(bool redisplay);
// The panel's slider callbacks: while coupled, the other value follows so that the
// product of field of view and distance stays, within the slider ranges.
void camera_fov_slider_changed();
void camera_distance_slider_changed();
// The panel's projection choice: "persp" for 2, "ortho" for 1.
void camera_projection_choice_changed();

// Brings the saved matrices up to date when view_matrices_stale asks for it (1: from
// camera_matrix and the model transform, 2: from GL's current model-view).
void refresh_view_matrices();
// Window coordinates of a model point (a bead position).
void project_to_window(Point& out, const Point& model);
// Model coordinates of a window point.
void unproject_from_window(Point& out, const Point& window);
// Eye-space coordinates of a window point (camera only, no model transform); in the
// stereo modes the normalised device position instead.
void unproject_camera_point(Point& out, const Point& window);

// The camera of flight method 3 at fraction s (0 <= s < 1) of a round: eye from path
// 0, centre from path 1, up from path 2 minus the centre; each path is closed. False
// when a path is empty.
bool path_flight_frame(const std::vector<Point> paths[3], double s, Point& eye, Point& centre, Point& up);
// The camera of flight method 2 following a component with centroid c and bounding
// box diagonal d: from outside, looking back at the origin along the centroid's ray.
void follow_flight_frame(const Point& centroid, const Point& diagonal, Point& eye, Point& centre, Point& up);
// One step of the camera flight; called once per relaxation step during a flight.
void fly_view_step();
// Copies the three components of the link into flight_paths and chooses method 3;
// "!must have 3 components in current link" otherwise.
void prepare_path_flight();

// What the control panel lends the camera group to make its widgets with; the panel
// fills it when it registers (positions and sizes in panel units, page and subpanel
// bits as the panel takes them). The slider kind is the panel's (0x81: horizontal,
// logarithmic). The radio groups are exclusive: item i sets the value 1 << i.
struct CameraPanelMakers {
    void (*title)(const char* text, unsigned page, double x, double y, double width, double height) = nullptr;
    void (*slider)(int kind, double* value, const char* label, void (*callback)(), unsigned page, double x,
                   double y, double height, double width, double minimum, double maximum) = nullptr;
    void (*radio)(int* value, const char* labels, void (*callback)(), unsigned page, unsigned subpanel,
                  double x, double y, double width, double height) = nullptr;
    // Brings the panel's sliders up to their values and redraws it.
    void (*redraw)() = nullptr;
};
namespace render {
extern CameraPanelMakers camera_panel_makers;
}  // namespace render
// The camera group of the SURF page (page bit 8): the title "Camera settings", the
// " FOV" and " Distance" sliders, the Uncoupled/Coupled and Orthographic/Perspective
// choices. Built once; nothing while the panel has lent no makers.
void build_camera_settings_panel();

// Flying back to its first method.
void reset_fly_method();
