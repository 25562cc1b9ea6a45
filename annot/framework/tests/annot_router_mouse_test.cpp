// The router's mouse operations: selection rules, capture, drags.
#include "annot/framework/tests/annot_router_fakes.h"
#include "gtest/gtest.h"

namespace {}  // namespace
