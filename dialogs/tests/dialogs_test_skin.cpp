#include "dialogs/tests/dialogs_test_skin.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_pngimage.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"

namespace dialogs_test {
namespace {

// The chrome's test data, beside this folder's (which need not exist).
std::string SkinsFolder() {
  const std::filesystem::path data(PAGORY_TEST_DATA);
  return (data.parent_path().parent_path().parent_path() / "app" / "chrome" / "tests" / "data" /
          "skins")
      .string();
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

TestSkin::TestSkin() { Apply(SkinsFolder()); }

TestSkin::TestSkin(uint32_t radio_colour, uint32_t radio_hover_colour) {
  namespace fs = std::filesystem;
  std::error_code error;
  copy_ = (fs::temp_directory_path() / ("dialogs_skin_" + std::to_string(::getpid()))).string();
  fs::remove_all(copy_, error);
  fs::create_directories(copy_, error);
  fs::copy(fs::path(SkinsFolder()) / "Blue_tv", fs::path(copy_) / "Blue_tv",
           fs::copy_options::recursive, error);
  const struct {
    const char* name;
    uint32_t colour;
  } radios[] = {{"radio.png", radio_colour}, {"radio_hover.png", radio_hover_colour}};
  for (const auto& radio : radios) {
    plat::Image square;
    square.width = square.height = 16;
    square.pixels.assign(256, 0xFF000000u | radio.colour);
    plat::test::UiSession::SavePng(square, copy_ + "/Blue_tv/LoginDlg/" + radio.name);
  }
  Apply(copy_);
}

void TestSkin::Apply(const std::string& folder) {
  // The skin's pictures are PNG files.
  Reader_InstallKitImageCodecs();
  CReader_SkinList::SetSkinsFolderOverride(Wide(folder));
  list_ = std::make_unique<CReader_SkinList>();
  Reader_SetSkinList(list_.get());
  const int index = list_->FindByName(u"Blue_tv");
  if (index > 0) applied_ = list_->Apply(index) == 1;
}

TestSkin::~TestSkin() {
  KitVisualManager::SetDefaultManager(nullptr);
  Reader_SetSkinList(nullptr);
  CReader_SkinList::SetSkinsFolderOverride(u"");
  Reader_UninstallKitImageCodecs();
  if (!copy_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(copy_, error);
  }
}

std::string TestSkin::PicturePath(const std::string& relative) {
  return SkinsFolder() + "/Blue_tv/" + relative;
}

}  // namespace dialogs_test
