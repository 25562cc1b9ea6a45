// The manual update check: its result line for each reply, the offered
// version with its description, and the address it opens.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_dlgupdateprompt.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "bookstore/tests/client_test.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/script_server.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace updateprompt_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

class UpdatePrompt : public bookstore_test::ClientTest {
 protected:
  struct Shown {
    INT_PTR result = 0;
    std::string status, address, caption, link;
    bool link_shown = false, description_shown = false, bar = false;
  };
  Shown Open(const std::string& reply, int press) {
    EXPECT_TRUE(ui_.ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        "[Software\\Policies\\Kelst\\Reader\\Installation]\n\"BookstoreClientURL\"=sz:\"http://"
        "127.0.0.1:" +
            std::to_string(recorder_.port()) + "/reply/" + reply + "\"\n"));
    Shown shown;
    ui_.ui.OnModal(FromTemplate(CReader_DlgUpdatePrompt::kTemplateId), [&](UiSession& s, HWND d) {
      auto* dialog = static_cast<CReader_DlgUpdatePrompt*>(FwWnd::FromHandlePermanent(d));
      shown.status = U8(dialog->GetStatus());
      shown.address = U8(dialog->GetDownloadAddress());
      shown.caption = U8(dialog->GetButton().GetCaption());
      shown.link = U8(dialog->GetLink().GetURL());
      HWND link = ::GetDlgItem(d, CReader_DlgUpdatePrompt::kLink);
      HWND description = ::GetDlgItem(d, CReader_DlgUpdatePrompt::kDescription);
      shown.link_shown = ::IsWindowVisible(link) != FALSE;
      shown.description_shown = ::IsWindowVisible(description) != FALSE;
      SCROLLBARINFO info{};
      info.cbSize = sizeof(info);
      shown.bar = ::GetScrollBarInfo(description, OBJID_VSCROLL, &info) &&
                  !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
      plat::test::PressButton(press)(s, d);
    });
    CReader_DlgUpdatePrompt dialog;
    shown.result = dialog.DoModal();
    return shown;
  }
  size_t Launches() {
    size_t count = 0;
    for (const std::string& call : ui_.ui.ShellCalls())
      if (call.find("store.example") != std::string::npos) ++count;
    return count;
  }
};

TEST_F(UpdatePrompt, TheResultLineByReply) {
  const struct {
    const char* reply;
    const char* status;
    const char* logged;
  } cases[] = {
      {"missing.json", "更新失败!", nullptr},
      {"update_refused.json", "无可用版本。", "更新功能获取更新信息时失败:{"},
      {"update_none.json", "您的客户端已经是最新版本！", nullptr},
      {"update_noversion.json", "服务器返回版本信息有误！", "更新功能获取版本信息有误:{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const Shown shown = Open(c.reply, CReader_DlgUpdatePrompt::kClose);
    EXPECT_EQ(shown.result, IDCANCEL);
    EXPECT_EQ(shown.status, c.status);
    EXPECT_EQ(shown.caption, "确定");
    EXPECT_FALSE(shown.link_shown);
    EXPECT_FALSE(shown.description_shown);
    const std::string log = bookstore_test::NewLogText();
    if (c.logged) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
  // "确定" closes it with OK and opens nothing.
  EXPECT_EQ(Open("update_none.json", CReader_DlgUpdatePrompt::kButton).result, IDOK);
  EXPECT_EQ(Launches(), 0u);
}

TEST_F(UpdatePrompt, AnOfferedVersionAndItsAddress) {
  Shown shown = Open("update_desc6.json", CReader_DlgUpdatePrompt::kButton);
  EXPECT_EQ(shown.result, IDOK);
  EXPECT_EQ(shown.status, "");
  EXPECT_EQ(shown.caption, "下载");
  EXPECT_EQ(shown.address, "https://store.example/setup.exe");
  EXPECT_EQ(shown.link, "https://store.example/setup.exe");
  EXPECT_TRUE(shown.link_shown);
  EXPECT_TRUE(shown.description_shown);
  EXPECT_TRUE(shown.bar);
  EXPECT_EQ(Launches(), 1u);

  // Five lines: no bar. A script address reaches neither link nor button.
  shown = Open("update_desc5.json", CReader_DlgUpdatePrompt::kButton);
  EXPECT_FALSE(shown.bar);
  EXPECT_EQ(shown.address, "");
  EXPECT_EQ(shown.link, "");
  EXPECT_EQ(Launches(), 1u);
  EXPECT_EQ(U8(CReader_DlgUpdatePrompt::DescriptionText(u"a\\r\\nb\\x")), "a\r\nb\\x");
}

}  // namespace
}  // namespace updateprompt_test
