// Three-dimensional points and vectors.
#pragma once

struct Point {
    double x = 0, y = 0, z = 0;
};
