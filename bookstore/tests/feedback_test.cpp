// The feedback dialog: its checks in order, the "userFeedback" body as
// typed, a refusal that keeps the dialog and a send that closes it.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_dlgfeedback.h"
#include "bookstore/reader_servicerequest.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "bookstore/tests/client_test.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/script_server.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace feedback_test {
namespace {

using plat::test::FromTemplate;
using plat::test::ReadRecorderLog;
using plat::test::UiSession;

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

TEST(FeedbackChecks, InTheirOrder) {
  const struct {
    const char16_t *type, *content, *phone, *email, *refused;
  } cases[] = {
      {u"", u"", u"", u"", u"请选择意见反馈类型"},
      {u"1", u"", u"", u"", u"意见反馈内容不为空且不含<、>、/三种字符，请重新填写"},
      {u"1", u"/", u"", u"", u"意见反馈内容不为空且不含<、>、/三种字符，请重新填写"},
      {u"2", u"ok", u"", u"a@b", u"邮箱格式错误，请重新填写"},
      {u"2", u"ok", u"1 2", u"", u"请填写正确的电话，其由数字、-、(、)组成。"},
      {u"2", u"ok", u"+86", u"", u"请填写正确的电话，其由数字、-、(、)组成。"},
      {u"3", u"a, b & c", u"(010)-123", u"", u""},
      {u"3", u"ok", u"", u"ann@x.cn", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(CReader_DlgFeedback::CheckInput(c.type, c.content, c.phone, c.email)),
              U8(c.refused))
        << U8(c.content) << " / " << U8(c.phone) << " / " << U8(c.email);
}

class Feedback : public bookstore_test::ClientTest {
 protected:
  std::string Endpoint(const std::string& reply) const {
    return RecorderUrl("/reply/" + reply);
  }
  // Fills the dialog, picks a type and sends; then closes it when still
  // open. The dialog's result.
  INT_PTR Send(const std::string& reply, bool* open_after) {
    EXPECT_TRUE(ui_.ui.Settings().Load(
        plat::SettingsRoot::kCurrentUser,
        "[Software\\Policies\\Kelst\\Reader\\Installation]\n\"BookstoreClientURL\"=sz:\"" +
            Endpoint(reply) + "\"\n"));
    ui_.ui.OnModal(FromTemplate(CReader_DlgFeedback::kTemplateId), [&](UiSession& s, HWND dlg) {
      ::SetDlgItemTextW(dlg, CReader_DlgFeedback::kContent, u"  a, b & c ");
      ::SetDlgItemTextW(dlg, CReader_DlgFeedback::kPhone, u"010-1234");
      plat::test::PressButton(CReader_DlgFeedback::kImprovement)(s, dlg);
      plat::test::PressButton(CReader_DlgFeedback::kSend)(s, dlg);
      auto* dialog = static_cast<CReader_DlgFeedback*>(FwWnd::FromHandlePermanent(dlg));
      *open_after = dialog && ui_.boxes.size() == 1 && ui_.boxes[0] != u"提交成功";
      if (*open_after) plat::test::PressButton(CReader_DlgFeedback::kCancel)(s, dlg);
    });
    CReader_DlgFeedback dialog;
    return dialog.DoModal();
  }
};

TEST_F(Feedback, ASendClosesTheDialogAndThenSaysSo) {
  bool open_after = true;
  EXPECT_EQ(Send("feedback.json", &open_after), IDOK);
  EXPECT_FALSE(open_after);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"提交成功");
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, U8(Reader_BuildCommonParameters(u"userFeedback", u"json", u"")) +
                                  "&content=a, b & c&mobile=010-1234&email=&type=2"
                                  "&mobileType=windows&custId=");
}

TEST_F(Feedback, ARefusalKeepsTheDialogWithItsMessage) {
  bool open_after = false;
  EXPECT_EQ(Send("feedback_refused.json", &open_after), IDCANCEL);
  EXPECT_TRUE(open_after);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0], u"未知错误（7）。");
  const std::string log = bookstore_test::NewLogText();
  EXPECT_NE(log.find("反馈意见失败(" + Endpoint("feedback_refused.json") + "?action=userFeedback&"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("&mobileType=windows&custId=):{\"statusCode\":\"1\""), std::string::npos)
      << log;
}

TEST_F(Feedback, ATypeIsAskedFirstAndTheHintIsNoContent) {
  ui_.ui.OnModal(FromTemplate(CReader_DlgFeedback::kTemplateId), [&](UiSession& s, HWND dlg) {
    plat::test::PressButton(CReader_DlgFeedback::kSend)(s, dlg);
    plat::test::PressButton(CReader_DlgFeedback::kOther)(s, dlg);
    // The content box still shows its hint.
    plat::test::PressButton(CReader_DlgFeedback::kSend)(s, dlg);
    plat::test::PressButton(bookstore::kStoreCloseButton)(s, dlg);
  });
  CReader_DlgFeedback dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(U8(dialog.GetType()), "3");
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0], u"请选择意见反馈类型");
  EXPECT_EQ(ui_.boxes[1], u"意见反馈内容不为空且不含<、>、/三种字符，请重新填写");
  EXPECT_TRUE(ReadRecorderLog(log_).empty());
}

}  // namespace
}  // namespace feedback_test
