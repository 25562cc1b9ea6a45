// libFuzzer target over the page layout engine: the input describes a PDF
// (page count, each page's box, Rotate and UserUnit, values of any size,
// NaN and negatives included) and a sequence of engine operations (display
// modes, columns, zooms, rotations, positions, destinations, scrolls, view
// sizes, history moves) run over the page layout and the thumbnail layout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/fuzz/layout_page_source.h"
#include "base/fuzz/fuzz_entry.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"

namespace layout_fuzzer {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return static_cast<int32_t>(value);
  }
  // A number text: small, huge, negative or not a number at all.
  std::string Number() {
    switch (Byte() % 6) {
      case 0:
        return std::to_string(Byte());
      case 1:
        return std::to_string(Int());
      case 2:
        return "-" + std::to_string(Byte());
      case 3:
        return std::to_string(Int()) + "." + std::to_string(Byte());
      case 4:
        return "null";
      default:
        return "99999999999999999999999999999999999999999";
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::string MakePdf(Reader& in, int32_t pages) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int32_t i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                    " /UserUnit " + in.Number() + " >>");
  for (int32_t i = 0; i < pages; ++i) {
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [" + in.Number() + " " +
                       in.Number() + " " + in.Number() + " " + in.Number() + "]";
    if (in.Byte() & 1) page += " /Rotate " + in.Number();
    if (in.Byte() & 1) page += " /UserUnit " + in.Number();
    objects.push_back(page + " >>");
  }
  // Destination arrays from the input.
  const char* kinds[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV", "Odd"};
  for (int i = 0; i < 4; ++i) {
    std::string dest =
        "[" + std::to_string(3 + in.Byte() % (pages + 1)) + " 0 R /" + kinds[in.Byte() % 9];
    for (int j = in.Byte() % 6; j > 0; --j) dest += " " + in.Number();
    objects.push_back(dest + "]");
  }
  return pdf_fuzz::PdfFromObjects(objects);
}

using Source = layout_fuzz::PageSource;

double Factor(Reader& in) {
  switch (in.Byte() % 4) {
    case 0:
      return in.Byte() / 16.0;
    case 1:
      return static_cast<double>(in.Int());
    case 2:
      return std::nan("");
    default:
      return 1e300;
  }
}

void Run(CReader_CompactDocView* engine, CPDF_Document* document, Reader& in) {
  for (int steps = 0; steps < 64 && !in.Done(); ++steps) {
    switch (in.Byte() % 16) {
      case 0:
        engine->SetViewSize(in.Int() % 5000, in.Int() % 5000);
        break;
      case 1:
        engine->SetPageDisplayMode(in.Byte() % 5, in.Byte() % 5);
        break;
      case 2:
        engine->SetZoom(in.Byte() % 9, Factor(in), Factor(in), Factor(in), in.Byte() & 1);
        break;
      case 3:
        engine->SetRotation(in.Byte());
        break;
      case 4:
        engine->GoToPage(in.Int() % 50, in.Byte() & 1);
        break;
      case 5:
        engine->GoToPosition(in.Byte() % 50, static_cast<float>(Factor(in)),
                             static_cast<float>(Factor(in)));
        break;
      case 6:
        engine->GoToDest(CPDF_Dest(
            document->GetObjectTable()->GetObject(3 + document->PageCount() + in.Byte() % 4)));
        break;
      case 7:
        engine->ScrollToY(in.Int(), in.Byte() & 1, in.Byte() & 2);
        break;
      case 8:
        engine->ScrollBy(in.Int() % 100000, in.Int() % 100000, in.Byte() & 1);
        break;
      case 9:
        engine->ScrollToX(in.Int());
        break;
      case 10:
        engine->PushViewHistory();
        break;
      case 11:
        engine->GoBack();
        break;
      case 12:
        engine->GoForward();
        break;
      case 13:
        engine->SetCoverPage(in.Byte() & 1);
        engine->SetReverseView(in.Byte() & 1);
        break;
      case 14:
        engine->SetPageGaps(in.Byte(), in.Byte());
        engine->SetMargins(in.Byte(), in.Byte());
        break;
      default:
        engine->ReloadPages(in.Byte() & 1);
        break;
    }
    for (int32_t i = -1; i <= engine->CountPages() && i < 60; ++i) {
      if (CReader_CompactPage* page = engine->GetPage(i)) {
        (void)page->GetRect(true);
        (void)page->GetCellRect();
      }
    }
    (void)engine->GetPageAtOffset(in.Int());
  }
}

}  // namespace layout_fuzzer

int KL_LayoutFuzzOne(const uint8_t* data, size_t size) {
  using namespace layout_fuzzer;
  Reader in(data, size);
  const int32_t pages = in.Byte() % 41;
  const std::string pdf = MakePdf(in, pages);
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(pdf.data()),
                        static_cast<KL_UINT32>(pdf.size()), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  Source source(document);
  const int32_t mode = in.Byte() & 1;
  std::unique_ptr<CReader_CompactDocView> engine(
      Reader_CreateCompactDocView(&source, mode, in.Byte() & 1, in.Byte() % 8));
  if (!engine) return 0;
  Run(engine.get(), document, in);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_LayoutFuzzOne)
