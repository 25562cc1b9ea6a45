// The document as an embedded object: a new embedding filled from the open
// dialog, the container's storage written and opened again, the browser
// host's commands, and the server item's extent, verbs and picture.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "platform/com/ole_api.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/com/oleauto_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_gdi.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfsrvritem.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace embedding_test {
namespace {

CKL_WideString Wide(const std::string& text) { return CKL_WideString::FromUTF8(text.c_str()); }

std::string StoredPath(CPDFDoc* doc) {
  CKL_WideString path;
  doc->GetPDFDoc().CReader_PDFDoc::GetPath(path, 1);
  return static_cast<const char*>(path.UTF8Encode());
}

// A stream in memory standing for a container's storage; released on scope
// exit.
struct Storage {
  Storage() { CreateStreamOnHGlobal(nullptr, TRUE, &stream); }
  ~Storage() {
    if (stream) stream->Release();
  }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  std::string Bytes() const {
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::string out;
    char chunk[4096];
    for (ULONG got = 0; SUCCEEDED(stream->Read(chunk, sizeof(chunk), &got)) && got > 0;)
      out.append(chunk, got);
    return out;
  }
  void Put(const std::string& bytes) {
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  }
  IStream* stream = nullptr;
};

class Embedding : public pdfview_test::PDFViewFixture {
 protected:
  // The shell's icon lists live for the process once the open dialog's file
  // list first draws; made here, they are not the test's leftovers.
  static void SetUpTestSuite() {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"file.pdf", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  }

  void SetUp() override {
    PDFViewFixture::SetUp();
    Start();
  }

  CPDFDoc* OpenDoc(const std::string& path) {
    auto* doc =
        FwDynamicDowncast<CPDFDoc>(Reader_GetPDFDocTemplate()->OpenDocumentFile(Wide(path), TRUE));
    ui_->Settle();
    return doc;
  }
};

TEST_F(Embedding, ANewEmbeddingOpensTheChosenFilesAndKeepsTheLast) {
  const std::string first = Write("first.pdf", pdfview_test::MakePdf(1));
  const std::string second = Write("second.pdf", pdfview_test::MakePdf(3));
  {
    auto doc = std::make_unique<CPDFDoc>();
    doc->m_bAutoDelete = FALSE;
    plat::test::AnswerFileDialog(*ui_,
                                 {std::u16string(static_cast<const char16_t*>(Wide(first))),
                                  std::u16string(static_cast<const char16_t*>(Wide(second)))});
    EXPECT_TRUE(doc->OnNewEmbedding(nullptr));
    EXPECT_TRUE(doc->IsEmbedded());
    ASSERT_NE(doc->GetPDFDocument(), nullptr);
    EXPECT_EQ(doc->GetPDFDocument()->PageCount(), 3);
    EXPECT_EQ(StoredPath(doc.get()), second);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetReaderDocument()->IsModified());
  }
  {
    auto doc = std::make_unique<CPDFDoc>();
    doc->m_bAutoDelete = FALSE;
    plat::test::AnswerFileDialog(*ui_, {});
    EXPECT_TRUE(doc->OnNewEmbedding(nullptr));
    EXPECT_TRUE(doc->IsEmbedded());
    EXPECT_EQ(doc->GetPDFDocument(), nullptr);
    EXPECT_EQ(StoredPath(doc.get()), "");
  }
}

TEST_F(Embedding, AChangedDocumentWritesItsStorageAndOpensFromIt) {
  Storage storage;
  ASSERT_NE(storage.stream, nullptr);
  CPDFDoc* doc = OpenDoc(Write("kept.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(doc, nullptr);
  doc->SetStorage(storage.stream);
  // Unchanged: nothing is written.
  EXPECT_TRUE(doc->OnUpdateDocument());
  EXPECT_EQ(storage.Bytes(), "");
  doc->GetReaderDocument()->SetChangeMark();
  EXPECT_TRUE(doc->OnUpdateDocument());
  const std::string block = storage.Bytes();
  const std::string header =
      "%DocumentOle:" + std::string(doc->GetPathName().UTF8Encode()) + "%DocumentOle:";
  ASSERT_GT(block.size(), header.size());
  EXPECT_EQ(block.substr(0, header.size()), header);
  EXPECT_EQ(block.compare(header.size(), 5, "%PDF-"), 0);
  EXPECT_FALSE(doc->GetReaderDocument()->IsModified());

  auto loaded = std::make_unique<CPDFDoc>();
  loaded->m_bAutoDelete = FALSE;
  EXPECT_TRUE(loaded->OnOpenEmbedding(storage.stream));
  EXPECT_TRUE(loaded->IsEmbedded());
  ASSERT_NE(loaded->GetPDFDocument(), nullptr);
  EXPECT_EQ(loaded->GetPDFDocument()->PageCount(), 2);
  EXPECT_EQ(StoredPath(loaded.get()), std::string(doc->GetPathName().UTF8Encode()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded->GetPDFDoc().GetMemoryData()),
                        loaded->GetPDFDoc().GetMemorySize()),
            block.substr(header.size()));
  doc->SetStorage(nullptr);
}

TEST_F(Embedding, AWriteThatFailsDuringTheUpdateLeavesTheStoredCopyAndSaysWhy) {
  const std::string path = Write("vanishing.pdf", pdfview_test::MakePdf(2));
  CPDFDoc* doc = OpenDoc(path);
  ASSERT_NE(doc, nullptr);
  Storage storage;
  storage.Put("the copy stored before");
  doc->SetStorage(storage.stream);
  // An incremental store copies the file it was read from; the file is
  // gone, so the writer fails.
  doc->GetReaderDocument()->SetIncrementalSave(1);
  std::filesystem::resize_file(path, 0);
  doc->GetReaderDocument()->SetChangeMark();
  plat::test::AnswerMessageBox(*ui_, {.class_name = u"#32770"}, IDOK);
  EXPECT_TRUE(doc->OnUpdateDocument());
  EXPECT_EQ(storage.Bytes(), "the copy stored before");
  EXPECT_TRUE(doc->GetReaderDocument()->IsModified());
  const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(boxes.size(), 1u);
  // The system's text for the write fault.
  EXPECT_NE(plat::test::MessageBoxText(boxes.back()).find("cannot write"), std::string::npos)
      << plat::test::MessageBoxText(boxes.back());
  doc->SetStorage(nullptr);
}

TEST_F(Embedding, StorageWithoutAPdfOpensNothing) {
  // Bytes that are not a PDF are reported as any damaged file is.
  int boxes = 0;
  plat::test::WindowMatch box;
  box.predicate = plat::test::IsAnyMessageBox;
  ui_->OnModal(
      box,
      [&boxes](plat::test::UiSession& s, HWND w) {
        ++boxes;
        plat::test::EndWith(IDOK)(s, w);
      },
      false);
  for (const std::string& bytes :
       {std::string(), std::string("%DocumentOle:"), std::string("%DocumentOle:a%DocumentOle:"),
        std::string("not a pdf at all")}) {
    Storage storage;
    storage.Put(bytes);
    auto doc = std::make_unique<CPDFDoc>();
    doc->m_bAutoDelete = FALSE;
    EXPECT_FALSE(doc->OnOpenEmbedding(storage.stream)) << bytes;
    EXPECT_EQ(doc->GetPDFDocument(), nullptr) << bytes;
  }
  // The whole "%DocumentOle:" block and the text are no PDF.
  EXPECT_EQ(boxes, 2);
}

// Hosts are answered E_NOTIMPL for every command, also for the two the
// document carries out.
TEST_F(Embedding, TheHostWindowAndToolbarCommandsActAndAnswerTheHostsFixedCode) {
  CPDFDoc* doc = OpenDoc(Write("host.pdf", pdfview_test::MakePdf(1)));
  ASSERT_NE(doc, nullptr);
  VARIANT window{};
  window.vt = VT_I4;
  window.lVal = static_cast<LONG>(reinterpret_cast<intptr_t>(Main()->GetSafeHwnd()));
  EXPECT_EQ(doc->OnExecOleCmd(nullptr, CPDFDoc::kHostCmdSetHostWindow, 0, &window, nullptr),
            E_NOTIMPL);
  EXPECT_EQ(Main()->GetBrowserHostWindow(), Main()->GetSafeHwnd());
  // A value of another kind leaves the window as it was.
  VARIANT text{};
  text.vt = VT_BSTR;
  EXPECT_EQ(doc->OnExecOleCmd(nullptr, CPDFDoc::kHostCmdSetHostWindow, 0, &text, nullptr),
            E_NOTIMPL);
  EXPECT_EQ(Main()->GetBrowserHostWindow(), Main()->GetSafeHwnd());

  // Not active in place: the view's toolbar host state stays.
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  ASSERT_NE(view, nullptr);
  VARIANT flag{};
  flag.vt = VT_I4;
  flag.lVal = 1;
  EXPECT_EQ(doc->OnExecOleCmd(nullptr, CPDFDoc::kHostCmdToolbarHost, 0, &flag, nullptr), E_NOTIMPL);
  EXPECT_FALSE(view->IsToolbarHostOn());
}

// Records which of the item's show operations a verb ran.
class VerbItem : public CPDFSrvrItem {
 public:
  using CPDFSrvrItem::CPDFSrvrItem;
  void OnShow() override { ran = "show"; }
  void OnOpen() override { ran = "open"; }
  void OnHide() override { ran = "hide"; }
  std::string ran;
};

TEST_F(Embedding, TheServerItemsExtentAndVerbs) {
  auto doc = std::make_unique<CPDFDoc>();
  doc->m_bAutoDelete = FALSE;
  FwOleServerItem* item = doc->GetEmbeddedItem();
  ASSERT_NE(FwDynamicDowncast<CPDFSrvrItem>(item), nullptr);
  EXPECT_EQ(doc->GetEmbeddedItem(), item);
  EXPECT_EQ(doc->GetDocObjectServer(nullptr), nullptr);
  SIZE size{1, 1};
  EXPECT_TRUE(item->OnGetExtent(DVASPECT_CONTENT, size));
  EXPECT_EQ(size.cx, 3000);
  EXPECT_EQ(size.cy, 3000);
  size = SIZE{1, 1};
  EXPECT_FALSE(item->OnGetExtent(4, size));
  EXPECT_EQ(size.cx, 1);

  constexpr LONG kNotImpl = static_cast<LONG>(0x80004001);
  const struct {
    LONG verb;
    bool site;
    LONG answer;
    const char* ran;
  } kCases[] = {
      {0, false, 0, "open"},  {-1, false, 0, "open"},    {-2, false, 0, "open"},
      {-3, false, 0, "hide"}, {-5, false, kNotImpl, ""}, {7, false, 0, "open"},
      {0, true, 0, "open"},   {-1, true, 0, "show"},     {-2, true, 0, "open"},
      {-3, true, 0, "hide"},  {-5, true, 0, "show"},     {7, true, 0, "open"},
  };
  IUnknown* site = doc->GetControllingUnknown();
  for (const auto& c : kCases) {
    VerbItem verbs(doc.get());
    verbs.m_bAutoDelete = FALSE;
    doc->SetDocObjectSite(c.site ? site : nullptr);
    EXPECT_EQ(verbs.OnDoVerb(c.verb), c.answer) << c.verb << " " << c.site;
    EXPECT_EQ(verbs.ran, c.ran) << c.verb << " " << c.site;
  }
  doc->SetDocObjectSite(nullptr);

  // The picture's own mapping.
  CKL_DIBSectionDevice target(10, 10, KL_DIB_Rgb);
  FwDC dc;
  ASSERT_TRUE(dc.Attach(target.GetDC()));
  EXPECT_TRUE(item->OnDraw(&dc, size));
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
  // A document that is not open draws nothing and reports nothing.
  size = SIZE{5, 5};
  EXPECT_TRUE(item->OnDrawEx(&dc, DVASPECT_CONTENT, size));
  EXPECT_EQ(size.cx, 5);
  dc.Detach();
}

// The picture of an open document's first page, as a raster.
render_test::Raster DrawFirstPage(CPDFDoc* doc, int width, int height, SIZE* size) {
  render_test::Raster raster;
  CKL_DIBSectionDevice target(width, height, KL_DIB_Rgb);
  CKL_Bitmap* pixels = target.GetBitmap();
  if (!pixels) return raster;
  pixels->Clear(0xFF808080);
  FwDC dc;
  dc.Attach(target.GetDC());
  doc->GetEmbeddedItem()->OnDrawEx(&dc, DVASPECT_CONTENT, *size);
  dc.Detach();
  raster.width = width;
  raster.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const KL_UINT32 rgb = render_test::Rgb(*pixels, x, y);
      raster.rgb.push_back(static_cast<unsigned char>(rgb >> 16));
      raster.rgb.push_back(static_cast<unsigned char>(rgb >> 8));
      raster.rgb.push_back(static_cast<unsigned char>(rgb));
    }
  }
  return raster;
}

TEST_F(Embedding, TheServerItemDrawsTheFirstPageAsAPeerRendersIt) {
  if (!render_test::HaveTool("pdftoppm -v")) GTEST_SKIP() << "pdftoppm is not installed";
  // Shapes only: the peer and the core substitute other faces for the
  // standard fonts, which says nothing about where the page is drawn.
  const std::string pdf = Write("drawn.pdf", "");
  const std::string script =
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas('" +
      pdf +
      "', pagesize=(300, 200))\n"
      "c.setFillColorRGB(0.9, 0.1, 0.1); c.rect(20, 20, 120, 80, fill=1, stroke=0)\n"
      "c.setFillColorRGB(0, 0, 0.6); c.circle(220, 140, 40, fill=1, stroke=0)\n"
      "c.setLineWidth(4); c.line(160, 20, 280, 90)\n"
      "c.showPage()\n"
      "c.rect(0, 0, 50, 50, fill=1); c.showPage(); c.save()\n";
  const std::string script_path = Write("drawn.py", script);
  if (std::system((PAGORY_PYTHON " '" + script_path + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "reportlab is not installed";
  const std::string peer = Write("peer", "");
  ASSERT_EQ(
      std::system(("pdftoppm -r 72 -f 1 -l 1 -singlefile '" + pdf + "' '" + peer + "'").c_str()),
      0);
  render_test::Raster expected;
  ASSERT_TRUE(render_test::ReadImage(peer + ".ppm", expected));

  CPDFDoc* doc = OpenDoc(pdf);
  ASSERT_NE(doc, nullptr);
  SIZE size{0, 0};
  const render_test::Raster drawn = DrawFirstPage(doc, 300, 200, &size);
  EXPECT_EQ(size.cx, -600);
  EXPECT_EQ(size.cy, -600);
  const render_test::Comparison result = render_test::CompareRasters(drawn, expected);
  EXPECT_TRUE(result.Passes()) << result.differing << " of " << result.inked;
  EXPECT_GT(result.inked, 1000);
}

TEST_F(Embedding, APageWithoutAreaDrawsNothingButReportsTheSize) {
  const std::string pdf =
      Write("empty.pdf",
            pdfview_test::WritePdfObjects(
                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 0 0] /Contents 4 0 R >>",
                 "<< /Length 16 >>\nstream\n0 0 10 10 re f\n\nendstream"}));
  CPDFDoc* doc = OpenDoc(pdf);
  ASSERT_NE(doc, nullptr);
  SIZE size{0, 0};
  const render_test::Raster drawn = DrawFirstPage(doc, 8, 8, &size);
  EXPECT_EQ(size.cx, -600);
  EXPECT_EQ(size.cy, -600);
  for (unsigned char channel : drawn.rgb) EXPECT_EQ(channel, 0x80);
}

}  // namespace
}  // namespace embedding_test
