// The cover image of a document's first page, written by a temporary
// document of a started reader: the picture's placement and pixels against
// Poppler's rendering, pages of other shapes, files that give no cover
// (encrypted, an empty page box, missing, damaged), the notices and the
// document handler, and an existing output replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/tests/fake_xfa_engine.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace cover_test {
namespace {

namespace fs = std::filesystem;
using plat::test::UiSession;

std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return out;
}

bool Have(const std::string& tool) {
  int status = 0;
  RunCommand("command -v " + tool, &status);
  return status == 0;
}

// The documents: a portrait A4 page and a landscape and a square one with
// coloured shapes and text, the A4 page encrypted with a user password,
// and a page whose MediaBox is [0 0 0 0].
constexpr char kFixtures[] = R"PY(
import os, sys
import pikepdf
from reportlab.lib.pagesizes import A4, landscape
from reportlab.pdfgen import canvas

def draw(path, size):
    c = canvas.Canvas(path, pagesize=size)
    w, h = size
    c.setFillColorRGB(0.1, 0.3, 0.8)
    c.rect(0, h * 0.6, w, h * 0.4, stroke=0, fill=1)
    c.setFillColorRGB(0.9, 0.2, 0.1)
    c.circle(w / 2, h * 0.35, min(w, h) * 0.2, stroke=0, fill=1)
    c.setFillColorRGB(0, 0, 0)
    c.setFont("Helvetica-Bold", 48)
    c.drawCentredString(w / 2, h * 0.75, "Cover")
    c.showPage()
    c.save()

folder = sys.argv[1]
draw(os.path.join(folder, "a4.pdf"), A4)
draw(os.path.join(folder, "landscape.pdf"), landscape(A4))
draw(os.path.join(folder, "square.pdf"), (500, 500))
with pikepdf.open(os.path.join(folder, "a4.pdf")) as pdf:
    pdf.save(os.path.join(folder, "encrypted.pdf"),
             encryption=pikepdf.Encryption(user="secret", owner="owner"))
    pdf.pages[0].MediaBox = pikepdf.Array([0, 0, 0, 0])
    pdf.save(os.path.join(folder, "empty_box.pdf"))
print("made")
)PY";

// An RGB picture decoded by djpeg.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

bool DecodeJpeg(const std::string& path, Picture* picture) {
  const std::string ppm = RunCommand("djpeg -pnm '" + path + "'");
  int width = 0, height = 0, max = 0, used = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &used) != 3) return false;
  const size_t start = static_cast<size_t>(used) + 1;
  const size_t size = static_cast<size_t>(width) * height * 3;
  if (ppm.size() < start + size) return false;
  picture->width = width;
  picture->height = height;
  picture->rgb.assign(ppm.begin() + start, ppm.begin() + start + size);
  return true;
}

// Records the document notices in order.
class Listener : public CReader_DocEventHandler {
 public:
  void OnDocumentCreated(IReader_Document*) override { events.push_back("created"); }
  void OnDocumentOpened(IReader_Document*) override { events.push_back("opened"); }
  void OnDocumentWillClose(IReader_Document*) override { events.push_back("will close"); }
  void OnDocumentClosed(IReader_Document*) override { events.push_back("closed"); }
  std::vector<std::string> events;
};

// A document handler that claims every file and supplies bytes of its
// own, recording its calls. Unless it lets the pages load, it draws them
// itself in green.
class Handler : public CReader_DocSourceProvider {
 public:
  Handler(std::vector<std::string>* log, std::string bytes, bool pages_load)
      : log_(log), bytes_(std::move(bytes)), pages_load_(pages_load) {}
  int32_t CanLoadPage(CReader_Document*, int32_t) override { return pages_load_ ? 1 : 0; }
  intptr_t Slot12(intptr_t, intptr_t index, intptr_t bitmap, intptr_t left, intptr_t top,
                  intptr_t width, intptr_t height) override {
    log_->push_back("draw " + std::to_string(index) + " at " + std::to_string(left) + "," +
                    std::to_string(top) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
    reinterpret_cast<CKL_Bitmap*>(bitmap)->Clear(0xFF00C000);
    return 1;
  }
  int32_t Claim(CReader_Document*, const CKL_WideString&, int32_t value) override {
    log_->push_back("claim " + std::to_string(value));
    return 1;
  }
  uint32_t GetPermissions(CReader_Document*, uint32_t current) override { return current; }
  int32_t GetSize(CReader_Document*, KL_FILESIZE* size) override {
    *size = static_cast<KL_FILESIZE>(bytes_.size());
    return 1;
  }
  int32_t ReadBlock(CReader_Document*, KL_FILESIZE offset, void* buffer, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) + size > bytes_.size()) return 0;
    std::copy_n(bytes_.data() + offset, size, static_cast<char*>(buffer));
    return 1;
  }
  void OnDocumentClose(CReader_Document*) override { log_->push_back("release"); }

 private:
  std::vector<std::string>* log_;
  std::string bytes_;
  bool pages_load_;
};

// A dynamic XFA engine with one A4 page of two widgets: it records how the
// cover asks for the widgets and draws them.
class FakeDynamicXFA : public document_test::FakeXFAEngine,
                       public CXFA_PageView,
                       public CXFA_WidgetHandler {
 public:
  // CXFA_App and CXFA_DocHandler: a dynamic form that loads at once.
  // CXFA_DocView.
  int32_t CountPages() override { return 1; }
  CXFA_PageView* GetPageView(int32_t index) override { return index == 0 ? this : nullptr; }
  CXFA_WidgetHandler* GetWidgetHandler() override { return this; }
  // CXFA_PageView.
  void GetPageSize(float& width, float& height) override {
    width = 595;
    height = 842;
  }
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t rotation) override {
    log.push_back("matrix " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                  std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " " +
                  std::to_string(rotation));
    matrix = CKL_Matrix(1, 0, 0, 1, 0, 0);
  }
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override {
    log.push_back("widgets " + std::to_string(kind) + " " + std::to_string(filter));
    return new Iterator(this);
  }
  // CXFA_WidgetHandler.
  void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix*,
                    uint32_t highlight, int32_t rotate) override {
    log.push_back("draw " + std::to_string(reinterpret_cast<intptr_t>(widget)) + " " +
                  (graphics ? "graphics" : "none") + " " + std::to_string(highlight) + " " +
                  std::to_string(rotate));
  }

  std::vector<std::string> log;

 private:
  class Iterator : public CXFA_WidgetIterator {
   public:
    explicit Iterator(FakeDynamicXFA* owner) : owner_(owner) {}
    void Release() override {
      owner_->log.push_back("release");
      delete this;
    }
    void Reset() override { next_ = 1; }
    CXFA_Widget* MoveToNext() override {
      return next_ <= 2 ? reinterpret_cast<CXFA_Widget*>(static_cast<intptr_t>(next_++)) : nullptr;
    }

   private:
    FakeDynamicXFA* owner_;
    int next_ = 1;
  };
};

// The reader's host with an XFA engine.
class XFAHost : public IReader_AppHost {
 public:
  explicit XFAHost(CXFA_App* xfa) : xfa_(xfa) {}
  void* GetXFAApp() override { return xfa_; }

 private:
  CXFA_App* xfa_;
};

class Cover : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("djpeg") || !Have("pdftoppm")) GTEST_SKIP() << "djpeg or pdftoppm missing";
    Reader_GetRuntimeState();
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ui_->Settle();
    dir_ = fs::path(ui_->SessionFolder()) / "covers";
    fs::create_directories(dir_);
    const std::string script = (dir_ / "make.py").string();
    std::ofstream(script) << kFixtures;
    const std::string log = RunCommand(PAGORY_PYTHON " '" + script + "' '" + dir_.string() + "'");
    if (log.find("made") == std::string::npos) GTEST_SKIP() << "no reportlab/pikepdf: " << log;
    first_box_ = plat::test::MessageBoxes(*ui_).size();
  }
  void TearDown() override {
    if (!app_) return;
    CMainFrame* frame = app_->GetMainFrame();
    if (frame && IsWindow(frame->m_hWnd)) DestroyWindow(frame->m_hWnd);
    app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  CReader_App* App() const { return app_->GetReaderApp(); }
  // RenderCoverImage of a temporary document, as the main frame asks.
  int32_t Render(const std::string& source, const std::string& output) {
    auto doc = std::make_unique<CPDFDoc>();
    const CKL_WideString in = KL_WideFileName(CKL_ByteStringView(source.c_str()));
    const CKL_WideString out = KL_WideFileName(CKL_ByteStringView(output.c_str()));
    const int32_t result = doc->RenderCoverImage(in, out);
    doc.reset();
    ui_->RunUntilIdle();
    return result;
  }
  size_t NewBoxes() { return plat::test::MessageBoxes(*ui_).size() - first_box_; }

  // Per channel: the mean difference and the share of pixels off by more
  // than 64 between the cover's rectangle at (x, y) and Poppler's JPEG of
  // the page scaled to that size.
  void CompareWithPoppler(const Picture& cover, const std::string& pdf, int x, int y, int width,
                          int height) {
    const std::string stem = Path("peer");
    RunCommand("pdftoppm -jpeg -f 1 -l 1 -singlefile -scale-to-x " + std::to_string(width) +
               " -scale-to-y " + std::to_string(height) + " '" + pdf + "' '" + stem + "'");
    Picture peer;
    ASSERT_TRUE(DecodeJpeg(stem + ".jpg", &peer));
    ASSERT_EQ(peer.width, width);
    ASSERT_EQ(peer.height, height);
    long total = 0;
    int far = 0;
    for (int j = 0; j < height; ++j) {
      for (int i = 0; i < width; ++i) {
        const unsigned char* a = cover.At(x + i, y + j);
        const unsigned char* b = peer.At(i, j);
        for (int c = 0; c < 3; ++c) {
          const int d = std::abs(a[c] - b[c]);
          total += d;
          if (d > 64) ++far;
        }
      }
    }
    const double mean = static_cast<double>(total) / (width * height * 3);
    EXPECT_LT(mean, 6.0) << pdf;
    EXPECT_LT(far, width * height * 3 / 50) << pdf;
  }
  // Whether the rows (or columns) outside the picture are white.
  static bool IsWhite(const Picture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c)
          if (p.At(x, y)[c] < 235) return false;
    return true;
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  fs::path dir_;
  size_t first_box_ = 0;
};

TEST_F(Cover, PortraitA4FillsTheHeightCentredAndMatchesPoppler) {
  const std::string out = Path("a4.jpg");
  ASSERT_EQ(Render(Path("a4.pdf"), out), 1);
  Picture cover;
  ASSERT_TRUE(DecodeJpeg(out, &cover));
  EXPECT_EQ(cover.width, 110);
  EXPECT_EQ(cover.height, 150);
  CompareWithPoppler(cover, Path("a4.pdf"), 2, 0, 106, 150);
  // The blue band reaches the picture's edges; the margins below it stay
  // white.
  EXPECT_LT(cover.At(3, 10)[0], 100);
  EXPECT_TRUE(IsWhite(cover, 0, 70, 1, 150));
  EXPECT_TRUE(IsWhite(cover, 109, 70, 110, 150));
  EXPECT_EQ(NewBoxes(), 0u);
}

TEST_F(Cover, WidePagesFillTheWidthAndEveryPageFitsInside) {
  struct Case {
    const char* name;
    int x, y, width, height;
  } cases[] = {
      {"landscape.pdf", 0, 36, 110, 78},
      // Wider than the cover's own proportion though not landscape: it
      // must fit the width too, not overflow the sides.
      {"square.pdf", 0, 20, 110, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Path(std::string(c.name) + ".jpg");
    ASSERT_EQ(Render(Path(c.name), out), 1);
    Picture cover;
    ASSERT_TRUE(DecodeJpeg(out, &cover));
    ASSERT_EQ(cover.width, 110);
    ASSERT_EQ(cover.height, 150);
    CompareWithPoppler(cover, Path(c.name), c.x, c.y, c.width, c.height);
    EXPECT_TRUE(IsWhite(cover, 0, 0, 110, c.y - 1));
    EXPECT_TRUE(IsWhite(cover, 0, c.y + c.height + 1, 110, 150));
  }
}

TEST_F(Cover, FilesWithoutACoverAnswerZeroSilentlyAndWriteNothing) {
  for (const char* name : {"encrypted.pdf", "empty_box.pdf", "missing.pdf"}) {
    SCOPED_TRACE(name);
    const std::string out = Path(std::string(name) + ".jpg");
    EXPECT_EQ(Render(Path(name), out), 0);
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(NewBoxes(), 0u);
  EXPECT_EQ(App()->GetDocumentCount(), 0);
  // Paths that are empty or missing.
  CPDFDoc doc;
  EXPECT_EQ(doc.RenderCoverImage(nullptr, u"x.jpg"), 0);
  EXPECT_EQ(doc.RenderCoverImage(u"", u"x.jpg"), 0);
  const CKL_WideString a4 = CKL_WideString::FromUTF8(Path("a4.pdf").c_str());
  EXPECT_EQ(doc.RenderCoverImage(a4, u""), 0);
  EXPECT_EQ(doc.RenderCoverImage(a4, nullptr), 0);
}

TEST_F(Cover, ADamagedFileAnswersZeroWithTheParsersOwnMessage) {
  // The parser's result messages are shown whatever the open's silent
  // flag says; only the password step keeps quiet.
  std::ofstream(Path("damaged.pdf")) << "%PDF-1.4\nnothing here\n";
  ui_->OnModal({.class_name = u"#32770"}, plat::test::PressButton(IDOK));
  EXPECT_EQ(Render(Path("damaged.pdf"), Path("damaged.jpg")), 0);
  EXPECT_FALSE(fs::exists(Path("damaged.jpg")));
  const auto boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(NewBoxes(), 1u);
  EXPECT_EQ(boxes.back().text, u"format error: not a PDF or corrupted.");
}

TEST_F(Cover, AnExistingOutputIsReplacedAndAnUnwritableOneAnswersZero) {
  const std::string out = Path("old.jpg");
  std::ofstream(out) << std::string(100000, 'x');
  ASSERT_EQ(Render(Path("a4.pdf"), out), 1);
  Picture cover;
  ASSERT_TRUE(DecodeJpeg(out, &cover));
  EXPECT_LT(fs::file_size(out), 100000u);
  EXPECT_EQ(Render(Path("a4.pdf"), Path("no folder/cover.jpg")), 0);
}

// Names are bytes: a document and a cover named in bytes that are not
// UTF-8 are read and written under those names, not under the UTF-8
// spelling of their wide forms.
TEST_F(Cover, NamesInBytesThatAreNotUtf8AreReadAndWrittenAsTheyAre) {
  fs::copy_file(Path("a4.pdf"), Path("caf\xe9.pdf"));
  const std::string out = Path("caf\xe9.jpg");
  ASSERT_EQ(Render(Path("caf\xe9.pdf"), out), 1);
  Picture cover;
  ASSERT_TRUE(DecodeJpeg(out, &cover));
  EXPECT_EQ(cover.width, 110);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    entries += entry.path().extension() == ".jpg";
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(NewBoxes(), 0u);
}

TEST_F(Cover, TheDocumentIsOfferedToTheHandlersAndClosedWithItsNotices) {
  std::ifstream file(Path("landscape.pdf"), std::ios::binary);
  const std::string landscape{std::istreambuf_iterator<char>(file), {}};
  Listener listener;
  App()->RegisterDocEventHandler(&listener);
  for (const bool pages_load : {true, false}) {
    SCOPED_TRACE(pages_load);
    std::vector<std::string> log;
    listener.events.clear();
    // The handler supplies the landscape page for a request of the A4 file.
    auto handler = std::make_unique<Handler>(&log, landscape, pages_load);
    App()->RegisterDocSourceProvider(handler.get());
    const std::string out = Path(pages_load ? "handled.jpg" : "drawn.jpg");
    EXPECT_EQ(Render(Path("a4.pdf"), out), 1);
    App()->UnregisterDocSourceProvider(handler.get());
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"created", "opened", "will close", "closed"}));
    EXPECT_EQ(App()->GetDocumentCount(), 0);
    Picture cover;
    ASSERT_TRUE(DecodeJpeg(out, &cover));
    if (pages_load) {
      EXPECT_EQ(log, (std::vector<std::string>{"claim 0", "release"}));
      CompareWithPoppler(cover, Path("landscape.pdf"), 0, 36, 110, 78);
    } else {
      // The handler's own drawing fills the whole cover.
      EXPECT_EQ(log, (std::vector<std::string>{"claim 0", "draw 0 at 0,0 110x150", "release"}));
      const unsigned char* p = cover.At(5, 5);
      EXPECT_LT(p[0], 40);
      EXPECT_GT(p[1], 150);
      EXPECT_LT(p[2], 40);
    }
  }
  App()->UnregisterDocEventHandler(&listener);
}

TEST_F(Cover, TheMainFrameWritesACoverForAnInProcessRequest) {
  const CKL_WideString source = CKL_WideString::FromUTF8(Path("a4.pdf").c_str());
  const CKL_WideString image = CKL_WideString::FromUTF8(Path("sent.jpg").c_str());
  Reader_CoverRequest request{-1, source, image};
  SendMessageW(app_->GetMainFrame()->m_hWnd, 0x42C, 1, reinterpret_cast<LPARAM>(&request));
  EXPECT_EQ(request.result, 1);
  Picture cover;
  ASSERT_TRUE(DecodeJpeg(Path("sent.jpg"), &cover));
  EXPECT_EQ(cover.width, 110);
  EXPECT_EQ(cover.height, 150);
  const CKL_WideString missing = CKL_WideString::FromUTF8(Path("missing.pdf").c_str());
  Reader_CoverRequest none{-1, missing, image};
  SendMessageW(app_->GetMainFrame()->m_hWnd, 0x42C, 1, reinterpret_cast<LPARAM>(&none));
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(App()->GetDocumentCount(), 0);
}

TEST_F(Cover, ADynamicXFAFormDrawsItsFirstPageWidgetByWidget) {
  std::ofstream(Path("xfa.pdf"))
      << "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /NeedsRendering true"
         " /AcroForm << /Fields [] /XFA [] >> >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R]"
         " /Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]"
         " >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
  FakeDynamicXFA xfa;
  XFAHost host(&xfa);
  IReader_AppHost* saved = App()->GetAppHost();
  App()->SetAppHost(&host);
  const int32_t result = Render(Path("xfa.pdf"), Path("xfa.jpg"));
  App()->SetAppHost(saved);
  EXPECT_EQ(result, 1);
  // The A4 page of the form, not the file's Letter page, is fitted (the
  // page object's own walk of the widgets when it loads comes first).
  const std::vector<std::string> cover_steps = {"matrix 2,0,108,150 0", "widgets 2 3857",
                                                "draw 1 graphics 1 0", "draw 2 graphics 1 0",
                                                "release"};
  ASSERT_GE(xfa.log.size(), cover_steps.size());
  EXPECT_EQ(std::vector<std::string>(xfa.log.end() - cover_steps.size(), xfa.log.end()),
            cover_steps);
  Picture cover;
  ASSERT_TRUE(DecodeJpeg(Path("xfa.jpg"), &cover));
  EXPECT_TRUE(IsWhite(cover, 0, 0, 110, 150));
}

}  // namespace
}  // namespace cover_test
