/*
 * Backs commands that switch a flag, replace an optional text, test for a character, compute
 * Ackermann's function, wait, or report on OpenGL. The integer switch runs the byte switch on a
 * copy and stores the result only on success. The OpenGL report reads its strings and numbers
 * through two small wrappers, and refreshes the shared accumulation flag on the way. That flag
 * stays 0 until a report has run with graphics on.
 */
#include "core/utilities.h"

#include <GL/freeglut.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/random.h"
#include "core/runtime.h"

using namespace core;

namespace core {
int hardware_accumulation_buffer = 0;
}  // namespace core

// ---------------------------------------------------------------------------
// Helpers

namespace {
enum class SwitchWord { toggle, on, off };
// The exact rows keep a lone "o" from counting as on or off; it then falls through to the letter
// test and is refused.
constexpr OptionRow<SwitchWord> kSwitchWords[] = {
    {"toggle", SwitchWord::toggle},
    {"enabled", SwitchWord::on},
    {"on", SwitchWord::on, OptionMatch::exact},
    {"disabled", SwitchWord::off},
    {"off", SwitchWord::off, OptionMatch::exact},
};
}  // namespace

// The caller passes the number read from the word as value, which counts only when the word
// matches no row and does not begin with a letter: value 3 stores 1, value 0 stores 0.
bool set_or_show_switch(unsigned char* flag, const char* word, int value, const char* name) {
    if (word) {
        unsigned char next;
        const std::optional<SwitchWord> said = match_option_row(word, kSwitchWords);
        if (said == SwitchWord::toggle)
            next = *flag ^ 1;
        else if (said == SwitchWord::on)
            next = 1;
        else if (said == SwitchWord::off)
            next = 0;
        else if (std::isalpha((unsigned char)word[0]))
            return false;
        else
            next = value != 0;
        *flag = next;
    }
    print_output_string(std::string(name) + " is " + (*flag == 1 ? "on\n" : "off\n"));
    return true;
}

bool set_or_show_int_switch(int* flag, const char* word, int value, const char* name) {
    // Reduced to 0 or 1 first, so that flipping the lowest bit is a true toggle: a flag of 4
    // becomes 1, then 0.
    unsigned char copy = *flag != 0;
    if (!set_or_show_switch(&copy, word, value, name)) return false;
    *flag = copy;
    return true;
}

// The slot must hold null or memory that free accepts, since the old text is freed here.
void set_optional_string(char** slot, const char* text) {
    constexpr OptionRow<bool> kNone[] = {{"none", true}};
    if (match_option_row(text, kNone)) {
        std::free(*slot);
        *slot = nullptr;
        return;
    }
    const size_t n = std::strlen(text);
    // The zeroed buffer supplies the terminator that memcpy leaves out: a text of 5 characters
    // gets 107 bytes.
    char* copy = static_cast<char*>(std::calloc(n + 102, 1));
    if (!copy) {
        report_message("!can't get memory for a text");
        return;
    }
    // Copied before the old text is freed, so text may point into the slot's own buffer; a failed
    // allocation likewise leaves the old text in place.
    std::memcpy(copy, text, n);
    std::free(*slot);
    *slot = copy;
}

// Without the test of c, strchr would find the terminator and a zero character would count as
// present in every text.
bool string_contains_char(const char* text, char c) { return text && c && std::strchr(text, c) != nullptr; }
bool string_contains_dot(const char* text) { return string_contains_char(text, '.'); }
bool string_contains_colon(const char* text) { return string_contains_char(text, ':'); }

long long ackermann(long long m, long long n) {
    // A negative n with m = 0 passes and gives n + 1.
    if (m < 0 || (n < 0 && m > 0)) return 0;
    // A(m, n) = A(m - 1, A(m, n - 1)): the outer call becomes the loop over m.
    for (; m > 0; m--) n = n == 0 ? 1 : ackermann(m, n - 1);
    // With m used up this is A(0, n). For A(1, 1), the inner call A(1, 0) gives 2, so n is 2 and
    // the result 3.
    return n + 1;
}

void busy_wait_seconds(double seconds) { pause_seconds(seconds); }

// ---------------------------------------------------------------------------
// OpenGL information

namespace {

// glGetString gives null on an error; the label is then printed alone.
void print_gl_string(const char* label, GLenum which) {
    const GLubyte* text = glGetString(which);
    print_output_string(std::string(label) + (text ? reinterpret_cast<const char*>(text) : "") + "\n");
}

// A query that OpenGL rejects leaves value untouched, so it reads as 0.
GLint gl_integer(GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

}  // namespace

void print_gl_info(const char* option) {
    if (!graphics_on) {
        print_output_text("Not running in graphics mode.\n");
        return;
    }
    print_gl_string("OpenGL version: ", GL_VERSION);
    print_gl_string("Vendor: ", GL_VENDOR);
    print_gl_string("Renderer: ", GL_RENDERER);
    // Done before the option is looked at, so that the plain form updates the flag too.
    hardware_accumulation_buffer = gl_integer(GL_ACCUM_GREEN_BITS) >= 8;
    if (!option) return;
    constexpr OptionRow<bool> kExtensions[] = {{"ext", true}};
    if (match_option_row(option, kExtensions)) {
        print_gl_string("Extensions: ", GL_EXTENSIONS);
        return;
    }
    GLfloat range[2] = {0, 0}, granularity = 0;
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    glGetFloatv(GL_POINT_SIZE_GRANULARITY, &granularity);
    print_printf("Point sizes from %f to %f with granularity %f.\n", range[0], range[1], granularity);
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
    print_printf("Line widths from %f to %f with granularity %f.\n", range[0], range[1], granularity);
    print_printf("draw buffer: %d %d %d %d (bits in red, green, blue, alpha channels)\n",
                 gl_integer(GL_RED_BITS), gl_integer(GL_GREEN_BITS), gl_integer(GL_BLUE_BITS),
                 gl_integer(GL_ALPHA_BITS));
    print_printf("depth buffer: %d bits,  ", gl_integer(GL_DEPTH_BITS));
    print_printf("stencil buffer: %d bits\n", gl_integer(GL_STENCIL_BITS));
    print_printf("accumulation buffer: %d %d %d %d (bits in red, green, blue, alpha channels)\n",
                 gl_integer(GL_ACCUM_RED_BITS), gl_integer(GL_ACCUM_GREEN_BITS),
                 gl_integer(GL_ACCUM_BLUE_BITS), gl_integer(GL_ACCUM_ALPHA_BITS));
    print_printf("max texture size: %d,  ", gl_integer(GL_MAX_TEXTURE_SIZE));
    print_printf("max hardware lights: %d,  ", gl_integer(GL_MAX_LIGHTS));
    print_printf("number aux buffers: %d\n", gl_integer(GL_AUX_BUFFERS));
    print_output_text("use the command `GLinfo ext' to see supported extensions\n");
}
