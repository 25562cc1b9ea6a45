#include "platform/controls/tests/controls_fixture.h"
