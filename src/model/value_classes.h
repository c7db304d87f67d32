// Two small value classes that hold a polygonal chain on their own terms: SimplePoint,
// one point in space, and SimpleFilament, a growable ordered array of shared SimplePoint
// objects with a closed flag. They stand beside Point and Filament and convert nothing
// to or from them. SimpleFilament traces its construction and each point added by
// coordinates on standard output.
#pragma once

#include <memory>
#include <vector>

class SimplePoint {
  public:
    double x() const { return x_; }
    void setX(double v) { x_ = v; }
    double y() const { return y_; }
    void setY(double v) { y_ = v; }
    double z() const { return z_; }
    void setZ(double v) { z_ = v; }

  private:
    double x_ = 0;
    double y_ = 0;
    double z_ = 0;
};

using SimplePointRef = std::shared_ptr<SimplePoint>;
// The points array: it holds the point objects themselves, so one object given twice is
// held twice.
using SimplePointArray = std::vector<SimplePointRef>;

class SimpleFilament {
  public:
    // Open, with a new empty points array; prints "init filament".
    SimpleFilament();

    // Appends the point object itself, not a copy.
    void addPoint(const SimplePointRef& point);
    // Appends a new point with these coordinates and prints "added point X Y Z".
    void addPointXYZ(double x, double y, double z);

    bool closed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    // The array is shared: the filament keeps the one it is given and lets go of its old one.
    const std::shared_ptr<SimplePointArray>& points() const { return points_; }
    void setPoints(std::shared_ptr<SimplePointArray> points) { points_ = std::move(points); }

  private:
    signed char closed_ = 0;
    std::shared_ptr<SimplePointArray> points_;
};
