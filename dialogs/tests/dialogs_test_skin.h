// The chrome's committed test skin "Blue_tv" as the current look, for the
// tests of what the dialogs draw in the skinned style.
#ifndef DIALOGS_TESTS_DIALOGS_TEST_SKIN_H_
#define DIALOGS_TESTS_DIALOGS_TEST_SKIN_H_

#include <cstdint>
#include <memory>
#include <string>

class CReader_SkinList;

namespace dialogs_test {

// While it lives the skinned look with the test skin is current; the
// plain look comes back when it goes.
class TestSkin {
 public:
  // With radio_colours, a copy of the skin whose "LoginDlg" radio pictures
  // are 16 x 16 squares of those colours (unchecked, checked), the size
  // the radio button draws them at.
  TestSkin();
  TestSkin(uint32_t radio_colour, uint32_t radio_hover_colour);
  ~TestSkin();
  TestSkin(const TestSkin&) = delete;
  TestSkin& operator=(const TestSkin&) = delete;

  bool IsApplied() const { return applied_; }
  // A picture of the skin, by its path below the skin's folder.
  static std::string PicturePath(const std::string& relative);

 private:
  void Apply(const std::string& folder);

  std::unique_ptr<CReader_SkinList> list_;
  std::string copy_;
  bool applied_ = false;
};

}  // namespace dialogs_test

#endif  // DIALOGS_TESTS_DIALOGS_TEST_SKIN_H_
