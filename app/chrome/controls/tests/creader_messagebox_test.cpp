// The program's message box: its record, button sets and labels from the
// layer's "user32.dll" strings, and the text the box copies.
#include "app/chrome/controls/creader_messagebox.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"

namespace creader_messagebox_test {
namespace {

TEST(MessageBoxParams, PointerCarryingFieldsArePointerSized) {
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::hwndOwner), sizeof(void*));
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::lpszText), sizeof(void*));
  EXPECT_EQ(sizeof(CReader_MessageBoxParams::pCheckBoxResult), sizeof(void*));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, hwndOwner),
            offsetof(CReader_MessageBoxParams, hInstance));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, lpszCheckBoxText),
            offsetof(CReader_MessageBoxParams, pCheckBoxResult));
  EXPECT_LT(offsetof(CReader_MessageBoxParams, lpszCustomText),
            offsetof(CReader_MessageBoxParams, nCustomId));
  EXPECT_EQ(CReader_MessageBoxParams{}.cbSize, 40u);
}

TEST(MessageBox, ButtonSetsAndTheirLabels) {
  plat::test::UiSession ui;
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  ASSERT_NE(user32, nullptr);
  const struct {
    uint32_t style;
    std::vector<std::u16string> labels;
  } kCases[] = {
      {0, {u"OK"}},
      {1, {u"OK", u"Cancel"}},
      {2, {u"&Abort", u"&Retry", u"&Ignore"}},
      {3, {u"&Yes", u"&No", u"Cancel"}},
      {4, {u"&Yes", u"&No"}},
      {5, {u"&Retry", u"Cancel"}},
      {6, {u"Cancel", u"&Try Again", u"&Continue"}},
      {7, {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::u16string> labels;
    for (int id : Reader_MessageBoxButtonSet(c.style))
      labels.push_back(Reader_MessageBoxButtonLabel(id, user32, 0));
    EXPECT_EQ(labels, c.labels) << "set " << c.style;
  }
  // Without the library the table's own texts; an id outside it no label.
  EXPECT_EQ(Reader_MessageBoxButtonLabel(10, nullptr, 0), u"&Try Again");
  EXPECT_EQ(Reader_MessageBoxButtonLabel(8, user32, 0), u"");
  FreeLibrary(user32);
}

TEST(MessageBox, TextsByPointerOrId) {
  const char16_t* text = u"Hello";
  EXPECT_EQ(Reader_MessageBoxText(reinterpret_cast<uintptr_t>(text), nullptr, 0), u"Hello");
  EXPECT_EQ(Reader_MessageBoxText(0, nullptr, 0), u"");
  plat::test::UiSession ui;
  HMODULE user32 = LoadLibraryW(u"user32.dll");
  EXPECT_EQ(Reader_MessageBoxText(805, user32, 0), u"&Yes");
  // A missing string is empty.
  EXPECT_EQ(Reader_MessageBoxText(799, user32, 0), u"");
  FreeLibrary(user32);
}

TEST(MessageBox, CopiedTextInTheDashLineLayout) {
  const std::u16string d = u"---------------------------\r\n";
  EXPECT_EQ(Reader_MessageBoxCopyText(u"Title", u"Hello", false, u"", {u"&Yes", u"&No"}),
            d + u"Title\r\n" + d + u"Hello\r\n" + d + u"Yes No \r\n" + d);
  EXPECT_EQ(Reader_MessageBoxCopyText(u"Title", u"Hello", true, u"Don't ask", {u"OK"}),
            d + u"Title\r\n" + d + u"Hello\r\n" + d + u"Don't ask\r\n" + d + u"OK \r\n" + d);
  EXPECT_EQ(Reader_StripMnemonic(u"Save && &Close"), u"Save & Close");
  EXPECT_EQ(Reader_StripMnemonic(u"trailing&"), u"trailing");
}

}  // namespace
}  // namespace creader_messagebox_test
