// The three comment FDF commands in the test session: the open and save
// dialogs, the information boxes with their texts, and the e-mail export
// that leaves no file behind. (The boxes' caption, the program's name, is
// checked in the whole program.)
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "gtest/gtest.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/shell_session.h"
#include "platform/testing/ui_session.h"

namespace comment_fdf_commands_test {

using comment_fdf_test::Fixture;
using comment_fdf_test::Fixtures;

std::string Utf8(const std::u16string& text) {
  return std::string(static_cast<const char*>(CKL_WideString(text.c_str()).UTF8Encode()));
}
std::u16string U16(const std::string& text) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.c_str());
  return std::u16string(static_cast<const char16_t*>(wide), static_cast<size_t>(wide.GetLength()));
}

// The file dialog's system image lists live as long as the process: made
// before the session counts image lists.
bool MakeSystemImageLists() {
  for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"/", 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
  }
  return true;
}

struct SessionFirst {
  bool image_lists = MakeSystemImageLists();
  plat::test::PrivateHome home;
  plat::test::UiSession session;
  plat::test::TestApp program;
};

// A copy of comments.pdf opened as the application's current document,
// with the program's UI manager and its message boxes.
struct CommandSetup : SessionFirst, app_test::UiManagerInstalled, comment_fdf_test::FdfDocSetup {
  CommandSetup() : FdfDocSetup(Fixture("comments.pdf")) {
    if (!document) return;
    app.AddDocument(document.get());
    app.SetActiveDocument(document.get());
  }
  ~CommandSetup() {
    if (document) app.RemoveDocument(document.get());
  }
  std::vector<plat::MessageBoxRecord> Boxes() { return plat::test::MessageBoxes(session); }
  void AnswerBox() { plat::test::AnswerMessageBox(session, {}, IDOK); }
};

#define NEED_FIXTURES() \
  if (Fixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing"

TEST(CommentFdfCommands, ExportTellsWhereItWroteOrThatItFailed) {
  NEED_FIXTURES();
  CommandSetup f;
  ASSERT_TRUE(f.document);
  const std::string out = f.home.Path("exported.fdf");
  plat::test::AnswerFileDialog(f.session, {U16(out)});
  f.AnswerBox();
  EXPECT_EQ(f.fdf.RunCommand(kCommentCommandExport), 1);
  ASSERT_TRUE(std::filesystem::exists(out));
  auto boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text),
            "Export the comments data to the following file:\n\n" + out + "\n\nsuccessfully!");
  EXPECT_EQ(boxes[0].style & 0xF0u, 0x40u);

  // A write that fails keeps the file and says so.
  const std::string before = comment_fdf_test::ReadFile(out);
  plat::test::AnswerFileDialog(f.session, {U16(out)});
  f.AnswerBox();
  {
    const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 128;
    setrlimit(RLIMIT_FSIZE, &limit);
    f.fdf.RunCommand(kCommentCommandExport);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
  }
  boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Utf8(boxes[1].text), "Cannot export or access the comments data!");
  EXPECT_EQ(comment_fdf_test::ReadFile(out), before);

  // A cancelled dialog ends the command quietly.
  plat::test::AnswerFileDialog(f.session, {});
  f.fdf.RunCommand(kCommentCommandExport);
  EXPECT_EQ(f.Boxes().size(), 2u);
}

TEST(CommentFdfCommands, ImportReadsTheChosenFile) {
  NEED_FIXTURES();
  CommandSetup f;
  ASSERT_TRUE(f.document);
  const std::string out = f.home.Path("c.fdf");
  ASSERT_TRUE(f.fdf.Export(f.document.get(), CKL_WideString::FromUTF8(out.c_str())));
  plat::test::AnswerFileDialog(f.session, {U16(out)});
  f.AnswerBox();
  EXPECT_EQ(f.fdf.RunCommand(kCommentCommandImport), 1);
  auto boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Utf8(boxes[0].text),
            "Import the comments data from the following file:\n\n" + out + "\n\nsuccessfully!");

  const std::string junk = f.home.Path("junk.fdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(junk, "no comments here"));
  plat::test::AnswerFileDialog(f.session, {U16(junk)});
  f.AnswerBox();
  f.fdf.RunCommand(kCommentCommandImport);
  boxes = f.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Utf8(boxes[1].text), "Cannot import or access the comments data!");
  EXPECT_EQ(f.fdf.RunCommand(22583), 0);
}

TEST(CommentFdfCommands, MailAttachesATemporaryFileAndRemovesIt) {
  NEED_FIXTURES();
  CommandSetup f;
  ASSERT_TRUE(f.document);
  EXPECT_EQ(f.fdf.RunCommand(kCommentCommandMail), 1);
  const auto calls = f.session.ShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("mail ", 0), 0u) << calls[0];
  EXPECT_NE(calls[0].find(" attach /"), std::string::npos) << calls[0];
  EXPECT_EQ(calls[0].substr(calls[0].size() - 13), "/comments.FDF") << calls[0];
  char16_t folder[1024] = {};
  ASSERT_GT(GetTempPathW(1024, folder), 0u);
  const std::string temp = Utf8(folder);
  EXPECT_FALSE(std::filesystem::exists(temp + "/comments.FDF")) << temp;
  EXPECT_TRUE(f.Boxes().empty());
}

TEST(CommentFdfCommands, ProposedNamesCutTheFileNamesExtension) {
  struct Row {
    const char16_t* path;
    const char16_t* proposed;
    const char16_t* mailed;
  };
  for (const Row& row : {
           Row{u"/home/u/report.pdf", u"/home/u/report.fdf", u"/tmp/report.FDF"},
           Row{u"/home/u/v1.2/report", u"/home/u/v1.2/report.fdf", u"/tmp/report.FDF"},
           Row{u"/home/u/a.b.pdf", u"/home/u/a.b.fdf", u"/tmp/a.b.FDF"},
           Row{u"/home/u/.notes", u"/home/u/.notes.fdf", u"/tmp/.notes.FDF"},
           Row{u"C:\\docs\\x.PDF", u"C:\\docs\\x.fdf", u"/tmp/x.FDF"},
       }) {
    SCOPED_TRACE(Utf8(row.path));
    EXPECT_EQ(Utf8(static_cast<const char16_t*>(CReader_CommentFdf::ProposedExportPath(row.path))),
              Utf8(row.proposed));
    EXPECT_EQ(
        Utf8(static_cast<const char16_t*>(CReader_CommentFdf::MailExportPath(u"/tmp/", row.path))),
        Utf8(row.mailed));
  }
  EXPECT_EQ(Utf8(static_cast<const char16_t*>(CReader_CommentFdf::MailExportPath(u"/tmp", u"a"))),
            "/tmp/a.FDF");
}

}  // namespace comment_fdf_commands_test
