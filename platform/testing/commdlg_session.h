// The test session's answers to the common dialogs: each registers a
// one-shot responder that drives the real dialog when it turns modal.
#pragma once

namespace plat::test {}  // namespace plat::test
