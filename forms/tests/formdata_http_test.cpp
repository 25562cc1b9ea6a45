// Submissions over HTTP to local servers (tests/data/submit_server.py), the
// application's "Security Warning" answered in the UI session: the bodies
// as the server got them, and when a reply's script may run.
#include <gtest/gtest.h>

#include <fstream>

#include "forms/tests/formdata_test_support.h"
#include "platform/controls/win_dialog.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"

namespace formdata_http_test {

namespace {

using formdata_test::Bodies;
using formdata_test::FormFixture;
using formdata_test::LocalServer;
using formdata_test::Wide;
using pdftest::Quote;
using pdftest::Shell;
using plat::test::UiSession;

void Answer(UiSession& ui, int button, int* asked) {
  ui.OnModal({.class_name = u"#32770"}, [=](UiSession& s, HWND box) {
    ++*asked;
    plat::test::PressButton(button)(s, box);
  });
}

struct HttpSetup {
  HttpSetup() {
    f.EnableScripts();
    f.app.real_submit = true;
    log = f.Path("server.log");
    other_log = f.Path("other.log");
    started = server.Start() && other.Start();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
  }
  size_t Runs() { return f.provider.last ? f.provider.last->events.size() : 0; }

  UiSession ui;
  FormFixture f;
  std::string log, other_log;
  LocalServer server{{"--log", f.Path("server.log"), "--script", "app.alert\\(7\\)"}};
  LocalServer other{{"--host", "127.0.0.2", "--log", f.Path("other.log")}};
  bool started = false;
};

TEST(FormSubmitHttp, TheServerGetsEachFormatAfterTheUserSaysYes) {
  HttpSetup h;
  ASSERT_TRUE(h.started);
  int asked = 0;
  for (int format : {0, 3, 5, 6}) {
    Answer(h.ui, IDYES, &asked);
    EXPECT_EQ(h.f.form().SubmitForm(format, Wide(h.Url("/in")), 0), 1) << format;
  }
  Answer(h.ui, IDYES, &asked);
  EXPECT_EQ(h.f.form().SubmitForm(0, Wide(h.Url("/in")), 1), 1);
  EXPECT_EQ(asked, 5);
  const std::vector<std::string> bodies = Bodies(h.log);
  ASSERT_EQ(bodies.size(), 5u);
  // FDF through pdftk, XFDF through xmllint, the parts split at the
  // boundary, the PDF through qpdf.
  const std::string fdf = h.f.Path("body.fdf");
  std::ofstream(fdf, std::ios::binary) << bodies[0];
  if (!Shell("command -v pdftk").empty()) {
    int status = -1;
    Shell("pdftk " + Quote(h.f.owner.path) + " fill_form " + Quote(fdf) + " output " +
              Quote(h.f.Path("r.pdf")) + " 2>&1",
          &status);
    EXPECT_EQ(status, 0);
    const std::string dump = Shell("pdftk " + Quote(h.f.Path("r.pdf")) + " dump_data_fields_utf8");
    EXPECT_NE(dump.find("FieldName: pw\nFieldFlags: 8192\nFieldValue: s3cret"), std::string::npos)
        << dump;
  }
  const std::string xfdf = h.f.Path("body.xfdf");
  std::ofstream(xfdf, std::ios::binary) << bodies[1];
  int status = -1;
  Shell("xmllint --noout " + Quote(xfdf) + " 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(bodies[1].find("<field name=\"pw\"><value>s3cret</value></field>"), std::string::npos);
  const std::string boundary = std::string(29, '-') + "AFF1";
  size_t parts = 0;
  for (size_t at = bodies[2].find(boundary); at != std::string::npos;
       at = bodies[2].find(boundary, at + 1))
    ++parts;
  EXPECT_EQ(parts, 8u);
  const std::string pdf = h.f.Path("body.pdf");
  std::ofstream(pdf, std::ios::binary) << bodies[3];
  EXPECT_TRUE(pdftest::QpdfCheck(pdf));
  EXPECT_EQ(bodies[4].rfind("name=Alice&pw=s3cret&", 0), 0u) << bodies[4];
  // Every temporary file is gone.
  for (const char16_t* extension : {u".fdf", u".xfdf", u".tmp", u".pdf", u".txt"})
    EXPECT_FALSE(
        formdata_test::Exists(formdata_test::Utf8(h.f.form().MakeTempFileName(extension))));
}

TEST(FormSubmitHttp, AReplyScriptRunsOnlyForTheSiteTheUserConfirmed) {
  HttpSetup h;
  ASSERT_TRUE(h.started);
  int asked = 0;
  Answer(h.ui, IDYES, &asked);
  ASSERT_EQ(h.f.form().SubmitForm(0, Wide(h.Url("/script")), 0), 1);
  ASSERT_EQ(h.Runs(), 1u);
  EXPECT_EQ(h.f.provider.last->events[0].script, "app.alert(7)");
  // No: nothing is sent and nothing runs.
  Answer(h.ui, IDNO, &asked);
  EXPECT_EQ(h.f.form().SubmitForm(0, Wide(h.Url("/script")), 0), 0);
  EXPECT_EQ(Bodies(h.log).size(), 1u);
  // Another reply type, and a redirect to another address whose reply
  // would carry a script, run nothing.
  Answer(h.ui, IDYES, &asked);
  EXPECT_EQ(h.f.form().SubmitForm(0, Wide(h.Url("/text")), 0), 1);
  Answer(h.ui, IDYES, &asked);
  h.f.form().SubmitForm(
      0, Wide(h.Url("/redirect?to=http://127.0.0.2:" + std::to_string(h.other.port()) + "/script")),
      0);
  EXPECT_EQ(h.Runs(), 1u);
  EXPECT_EQ(asked, 4);
  // Scripting off: the reply is dropped.
  h.f.host.scripting = 0;
  FormFixture off;
  off.app.real_submit = true;
  off.app.SetScriptRuntimeProvider(&off.provider);
  Answer(h.ui, IDYES, &asked);
  EXPECT_EQ(off.form().SubmitForm(0, Wide(h.Url("/script")), 0), 1);
  EXPECT_EQ(off.provider.last, nullptr);
}

}  // namespace

}  // namespace formdata_http_test
