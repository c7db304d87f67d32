/*
 * Builds a chain of shared points: addPointXYZ makes a fresh point, hands it to addPoint and then
 * traces it.
 */
#include "model/value_classes.h"

#include <cstdio>

// The traces go straight to standard output, not through the print routine.
SimpleFilament::SimpleFilament() : points_(std::make_shared<SimplePointArray>()) {
    std::fputs("init filament\n", stdout);
    std::fflush(stdout);
}

void SimpleFilament::addPoint(const SimplePointRef& point) {
    // setPoints can store a null array, so a new one is made before the append.
    if (!points_) points_ = std::make_shared<SimplePointArray>();
    points_->push_back(point);
}

void SimpleFilament::addPointXYZ(double x, double y, double z) {
    auto point = std::make_shared<SimplePoint>();
    point->setX(x);
    point->setY(y);
    point->setZ(z);
    addPoint(point);
    std::printf("added point %f %f %f\n", x, y, z);
    std::fflush(stdout);
}
