#include "app/chrome/tests/chrome_skin_fixture.h"

#include <fstream>
#include <sstream>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/image_codecs.h"
#include "platform/kit/kit_image_list.h"

namespace chrome_test {

namespace fs = std::filesystem;

fs::path TestSkinSource() { return fs::path(DataPath("skins")) / "Blue_tv"; }

fs::path MakeSkinsFolder(const std::string& name) {
  fs::path skins = TempFolder(name) / "Skins";
  fs::create_directories(skins);
  return skins;
}

fs::path AddTestSkin(const fs::path& skins, const std::string& folder,
                     const std::string& description) {
  const fs::path target = skins / folder;
  fs::create_directories(target);
  fs::copy(TestSkinSource(), target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  if (!description.empty()) fs::rename(target / "Blue_tv.xml", target / (description + ".xml"));
  return target;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

COLORREF CellPixel(const std::string& name, int cell_width, int cell_height, int cell, int x,
                   int y) {
  std::string relative = name;
  for (char& c : relative)
    if (c == '\\') c = '/';
  const std::string path = (TestSkinSource() / relative).string();
  KitImageList list;
  list.SetImageSize(SIZE{cell_width, cell_height});
  const bool codecs_here = plat::ImageCodecs::Installed() == nullptr;
  if (codecs_here) Reader_InstallKitImageCodecs();
  const bool loaded = list.Load(std::u16string(path.begin(), path.end()));
  if (codecs_here) Reader_UninstallKitImageCodecs();
  if (!loaded) return CLR_INVALID;
  const RECT r = list.GetCellRect(cell);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, list.GetBitmap());
  const COLORREF color = GetPixel(dc, r.left + x, r.top + y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return color;
}

COLORREF CellColor(const std::string& name, int cell_width, int cell_height, int cell,
                   bool across) {
  (void)across;  // cells are numbered in reading order either way
  return CellPixel(name, cell_width, cell_height, cell, cell_width / 2, cell_height / 2);
}

SkinScope::SkinScope(const fs::path& skins) {
  const std::string folder = skins.string();
  CReader_SkinList::SetSkinsFolderOverride(std::u16string(folder.begin(), folder.end()));
  list_ = std::make_unique<CReader_SkinList>(&classic);
  Reader_SetSkinList(list_.get());
}

SkinScope::~SkinScope() {
  KitVisualManager::SetDefaultManager(nullptr);
  Reader_SetSkinList(nullptr);
  CReader_SkinList::SetSkinsFolderOverride(u"");
}

CReaderStyle* SkinScope::Make(int index) {
  list_->Apply(index == -2 ? list_->GetCurrent() : index);
  return FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance());
}

}  // namespace chrome_test
