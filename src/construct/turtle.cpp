#include "construct/turtle.h"

#include <cmath>
#include <cstdio>

#include "model/filament.h"

namespace {

using Matrix = double[3][3];

void rotation_z(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}
void rotation_y(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}
void rotation_x(Matrix& m, double degrees) {
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) m[i][j] = r[i][j];
}

// frame = frame x m
void multiply_frame(Matrix& frame, const Matrix& m) {
    double out[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[i][j] = frame[i][0] * m[0][j] + frame[i][1] * m[1][j] + frame[i][2] * m[2][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) frame[i][j] = out[i][j];
}

void print_matrix(const char* name, const Matrix& m) {
    std::printf("%s\n", name);
    for (int i = 0; i < 3; i++) std::printf("%f %f %f \n", m[i][0], m[i][1], m[i][2]);
    std::printf("\n");
}

struct Rotations {
    Matrix tl, tr, ta, pd, pu, rl, rr;
};

void update_heading(Turtle& t) {
    TurtleState& s = t.state;
    if (t.three_d) {
        s.heading = Point{s.frame[0][0], s.frame[1][0], s.frame[2][0]};
    } else {
        const double a = s.heading_angle * M_PI / 180;
        s.heading = Point{std::cos(a), std::sin(a), 0};
    }
}

void draw_step(Turtle& t, const Point& step) {
    TurtleState& s = t.state;
    if (t.pen_up) {
        t.lines.push_back({s.position});
        t.pen_up = false;
    }
    s.position = Point{s.position.x + step.x, s.position.y + step.y, s.position.z + step.z};
    t.lines.back().push_back(s.position);
    t.edges++;
}

void move_step(Turtle& t, const Point& step) {
    TurtleState& s = t.state;
    s.position = Point{s.position.x + step.x, s.position.y + step.y, s.position.z + step.z};
    t.pen_up = true;
}

void turn(Turtle& t, const Matrix& m, bool three_d) {
    if (three_d) t.three_d = true;
    multiply_frame(t.state.frame, m);
    update_heading(t);
}

bool compass(char c, Point& step) {
    switch (c) {
        case 'N':
        case 'n': step = Point{0, 1, 0}; return true;
        case 'E':
        case 'e': step = Point{1, 0, 0}; return true;
        case 'S':
        case 's': step = Point{0, -1, 0}; return true;
        case 'W':
        case 'w': step = Point{-1, 0, 0}; return true;
        case 'U':
        case 'u': step = Point{0, 0, 1}; return true;
        case 'D':
        case 'd': step = Point{0, 0, -1}; return true;
        default: return false;
    }
}

}  // namespace

void init_turtle_state(Turtle& turtle) { turtle = Turtle{}; }

void interpret_turtle_string(Knot& result, Turtle& t, const std::string& text, double alpha, double delta) {
    t.three_d = false;
    t.state = TurtleState{};
    t.state.heading_angle = alpha;
    t.state.delta = delta;
    t.lines.clear();
    t.edges = 0;
    t.error.clear();
    Rotations r;
    rotation_z(r.tl, delta);
    rotation_z(r.tr, -delta);
    rotation_z(r.ta, 180);
    rotation_y(r.pd, delta);
    rotation_y(r.pu, -delta);
    rotation_x(r.rl, delta);
    rotation_x(r.rr, -delta);
    update_heading(t);
    t.pen_up = true;
    t.success = true;
    for (const char c : text) {
        TurtleState& s = t.state;
        Point step;
        switch (c) {
            case 'F':
            case 'G': draw_step(t, s.heading); break;
            case 'f':
            case 'g': move_step(t, s.heading); break;
            case '+':
                s.heading_angle -= s.delta;
                turn(t, r.tr, false);
                break;
            case '-':
                s.heading_angle += s.delta;
                turn(t, r.tl, false);
                break;
            case '&': turn(t, r.pd, true); break;
            case '^': turn(t, r.pu, true); break;
            case '<':
            case '\\': turn(t, r.rl, true); break;
            case '>':
            case '/': turn(t, r.rr, true); break;
            case '|': turn(t, r.ta, true); break;
            case '\'': t.three_d = true; break;
            case '[':
                t.pen_up = true;
                t.stack.push_back(s);
                break;
            case ']':
                t.pen_up = true;
                if (t.stack.empty()) {
                    if (t.success) t.error = "stack underflow";
                    t.success = false;
                } else {
                    t.state = t.stack.back();
                    t.stack.pop_back();
                }
                break;
            case ':':
                print_matrix("tl", r.tl);
                print_matrix("pd", r.pd);
                print_matrix("rl", r.rl);
                print_matrix("ta", r.ta);
                print_matrix("mat", s.frame);
                break;
            default:
                if (!t.three_d && compass(c, step)) {
                    if (c >= 'A' && c <= 'Z')
                        draw_step(t, step);
                    else
                        move_step(t, step);
                }
                break;
        }
    }
    const int filaments = static_cast<int>(t.lines.size());
    if (filaments > t.filament_limit) {
        t.success = false;
        t.error = "too many filaments (" + std::to_string(filaments) + ")";
    }
    if (t.edges > t.edge_limit) {
        t.success = false;
        t.error = "too many edges (" + std::to_string(t.edges) + ")";
    }
    Knot drawn;
    if (t.success) {
        for (const std::vector<Point>& line : t.lines) {
            Filament f;
            init_filament(f);
            for (const Point& p : line) filament_add_point(f, p);
            close_filament_if_ends_coincide(f);
            drawn.filaments.push_back(std::move(f));
        }
    } else {
        t.lines.clear();
        drawn.name = t.error;
    }
    result = std::move(drawn);
}
