// The embedding shells: a kit server document opens, saves and closes
// through the framework's paths like any document; the in-place frames are
// made and destroyed without a window and answer kind tests as frames of
// in-place activation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/framework/fw_archive.h"
#include "platform/kit/kit_ole.h"
#include "platform/testing/framework_session.h"

namespace kit_ole_test {
namespace {

int g_live_docs = 0;

class TextOleDoc : public KitOleServerDoc {
 public:
  TextOleDoc() { ++g_live_docs; }
  ~TextOleDoc() override { --g_live_docs; }
  void Serialize(FwArchive& archive) override {
    if (archive.IsLoading()) {
      text.clear();
      char buffer[64];
      UINT n;
      while ((n = archive.Read(buffer, sizeof buffer)) > 0) text.append(buffer, n);
    } else {
      archive.Write(text.data(), static_cast<UINT>(text.size()));
    }
  }
  std::string text;
};

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(KitOleTest, AServerDocumentOpensSavesAndClosesLikeAnyDocument) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  const std::string in = ui.SessionFolder() + "/in.txt", out = ui.SessionFolder() + "/out.txt";
  std::ofstream(in) << "embedded text";

  auto* doc = new TextOleDoc;
  EXPECT_FALSE(doc->IsEmbedded());
  ASSERT_TRUE(doc->OnOpenDocument(Wide(in).c_str()));
  EXPECT_EQ(doc->text, "embedded text");
  doc->OnShowDocument(TRUE);  // no frames: nothing to show, nothing breaks
  doc->text += " changed";
  ASSERT_TRUE(doc->OnSaveDocument(Wide(out).c_str()));
  std::ifstream saved(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "embedded text changed");
  plat::test::AnswerMessageBox(ui, {.text = u"Failed to open document."}, IDOK);  // told
  EXPECT_FALSE(doc->OnOpenDocument(Wide(ui.SessionFolder() + "/missing.txt").c_str()));
  doc->OnCloseDocument();  // auto-deleting
  EXPECT_EQ(g_live_docs, 0);
}

TEST(KitOleTest, InPlaceFramesExistWithoutWindowsAndAnswerKindTests) {
  plat::test::UiSession ui;
  {
    KitOleDocIPFrameWnd in_place;
    EXPECT_EQ(in_place.m_hWnd, nullptr);
    EXPECT_TRUE(in_place.IsKindOf(&FwOleDocIPFrameWnd::kClass));
    EXPECT_TRUE(in_place.IsKindOf(&FwOleIPFrameWnd::kClass));
    EXPECT_TRUE(in_place.IsKindOf(&FwFrameWnd::kClass));
    EXPECT_EQ(std::u16string(in_place.GetStateSection()), u"EmbeddingWindows");
    EXPECT_TRUE(in_place.BuildSharedMenu());
    EXPECT_TRUE(in_place.OnCreateControlBars(nullptr, nullptr));
    KitOleCntrFrameWnd container(&in_place);
    EXPECT_EQ(container.GetInPlaceFrame(), &in_place);
    EXPECT_TRUE(container.IsKindOf(&KitFrameWnd::kClass));
    EXPECT_FALSE(container.IsKindOf(&FwOleIPFrameWnd::kClass));
  }
  KitMDIChildWnd child;
  EXPECT_FALSE(child.IsKindOf(&FwOleDocIPFrameWnd::kClass));
  EXPECT_TRUE(KitOleServerDoc().IsKindOf(&FwOleServerDoc::kClass));
}

}  // namespace
}  // namespace kit_ole_test
