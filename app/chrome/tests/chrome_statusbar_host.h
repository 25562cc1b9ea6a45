// A chrome host for the status bar's tests: the frame's flags as fields,
// a settings store of one map, and message boxes recorded and answered.
#ifndef APP_CHROME_TESTS_CHROME_STATUSBAR_HOST_H_
#define APP_CHROME_TESTS_CHROME_STATUSBAR_HOST_H_

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/core/config/creader_settingsstore.h"

namespace chrome_test {

class MapSettingsStore : public CReader_SettingsStore {
 public:
  bool WriteInt(const char16_t* section, const char16_t* name, uint32_t value) override {
    values[Key(section, name)] = value;
    return true;
  }
  uint32_t ReadInt(const char16_t* section, const char16_t* name, uint32_t fallback) override {
    auto it = values.find(Key(section, name));
    return it == values.end() ? fallback : it->second;
  }
  static std::u16string Key(const char16_t* section, const char16_t* name) {
    return std::u16string(section) + u"\\" + name;
  }
  std::map<std::u16string, uint32_t> values;
};

class StatusBarHost : public IReader_ChromeHost {
 public:
  int IsTabbedToolbarMode() override { return 0; }
  FwWnd* GetFrameWindow() override { return frame; }
  int IsInPlaceActive() override { return 0; }
  int IsClassicLook() override { return 1; }
  void SetClassicLook(int) override {}
  int IsStatusBarShown() override { return status_bar_shown; }
  void SetStatusBarShown(int shown) override { status_bar_shown = shown; }
  int AreDocumentElementsShown() override { return document_elements_shown; }
  int IsFullScreen() override { return full_screen; }
  CReader_SettingsStore* GetSettingsStore() override { return &store; }
  int MessageBox(HWND, const CKL_WideString& text, UINT style) override {
    std::lock_guard<std::mutex> hold(lock);
    boxes.emplace_back(std::u16string(text), style);
    return answer;
  }
  int OfferZoomMenu(HWND owner, POINT anchor) override {
    offers.push_back(anchor);
    (void)owner;
    return offer_answer;
  }
  std::vector<std::pair<std::u16string, UINT>> Boxes() {
    std::lock_guard<std::mutex> hold(lock);
    return boxes;
  }

  FwWnd* frame = nullptr;
  int status_bar_shown = 1;
  int document_elements_shown = 0;
  int full_screen = 0;
  int answer = IDNO;
  int offer_answer = 0;
  MapSettingsStore store;
  std::vector<POINT> offers;

 private:
  std::mutex lock;
  std::vector<std::pair<std::u16string, UINT>> boxes;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_STATUSBAR_HOST_H_
