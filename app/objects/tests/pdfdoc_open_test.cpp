// Opening documents through the document operations object: the password
// loop against files encrypted by qpdf, the user's messages for files that
// fail, XFA detection and loading, the three sources and the file stream.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/reader_language.h"
#include "app/core/log/reader_log.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_mfcfilestream.h"
#include "app/objects/document/creader_pdfopener.h"
#include "app/objects/tests/open_test_support.h"
#include "base/kl_encoding.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

namespace pdfdoc_open_test {

namespace {

using open_test::Data;
using open_test::OpenEnv;

using open_test::kInvalidPassword;
using open_test::ReadAll;

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::u16string Wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

int Open(CReader_PDFDoc& doc, const std::string& path, int quiet = 0) {
  const std::u16string wide = Wide(path);
  return doc.Open(wide.c_str(), quiet);
}

// A one-page file whose trailer names the Encrypt dictionary given, with a
// correct cross-reference table.
std::string EncryptedShell(const std::string& encrypt) {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      encrypt,
  };
  std::string text = "%PDF-1.6\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    text += line;
  }
  text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R /Encrypt 4 0 R /ID [<0102030405060708><0102030405060708>] >>\n" +
          "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return text;
}

// The encrypted variants of plain.pdf, user password "user".
struct Encryption {
  const char* name;
  const char* qpdf_arguments;
};
constexpr Encryption kEncryptions[] = {
    {"rc4-40", "--allow-weak-crypto --encrypt user owner 40 --"},
    {"rc4-128", "--allow-weak-crypto --encrypt user owner 128 --use-aes=n --"},
    {"aes-128", "--encrypt user owner 128 --use-aes=y --"},
    {"aes-256", "--encrypt user owner 256 --"},
};

std::string Encrypt(const pdftest::TempDir& dir, const Encryption& kind) {
  const std::string out = dir.Path(std::string(kind.name) + ".pdf");
  int status = 0;
  pdftest::Shell("qpdf " + std::string(kind.qpdf_arguments) + " " +
                     pdftest::Quote(Data("plain.pdf")) + " " + pdftest::Quote(out),
                 &status);
  return status == 0 ? out : std::string();
}

class ByteProvider : public CReader_DocSourceProvider {
 public:
  explicit ByteProvider(std::string bytes) : bytes_(std::move(bytes)) {}
  uint32_t GetPermissions(CReader_Document*, uint32_t current) override {
    ++permission_calls;
    last_current = current;
    return permissions;
  }
  int32_t GetSize(CReader_Document*, KL_FILESIZE* size) override {
    if (on_size) on_size();
    *size = static_cast<KL_FILESIZE>(bytes_.size());
    return 1;
  }
  int32_t ReadBlock(CReader_Document*, KL_FILESIZE offset, void* buffer, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) + size > bytes_.size()) return 0;
    std::copy_n(bytes_.data() + offset, size, static_cast<char*>(buffer));
    return 1;
  }
  int32_t StopPasswordRetries() override {
    ++stop_calls;
    return stop;
  }
  int32_t GetPageSize(CReader_Document*, int32_t, float* width, float* height) override {
    if (!page_size) return 0;
    *width = 100;
    *height = -7;
    return 1;
  }

  uint32_t permissions = 0;
  uint32_t last_current = 0;
  int permission_calls = 0;
  int32_t stop = 0;
  int stop_calls = 0;
  int32_t page_size = 0;
  std::function<void()> on_size;

 private:
  std::string bytes_;
};

TEST(PDFDocOpen, EachEncryptionOpensWithTheStoredPasswordWithoutADialog) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  for (const Encryption& kind : kEncryptions) {
    SCOPED_TRACE(kind.name);
    const std::string path = Encrypt(dir, kind);
    ASSERT_FALSE(path.empty());
    OpenEnv env;
    env.AnswerPasswords({});
    env.AnswerMessages();
    auto doc = env.NewDoc();
    doc->SetPassword(CKL_WideString(u"user"));
    ASSERT_EQ(Open(*doc, path), 1);
    EXPECT_TRUE(env.events.empty());
    const std::string pages =
        pdftest::Shell("qpdf --password=user --show-npages " + pdftest::Quote(path));
    EXPECT_EQ(doc->GetPageCount(), std::stoi(pages));
    EXPECT_EQ(doc->IsEncrypted(), 1);
    EXPECT_NE(doc->GetFileWriter(), nullptr);
  }
}

TEST(PDFDocOpen, PasswordLoopOrder) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  const std::string path = Encrypt(dir, kEncryptions[3]);
  ASSERT_FALSE(path.empty());
  struct Case {
    const char* name;
    const char16_t* stored;
    std::vector<std::u16string> typed;
    int quiet;
    int result;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"wrong stored password: second parse, then the message, then the dialog",
       u"wrong",
       {u"user"},
       0,
       1,
       {kInvalidPassword, "dialog user"}},
      {"no stored password: the dialog first, the message only before the next",
       u"",
       {u"nope", u"user"},
       0,
       1,
       {"dialog nope", kInvalidPassword, "dialog user"}},
      {"cancel fails without a message", u"", {}, 0, 0, {"dialog cancel"}},
      {"quiet fails at once", u"", {u"user"}, 1, 0, {}},
      {"quiet ignores a wrong stored password", u"wrong", {u"user"}, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEnv env;
    env.AnswerPasswords(c.typed);
    env.AnswerMessages();
    auto doc = env.NewDoc();
    doc->SetPassword(CKL_WideString(c.stored));
    EXPECT_EQ(Open(*doc, path, c.quiet), c.result);
    EXPECT_EQ(env.events, c.events);
    if (c.result) {
      EXPECT_EQ(doc->GetPageCount(), 3);
    }
  }
}

TEST(PDFDocOpen, PasswordIsConvertedToTheSystemCodePage) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  // User password: the one byte 0x80, the euro sign in code page 1252 (in
  // PDFDocEncoding, which the handler also tries, the euro is 0xA0).
  const std::string path = dir.Path("latin1.pdf");
  int status = 0;
  pdftest::Shell(
      "qpdf --allow-weak-crypto --password-mode=hex-bytes --encrypt 80 6f776e6572 128 "
      "--use-aes=n -- " +
          pdftest::Quote(Data("plain.pdf")) + " " + pdftest::Quote(path),
      &status);
  ASSERT_EQ(status, 0);
  struct Case {
    int code_page;
    int result;
    std::vector<std::string> events;
  };
  // UTF-8 gives the parser two bytes, which the file refuses.
  const Case cases[] = {{1252, 1, {}}, {65001, 0, {kInvalidPassword, "dialog cancel"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    OpenEnv env;
    if (c.code_page != 65001) {
      ASSERT_TRUE(env.ui.SetAnsiCodePage(c.code_page));
    }
    env.AnswerPasswords({});
    env.AnswerMessages();
    auto doc = env.NewDoc();
    doc->SetPassword(CKL_WideString(u"\u20ac"));
    EXPECT_EQ(Open(*doc, path), c.result);
    EXPECT_EQ(env.events, c.events);
    // The code page is process-wide: later tests expect UTF-8.
    KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  }
}

TEST(PDFDocOpen, ProviderThatStopsRetriesEndsAtTheFirstFailure) {
  if (!open_test::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
  pdftest::TempDir dir;
  const std::string path = Encrypt(dir, kEncryptions[2]);
  ASSERT_FALSE(path.empty());
  OpenEnv env;
  env.AnswerPasswords({u"user"});
  env.AnswerMessages();
  ByteProvider provider(ReadAll(path));
  provider.stop = 1;
  auto doc = env.NewDoc();
  doc->SetSourceProvider(&provider);
  EXPECT_EQ(doc->Open(nullptr, 0), 0);
  EXPECT_EQ(provider.stop_calls, 1);
  EXPECT_TRUE(env.events.empty());
}

TEST(PDFDocOpen, ProviderBytesOpenAndItsPermissionsAnswerEveryTest) {
  OpenEnv env;
  ByteProvider provider(ReadAll(Data("plain.pdf")));
  provider.permissions = 4;  // print only
  auto doc = env.NewDoc();
  doc->SetSourceProvider(&provider);
  ASSERT_EQ(doc->Open(nullptr, 0), 1);
  EXPECT_EQ(doc->GetPageCount(), 3);
  EXPECT_EQ(provider.last_current, 0xFFFFFFFFu);  // the unencrypted file's bits
  EXPECT_EQ(doc->CanCopy(), 0u);
  EXPECT_EQ(doc->CanPrint(), 4u);
  provider.permissions = 16;
  EXPECT_EQ(doc->CanCopy(), 16u);
  EXPECT_EQ(doc->GetDocument()->CheckPermission(16 | 4), 16u);
  EXPECT_EQ(provider.permission_calls, 5);
}

TEST(PDFDocOpen, FailuresTellTheUserOnce) {
  pdftest::TempDir dir;
  const std::string garbage = dir.Path("garbage.pdf");
  WriteAll(garbage, std::string(4000, 'x') + "\nnot a PDF at all\n");
  const std::string truncated = dir.Path("truncated.pdf");
  WriteAll(truncated, ReadAll(Data("plain.pdf")).substr(0, 9));
  const std::string certificate = dir.Path("certificate.pdf");
  WriteAll(certificate,
           EncryptedShell("<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s3 /V 1 /Length 40 "
                          "/Recipients [<300602010004010a>] >>"));
  const std::string unsupported = dir.Path("unsupported.pdf");
  WriteAll(unsupported, EncryptedShell("<< /Filter /NoSuchHandler /V 1 /Length 40 >>"));

  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"garbage", garbage, {"format error: not a PDF or corrupted."}},
      {"header only", truncated, {"format error: not a PDF or corrupted."}},
      {"certificate without a matching key",
       certificate,
       {"You do not have access rights to this encrypted document."}},
      {"unsupported handler",
       unsupported,
       {"This document is encrypted by some unsupported security handler. "}},
      {"missing file", dir.Path("missing.pdf"), {}},
      {"folder", dir.Path(""), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEnv env;
    env.AnswerMessages();
    CKL_WideString frame_title;
    Reader_LoadString(frame_title, 62011);
    auto doc = env.NewDoc();
    // Quiet or not: these messages are always shown.
    EXPECT_EQ(Open(*doc, c.path, 1), 0);
    EXPECT_EQ(env.events, c.events);
    for (const std::string& style : env.BoxStyles()) EXPECT_EQ(style, "16");  // error icon
    for (const std::u16string& caption : env.BoxCaptions())
      EXPECT_EQ(caption, static_cast<const char16_t*>(frame_title));
  }
}

class BrowserFrame : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  HWND GetBrowserHostWindow() override { return browser_window; }
  HWND browser_window = nullptr;
};

class BrowserAppHost : public app_test::FakeAppHost {
 public:
  int32_t IsAppFlagPairSet() override { return browser_mode; }
  int32_t browser_mode = 0;
};

TEST(PDFDocOpen, MessagesBelongToTheBrowserHostOrTheFrame) {
  pdftest::TempDir dir;
  const std::string garbage = dir.Path("garbage.pdf");
  WriteAll(garbage, "garbage");
  for (int browser_mode : {0, 1}) {
    SCOPED_TRACE(browser_mode);
    OpenEnv env;
    BrowserFrame frame(&env.f.app);
    BrowserAppHost host;
    host.browser_mode = browser_mode;
    frame.main_window = env.ui.CreateTopLevel(u"Main", DefWindowProcW, {0, 0, 300, 200});
    frame.browser_window = env.ui.CreateTopLevel(u"Browser", DefWindowProcW, {0, 0, 300, 200});
    env.f.app.SetFrameHost(&frame);
    env.f.app.SetAppHost(&host);
    HWND owner = nullptr;
    env.ui.OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& s, HWND box) {
      owner = GetWindow(box, GW_OWNER);
      plat::test::PressButton(IDOK)(s, box);
    });
    auto doc = env.NewDoc();
    EXPECT_EQ(Open(*doc, garbage), 0);
    EXPECT_EQ(owner, browser_mode ? frame.browser_window : frame.main_window);
    env.f.app.SetFrameHost(&env.f.frame);
    env.f.app.SetAppHost(&env.f.host);
    DestroyWindow(frame.browser_window);
    DestroyWindow(frame.main_window);
  }
}

TEST(PDFDocOpen, HandlerThatAlreadyReportedKeepsTheMessageBack) {
  pdftest::TempDir dir;
  OpenEnv env;
  env.AnswerMessages();
  ByteProvider provider(EncryptedShell("<< /Filter /NoSuchHandler /V 1 /Length 40 >>"));
  auto doc = env.NewDoc();
  // The plug-in's handler tells the user itself while the file is parsed.
  provider.on_size = [&] {
    env.f.app.GetFailureReportedMap().SetAt(doc->GetParser(), reinterpret_cast<void*>(1));
  };
  doc->SetSourceProvider(&provider);
  EXPECT_EQ(doc->Open(nullptr, 0), 0);
  EXPECT_TRUE(env.events.empty());
  env.f.app.GetFailureReportedMap().RemoveAll();
}

TEST(PDFDocOpen, FifoFailsAtOnce) {
  pdftest::TempDir dir;
  const std::string fifo = dir.Path("pipe.pdf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OpenEnv env;
  env.AnswerMessages();
  auto doc = env.NewDoc();
  EXPECT_EQ(Open(*doc, fifo), 0);  // returns: the open did not wait for a writer
  EXPECT_TRUE(env.events.empty());
}

TEST(PDFDocOpen, DocumentWithoutPagesIsReportedAndLogged) {
  pdftest::TempDir dir;
  const char* saved = getenv("XDG_STATE_HOME");
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_STATE_HOME", dir.Path("state").c_str(), 1);
  const std::string message =
      "There was an error opening this document. The file is corrupted and could not be "
      "repaired.  ";
  for (int quiet : {0, 1}) {
    SCOPED_TRACE(quiet);
    OpenEnv env;
    env.AnswerMessages();
    Reader_OpenLog();
    auto doc = env.NewDoc();
    EXPECT_EQ(Open(*doc, Data("nopages.pdf"), quiet), 0);
    Reader_CloseLog();
    EXPECT_EQ(env.events, quiet ? std::vector<std::string>{} : std::vector<std::string>{message});
    if (!quiet) {
      EXPECT_EQ(env.BoxStyles(), std::vector<std::string>{"64"});  // information
    }
    const std::string log =
        ReadAll(CKL_WideString(Reader_GetLogPath()).UTF8Encode().operator const char*());
    EXPECT_NE(log.find(message.substr(0, 60)), std::string::npos) << log;
    std::remove(CKL_WideString(Reader_GetLogPath()).UTF8Encode().operator const char*());
  }
  if (saved)
    setenv("XDG_STATE_HOME", saved_value.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

TEST(PDFDocOpen, MemorySourceOpensWithoutPath) {
  OpenEnv env;
  const std::string bytes = ReadAll(Data("plain.pdf"));
  auto data = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.get());
  auto doc = env.NewDoc();
  doc->SetMemorySource(std::move(data), static_cast<uint32_t>(bytes.size()));
  ASSERT_EQ(doc->Open(nullptr, 0), 1);
  EXPECT_EQ(doc->GetPageCount(), 3);
  EXPECT_EQ(doc->GetFileStream(), nullptr);
  doc->HandOverToDocumentObject();
  EXPECT_EQ(doc->GetDocument()->GetPageCount(), 3);
  EXPECT_EQ(doc->GetOpener()->GetDocumentObject(), doc->GetDocument());
}

TEST(PDFDocOpen, DocumentClosesAndReopensItsFileByPath) {
  OpenEnv env;
  auto doc = env.NewDoc();
  const std::string path = Data("plain.pdf");
  ASSERT_EQ(Open(*doc, path), 1);
  doc->SetFilePath(CKL_WideString(Wide(path).c_str()));
  doc->HandOverToDocumentObject();
  CReader_Document* document = doc->GetDocument();
  document->CloseFileIfPath(CKL_WideString(u"/elsewhere.pdf"));
  EXPECT_TRUE(doc->GetFileStream()->IsOpen());
  document->CloseFileIfPath(CKL_WideString(Wide(path).c_str()));
  EXPECT_FALSE(doc->GetFileStream()->IsOpen());
  document->ReopenFileIfPath(CKL_WideString(Wide(path).c_str()));
  ASSERT_TRUE(doc->GetFileStream()->IsOpen());
  EXPECT_EQ(doc->GetFileStream()->GetMode(),
            CReader_MFCFileStream::kTypeBinary | CReader_MFCFileStream::kShareDenyWrite);
}

TEST(PDFDocOpen, DetectXFAWithoutEngineOpensThePlainPDF) {
  struct Case {
    const char* file;
    int32_t detected;
  };
  const Case cases[] = {
      {"xfa_dynamic.pdf", 1}, {"xfa_static.pdf", 2}, {"xfa_plain.pdf", 2}, {"plain.pdf", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OpenEnv env;
    auto doc = env.NewDoc();
    ASSERT_EQ(Open(*doc, Data(c.file)), 1);
    EXPECT_EQ(doc->GetDetectedXFAKind(), c.detected);
    EXPECT_EQ(doc->GetXFAKind(), 0);
    EXPECT_EQ(doc->DetectXFA(), c.detected ? 1 : 0);
    EXPECT_EQ(doc->GetXFAKind(), c.detected);
    if (open_test::HaveTool("qpdf")) {
      EXPECT_EQ(doc->GetPageCount(),
                std::stoi(pdftest::Shell("qpdf --show-npages " + pdftest::Quote(Data(c.file)))));
    }
  }
}

// A fake XFA engine that records the loading steps.
class FakeXFA : public CXFA_App, public CXFA_DocHandler {
 public:
  class View : public CXFA_DocView {
   public:
    int32_t CountPages() override { return 5; }
    CKL_FloatRect GetPageRect(int32_t) override { return CKL_FloatRect(0, 300, 0, 400); }
  };

  CXFA_FormDoc* CreateDoc(void* host, CPDF_Document*) override {
    steps.push_back("create");
    return host && !create_fails ? reinterpret_cast<CXFA_FormDoc*>(&form_) : nullptr;
  }
  CXFA_DocHandler* GetDocHandler() override { return this; }
  int32_t StartLoad(CXFA_FormDoc*) override {
    steps.push_back("start");
    return 0;
  }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override {
    steps.push_back("load");
    return load_result;
  }
  void FinishLoad(CXFA_FormDoc*) override { steps.push_back("finish"); }
  int32_t IsStaticForm(CXFA_FormDoc*) override { return is_static; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t key) override {
    steps.push_back("view " + std::to_string(key));
    return &view;
  }
  void CloseDoc(CXFA_FormDoc*) override { steps.push_back("close"); }
  void ReleaseDoc(CXFA_FormDoc*) override { steps.push_back("release"); }
  int32_t ExportPacket(CXFA_FormDoc*, const char*, IKL_FileWrite*, int32_t, int32_t,
                       int32_t) override {
    return 0;
  }

  int32_t load_result = kLoaded;
  bool create_fails = false;  // as for packets the engine cannot read
  int32_t is_static = 0;
  std::vector<std::string> steps;
  View view;

 private:
  int form_ = 0;
};

class XFAAppHost : public app_test::FakeAppHost {
 public:
  void* GetXFAApp() override { return static_cast<CXFA_App*>(xfa); }
  FakeXFA* xfa = nullptr;
};

TEST(PDFDocOpen, XFAEngineDecidesTheKindAfterLoading) {
  struct Case {
    const char* file;
    int32_t is_static;
    int32_t kind;
  };
  // NeedsRendering says dynamic; the engine's static-form answer wins.
  const Case cases[] = {{"xfa_dynamic.pdf", 1, 2}, {"xfa_static.pdf", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OpenEnv env;
    FakeXFA xfa;
    xfa.is_static = c.is_static;
    XFAAppHost host;
    host.xfa = &xfa;
    env.f.app.SetAppHost(&host);
    auto doc = env.NewDoc();
    ASSERT_EQ(Open(*doc, Data(c.file)), 1);
    EXPECT_EQ(doc->GetXFAKind(), c.kind);
    EXPECT_EQ(doc->GetXFADocView(), &xfa.view);
    EXPECT_EQ(doc->GetPageCount(), 2);  // the PDF's own count
    if (c.kind == 1) {
      EXPECT_EQ(doc->GetPageHeight(0), 400);  // the XFA layout's page
    }
    doc.reset();
    EXPECT_EQ(xfa.steps, (std::vector<std::string>{"create", "start", "load", "finish", "view 0",
                                                   "close", "release"}));
    env.f.app.SetAppHost(&env.f.host);
  }
}

TEST(PDFDocOpen, XFALoadFailureIsReportedUnlessQuiet) {
  struct Case {
    const char* name;
    bool create_fails;
    std::vector<std::string> steps;
  } cases[] = {
      {"load fails", false, {"create", "start", "load", "close", "release"}},
      {"no form from the packets", true, {"create"}},
  };
  for (const Case& c : cases) {
    for (int quiet : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? " quiet" : ""));
      OpenEnv env;
      env.AnswerMessages();
      FakeXFA xfa;
      xfa.load_result = 50;
      xfa.create_fails = c.create_fails;
      XFAAppHost host;
      host.xfa = &xfa;
      env.f.app.SetAppHost(&host);
      auto doc = env.NewDoc();
      EXPECT_EQ(Open(*doc, Data("xfa_dynamic.pdf"), quiet), 0);
      EXPECT_EQ(env.events.size(), quiet ? 0u : 1u);
      EXPECT_EQ(xfa.steps, c.steps);
      doc.reset();
      EXPECT_EQ(xfa.steps.size(), c.steps.size());  // closed once
      env.f.app.SetAppHost(&env.f.host);
    }
  }
}

TEST(PDFDocOpen, AttachedDocumentNeedsAPage) {
  OpenEnv env;
  env.AnswerMessages();
  auto empty = CPDF_Document::ConstructNew();
  ASSERT_TRUE(empty && empty->InitEmpty());
  auto doc = env.NewDoc();
  EXPECT_EQ(doc->AttachDocument(std::move(empty)), 0);
  EXPECT_EQ(env.events.size(), 1u);  // 2026, shown with no quiet flag
  EXPECT_EQ(doc->IsNewDocument(), 1);

  auto with_page = CPDF_Document::ConstructNew();
  ASSERT_TRUE(with_page && with_page->InitEmpty());
  ASSERT_NE(with_page->InsertNewPage(0), nullptr);
  auto second = env.NewDoc();
  EXPECT_EQ(second->AttachDocument(std::move(with_page)), 1);
  EXPECT_EQ(second->GetPageCount(), 1);
  EXPECT_NE(second->GetFileWriter(), nullptr);
}

TEST(PDFDocOpen, WriterWithNewEncryptionEndsCleanly) {
  OpenEnv env;
  auto doc = env.NewDoc();
  ASSERT_EQ(Open(*doc, Data("plain.pdf")), 1);
  doc->HandOverToDocumentObject();
  ASSERT_TRUE(doc->GetFileWriter()->SetPasswordEncryption(-4, "user", "owner", 2, 16, true));
  doc.reset();  // under ASan: no use of the freed Encrypt dictionary

  // The same when a second open replaces the first and fails.
  auto again = env.NewDoc();
  ASSERT_EQ(Open(*again, Data("plain.pdf")), 1);
  ASSERT_TRUE(again->GetFileWriter()->SetPasswordEncryption(-4, "user", "owner", 1, 16, true));
  EXPECT_EQ(Open(*again, Data("missing.pdf")), 0);
  EXPECT_EQ(again->GetFileWriter(), nullptr);
  EXPECT_EQ(again->GetPDFDocument(), nullptr);
  again.reset();
}

TEST(MFCFileStream, TransfersAnswerOneOnlyWhenEveryByteMoved) {
  pdftest::TempDir dir;
  const std::string path = dir.Path("stream.bin");
  WriteAll(path, "0123456789");
  CReader_MFCFileStream stream;
  char buffer[8] = {};
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.ReadBlock(buffer, 0, 4), 0);  // not open
  ASSERT_TRUE(stream.Open(CKL_WideString(Wide(path).c_str()), CReader_MFCFileStream::kModeRead));
  EXPECT_EQ(stream.GetSize(), 10);
  EXPECT_EQ(stream.ReadBlock(buffer, 6, 4), 1);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(stream.ReadBlock(buffer, 8, 4), 0);  // runs past the end
  EXPECT_EQ(stream.ReadBlock(buffer, 20, 1), 0);
  EXPECT_EQ(stream.WriteBlock("x", 0, 1), 0);  // opened for reading

  // Closed and opened again with the kept mode, as around a save by
  // another program.
  stream.Close();
  EXPECT_FALSE(stream.IsOpen());
  WriteAll(path, "abc");
  ASSERT_TRUE(stream.Reopen());
  EXPECT_EQ(stream.GetSize(), 3);

  // A file that may not grow: the write stops short and reports it.
  CReader_MFCFileStream out;
  ASSERT_TRUE(out.Open(CKL_WideString(Wide(dir.Path("out.bin")).c_str()),
                       CReader_MFCFileStream::kModeReadWrite | CReader_MFCFileStream::kModeCreate));
  EXPECT_EQ(out.WriteBlock("hello", 5), 1);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string big(200, 'y');
  const KL_BOOL wrote = out.WriteBlock(big.data(), 0, big.size());
  const KL_BOOL appended = out.WriteBlock(big.data(), big.size());
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(wrote, 0);
  EXPECT_EQ(appended, 0);
  EXPECT_EQ(out.Flush(), 1);
}

TEST(MFCFileStream, OnlyRegularFilesOpen) {
  pdftest::TempDir dir;
  const std::string fifo = dir.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path :
       {fifo, dir.Path(""), std::string("/dev/full"), dir.Path("missing")}) {
    SCOPED_TRACE(path);
    CReader_MFCFileStream stream;
    EXPECT_FALSE(
        stream.Open(CKL_WideString(Wide(path).c_str()), CReader_MFCFileStream::kModeReadWrite));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.WriteBlock("x", 0, 1), 0);
  }
}

}  // namespace

}  // namespace pdfdoc_open_test
