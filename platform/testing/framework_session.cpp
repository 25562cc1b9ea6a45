#include "platform/testing/framework_session.h"

#include <gtest/gtest.h>

namespace plat::test {

TestApp::~TestApp() {
  // A modal run that never enabled the modeless windows again would leave
  // the program's floating bars and modeless dialogs dead.
  EXPECT_EQ(GetModelessDisableCount(), 0)
      << "EnableModeless(FALSE) without its EnableModeless(TRUE)";
}

BOOL TestApp::OnIdle(LONG count) {
  idle_counts.push_back(count);
  BOOL more = FwApp::OnIdle(count);
  if (on_idle) more = on_idle(count) || more;
  return more;
}

BOOL TestApp::PreTranslateMessage(MSG* msg) {
  if (filter && filter(msg)) return TRUE;
  return FwApp::PreTranslateMessage(msg);
}

}  // namespace plat::test
