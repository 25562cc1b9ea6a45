// The bookstore plug-in's main view as the main frame keeps it: 20/80 makes
// it the window the caption bar's account messages go to, a closing PDF
// tab's reading progress (10001) is passed on to it with both strings, and
// a destroyed view is forgotten.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/hft/hft_table_app.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_widestring.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/tests/started_reader.h"

namespace frame_storeview_test {
namespace {

std::vector<std::pair<std::u16string, std::u16string>> g_reports;

LRESULT StoreViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kReadingProgressMessage) {
    auto text = [](LPARAM address) {
      return std::u16string(
          static_cast<const char16_t*>(*reinterpret_cast<const CKL_WideString*>(address)));
    };
    g_reports.emplace_back(text(static_cast<LPARAM>(wp)), text(lp));
    return 7;
  }
  return DefWindowProcW(w, m, wp, lp);
}

class FrameStoreView : public started_reader::StartedReader {
 protected:
  void SetUp() override {
    StartedReader::SetUp();
    g_reports.clear();
  }
};

TEST_F(FrameStoreView, ThePluginsMainViewHearsAccountsAndClosingTabs) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame()->GetPluginMainWindow(), 0);
  // Nobody to pass a closing tab's progress to: answered, nothing sent.
  const CKL_WideString path(u"/a.pdf"), progress(u"1");
  EXPECT_EQ(SendMessageW(Frame()->m_hWnd, kReadingProgressMessage, reinterpret_cast<WPARAM>(&path),
                         reinterpret_cast<LPARAM>(&progress)),
            0);
  HWND view = ui_->CreateTopLevel(u"bookshelf", StoreViewProc, {0, 0, 200, 100});
  ASSERT_EQ(HFT_App_SetPluginMainWnd(view), 1);
  EXPECT_EQ(Frame()->GetPluginMainWindow(), reinterpret_cast<intptr_t>(view));
  // The caption bar sends its account messages where the chrome host says.
  ASSERT_NE(Reader_GetChromeHost(), nullptr);
  EXPECT_EQ(Reader_GetChromeHost()->GetStoreViewWindow(), view);

  const std::string pdf = (folder_ / "book.pdf").string();
  std::ofstream(pdf, std::ios::binary) << pdfview_test::MakePdf(4);
  ASSERT_EQ(Frame()->OpenFile(CKL_WideString::FromUTF8(pdf.c_str()), nullptr, 1, 1, 0), 1);
  ui_->Settle();
  ASSERT_EQ(CPDFChildFrame::GetFrames().size(), 1u);
  SendMessageW(CPDFChildFrame::GetFrames()[0]->m_hWnd, kChildFrameCloseMessage, 5, 0);
  ui_->RunUntilIdle();
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].first, std::u16string(pdf.begin(), pdf.end()));
  EXPECT_EQ(g_reports[0].second, u"25.0000000000");
  EXPECT_EQ(SendMessageW(Frame()->m_hWnd, kReadingProgressMessage, reinterpret_cast<WPARAM>(&path),
                         reinterpret_cast<LPARAM>(&progress)),
            7)
      << "the view's answer comes back";

  DestroyWindow(view);
  EXPECT_EQ(Frame()->GetPluginMainWindow(), 0);
  EXPECT_EQ(Reader_GetChromeHost()->GetStoreViewWindow(), nullptr);
  EXPECT_EQ(SendMessageW(Frame()->m_hWnd, kReadingProgressMessage, reinterpret_cast<WPARAM>(&path),
                         reinterpret_cast<LPARAM>(&progress)),
            0);
  EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(FrameStoreView, PluginsAreGivenTheSignedInAccountsToken) {
  ASSERT_TRUE(Start());
  CKL_WideString name, token;
  EXPECT_EQ(Reader_GetApp()->GetLoginNames(name, token), 0);
  CReader_AccountFields* account = Frame()->GetAccountFields();
  account->signed_in = 1;
  account->user_name = u"alice";
  account->token = u"TOKEN";
  ASSERT_EQ(Reader_GetApp()->GetLoginNames(name, token), 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(name)), u"alice");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(token)), u"TOKEN");
  Frame()->SetSignedInAccount(CKL_WideString());
  EXPECT_EQ(Reader_GetApp()->GetLoginNames(name, token), 0);
  EXPECT_TRUE(token.IsEmpty());
}

}  // namespace
}  // namespace frame_storeview_test
