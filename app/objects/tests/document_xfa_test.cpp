// XFA form data export over a fake XFA model: the packets of the file's
// XFA array are written in order, "form" and "datasets" from the live form.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/testing/app_test_files.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/xfa_test_fakes.h"
#include "base/kl_file.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

namespace document_xfa_test {

namespace {

// The datasets packet the fake engine exports.
constexpr char kDatasets[] =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
    "<v>live &amp; well</v></xfa:data></xfa:datasets>";

using xfa_test::FakeXFAApp;

class XFAHost : public app_test::FakeAppHost {
 public:
  void* GetXFAApp() override { return xfa_app; }
  CXFA_App* xfa_app = nullptr;
};

class FakeDocView : public CXFA_DocView {
 public:
  int32_t CountPages() override { return pages; }
  void StopLayout() override { steps.push_back("stop"); }
  void ResetLayout() override { steps.push_back("reset"); }
  void ReloadLayout() override { steps.push_back("reload"); }
  int32_t ImportData(IKL_FileRead* stream, int32_t flag) override {
    steps.push_back("import " + std::to_string(stream->GetSize()) + " " + std::to_string(flag));
    return 1;
  }
  int32_t pages = 2;
  std::vector<std::string> steps;
};

class XFAOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return kind; }
  void SetXFAKind(int32_t value) override { kind = value; }
  void* GetXFADocument() override { return this; }  // any non-null handle
  CXFA_DocView* GetXFADocView() override { return &view; }
  CKL_WideString GetPath(int32_t) override { return path; }
  int32_t kind = 2;
  CKL_WideString path;
  FakeDocView view;
};

// Packets are Flate streams: the registry's codecs decode them.
class DocumentXFATest : public pdf_test::CodecRegistrySuite<DocumentXFATest> {};

// The application with an XFA host of its own; its own host is put back at
// the end, also when an assertion ends the test early.
struct XFAAppFixture {
  explicit XFAAppFixture(bool engine) {
    if (engine) host.xfa_app = &xfa_app;
    fixture.app.SetAppHost(&host);
  }
  ~XFAAppFixture() { fixture.app.SetAppHost(&fixture.host); }
  XFAAppFixture(const XFAAppFixture&) = delete;
  XFAAppFixture& operator=(const XFAAppFixture&) = delete;

  app_test::AppFixture fixture;
  XFAHost host;
  FakeXFAApp xfa_app{kDatasets, false};
};

TEST_F(DocumentXFATest, ExportWritesPacketsInArrayOrder) {
  XFAAppFixture app(false);
  auto parser = pdftest::Open(pdftest::Fixture("xfa.pdf"));
  ASSERT_TRUE(parser);
  XFAOwner owner;
  owner.path = CKL_WideString::FromUTF8("/tmp/a&b.pdf");
  CReader_Document doc(&owner);
  doc.Initialize(parser->GetDocument());
  pdftest::TempDir temp;
  const std::string out = temp.Path("out.xdp");
  const CKL_WideString out_path = CKL_WideString::FromUTF8(out.c_str());

  EXPECT_EQ(doc.ExportXFAData(out_path, 1), 0) << "no XFA engine yet";
  app.host.xfa_app = &app.xfa_app;
  ASSERT_EQ(doc.ExportXFAData(out_path, 1), 1);
  EXPECT_EQ(app.xfa_app.handler.exported, (std::vector<std::string>{"datasets", "form"}));
  const std::string xml = app_test::ReadAll(out);
  const size_t preamble = xml.find("<xdp:xdp");
  const size_t templ = xml.find("<template");
  const size_t datasets = xml.find("live &amp; well");
  const size_t form = xml.find("<live-form/>");
  const size_t postamble = xml.find("</xdp:xdp>");
  EXPECT_EQ(preamble, 0u);
  EXPECT_LT(templ, datasets);
  EXPECT_LT(datasets, form);
  EXPECT_LT(form, postamble);
  EXPECT_EQ(xml.find("stale"), std::string::npos) << xml;
  int status = -1;
  pdftest::Shell("xmllint --noout " + pdftest::Quote(out), &status);
  EXPECT_EQ(status, 0) << xml;

  // Format 2 adds a pdf element naming the file, escaped.
  ASSERT_EQ(doc.ExportXFAData(out_path, 2), 1);
  const std::string xdp = app_test::ReadAll(out);
  EXPECT_EQ(xdp.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_NE(xdp.find("<pdf href=\"/tmp/a&amp;b.pdf\""), std::string::npos) << xdp;

  // Without XFA kind nothing is written.
  owner.kind = 0;
  EXPECT_EQ(doc.ExportXFAData(out_path, 0), 0);
  owner.kind = 2;
  // A document without an XFA array refuses format 1 and leaves the file.
  auto plain = pdftest::Open(pdftest::Fixture("five.pdf"));
  CReader_Document other(&owner);
  other.Initialize(plain->GetDocument());
  EXPECT_EQ(other.ExportXFAData(out_path, 1), 0);
  EXPECT_EQ(app_test::ReadAll(out), xdp);
}

// The href is a URI reference in a UTF-8 file: a name's bytes that are not
// UTF-8 become percent escapes (as does '%'), never raw or re-spelled bytes.
TEST_F(DocumentXFATest, XdpHrefNamesTheFilesOwnBytesAsWellFormedXml) {
  XFAAppFixture app(true);
  auto parser = pdftest::Open(pdftest::Fixture("xfa.pdf"));
  ASSERT_TRUE(parser);
  XFAOwner owner;
  CReader_Document doc(&owner);
  doc.Initialize(parser->GetDocument());
  pdftest::TempDir temp;
  const std::string out = temp.Path("out.xdp");
  const std::string element = temp.Path("pdf.xml");
  const struct {
    std::string file;  // the file's bytes
    std::string href;
  } kCases[] = {
      {"/tmp/caf\xE9.pdf", "/tmp/caf%E9.pdf"},
      {"/tmp/d\xFF\xFE/\xC3.pdf", "/tmp/d%FF%FE/%C3.pdf"},
      {"/tmp/\xC3\xA9t\xC3\xA9 100%.pdf", "/tmp/\xC3\xA9t\xC3\xA9 100%25.pdf"},
      {"/tmp/a&b \xE9.pdf", "/tmp/a&amp;b %E9.pdf"},
  };
  for (const auto& c : kCases) {
    owner.path =
        KL_WideFileName(CKL_ByteStringView(c.file.data(), static_cast<int>(c.file.size())));
    ASSERT_EQ(doc.ExportXFAData(CKL_WideString::FromUTF8(out.c_str()), 2), 1) << c.file;
    const std::string xdp = app_test::ReadAll(out);
    const size_t at = xdp.find("<pdf href=\"");
    ASSERT_NE(at, std::string::npos) << xdp;
    EXPECT_EQ(xdp.substr(at + 11, c.href.size() + 1), c.href + "\"") << c.file;
    // The element alone, as an XML reader takes it: UTF-8 and well-formed.
    { std::ofstream(element, std::ios::binary) << xdp.substr(at); }
    int status = -1;
    pdftest::Shell("xmllint --noout " + pdftest::Quote(element), &status);
    EXPECT_EQ(status, 0) << c.file;
  }
}

TEST_F(DocumentXFATest, ImportReloadsTheFormAndRemakesThePages) {
  XFAAppFixture app(true);
  auto parser = pdftest::Open(pdftest::Fixture("five.pdf"));
  ASSERT_TRUE(parser);
  XFAOwner owner;
  owner.kind = 1;  // dynamic: the pages come from the XFA layout
  owner.view.pages = 2;
  CReader_Document doc(&owner);
  doc.Initialize(parser->GetDocument());
  EXPECT_EQ(doc.GetPageCount(), 2);
  CReader_Page* before = doc.GetPage(0);
  ASSERT_TRUE(before);

  pdftest::TempDir temp;
  const std::string data = temp.Path("data.xml");
  { std::ofstream(data) << "<data/>"; }
  EXPECT_EQ(doc.ImportXFAData(CKL_WideString::FromUTF8(temp.Path("none.xml").c_str()), 0), 0);
  owner.view.pages = 3;
  ASSERT_EQ(doc.ImportXFAData(CKL_WideString::FromUTF8(data.c_str()), 1), 1);
  EXPECT_EQ(owner.view.steps, (std::vector<std::string>{"import 7 1", "stop", "reset", "reload"}));
  EXPECT_EQ(doc.GetPageCount(), 3);
  EXPECT_EQ(doc.GetXFAReady(), 1);
  EXPECT_EQ(doc.IsModified(), 1);
  EXPECT_TRUE(doc.GetPage(2));
}

}  // namespace

}  // namespace document_xfa_test
