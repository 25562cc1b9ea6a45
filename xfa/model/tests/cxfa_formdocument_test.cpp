// The form document through the document handler: the load sequence, the
// static/dynamic rule, packets and their export, data import, the PDF's
// named images, the script services and close.
#include "xfa/model/cxfa_formdocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_packetset.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/xfa_decodeimage.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_formdocument_test {

using xfa_formdoc_test::ConsoleAppHost;
using xfa_formdoc_test::RecordingDocHost;
using xfa_formdoc_test::TestPDF;

std::string Package(const std::string& config, const std::string& data) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
         "<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\">" +
         config +
         "</config>"
         "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
         "<subform name=\"form1\"><field name=\"a\"/></subform></template>"
         "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>" +
         data + "</xfa:data></xfa:datasets></xdp:xdp>";
}

std::string Render(const std::string& value) {
  return "<acrobat><acrobat7><dynamicRender>" + value + "</dynamicRender></acrobat7></acrobat>";
}

class FormDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.reset(XFA_CreateApp(&host));
    ASSERT_TRUE(app);
    handler = app->GetDocHandler();
    ASSERT_TRUE(handler);
  }
  void TearDown() override {
    if (doc) handler->ReleaseDoc(doc);
    doc = nullptr;
  }
  // Opens the package as the application does; false when it does not load.
  bool Open(const std::string& xdp) {
    pdf = std::make_unique<TestPDF>();
    pdf->SetXFA(xdp);
    doc = app->CreateDoc(&doc_host, pdf->document.get());
    if (!doc) return false;
    handler->StartLoad(doc);
    if (handler->DoLoad(doc, nullptr) != CXFA_DocHandler::kLoaded) return false;
    handler->FinishLoad(doc);
    return true;
  }
  CXFA_FormDocument* form() { return static_cast<CXFA_FormDocument*>(doc); }
  std::string DataDump() {
    CXFA_Node* data = form()->GetXFADocument()->GetPacket(u"data");
    return data ? xfa_io_test::Dump(data) : std::string("none");
  }

  ConsoleAppHost host;
  RecordingDocHost doc_host;
  std::unique_ptr<CXFA_App> app;
  CXFA_DocHandler* handler = nullptr;
  std::unique_ptr<TestPDF> pdf;
  CXFA_FormDoc* doc = nullptr;
};

TEST_F(FormDocumentTest, DynamicOnlyWhenDynamicRenderIsRequired) {
  struct Case {
    std::string config;
    int32_t is_static;
  } cases[] = {
      {Render("required"), 0},
      {Render("Required"), 1},
      {Render(""), 1},
      {Render("required "), 1},
      {"<acrobat><dynamicRender>required</dynamicRender></acrobat>", 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Open(Package(c.config, ""))) << c.config;
    EXPECT_EQ(handler->IsStaticForm(doc), c.is_static) << c.config;
    handler->ReleaseDoc(doc);
    doc = nullptr;
  }
}

TEST_F(FormDocumentTest, MalformedPackageFailsToLoad) {
  pdf = std::make_unique<TestPDF>();
  pdf->SetXFA("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform></field>");
  doc = app->CreateDoc(&doc_host, pdf->document.get());
  ASSERT_NE(doc, nullptr);
  handler->StartLoad(doc);
  EXPECT_NE(handler->DoLoad(doc, nullptr), CXFA_DocHandler::kLoaded);
  // The application then closes and releases it.
  handler->CloseDoc(doc);
  handler->ReleaseDoc(doc);
  doc = nullptr;
  // DoLoad before StartLoad has nothing to continue.
  pdf->SetXFA(Package("", ""));
  doc = app->CreateDoc(&doc_host, pdf->document.get());
  EXPECT_EQ(handler->DoLoad(doc, nullptr), -3);
}

TEST_F(FormDocumentTest, ListsAndExportsPackets) {
  ASSERT_TRUE(Open(Package("", "<form1><a>7</a></form1>")));
  ASSERT_EQ(handler->CountPackets(doc), 3);
  std::vector<std::string> names;
  for (int32_t i = 0; i < 3; ++i) {
    CKL_WideString name;
    handler->GetPacketName(doc, i, name);
    names.push_back(xfa_io_test::Narrow(name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"config", "template", "datasets"}));
  CKL_WideString untouched(u"x");
  handler->GetPacketName(doc, 3, untouched);
  EXPECT_EQ(untouched, u"x");

  xfa_io_test::MemoryWrite out;
  EXPECT_EQ(handler->ExportPacket(doc, "data", &out, 0, 0, 0), 1);
  EXPECT_NE(out.data.find(">7</a>"), std::string::npos) << out.data;
  EXPECT_EQ(out.data.find("xfa:data"), std::string::npos) << out.data;
  xfa_io_test::MemoryWrite wrapped;
  EXPECT_EQ(handler->ExportPacket(doc, "data", &wrapped, 1, 0, 0), 1);
  EXPECT_NE(wrapped.data.find("<xfa:data"), std::string::npos) << wrapped.data;
  xfa_io_test::MemoryWrite none;
  EXPECT_EQ(handler->ExportPacket(doc, "connectionSet", &none, 0, 0, 0), 0);
}

TEST_F(FormDocumentTest, ImportReplacesTheDataOrLeavesItAlone) {
  ASSERT_TRUE(Open(Package("", "<form1><a>7</a></form1>")));
  const std::string before = DataDump();
  // Neither datasets nor data: 0 and nothing changed.
  xfa_io_test::MemoryRead broken("<form1><a>8</form1>");
  EXPECT_EQ(handler->ImportData(doc, &broken, 0), 0);
  EXPECT_EQ(DataDump(), before);
  ASSERT_NE(form()->GetXFADocument()->GetPacket(u"template"), nullptr);

  // A bare data document is read again as the data packet.
  xfa_io_test::MemoryRead data("<form1><a>9</a><b>1</b></form1>");
  EXPECT_EQ(handler->ImportData(doc, &data, 0), 1);
  xfa_io_test::MemoryWrite out;
  ASSERT_EQ(handler->ExportPacket(doc, "data", &out, 0, 0, 0), 1);
  EXPECT_NE(out.data.find(">9</a>"), std::string::npos) << out.data;
  EXPECT_EQ(form()->GetXFADocument()->GetPacket(u"form"), nullptr);
  EXPECT_TRUE(form()->GetXFADocument()->GetPurgeList().empty());
}

TEST_F(FormDocumentTest, CloseRunsOnceAndLeavesNothing) {
  std::unique_ptr<CXFA_PDFFontProvider> provider(XFA_CreatePDFFontProvider());
  app->SetFontProvider(provider.get());
  ASSERT_TRUE(Open(Package("", "")));
  // FinishLoad registered the document's font cache.
  CXFA_FontManager* fonts = app->GetFontManager();
  ASSERT_NE(fonts, nullptr);
  EXPECT_NE(form()->GetLocaleSetProvider(), nullptr);
  handler->CloseDoc(doc);
  EXPECT_EQ(form()->GetXFADocument(), nullptr);
  EXPECT_EQ(handler->CountPackets(doc), 0);
  handler->CloseDoc(doc);
  xfa_io_test::MemoryRead data("<form1/>");
  EXPECT_EQ(handler->ImportData(doc, &data, 0), 0);
  handler->ReleaseDoc(doc);
  doc = nullptr;
  app.reset();
}

TEST_F(FormDocumentTest, DocumentViewsAndScriptsWaitForTheirLayers) {
  ASSERT_TRUE(Open(Package("", "")));
  // One view per key, the first answering the form's operations.
  CXFA_DocView* view = handler->CreateDocView(doc, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(handler->CreateDocView(doc, 0), view);
  EXPECT_EQ(form()->GetFirstDocView(), view);
  EXPECT_EQ(form()->GetFormCalcRuntime(), nullptr);
  EXPECT_EQ(form()->GetFormCalcScriptRunner(), nullptr);
  EXPECT_EQ(form()->GetJavaScriptScriptRunner(), nullptr);
  EXPECT_EQ(form()->GetScriptModelProvider(), nullptr);
  CXFA_ScriptNodeRef root;
  handler->GetTemplateRoot(root, doc);
  EXPECT_TRUE(root.IsNull());
}

struct PacketSetReleaser {
  void operator()(CXFA_PacketSet* set) const { set->Release(); }
};

TEST_F(FormDocumentTest, SavedFormPacketIsBuiltFromTheStoredTemplateAndTheData) {
  ASSERT_TRUE(Open(Package("", "<form1><a>7</a></form1>")));
  const std::string stored =
      "<template xmlns=\"http://www.xfa.org/schema/xfa-template/2.8/\">"
      "<subform name=\"form1\"><field name=\"a\"/><field name=\"b\"/></subform></template>";
  xfa_io_test::MemoryWrite datasets;
  ASSERT_EQ(handler->ExportPacket(doc, "datasets", &datasets, 0, 0, 0), 1);
  std::unique_ptr<CXFA_PacketSet, PacketSetReleaser> set(handler->CreatePacketSet(doc));
  ASSERT_TRUE(set);
  EXPECT_EQ(set->AddTemplate(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), 1);
  EXPECT_EQ(set->AddTemplate(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), 0);
  // The export without its own tags, as the save asks for it.
  EXPECT_EQ(set->AddStream("datasets", reinterpret_cast<const uint8_t*>(datasets.data.data()),
                           datasets.data.size()),
            1);
  EXPECT_EQ(set->AddStream("datasets", reinterpret_cast<const uint8_t*>(datasets.data.data()),
                           datasets.data.size()),
            0);
  EXPECT_EQ(set->AddStream("config", reinterpret_cast<const uint8_t*>("<config/>"), 9), 0);
  set->Close();
  xfa_io_test::MemoryWrite form;
  ASSERT_EQ(handler->ExportFormPacket(doc, set.get(), &form), 1);
  // The merged structure; the fields' values are written by the value XML
  // of the notify object, which has none yet.
  EXPECT_NE(form.data.find("<form xmlns="), std::string::npos) << form.data;
  EXPECT_NE(form.data.find("<instanceManager name=\"_form1\""), std::string::npos) << form.data;
  EXPECT_NE(form.data.find("<subform name=\"form1\""), std::string::npos) << form.data;
  // Without a set the document's own form packet is written, and a form
  // not yet merged has none.
  xfa_io_test::MemoryWrite none;
  EXPECT_EQ(handler->ExportFormPacket(doc, nullptr, &none), 0);
  // A template that does not parse leaves the set without a form.
  std::unique_ptr<CXFA_PacketSet, PacketSetReleaser> bad(handler->CreatePacketSet(doc));
  EXPECT_EQ(bad->AddTemplate(reinterpret_cast<const uint8_t*>("<template><a></b>"), 17), 0);
  bad->Close();
  EXPECT_EQ(handler->ExportFormPacket(doc, bad.get(), &none), 0);
}

TEST_F(FormDocumentTest, ImportTakesDatasetsAndWholePackages) {
  ASSERT_TRUE(Open(Package("", "<form1><a>7</a></form1>")));
  xfa_io_test::MemoryRead datasets(
      "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data>"
      "<form1><a>8</a></form1></xfa:data></xfa:datasets>");
  EXPECT_EQ(handler->ImportData(doc, &datasets, 0), 1);
  xfa_io_test::MemoryWrite out;
  ASSERT_EQ(handler->ExportPacket(doc, "data", &out, 0, 0, 0), 1);
  EXPECT_NE(out.data.find(">8</a>"), std::string::npos) << out.data;
  // The imported values replace the old ones, not nest beside them.
  EXPECT_EQ(out.data.find(">7</a>"), std::string::npos) << out.data;
  EXPECT_EQ(out.data.find("datasets"), std::string::npos) << out.data;
  xfa_io_test::MemoryRead whole(Package("", "<form1><a>9</a></form1>"));
  EXPECT_EQ(handler->ImportData(doc, &whole, 1), 1);
  xfa_io_test::MemoryWrite again;
  ASSERT_EQ(handler->ExportPacket(doc, "data", &again, 0, 0, 0), 1);
  EXPECT_NE(again.data.find(">9</a>"), std::string::npos) << again.data;
}

// A 2 x 1 BMP: one red and one blue pixel, 24 bits per pixel.
std::string TwoPixelBMP() {
  std::string bmp = "BM";
  auto u32 = [&bmp](uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&bmp](uint16_t v) {
    bmp += static_cast<char>(v & 0xFF);
    bmp += static_cast<char>(v >> 8);
  };
  u32(14 + 40 + 8);
  u32(0);
  u32(14 + 40);
  u32(40);
  u32(2);
  u32(1);
  u16(1);
  u16(24);
  u32(0);
  u32(8);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  bmp += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);  // BGR red, BGR blue, padding
  return bmp;
}

TEST_F(FormDocumentTest, NamedImagesDecodeOnceAndKeepFailures) {
  ASSERT_TRUE(Open(Package("", "")));
  EXPECT_EQ(form()->GetImage(u"logo"), nullptr);  // no name tree
  // Names out of order: the lookup falls back on a walk.
  CPDF_Array* names = CPDF_Array::Create();
  CPDF_Stream* broken = pdf->Stream("not an image");
  names->AppendString("zeta");
  names->Append(broken, pdf->document->GetObjectTable());
  names->AppendString("logo");
  names->Append(pdf->Stream(TwoPixelBMP()), pdf->document->GetObjectTable());
  CPDF_Dictionary* tree = CPDF_Dictionary::Create();
  tree->Put("Names", names);
  CPDF_Dictionary* catalog_names = CPDF_Dictionary::Create();
  catalog_names->Put("XFAImages", tree);
  pdf->document->GetRoot()->Put("Names", catalog_names);

  CKL_Bitmap* logo = form()->GetImage(u"logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetWidth(), 2);
  EXPECT_EQ(logo->GetHeight(), 1);
  EXPECT_EQ(logo->GetPixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(form()->GetImage(u"logo"), logo);
  EXPECT_EQ(form()->GetImage(u"LOGO"), nullptr);
  // A stream that does not decode is remembered as such.
  EXPECT_EQ(form()->GetImage(u"zeta"), nullptr);
  const std::string good = TwoPixelBMP();
  ASSERT_TRUE(broken->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(good.data())),
                                  static_cast<KL_UINT32>(good.size()), false, false));
  EXPECT_EQ(form()->GetImage(u"zeta"), nullptr);
}

// The output of a shell command; empty when it fails.
std::string ImageToolOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) out.clear();
  return out;
}

std::string ReadImageFile(const std::string& path) {
  std::string out;
  if (FILE* file = fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    fclose(file);
  }
  return out;
}

// Named PNG and JPEG images decode to the pixels the image tool gives for
// the same files, laid over white (JPEG within one level per channel).
TEST_F(FormDocumentTest, NamedPngAndJpegMatchTheImageTool) {
  if (ImageToolOutput("command -v convert").empty()) GTEST_SKIP() << "convert is not installed";
  const std::string dir = ::testing::TempDir();
  const std::string png = dir + "/xfa_named_image.png";
  const std::string jpg = dir + "/xfa_named_image.jpg";
  // A gradient with a half-transparent band, and an opaque gradient.
  ASSERT_FALSE(ImageToolOutput("convert -size 9x6 gradient:red-blue -alpha set -region 9x3+0+0 "
                               "-channel A -evaluate set 50% +channel -depth 8 PNG32:" +
                               png + " && echo ok")
                   .empty());
  ASSERT_FALSE(
      ImageToolOutput("convert -size 9x6 gradient:yellow-navy -quality 95 " + jpg + " && echo ok")
          .empty());
  ASSERT_TRUE(Open(Package("", "")));
  CPDF_Array* names = CPDF_Array::Create();
  names->AppendString("jpeg");
  names->Append(pdf->Stream(ReadImageFile(jpg)), pdf->document->GetObjectTable());
  names->AppendString("png");
  names->Append(pdf->Stream(ReadImageFile(png)), pdf->document->GetObjectTable());
  CPDF_Dictionary* tree = CPDF_Dictionary::Create();
  tree->Put("Names", names);
  CPDF_Dictionary* catalog_names = CPDF_Dictionary::Create();
  catalog_names->Put("XFAImages", tree);
  pdf->document->GetRoot()->Put("Names", catalog_names);

  struct Case {
    const char16_t* name;
    std::string path;
    int tolerance;
  } cases[] = {{u"png", png, 0}, {u"jpeg", jpg, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string rgba = ImageToolOutput("convert " + c.path + " -depth 8 rgba:-");
    ASSERT_EQ(rgba.size(), 9u * 6u * 4u);
    CKL_Bitmap* bitmap = form()->GetImage(c.name);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), 9);
    ASSERT_EQ(bitmap->GetHeight(), 6);
    int worst = 0;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 9; ++x) {
        const auto* px = reinterpret_cast<const unsigned char*>(rgba.data()) + (y * 9 + x) * 4;
        const KL_UINT32 argb = bitmap->GetPixel(x, y);
        const int ours_alpha = bitmap->HasAlpha() ? static_cast<int>(argb >> 24) : 255;
        for (int ch = 0; ch < 3; ++ch) {
          const int ours = static_cast<int>((argb >> (16 - 8 * ch)) & 0xFF);
          // Both laid over white, rounded.
          const int ours_white = (ours * ours_alpha + 255 * (255 - ours_alpha) + 127) / 255;
          const int theirs_white = (px[ch] * px[3] + 255 * (255 - px[3]) + 127) / 255;
          worst = std::max(worst, std::abs(ours_white - theirs_white));
        }
      }
    }
    EXPECT_LE(worst, c.tolerance);
  }
  std::remove(png.c_str());
  std::remove(jpg.c_str());
}

// The kind is tried first; the codec detects the format when it is wrong.
TEST(XFADecodeImageTest, DecodesFrameZeroWhateverTheKind) {
  const std::string bmp = TwoPixelBMP();
  struct Case {
    KL_INT32 kind;
    bool decodes;
  } cases[] = {{XFA_IMAGE_Unknown, true}, {XFA_IMAGE_Bmp, true}, {XFA_IMAGE_Png, true}};
  for (const Case& c : cases) {
    xfa_io_test::MemoryRead stream(bmp);
    std::unique_ptr<CKL_Bitmap> bitmap(XFA_DecodeImage(&stream, c.kind));
    EXPECT_EQ(bitmap != nullptr, c.decodes) << c.kind;
    if (bitmap) {
      EXPECT_EQ(bitmap->GetWidth(), 2);
    }
  }
  xfa_io_test::MemoryRead cut(bmp.substr(0, 20));
  EXPECT_EQ(XFA_DecodeImage(&cut, XFA_IMAGE_Unknown), nullptr);
  EXPECT_EQ(XFA_DecodeImage(nullptr, XFA_IMAGE_Unknown), nullptr);
}

// A stand-in for the scripting runtime: script nodes over XFA nodes and a
// FormCalc runtime that counts what the document asks of it.
namespace fakescript {

int g_live_nodes = 0;

class Node final : public CXFA_ScriptNode {
 public:
  explicit Node(CXFA_Node* node) : node_(node) { ++g_live_nodes; }
  int32_t GetKind() override { return 1; }
  CXFA_Node* GetXFANode() override { return node_; }
  void GetString(CKL_WideString& text) override { text = node_->GetClassNameString(); }
  void* GetUserData(uint32_t) override { return nullptr; }

 private:
  ~Node() override { --g_live_nodes; }
  CXFA_Node* node_;
};

class Runtime final : public CXFA_FormCalcRuntime {
 public:
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  void SetOwner(CXFA_ScriptProvider* provider) override { owner = provider; }
  CXFA_ScriptContext* CreateContext() override {
    ++contexts;
    return nullptr;
  }
  void DestroyContext() override { --contexts; }
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  CXFA_ScriptValue* NewValue() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override;
  CXFA_ScriptProvider* owner = nullptr;
  int contexts = 0;
};

int g_released = 0;
void Runtime::ReleaseObject(void*) { ++g_released; }

CXFA_ScriptProvider g_provider;
Runtime* g_runtime = nullptr;
int g_engine_starts = 0;
IXFA_LocaleProvider* g_locales = nullptr;

const XFA_ScriptServices kServices = {
    [] { return &g_provider; },
    [](CXFA_ScriptProvider*) {},
    [](IXFA_AppProvider*, int32_t) { ++g_engine_starts; },
    [] { --g_engine_starts; },
    []() -> CXFA_FormCalcRuntime* { return g_runtime = new Runtime; },
    [](CXFA_FormCalcRuntime* runtime) {
      delete static_cast<Runtime*>(runtime);
      g_runtime = nullptr;
    },
    [](IXFA_LocaleProvider* provider) { g_locales = provider; },
    nullptr,
    [](CXFA_Node* node) -> CXFA_ScriptNode* { return new Node(node); },
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace fakescript

TEST_F(FormDocumentTest, InstalledScriptServicesMakeRuntimeAndRoots) {
  XFA_SetScriptServices(&fakescript::kServices);
  ASSERT_TRUE(Open(Package("", "<form1/>")));
  CXFA_FormCalcRuntime* runtime = form()->GetFormCalcRuntime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(form()->GetFormCalcRuntime(), runtime);
  EXPECT_EQ(fakescript::g_runtime->owner, &fakescript::g_provider);
  EXPECT_EQ(fakescript::g_runtime->contexts, 1);
  EXPECT_EQ(fakescript::g_engine_starts, 1);
  EXPECT_EQ(fakescript::g_locales, form()->GetLocaleSetProvider());
  // A cached script object is released through the runtime that made it.
  CXFA_Node* template_root = form()->GetXFADocument()->GetPacket(u"template");
  form()->GetScriptObjectCache()->Register(template_root, &fakescript::g_provider, false);
  {
    CXFA_ScriptNodeRef root;
    handler->GetTemplateRoot(root, doc);
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.GetXFANode(), template_root);
    CXFA_ScriptNodeRef data;
    handler->GetDataRoot(data, doc);
    EXPECT_EQ(data.GetXFANode(), form()->GetXFADocument()->GetPacket(u"data"));
    CXFA_ScriptNodeRef missing;
    handler->GetConnectionSetRoot(missing, doc);
    EXPECT_TRUE(missing.IsNull());
    std::vector<CXFA_ScriptNode*> array{root.Get(), data.Get()};
    for (CXFA_ScriptNode* node : array) node->Retain();
    // The third is the cache entry's node of the template root, which
    // tells the cache whether its key is still that node.
    EXPECT_EQ(fakescript::g_live_nodes, 3);
    XFA_ReleaseScriptNodeArray(array);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(root.Get()->GetRefCount(), 1);
  }
  EXPECT_EQ(fakescript::g_live_nodes, 1);
  handler->CloseDoc(doc);
  EXPECT_EQ(fakescript::g_released, 1);
  EXPECT_EQ(fakescript::g_live_nodes, 0);
  EXPECT_EQ(fakescript::g_runtime, nullptr);
  EXPECT_TRUE(form()->GetScriptObjectCache()->IsEmpty());
  handler->ReleaseDoc(doc);
  doc = nullptr;
  app.reset();
  EXPECT_EQ(fakescript::g_engine_starts, 0);
  XFA_SetScriptServices(nullptr);
}

}  // namespace cxfa_formdocument_test
