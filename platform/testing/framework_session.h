// The test session's support for the framework: a test application that
// records its idle calls and lets a test add pre-translation and idle
// behaviour, and the name of the plug-in-style test module. Linked only by
// tests.
#ifndef PLATFORM_TESTING_FRAMEWORK_SESSION_H_
#define PLATFORM_TESTING_FRAMEWORK_SESSION_H_

#include <functional>
#include <vector>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_wnd.h"
#include "platform/testing/controls_session.h"

namespace plat::test {

class TestApp : public FwApp {
 public:
  explicit TestApp(const char16_t* name = u"TestApp") : FwApp(name) {}
  // Fails the test when the modeless windows were left disabled.
  ~TestApp() override;

  // Every OnIdle count, in order.
  std::vector<LONG> idle_counts;
  // The program-style message filter, asked before the window walk.
  std::function<BOOL(MSG*)> filter;
  // Extra idle work: answers whether more is wanted (after the base).
  std::function<BOOL(LONG)> on_idle;

  BOOL OnIdle(LONG count) override;
  BOOL PreTranslateMessage(MSG* msg) override;
};

// The file name of the plug-in-style test module (a shared library with a
// static application, its own pack and an exported filter), for
// LoadLibraryW.
inline constexpr const char16_t* kTestFrameworkModule = u"testmod_fw.dll";

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FRAMEWORK_SESSION_H_
