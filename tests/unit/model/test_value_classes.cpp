// The point and filament value classes: their state and the lines they print.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/value_classes.h"

namespace {

TEST(ValueClasses, ANewFilamentIsOpenAndEmptyAndSaysSo) {
    ::testing::internal::CaptureStdout();
    // The constructor prints its own line, so the capture has to start before f is built; starting
    // it later would miss the text.
    SimpleFilament f;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "init filament\n");
    EXPECT_FALSE(f.closed());
    ASSERT_TRUE(f.points());
    EXPECT_TRUE(f.points()->empty());

    SimplePoint p;
    EXPECT_EQ(p.x(), 0);
    EXPECT_EQ(p.y(), 0);
    EXPECT_EQ(p.z(), 0);
}

TEST(ValueClasses, AddingByCoordinatesMakesOnePointAndPrintsIt) {
    ::testing::internal::CaptureStdout();
    SimpleFilament f;
    f.addPointXYZ(1, 2, 3);
    // Coordinates are printed with six decimals and no exponent: -0.5 comes out as -0.500000 and
    // 1e6 as 1000000.000000.
    f.addPointXYZ(-0.5, 0, 1e6);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "init filament\nadded point 1.000000 2.000000 3.000000\n"
              "added point -0.500000 0.000000 1000000.000000\n");
    ASSERT_EQ(f.points()->size(), 2u);
    const SimplePoint& p = *f.points()->front();
    EXPECT_EQ(p.x(), 1);
    EXPECT_EQ(p.y(), 2);
    EXPECT_EQ(p.z(), 3);
}

TEST(ValueClasses, PointsAreHeldAsObjectsNotCopies) {
    ::testing::internal::CaptureStdout();
    SimpleFilament f;
    auto p = std::make_shared<SimplePoint>();
    f.addPoint(p);
    // The same pointer goes in twice. The array keeps duplicates, so its size becomes 2, and
    // addPoint prints nothing, unlike addPointXYZ.
    f.addPoint(p);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "init filament\n");  // silent
    ASSERT_EQ(f.points()->size(), 2u);
    // This compares pointers, not coordinates, so it holds because both slots refer to one object;
    // setX(7) through p then shows in the second slot.
    EXPECT_EQ((*f.points())[0], (*f.points())[1]);
    p->setX(7);
    EXPECT_EQ((*f.points())[1]->x(), 7);

    f.setClosed(true);
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(f.points()->size(), 2u);  // closing changes nothing in the points
}

TEST(ValueClasses, ReplacingThePointsArray) {
    ::testing::internal::CaptureStdout();
    SimpleFilament f;
    ::testing::internal::GetCapturedStdout();
    // Holding a copy of the shared pointer keeps the old array alive after the swap, so a use
    // count of 1 means old_array is its sole owner.
    auto old_array = f.points();
    auto array = std::make_shared<SimplePointArray>();
    f.setPoints(array);
    EXPECT_EQ(f.points(), array);
    EXPECT_EQ(old_array.use_count(), 1);  // the filament let go of its old array
    f.addPoint(std::make_shared<SimplePoint>());
    EXPECT_EQ(array->size(), 1u);  // the filament shares the array it was given
}

}  // namespace
