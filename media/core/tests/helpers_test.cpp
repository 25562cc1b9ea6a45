// The document, dialog and drawing helpers of the media family: paths made
// absolute against a document, the Screen annotations of a selection, the
// media file chooser and the system error box, and the rectangle drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/ireader_document.h"
#include "app/objects/tests/document_fakes.h"
#include "app/objects/tests/ui_test_support.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_document.h"
#include "media/core/media_drawing.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"

namespace media_helpers_test {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// A document with a file path and a selection.
class FakeDocument : public IReader_Document {
 public:
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = path;
    return out;
  }
  CReader_Annot* GetSelectedAnnot(int32_t index) override {
    return index >= 0 && index < static_cast<int32_t>(selected.size()) ? selected[index] : nullptr;
  }
  int32_t GetSelectedAnnotCount() override { return static_cast<int32_t>(selected.size()); }
  CKL_WideString path;
  std::vector<CReader_Annot*> selected;
};

TEST(MediaDocument, RelativePathsResolveAgainstTheDocumentsFolder) {
  FakeDocument document;
  document.path = u"/d/docs/sub/f.pdf";
  EXPECT_EQ(Utf8(Media_ResolveRelativePath(&document, u"../media/a.avi")), "/d/docs/media/a.avi");
  EXPECT_EQ(Utf8(Media_ResolveRelativePath(&document, u".\\a.avi")), "/d/docs/sub/a.avi");
  EXPECT_EQ(Utf8(Media_ResolveRelativePath(&document, u"/x/a.avi")), "/x/a.avi");
  EXPECT_EQ(Utf8(Media_ResolveRelativePath(nullptr, u"a.avi")), "a.avi");
  document.path = CKL_WideString();
  EXPECT_EQ(Utf8(Media_ResolveRelativePath(&document, u"a.avi")), "a.avi");
}

// Screens of the selection in its order, by media kind ("IT" makes an
// image); other subtypes never.
TEST(MediaDocument, SelectedScreensByMediaKind) {
  struct Annot {
    const char* name;
    const char* subtype;
    bool image;
  };
  const Annot kAnnots[] = {{"movie", "Screen", false},
                           {"note", "Text", false},
                           {"picture", "Screen", true},
                           {"clip", "Screen", false}};
  std::vector<CPDF_Dictionary*> dicts;
  std::vector<std::unique_ptr<CPDF_Annotation>> cores;
  std::vector<std::unique_ptr<document_fakes::FakeAnnot>> annots;
  FakeDocument document;
  for (const Annot& a : kAnnots) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutName("Subtype", a.subtype);
    if (a.image) dict->PutName("IT", "Img");
    dicts.push_back(dict);
    cores.push_back(std::make_unique<CPDF_Annotation>(dict));
    annots.push_back(std::make_unique<document_fakes::FakeAnnot>(a.name, kReaderAnnotKindOther,
                                                                 cores.back().get(), a.subtype));
    document.selected.push_back(annots.back().get());
  }
  auto names = [&](int mask) {
    std::vector<CReader_Annot*> list = {nullptr};
    Media_CollectSelectedScreens(&document, mask, list);
    std::vector<std::string> out;
    for (CReader_Annot* annot : list) out.push_back(document_fakes::Name(annot));
    return out;
  };
  EXPECT_EQ(names(kMediaKindMultimedia), (std::vector<std::string>{"movie", "clip"}));
  EXPECT_EQ(names(kMediaKindImage), (std::vector<std::string>{"picture"}));
  EXPECT_EQ(names(kMediaKindMultimedia | kMediaKindImage),
            (std::vector<std::string>{"movie", "picture", "clip"}));
  EXPECT_EQ(names(0), std::vector<std::string>{});
  std::vector<CReader_Annot*> list = {nullptr};
  Media_CollectSelectedScreens(nullptr, 3, list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Media_GetMediaKind(nullptr), kMediaKindMultimedia);
  annots.clear();
  cores.clear();
  for (CPDF_Dictionary* dict : dicts) dict->Release();
}

TEST(MediaDialogs, BrowseAnswersTheChosenReadableFile) {
  // The dialog's system image lists live as long as the process: made
  // before the session counts image lists.
  SHFILEINFOW info{};
  SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                 SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
  // The dialog changes the current folder as it ends.
  const fs::path start_folder = fs::current_path();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  app_test::UiFixture f;
  const fs::path dir = fs::temp_directory_path() / ("media_browse_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "clip.avi") << "RIFF";
  const CKL_WideString filter(u"Video (*.avi)|*.avi|All Files (*.*)|*.*||");
  const std::u16string chosen =
      static_cast<const char16_t*>(CKL_WideString::FromUTF8((dir / "clip.avi").string().c_str()));
  plat::test::AnswerFileDialog(ui, {chosen});
  EXPECT_EQ(
      std::u16string(static_cast<const char16_t*>(Media_BrowseMediaFile(&f.app, filter, nullptr))),
      chosen);
  plat::test::AnswerFileDialog(ui, {});
  EXPECT_TRUE(Media_BrowseMediaFile(&f.app, filter, nullptr).IsEmpty());
  EXPECT_TRUE(plat::test::MessageBoxes(ui).empty());
  fs::current_path(start_folder);
  fs::remove_all(dir);
}

TEST(MediaDialogs, SystemErrorsAreShownWithTheirText) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  app_test::UiFixture f;
  SetLastError(0);
  EXPECT_EQ(Media_ReportSystemError(&f.app), 1);
  EXPECT_TRUE(plat::test::MessageBoxes(ui).empty());

  SetLastError(ERROR_FILE_NOT_FOUND);
  char16_t expected[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_FILE_NOT_FOUND, 0, expected, 512, nullptr);
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Media_ReportSystemError(&f.app), 0);
  const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::u16string(expected));
  EXPECT_FALSE(boxes[0].text.empty());
}

TEST(MediaDrawing, RectanglesAreFilledOrFramedAndTheDcRestored) {
  plat::test::UiSession ui;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, 12, 12};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  const COLORREF red = RGB(255, 0, 0);
  const COLORREF blue = RGB(0, 0, 255);
  const COLORREF white = RGB(255, 255, 255);

  Media_DrawRect(dc, KL_RECT{1, 1, 5, 5}, red, true, 1);
  EXPECT_EQ(GetPixel(dc, 1, 1), red);
  EXPECT_EQ(GetPixel(dc, 4, 4), red);
  EXPECT_EQ(GetPixel(dc, 5, 5), white);
  Media_DrawRect(dc, KL_RECT{6, 6, 11, 11}, blue, false, 1);
  EXPECT_EQ(GetPixel(dc, 6, 6), blue);
  EXPECT_EQ(GetPixel(dc, 10, 8), blue);
  EXPECT_EQ(GetPixel(dc, 8, 8), white);  // hollow inside
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  Media_DrawRect(nullptr, KL_RECT{0, 0, 1, 1}, red, true, 1);

  // Without a page view nothing is drawn or changed.
  Media_DrawDragRect(nullptr, nullptr, KL_RECT{0, 0, 4, 4});
  int32_t left = -5, top = -5, right = 500, bottom = 500;
  Media_ClipRectToView(nullptr, left, top, right, bottom);
  EXPECT_EQ(left, -5);
  EXPECT_EQ(bottom, 500);

  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
}  // namespace media_helpers_test
