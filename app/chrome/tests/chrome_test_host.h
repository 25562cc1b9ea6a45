// The chrome host most of the chrome's tests need: a classic-look program
// whose toolbar mode, frame window and look are fields a test sets. A test
// that wants more of the host derives and overrides it.
#ifndef APP_CHROME_TESTS_CHROME_TEST_HOST_H_
#define APP_CHROME_TESTS_CHROME_TEST_HOST_H_

#include "app/chrome/chrome_host.h"

namespace chrome_test {

class TestHost : public IReader_ChromeHost {
 public:
  int IsTabbedToolbarMode() override { return tabbed; }
  FwWnd* GetFrameWindow() override { return frame; }
  int IsInPlaceActive() override { return 0; }
  int IsClassicLook() override { return classic; }
  // The look stays what classic says; a host that follows the switch
  // overrides this.
  void SetClassicLook(int) override {}

  int tabbed = 0;
  FwWnd* frame = nullptr;
  int classic = 1;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_TEST_HOST_H_
