// Module resources: a pack compiled from objtest.rcs read through the
// application's text, dialog and image loaders, and the "In" variants that
// borrow another module's resources for one call.
#include <memory>

#include <gtest/gtest.h>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/tests/app_test_fakes.h"
#include "objtest_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"

namespace app_resources_test {

namespace {

using app_test::AppFixture;

std::u16string Text(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  const int length = GetWindowTextW(hwnd, buffer, 256);
  return std::u16string(buffer, static_cast<size_t>(length));
}

struct PackDeleter {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};
using PackPtr = std::unique_ptr<CReader_ResourcePack, PackDeleter>;

INT_PTR EmptyDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST(AppResources, ModulePackGivesTextsDialogsAndImages) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  AppFixture f;
  app_test::LanguageDir languages;
  languages.Activate(0);
  CReader_CompiledResData data(objtest_pack());
  PackPtr pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(CReader_ResourcePack::Create(nullptr), nullptr);

  EXPECT_EQ(Text(f.app.LoadStringFrom(pack.get(), IDS_OBJTEST_GREETING)), u"Module greeting");
  EXPECT_EQ(Text(f.app.LoadStringFrom(pack.get(), IDS_OBJTEST_SECOND)), u"Second block text");
  EXPECT_EQ(Text(f.app.LoadStringFrom(pack.get(), 3002)), u"");

  // The dialog made from the pack's template, its texts then changed; the
  // translation without a language file puts the pack's texts back.
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(IDD_OBJTEST_DIALOG), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  HGLOBAL loaded = pack->LoadResource(found);
  const void* dialog_template = pack->LockResource(loaded);
  ASSERT_NE(dialog_template, nullptr);
  EXPECT_GT(pack->SizeofResource(found), 0u);
  HWND owner = ui.CreateTopLevel(u"Owner", DefWindowProcW, {0, 0, 400, 300});
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           static_cast<LPCDLGTEMPLATEW>(dialog_template), owner,
                                           EmptyDialogProc, 0);
  pack->FreeResource(loaded);
  ASSERT_NE(dialog, nullptr);
  SetWindowTextW(dialog, u"changed");
  SetDlgItemTextW(dialog, IDC_OBJTEST_LABEL, u"changed");
  EXPECT_EQ(f.app.TranslateWindow(pack.get(), dialog, IDD_OBJTEST_DIALOG), 1);
  EXPECT_EQ(WindowText(dialog), u"Module dialog");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_OBJTEST_LABEL)), u"Label from pack");
  EXPECT_EQ(f.app.TranslateWindow(pack.get(), dialog, 999), 0);

  std::unique_ptr<CKL_Bitmap> image(f.app.LoadPackImage(pack.get(), 3100));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 2);
  EXPECT_EQ(image->GetHeight(), 2);
  EXPECT_EQ(f.app.LoadPackImage(pack.get(), 3101), nullptr);
  EXPECT_EQ(f.app.LoadPackImage(nullptr, 3100), nullptr);

  // An active language file's text comes first.
  languages.Activate(49014, "<Item id=\"3001\" text=\"Bonjour\"/>");
  EXPECT_EQ(Text(f.app.LoadStringFrom(pack.get(), IDS_OBJTEST_GREETING)), u"Bonjour");
  EXPECT_EQ(Text(f.app.LoadStringFrom(pack.get(), IDS_OBJTEST_SECOND)), u"Second block text");
  DestroyWindow(dialog);
  DestroyWindow(owner);
}

TEST(AppResources, PackMakesMenusBitmapsAndCursors) {
  plat::test::UiSession ui;
  CReader_CompiledResData data(objtest_pack());
  PackPtr pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);

  HMENU menu = pack->LoadMenu(IDM_OBJTEST_MENU);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 2);
  DestroyMenu(menu);
  EXPECT_EQ(pack->LoadMenu(IDM_OBJTEST_MENU + 1), nullptr);

  HBITMAP bitmap = pack->LoadBitmap(3300);
  ASSERT_NE(bitmap, nullptr);
  BITMAP info = {};
  ASSERT_NE(GetObjectW(bitmap, sizeof(info), &info), 0);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(bitmap);
  EXPECT_EQ(pack->LoadBitmap(IDS_OBJTEST_GREETING), nullptr);

  HCURSOR cursor = pack->LoadCursor(3400);
  EXPECT_NE(cursor, nullptr);
  if (cursor) DestroyCursor(cursor);
  EXPECT_EQ(pack->LoadCursor(3300), nullptr);
}

TEST(AppResources, InVariantsRestoreTheResourceModuleOnEveryPath) {
  plat::test::UiSession ui;
  AppFixture f;
  app_test::LanguageDir languages;
  languages.Activate(0);
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), objtest_pack());
    return true;
  }();
  ASSERT_TRUE(registered);
  HINSTANCE program = GetModuleHandleW(nullptr);
  HINSTANCE layer = GetModuleHandleW(u"user32.dll");
  ASSERT_NE(layer, nullptr);
  FwSetResourceHandle(layer);

  EXPECT_EQ(Text(f.app.LoadStringIn(program, IDS_OBJTEST_GREETING)), u"Module greeting");
  EXPECT_EQ(FwGetResourceHandle(), layer);
  EXPECT_EQ(Text(f.app.LoadStringIn(program, 3002)), u"");  // missing
  EXPECT_EQ(FwGetResourceHandle(), layer);
  EXPECT_EQ(f.app.TranslateDialogIn(program, nullptr, 999), 0);
  EXPECT_EQ(FwGetResourceHandle(), layer);
  FwSetResourceHandle(program);
}

}  // namespace

}  // namespace app_resources_test
