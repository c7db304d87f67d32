// Reading back what a window shows.
#pragma once

#include <GL/gl.h>

#include <cstdint>

// The whole current window as packed 32-bit pixels of FORMAT (GL_RGBA: the bytes R, G,
// B, A in memory order), bottom row first, read from BUFFER (GL_BACK, GL_FRONT) after
// glFinish. *width and *height get the window's size. The caller frees the block with
// free(); null after reporting "can't get memory for buffer".
uint32_t* read_window_pixels(int* width, int* height, GLenum buffer, GLenum format);
