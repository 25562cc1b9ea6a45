// The suite's main: like the program's, it registers the program's
// resources first, so the program's strings and dialogs are found.
#include <gtest/gtest.h>

#include "app/core/resources/reader_resources.h"

int main(int argc, char** argv) {
  Reader_RegisterProgramResources();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
