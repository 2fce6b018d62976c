/*
 * Opens a shared library by its file name and looks functions up through typed pointers that
 * find() fills in. A failed open or lookup gives a null pointer, turns usable() false and leaves a
 * reason in error(), so a caller can make several lookups in a row and check once afterwards.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SharedLibrary, FindsFunctionsByNameAndSaysWhatIsMissing) {
    SharedLibrary math("libm.so.6");
    double (*cosine)(double) = nullptr;
    math.find(cosine, "cos");
    ASSERT_TRUE(math.usable()) << math.error();
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    void (*missing)() = nullptr;
    void (*alsoMissing)() = nullptr;
    math.find(missing, "no_such_function_here");
    math.find(alsoMissing, "another_missing_one");
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(math.usable());
    EXPECT_EQ(math.error(), "libm.so.6 has no no_such_function_here");  // the first failure is kept
}

TEST(SharedLibrary, AFileThatDoesNotOpenNamesItselfAndFindsNothing) {
    SharedLibrary absent("libmotoflip-absent.so.9");
    // The pointer starts non-null, so the null check below proves that find() wrote to it.
    int (*function)() = reinterpret_cast<int (*)()>(1);
    absent.find(function, "anything");
    EXPECT_EQ(function, nullptr);
    EXPECT_FALSE(absent.usable());
    EXPECT_NE(absent.error().find("libmotoflip-absent.so.9 could not be loaded ("), std::string::npos) << absent.error();
}

}  // namespace
}  // namespace engine
