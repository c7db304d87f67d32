/*
 * Defines the input hook pointers, null at start, so a caller must test one before calling through
 * it.
 */
#include "ui/input_hooks.h"

using namespace ui;

namespace ui {
bool (*special_key_hook)(const char* key_name, int key_code, int x, int y) = nullptr;
void (*view_resize_hook)(int width, int height) = nullptr;
void (*scenery_from_text)(const char* text, int flags) = nullptr;
bool (*view_key_hook)(unsigned char key, bool down, int x, int y) = nullptr;
}  // namespace ui
