#include "ui/txt_objects.h"

// Placeholder body: text objects come with the txt command; none exists yet.
void delete_temporary_txt_objects() {}
void draw_txt_overlay() {}
