#include "platform/testing/framework_session.h"

namespace plat::test {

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
