// An XFA form's submission and named images over a fake XFA model: the
// packet list, the XML and XDP data files (with the PDF embedded), the
// submit by mail and to a web address with the form's events around it,
// and the "XFAImages" lookup with its cache. The PDFs come from
// tests/data/xfasubmit/make_xfa_submit.py (pikepdf), made per run.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/testing/app_test_files.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_xfahostexport.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/open_owner.h"
#include "app/objects/tests/open_test_support.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/xfa_test_fakes.h"
#include "base/kl_number.h"
#include "base/kl_stream.h"
#include "objtest_ids.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/resources/resource_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace xfa_submit_test {

namespace {

// The shell's launches and mails (message boxes also record their beep).
std::vector<std::string> Launches(plat::test::UiSession& ui) {
  std::vector<std::string> calls;
  for (const std::string& call : ui.ShellCalls()) {
    if (call.rfind("shell ", 0) == 0 || call.rfind("mail", 0) == 0) calls.push_back(call);
  }
  return calls;
}

std::string Utf8(const std::u16string& text) {
  return static_cast<const char*>(CKL_WideString(text.c_str()).UTF8Encode());
}

// The datasets packet the fake engine exports.
constexpr char kDatasets[] =
    "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">"
    "<live-datasets/></xfa:datasets>";

using xfa_test::FakeXFAApp;

// Widgets are numbers; the handler logs "<event> <widget>".
class FakeWidgets : public CXFA_WidgetHandler, public CXFA_WidgetIterator {
 public:
  void RenderWidget(CXFA_Widget*, CKL_Graphics*, const CKL_Matrix*, uint32_t, int32_t) override {}
  int32_t ProcessEvent(CXFA_Widget* widget, CXFA_EventParam* param) override {
    log->push_back(std::to_string(param->type) + " " +
                   std::to_string(reinterpret_cast<intptr_t>(widget)));
    return 1;
  }
  void Release() override { log->push_back("release"); }
  void Reset() override { next = 1; }
  CXFA_Widget* MoveToNext() override {
    return next <= count ? reinterpret_cast<CXFA_Widget*>(static_cast<intptr_t>(next++)) : nullptr;
  }
  std::vector<std::string>* log = nullptr;
  intptr_t next = 1;
  intptr_t count = 2;
};

class FakeDocView : public CXFA_DocView {
 public:
  FakeDocView() { widgets.log = &log; }
  int32_t CountPages() override { return 1; }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &widgets; }
  CXFA_WidgetIterator* CreateWidgetIterator() override {
    widgets.Reset();
    return &widgets;
  }
  void UpdateDocView() override { log.push_back("update"); }
  FakeWidgets widgets;
  std::vector<std::string> log;
};

class XFAOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return kind; }
  void SetXFAKind(int32_t value) override { kind = value; }
  void* GetXFADocument() override { return has_form ? this : nullptr; }
  CXFA_DocView* GetXFADocView() override { return has_view ? &view : nullptr; }
  CKL_WideString GetPath(int32_t) override { return path; }
  int32_t kind = 2;
  bool has_form = true;
  bool has_view = true;
  CKL_WideString path;
  FakeDocView view;
};

class FakeSubmit : public CXFA_SubmitData {
 public:
  CKL_WideString GetTarget() override { return target; }
  int32_t GetFormat() override { return format; }
  CKL_WideString GetXDPContent() override { return content; }
  int32_t IsEmbedPDF() override { return embed; }
  CKL_WideString target;
  int32_t format = kFormatXml;
  CKL_WideString content;
  int32_t embed = 0;
};

class XFASubmitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CPDF_ModuleRegistry::CreateInstance();
    // PDF images read their colour spaces through the page module.
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
    // The program's texts of the web question.
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), objtest_pack());
    fixtures_ = new pdftest::TempDir;
    int status = -1;
    pdftest::Shell(
        PAGORY_PYTHON " " +
            pdftest::Quote(std::string(PAGORY_TEST_DATA) + "/xfasubmit/make_xfa_submit.py") + " " +
            pdftest::Quote(fixtures_->Path("")),
        &status);
    have_fixtures_ = status == 0;
  }
  static void TearDownTestSuite() {
    delete fixtures_;
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  void SetUp() override {
    if (!have_fixtures_) GTEST_SKIP() << "python3-pikepdf or python3-pil missing";
    parser_ = pdftest::Open(Fixture("xfa_submit.pdf"));
    ASSERT_TRUE(parser_);
    owner_.path = CKL_WideString::FromUTF8(Fixture("xfa_submit.pdf").c_str());
    doc_ = std::make_unique<CReader_Document>(&owner_);
    doc_->Initialize(parser_->GetDocument());
    host_.xfa_app = &xfa_app_;
    env_.f.app.SetAppHost(&host_);
  }
  void TearDown() override {
    doc_.reset();
    env_.f.app.SetAppHost(&env_.f.host);
  }
  static std::string Fixture(const std::string& name) { return fixtures_->Path(name); }
  std::string Export(int32_t mode, uint32_t mask, int32_t* result) {
    const std::string out = temp_.Path(mode ? "out.xdp" : "out.xml");
    *result = CReader_XFAHostExport::ExportSubmitData(
        doc_.get(), CKL_WideString::FromUTF8(out.c_str()), mode, mask);
    return out;
  }
  // The folder a submission writes into.
  static std::filesystem::path SubmitFolder() {
    char16_t buffer[300] = {};
    GetTempPathW(260, reinterpret_cast<LPWSTR>(buffer));
    return std::filesystem::path(Utf8(buffer)) / "KelstReader.tmp.dir";
  }

  struct XFAHost : app_test::FakeAppHost {
    void* GetXFAApp() override { return xfa_app; }
    CXFA_App* xfa_app = nullptr;
  };

  static CKL_CodecModules* modules_;
  static pdftest::TempDir* fixtures_;
  static bool have_fixtures_;
  open_test::OpenEnv env_;
  XFAHost host_;
  FakeXFAApp xfa_app_{kDatasets, true};
  XFAOwner owner_;
  std::unique_ptr<CPDF_Parser> parser_;
  std::unique_ptr<CReader_Document> doc_;
  pdftest::TempDir temp_;
};
CKL_CodecModules* XFASubmitTest::modules_ = nullptr;
pdftest::TempDir* XFASubmitTest::fixtures_ = nullptr;
bool XFASubmitTest::have_fixtures_ = false;

TEST(XDPPacketListTest, NamesBetweenSpacesSetTheirBits) {
  struct Case {
    const char16_t* text;
    uint32_t before;
    uint32_t mask;
  } cases[] = {
      {u" datasets config ", 0, 0x1001},
      {u"", 0, 0x1111111},
      {u"   ", 0, 0x1111111},
      {u" form localeSet xmpmeta xfdf template ", 0, 0x1110110},
      {u"datasets", 0, 0x1111111},            // not wrapped: no name stands between spaces
      {u" Datasets ", 0, 0x1111111},          // names are case-sensitive
      {u" config ", 0x10000000, 0x10000001},  // bits already set stay
      {u" datasetsconfig ", 0, 0x1111111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    uint32_t mask = c.before;
    CReader_XFAHostExport::ParseXDPPacketList(c.text, &mask);
    EXPECT_EQ(mask, c.mask);
  }
}

TEST_F(XFASubmitTest, XDPHoldsTheArrayInOrderUnderTheMask) {
  uint32_t mask = 0;
  CReader_XFAHostExport::ParseXDPPacketList(u" datasets config ", &mask);
  ASSERT_EQ(mask, 0x1001u);
  int32_t result = 0;
  const std::string out = Export(CReader_XFAHostExport::kExportXDP, mask, &result);
  ASSERT_EQ(result, 1);
  const std::string xdp = app_test::ReadAll(out);
  const size_t preamble = xdp.find("<xdp:xdp");
  const size_t config = xdp.find("<stored-config/>");
  const size_t datasets = xdp.find("<live-datasets/>");
  const size_t postamble = xdp.find("</xdp:xdp>");
  EXPECT_EQ(preamble, 0u) << xdp;
  EXPECT_LT(config, datasets) << xdp;
  EXPECT_LT(datasets, postamble) << xdp;
  EXPECT_EQ(xdp.find("template"), std::string::npos) << xdp;
  EXPECT_EQ(xdp.find("form"), std::string::npos) << xdp;
  EXPECT_EQ(xdp.find("<stored/>"), std::string::npos) << "datasets come from the live form";
  EXPECT_EQ(xfa_app_.handler.exported, std::vector<std::string>{"datasets package submission"});
  int status = -1;
  pdftest::Shell("xmllint --noout " + pdftest::Quote(out), &status);
  EXPECT_EQ(status, 0) << xdp;
}

TEST_F(XFASubmitTest, EmbeddedPDFDecodesToAValidFileBeforeTheLastPart) {
  int32_t result = 0;
  const std::string out =
      Export(CReader_XFAHostExport::kExportXDP, kReaderXDPAllPackets | kReaderXDPEmbedPDF, &result);
  ASSERT_EQ(result, 1);
  const std::string xdp = app_test::ReadAll(out);
  const std::string open = "\r\n<pdf>\r\n<document>\r\n<?KeepOnDisk?>\r\n<chunk>";
  const std::string close = "\r\n</chunk>\r\n</document>\r\n</pdf>\r\n";
  const size_t begin = xdp.find(open);
  const size_t end = xdp.find(close);
  ASSERT_NE(begin, std::string::npos) << xdp;
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(xdp.substr(end + close.size()), "</xdp:xdp>") << "the PDF comes before the last part";
  EXPECT_LT(xdp.find("<live-form/>"), begin);
  EXPECT_LT(xdp.find("<stored-template/>"), begin);
  const std::string chunk = xdp.substr(begin + open.size(), end - begin - open.size());
  EXPECT_EQ(chunk.find_first_of("\r\n"), std::string::npos) << "no line breaks";
  { std::ofstream(temp_.Path("chunk.b64"), std::ios::binary) << chunk; }
  int status = -1;
  pdftest::Shell("base64 -d " + pdftest::Quote(temp_.Path("chunk.b64")) + " > " +
                     pdftest::Quote(temp_.Path("embedded.pdf")),
                 &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(pdftest::QpdfCheck(temp_.Path("embedded.pdf")));
  EXPECT_EQ(pdftest::PageCount(temp_.Path("embedded.pdf")), 1);
  pdftest::Shell("xmllint --noout " + pdftest::Quote(out), &status);
  EXPECT_EQ(status, 0);
}

TEST_F(XFASubmitTest, XMLDataAndRefusals) {
  int32_t result = 0;
  const std::string out = Export(CReader_XFAHostExport::kExportXML, 0, &result);
  ASSERT_EQ(result, 1);
  const std::string xml = app_test::ReadAll(out);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xfa:data", 0), 0u) << xml;
  EXPECT_EQ(xfa_app_.handler.exported, std::vector<std::string>{"data package submission"});

  // Without engine or form nothing is written; a document without an XFA
  // array refuses the XDP and leaves the file as it was.
  host_.xfa_app = nullptr;
  EXPECT_EQ(CReader_XFAHostExport::ExportSubmitData(
                doc_.get(), CKL_WideString::FromUTF8(temp_.Path("none.xml").c_str()), 0, 0),
            0);
  host_.xfa_app = &xfa_app_;
  owner_.has_form = false;
  Export(CReader_XFAHostExport::kExportXML, 0, &result);
  EXPECT_EQ(result, 0);
  owner_.has_form = true;
  EXPECT_FALSE(std::filesystem::exists(temp_.Path("none.xml")));
  auto plain = pdftest::Open(pdftest::Fixture("five.pdf"));
  ASSERT_TRUE(plain);
  CReader_Document other(&owner_);
  other.Initialize(plain->GetDocument());
  EXPECT_EQ(CReader_XFAHostExport::ExportSubmitData(&other, CKL_WideString::FromUTF8(out.c_str()),
                                                    CReader_XFAHostExport::kExportXDP, 0),
            0);
  EXPECT_EQ(app_test::ReadAll(out), xml);
  // A folder cannot be written.
  EXPECT_EQ(CReader_XFAHostExport::ExportSubmitData(
                doc_.get(), CKL_WideString::FromUTF8(temp_.Path("").c_str()), 0, 0),
            0);
}

TEST_F(XFASubmitTest, MissingTargetCancelsBetweenTheFormsEvents) {
  env_.AnswerMessages();
  FakeSubmit submit;
  EXPECT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 0);
  EXPECT_EQ(env_.events, std::vector<std::string>{"Submit cancelled."});

  EXPECT_EQ(env_.BoxStyles(), std::vector<std::string>{"64"});
  EXPECT_EQ(owner_.view.log, (std::vector<std::string>{"24 1", "24 2", "release", "update", "18 1",
                                                       "18 2", "release"}));

  // Unsupported formats end quietly and leave no folder behind.
  owner_.view.log.clear();
  submit.target = u"mailto:a@b.c";
  submit.format = CXFA_SubmitData::kFormatFormData;
  EXPECT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 0);
  EXPECT_EQ(env_.events.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(SubmitFolder()));
  EXPECT_TRUE(Launches(env_.ui).empty());

  // Without the form's view nothing is submitted; events only reach forms
  // of XFA kind 1 or 2.
  owner_.view.log.clear();
  owner_.has_view = false;
  submit.format = CXFA_SubmitData::kFormatXml;
  EXPECT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 0);
  EXPECT_TRUE(Launches(env_.ui).empty());
  owner_.has_view = true;
  owner_.kind = 0;
  submit.target = CKL_WideString();
  EXPECT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 0);
  EXPECT_EQ(owner_.view.log, std::vector<std::string>{"update"});
}

TEST_F(XFASubmitTest, MailSendsTheDataWithTheDocumentsName) {
  FakeSubmit submit;
  submit.target = u"mailto:a@b.c";
  ASSERT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 1);
  const std::vector<std::string> calls = Launches(env_.ui);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("mail to a@b.c subject \"Data from xfa_submit.pdf\"", 0), 0u)
      << calls[0];
  EXPECT_NE(calls[0].find("/xfa_submit.xml"), std::string::npos) << calls[0];
  EXPECT_EQ(xfa_app_.handler.exported, std::vector<std::string>{"data package submission"});
  EXPECT_FALSE(std::filesystem::exists(SubmitFolder())) << "file and folder removed";

  // A subject of the address stays; an XDP is mailed as such.
  submit.target = u"MAILTO:a@b.c?subject=Order";
  submit.format = CXFA_SubmitData::kFormatXdp;
  ASSERT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 1);
  ASSERT_EQ(Launches(env_.ui).size(), 2u);
  const std::string xdp_call = Launches(env_.ui)[1];
  EXPECT_NE(xdp_call.find("subject \"Order\""), std::string::npos) << xdp_call;
  EXPECT_EQ(xdp_call.find("Data from"), std::string::npos) << xdp_call;
  EXPECT_NE(xdp_call.find("xfa_submit.xdp"), std::string::npos) << xdp_call;
  EXPECT_FALSE(std::filesystem::exists(SubmitFolder()));
}

TEST_F(XFASubmitTest, WebTargetIsAskedAboutWithItsCompletedAddress) {
  std::u16string caption;
  std::u16string question;
  env_.ui.OnModal({.class_name = u"#32770"}, [&](plat::test::UiSession& s, HWND box) {
    char16_t text[1024] = {};
    GetWindowTextW(box, text, 1024);
    caption = text;
    GetDlgItemTextW(box, plat::kMsgBoxTextId, text, 1024);
    question = text;
    plat::test::PressButton(IDNO)(s, box);
  });
  FakeSubmit submit;
  submit.target = u"www.example.org/x";
  EXPECT_EQ(CReader_XFAHostExport::Submit(doc_.get(), &submit), 1);
  EXPECT_EQ(caption, u"Security Warning");
  EXPECT_NE(question.find(u"\n\nhttp:\\\\www.example.org/x\n\n"), std::u16string::npos)
      << Utf8(question);
  EXPECT_TRUE(Launches(env_.ui).empty()) << "answered No";
  EXPECT_FALSE(std::filesystem::exists(SubmitFolder()));
}

std::vector<uint32_t> Pixels(const CKL_Bitmap* bitmap) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    for (int x = 0; x < bitmap->GetWidth(); ++x)
      pixels.push_back(bitmap->GetPixel(x, y) & 0xFFFFFF);
  }
  return pixels;
}

std::vector<uint32_t> Reference(const std::string& rgb_file) {
  const std::string bytes = app_test::ReadAll(rgb_file);
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    pixels.push_back(static_cast<uint8_t>(bytes[i]) << 16 |
                     static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]));
  }
  return pixels;
}

TEST_F(XFASubmitTest, ImagesDecodeOncePerName) {
  CReader_XFAImageCache cache;
  CKL_Bitmap* logo = CReader_XFAHostExport::GetImage(doc_.get(), cache, u"logo.png");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->GetWidth(), 5);
  EXPECT_EQ(logo->GetHeight(), 4);
  EXPECT_EQ(Pixels(logo), Reference(Fixture("logo.rgb")));
  CKL_Bitmap* pixels = CReader_XFAHostExport::GetImage(doc_.get(), cache, u"pixels");
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->GetWidth(), 3);
  EXPECT_EQ(Pixels(pixels), Reference(Fixture("pixels.rgb")));
  // Listed out of order: found by the walk.
  CKL_Bitmap* late = CReader_XFAHostExport::GetImage(doc_.get(), cache, u"late.png");
  ASSERT_TRUE(late);
  EXPECT_EQ(Pixels(late), Reference(Fixture("logo.rgb")));
  EXPECT_EQ(CReader_XFAHostExport::GetImage(doc_.get(), cache, u"logo.png"), logo);
  EXPECT_EQ(CReader_XFAHostExport::GetImage(doc_.get(), cache, u"missing"), nullptr);

  // Undecodable data gives null, and the name is not decoded again even
  // once its stream holds an image.
  EXPECT_EQ(CReader_XFAHostExport::GetImage(doc_.get(), cache, u"broken"), nullptr);
  CPDF_NameTree tree(parser_->GetDocument(), "XFAImages");
  CPDF_Object* broken = tree.LookupValue(u"broken");
  ASSERT_TRUE(broken && broken->AsStream());
  const std::string png = app_test::ReadAll(Fixture("logo.png"));
  ASSERT_TRUE(
      broken->AsStream()->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(png.data())),
                                      static_cast<KL_UINT32>(png.size()), false, false));
  EXPECT_EQ(CReader_XFAHostExport::GetImage(doc_.get(), cache, u"broken"), nullptr);
  CReader_XFAImageCache fresh;
  EXPECT_TRUE(CReader_XFAHostExport::GetImage(doc_.get(), fresh, u"broken"));

  // A name of the same hash shares the entry: "n" "g" and "m" "g" + 1313.
  const std::u16string twin = u"logo.pm\u0588";
  ASSERT_EQ(KL_HashCodeW(twin.c_str(), static_cast<int>(twin.size()), false),
            KL_HashCodeW(u"logo.png", 8, false));
  EXPECT_EQ(CReader_XFAHostExport::GetImage(doc_.get(), cache, twin.c_str()), logo);
  EXPECT_EQ(cache.size(), 5u);
}

}  // namespace

}  // namespace xfa_submit_test
