// Hostile skin descriptions: the input read as a description file through
// the skinned look's ResetColours and LoadColours; an input whose first
// byte is the marker 'S' is also written, less that byte, as the
// description of a skin folder holding the test skin's pictures, the look
// is made from it and paints a few of every kind of bar and tab on a small
// surface. It is the libFuzzer target chrome_skin_fuzzer and, through
// ChromeSkinFuzzOne, the seed replay of the chrome's test suite.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_popup_menu_bar.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_tag_reader.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"

namespace chrome_skin_fuzz {

constexpr uint8_t kFolderMarker = 'S';

void Paint(CReaderStyle& style) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 64;
  info.bmiHeader.biHeight = -48;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT rect{0, 0, 64, 48};
  KitStatusBar status;
  KitToolbar toolbar;
  KitMenuBar menu;
  KitPopupMenuBar popup;
  KitCaptionBar caption;
  for (KitControlBar* bar :
       std::initializer_list<KitControlBar*>{&status, &toolbar, &menu, &popup, &caption, nullptr}) {
    style.OnFillBarBackground(dc, bar, rect);
    style.OnDrawSeparator(dc, bar, rect, TRUE);
    style.OnDrawBarGripper(dc, rect, FALSE, bar);
  }
  KitToolbarButton button;
  for (UINT bits_style : {0u, KitButtonStyle::kChecked, KitButtonStyle::kPressed}) {
    button.m_nStyle = bits_style;
    style.OnFillButtonInterior(dc, &button, rect, KitVisualManager::ButtonsIsHighlighted);
  }
  for (int tab = 0; tab < 2; ++tab) style.OnDrawTab(dc, rect, tab, tab == 0, nullptr);
  style.OnEraseTabsArea(dc, rect, nullptr);
  style.OnEraseMDIClientArea(dc, rect);
  style.OnDrawMenuBorder(dc, nullptr, rect);
  style.DrawCaptionButton(dc, rect, 61536, 2, FALSE, TRUE);
  style.DrawLoginDlgImage(dc, rect, u"LoginDlg\\tv_Login_bg.png");
  style.OnDrawRibbonSliderThumb(dc, nullptr, rect, TRUE, FALSE, FALSE);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace chrome_skin_fuzz

// skin_source: the test skin's folder (its pictures are copied); empty
// skips the folder part.
int ChromeSkinFuzzOne(const uint8_t* data, size_t size, const std::string& skin_source) {
  namespace fs = std::filesystem;
  using namespace chrome_skin_fuzz;
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    CReaderStyle style;  // no skin list: the defaults only
    KitTagReader reader(text);
    style.ResetColours();
    style.LoadColours(reader);
    Paint(style);
  }
  if (size == 0 || data[0] != kFolderMarker || skin_source.empty()) return 0;
  std::string root = (fs::temp_directory_path() / "chrome_skin_fuzz_XXXXXX").string();
  if (!mkdtemp(root.data())) return 0;
  const fs::path skin = fs::path(root) / "Skins" / "Blue_tv";
  std::error_code error;
  fs::create_directories(skin, error);
  fs::copy(skin_source, skin, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
           error);
  {
    std::ofstream out(skin / "Blue_tv.xml", std::ios::binary | std::ios::trunc);
    out.write(text.data() + 1, static_cast<std::streamsize>(text.size() - 1));
  }
  const std::string skins = (fs::path(root) / "Skins").string();
  CReader_SkinList::SetSkinsFolderOverride(std::u16string(skins.begin(), skins.end()));
  {
    CReader_SkinList list;
    Reader_SetSkinList(&list);
    {
      CReaderStyle style;
      Paint(style);
    }
    Reader_SetSkinList(nullptr);
  }
  CReader_SkinList::SetSkinsFolderOverride(u"");
  fs::remove_all(root, error);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef CHROME_SKIN_SOURCE
  return ChromeSkinFuzzOne(data, size, CHROME_SKIN_SOURCE);
#else
  return ChromeSkinFuzzOne(data, size, "");
#endif
}
#endif
