// The suite's main: like the program's, it registers the program's
// resources first, so FindResourceW(NULL, ...) finds them.
#include <gtest/gtest.h>

#include "app/core/resources/reader_resources.h"

int main(int argc, char** argv) {
  Reader_RegisterProgramResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
