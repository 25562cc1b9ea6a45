#include <gtest/gtest.h>
#include "platform/shell/shell_api.h"
TEST(ShellPaths, Placeholder) {}
