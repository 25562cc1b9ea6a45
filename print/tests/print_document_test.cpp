// The document a job prints: page sizes against pdfinfo's boxes of files
// pikepdf makes, UserUnit, paper codes, borrowed documents, and encrypted
// files with the password given, mistyped or asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/controls/win_dialog.h"
#include "platform/system/win_constants.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printjob.h"
#include "print/tests/print_test_util.h"

namespace print_document_test {

class PrintDocumentTest : public ::testing::Test {
 protected:
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
};

TEST_F(PrintDocumentTest, PageSizesFollowTheBoxesRotationAndUserUnit) {
  const std::string path = dir.Path("boxes.pdf");
  print_test::WritePdf(path, {
                                 {"/MediaBox [0 0 595 842]", ""},
                                 {"/MediaBox [0 0 595 842] /Rotate 90", ""},
                                 {"/MediaBox [0 0 612 792] /Rotate 180", ""},
                                 {"/MediaBox [0 0 300 500] /Rotate 270", ""},
                                 {"/MediaBox [0 0 400 400] /CropBox [100 -50 500 300]", ""},
                                 {"/MediaBox [0 0 200 300] /UserUnit 2", ""},
                                 // Damaged units count as 1.
                                 {"/MediaBox [0 0 200 300] /UserUnit 0", ""},
                                 {"/MediaBox [0 0 200 300] /UserUnit -1", ""},
                             });
  CReader_PrintDocument document(nullptr);
  ASSERT_TRUE(document.OpenFile(print_test::U16(path).c_str()));
  ASSERT_EQ(document.PageCount(), 8);
  const struct {
    double width, height;
    int rotation;
  } expected[] = {{595, 842, 0}, {842, 595, 90}, {612, 792, 180}, {500, 300, 270},
                  {300, 300, 0}, {400, 600, 0},  {200, 300, 0},   {200, 300, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_DOUBLE_EQ(document.GetPageWidth(i), expected[i].width) << "page " << i;
    EXPECT_DOUBLE_EQ(document.GetPageHeight(i), expected[i].height) << "page " << i;
    EXPECT_EQ(document.GetPageRotation(i), expected[i].rotation) << "page " << i;
    EXPECT_EQ(document.GetPaperCode(i), -1);
  }
  EXPECT_EQ(document.GetPageWidth(8), 0);
  EXPECT_NE(document.GetPage(0), nullptr);
  EXPECT_EQ(document.GetPage(8), nullptr);
  document.SetPaperCode(2, 9);
  EXPECT_EQ(document.GetPaperCode(2), 9);
  document.Close();
  EXPECT_EQ(document.GetPaperCode(0), 9);  // no array
  EXPECT_EQ(document.PageCount(), 0);
}

TEST_F(PrintDocumentTest, SizesAgreeWithPdfinfoOnPikepdfFiles) {
  if (!print_test::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
  int status = 0;
  print_test::Shell(PAGORY_PYTHON " -c 'import pikepdf'", &status);
  if (status != 0) GTEST_SKIP() << "pikepdf is not installed";
  const std::string path = dir.Path("pike.pdf");
  const std::string script =
      "import pikepdf\n"
      "pdf = pikepdf.new()\n"
      "for box, crop, rot in [([0,0,595,842], None, 0), ([0,0,612,792], None, 90),\n"
      "                       ([0,0,500,700], [50,-20,450,600], 180), ([10,10,310,410], None, "
      "270)]:\n"
      "    page = pdf.add_blank_page(page_size=(100, 100))\n"
      "    page.obj.MediaBox = pikepdf.Array(box)\n"
      "    if crop: page.obj.CropBox = pikepdf.Array(crop)\n"
      "    page.obj.Rotate = rot\n"
      "pdf.save('" +
      path + "')\n";
  print_test::Shell(PAGORY_PYTHON " -c \"" + script + "\"", &status);
  ASSERT_EQ(status, 0);
  CReader_PrintDocument document(nullptr);
  ASSERT_TRUE(document.OpenFile(print_test::U16(path).c_str()));
  const std::string info = print_test::Shell("pdfinfo -f 1 -l 4 " + path);
  std::istringstream lines(info);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    int page = 0;
    double w = 0, h = 0, rot = 0;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3) {
      // pdfinfo gives the unrotated crop box; the printed size turns with it.
      const int rotation = document.GetPageRotation(page - 1);
      const bool turned = rotation % 180 != 0;
      EXPECT_NEAR(document.GetPageWidth(page - 1), turned ? h : w, 0.01) << line;
      EXPECT_NEAR(document.GetPageHeight(page - 1), turned ? w : h, 0.01) << line;
      ++checked;
    } else if (std::sscanf(line.c_str(), "Page %d rot: %lf", &page, &rot) == 2) {
      EXPECT_EQ(document.GetPageRotation(page - 1), static_cast<int>(rot)) << line;
    }
  }
  EXPECT_EQ(checked, 4);
}

TEST_F(PrintDocumentTest, EncryptedFilesTakeTheGivenPasswordOrAsk) {
  if (!print_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  plat::test::UiSession ui;
  plat::test::TestApp app;
  const std::string plain = dir.Path("plain.pdf");
  print_test::WritePdf(plain, {{"/MediaBox [0 0 200 200]", ""}});
  // One answer for every prompt: the text to type, or Cancel when empty.
  int prompts = 0;
  int cancel_at = 0;  // the prompt (from 1) answered with Cancel; 0 none
  std::u16string answer;
  ui.OnModal(
      {.caption = u"Password"},
      [&](plat::test::UiSession&, HWND hwnd) {
        ++prompts;
        if (answer.empty() || prompts == cancel_at) {
          SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
          return;
        }
        SetDlgItemTextW(hwnd, 18200, answer.c_str());
        SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
      },
      false);
  for (const char* method : {"128 --use-aes=n", "256"}) {
    const std::string locked = dir.Path("locked.pdf");
    std::remove(locked.c_str());
    int status = 0;
    print_test::Shell(std::string("qpdf --allow-weak-crypto --encrypt user owner ") + method +
                          " -- " + plain + " " + locked,
                      &status);
    ASSERT_TRUE(status == 0 || status == 3) << method;
    const CKL_WideString path(print_test::U16(locked).c_str());
    // Silent with the right password: no prompt at all.
    messages.Clear();
    prompts = 0;
    CReader_PrintJob* job = Print_CreateJobForFile(path, 1, u"user");
    ASSERT_NE(job, nullptr) << method;
    EXPECT_EQ(job->Document().PageCount(), 1);
    job->Release();
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(messages.Texts().empty());

    // A wrong password: 18046, then the prompt; answered with the right
    // one the file opens.
    answer = u"user";
    job = Print_CreateJobForFile(path, 1, u"wrong");
    ASSERT_NE(job, nullptr) << method;
    job->Release();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::u16string>{u"Invalid password. Please input again."});

    // Without a password the prompt comes first; a wrong answer brings
    // 18046 and the prompt again; Cancel then makes no job.
    messages.Clear();
    prompts = 0;
    answer = u"nope";
    cancel_at = 2;
    EXPECT_EQ(Print_CreateJobForFile(path, 0, CKL_WideString()), nullptr);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::u16string>{u"Invalid password. Please input again."});
    answer.clear();
    cancel_at = 0;
  }
}

}  // namespace print_document_test
