// Annotations without appearance streams drawn by their type: widgets by
// the core from their value and "MK" (compared with pdftoppm and mutool),
// other subtypes by the maker installed for them, which writes into a copy
// held by the list's scratch document. Drawing leaves the document as it
// was, and a type with a known look is never framed by the border rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/ipdf_annotappearancemaker.h"
#include "pdf/interactive/tests/annots_test_util.h"

namespace annot_looks_test {
namespace {

using annots_test::AnnotFile;
using annots_test::Canvas;
using render_test::LoadedPage;

class AnnotLooksTest : public render_test::RenderSuite {};

constexpr const char* kForm =
    "/AcroForm << /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R /ZaDb 10 0 R >> >> >>";
constexpr const char* kHelv =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
constexpr const char* kZaDb = "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>";

// Text fields and a combo box without "MK" (their value, no frame) and a
// check box that is on: objects 5-8, fonts 9 and 10.
std::string Widgets() {
  return AnnotFile(
      "[5 0 R 6 0 R 7 0 R 8 0 R]",
      {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Hello World) /DA (/Helv 14 Tf 0 0 "
       "1 rg) /Rect [20 140 220 170] /F 4 >>",
       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Lisbon) /DA (/Helv 12 Tf 0 g) /Rect "
       "[20 90 220 115] /F 4 >>",
       "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (pick) /V (Second) /Opt [(First) "
       "(Second)] /DA (/Helv 12 Tf 0 0.5 0 rg) /Rect [20 40 220 65] /F 4 >>",
       "<< /Type /Annot /Subtype /Widget /FT /Btn /T (check) /V /Yes /AS /Yes /DA (/ZaDb 0 Tf 0 "
       "g) /Rect [250 90 290 130] /F 4 >>",
       kHelv, kZaDb},
      kForm, 300, 200);
}

// The annotation dictionaries' keys and the table's last number, to see
// that drawing changed nothing.
std::string Snapshot(LoadedPage& loaded) {
  std::string text = std::to_string(loaded.document()->GetObjectTable()->GetLastObjNum());
  const CPDF_Array* annots = loaded.page().GetPageDict()->GetArray("Annots");
  for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
    const CPDF_Dictionary* dict = annots->GetDict(i);
    text += dict && dict->HasKey("AP") ? " AP" : " -";
    text += dict ? std::to_string(dict->GetCount()) : "";
  }
  const CPDF_Dictionary* form = loaded.document()->GetRoot()->GetDict("AcroForm");
  const CPDF_Dictionary* fonts = form->GetDict("DR")->GetDict("Font");
  return text + " fonts " + std::to_string(fonts->GetCount());
}

// A device area of a page picture, and the box of its ink.
struct InkArea {
  const char* name;
  int left, top, right, bottom;
};
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long pixels = 0;
};

InkBox Ink(const render_test::Raster& raster, const InkArea& area) {
  InkBox box;
  for (int y = area.top; y < area.bottom && y < raster.height; ++y) {
    for (int x = area.left; x < area.right && x < raster.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * raster.width + x) * 3;
      if (raster.rgb[i] + raster.rgb[i + 1] + raster.rgb[i + 2] > 3 * 200) continue;
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST_F(AnnotLooksTest, WidgetsWithoutAppearanceShowTheirValueAsThePeersDo) {
  const std::string file = Widgets();
  LoadedPage loaded(file);
  const std::string before = Snapshot(loaded);
  Canvas canvas(300, 200);
  {
    CPDF_AnnotList list(&loaded.page());
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
    for (KL_INT32 i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.GetAt(i)->HasKnownLook());
  }
  EXPECT_EQ(Snapshot(loaded), before);
  // No frame around a field whose "MK" and "BS" give none.
  for (int x = 18; x < 222; ++x) {
    EXPECT_EQ(canvas.At(x, 30), 0xFFFFFFu) << x;
    EXPECT_EQ(canvas.At(x, 60), 0xFFFFFFu) << x;
  }

  // pdfprobe draws the page as a viewer does, text included.
  const std::string path = ::testing::TempDir() + "widget_looks.pdf";
  std::ofstream(path, std::ios::binary) << file;
  const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  ASSERT_EQ(std::system((probe + " render '" + path + "' '" + path + "-ours.ppm'").c_str()), 0);
  render_test::Raster ours;
  ASSERT_TRUE(render_test::ReadImage(path + "-ours.ppm", ours));
  // The check box's mark.
  int marked = 0;
  for (int y = 70; y < 110; ++y)
    for (int x = 250; x < 290; ++x)
      marked += ours.rgb[(static_cast<size_t>(y) * 300 + x) * 3] < 128;
  EXPECT_GT(marked, 60);
  if (!render_test::HaveTool("command -v pdftoppm") || !render_test::HaveTool("command -v mutool"))
    GTEST_SKIP() << "pdftoppm or mutool is not installed";
  ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile '" + path + "' '" + path +
                         "-poppler' >/dev/null 2>&1 && mutool draw -q -r 72 -o '" + path +
                         "-mupdf.ppm' '" + path + "' 1 >/dev/null 2>&1")
                            .c_str()),
            0);
  // Each field's ink lies where the peers put it (text is placed to the
  // point, its anti-aliasing differs): the box of its non-white pixels, in
  // the field's own area, within 3 pixels of theirs on every side.
  const InkArea areas[] = {{"text", 20, 30, 220, 60},
                           {"text", 20, 85, 220, 110},
                           {"combo text", 20, 135, 180, 160},
                           {"check", 250, 70, 290, 110}};
  for (const char* peer : {"-poppler.ppm", "-mupdf.ppm"}) {
    SCOPED_TRACE(peer);
    render_test::Raster theirs;
    ASSERT_TRUE(render_test::ReadImage(path + peer, theirs));
    for (const InkArea& area : areas) {
      SCOPED_TRACE(area.name);
      const InkBox mine = Ink(ours, area);
      const InkBox other = Ink(theirs, area);
      ASSERT_GT(mine.pixels, 0);
      ASSERT_GT(other.pixels, 0);
      if (std::string(area.name) == "check") continue;  // the peers' marks differ too
      EXPECT_NEAR(mine.left, other.left, 3);
      EXPECT_NEAR(mine.right, other.right, 3);
      EXPECT_NEAR(mine.top, other.top, 3);
      EXPECT_NEAR(mine.bottom, other.bottom, 3);
    }
  }
}

// A maker that fills the copy's "Rect", grown by 10 on each side, in red,
// and records what it was given.
class FillMaker final : public IPDF_AnnotAppearanceMaker {
 public:
  bool MakeAppearance(CPDF_Document* scratch, CPDF_Dictionary* annot) override {
    ++calls;
    given = annot;
    had_ap = annot->HasKey("AP");
    in_scratch = annot->GetObjNum() != 0 &&
                 scratch->GetObjectTable()->GetObject(annot->GetObjNum()) == annot;
    if (fail) return false;
    CKL_FloatRect rect = annot->GetRect("Rect");
    rect.Normalize();
    rect = CKL_FloatRect(rect.left - 10, rect.right + 10, rect.bottom - 10, rect.top + 10);
    annot->PutRect("Rect", rect);
    CPDF_Dictionary* stream_dict = CPDF_Dictionary::Create();
    stream_dict->PutName("Subtype", "Form");
    stream_dict->PutRect("BBox", CKL_FloatRect(0, 10, 0, 10));
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, stream_dict);
    std::string content = "1 0 0 rg 0 0 10 10 re f";
    stream->ReplaceData(reinterpret_cast<KL_BYTE*>(content.data()),
                        static_cast<KL_UINT32>(content.size()), false, false);
    const KL_UINT32 objnum = scratch->GetObjectTable()->AddObject(stream);
    CPDF_Dictionary* ap = CPDF_Dictionary::Create();
    ap->Put("N", CPDF_Reference::Create(scratch->GetObjectTable(), objnum));
    annot->Put("AP", ap);
    return true;
  }
  int calls = 0;
  bool fail = false;
  const CPDF_Dictionary* given = nullptr;
  bool had_ap = true;
  bool in_scratch = false;
};

TEST_F(AnnotLooksTest, MakersDrawFromACopyAndTheDocumentStaysAsItWas) {
  FillMaker maker;
  PDF_SetAnnotAppearanceMaker("Square", &maker);
  // A square with a broken "AP" (no normal stream) and a circle with no
  // maker.
  LoadedPage loaded(
      AnnotFile("[5 0 R 6 0 R]",
                {"<< /Type /Annot /Subtype /Square /Rect [40 40 60 60] /AP << /D "
                 "7 0 R >> >>",
                 "<< /Type /Annot /Subtype /Circle /Rect [140 40 160 60] >>", "<< /Type /Annot >>"},
                "", 200, 100));
  const KL_UINT32 last = loaded.document()->GetObjectTable()->GetLastObjNum();
  CPDF_Dictionary* square = loaded.page().GetPageDict()->GetArray("Annots")->GetDict(0);
  const std::string before = std::to_string(square->GetCount());
  {
    CPDF_AnnotList list(&loaded.page());
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    Canvas canvas(200, 100);
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
    EXPECT_EQ(maker.calls, 1);
    EXPECT_NE(maker.given, square);
    EXPECT_FALSE(maker.had_ap);
    EXPECT_TRUE(maker.in_scratch);
    // Drawn over the grown box the maker gave, not the dictionary's.
    EXPECT_EQ(canvas.At(35, 50), 0xFF0000u);
    EXPECT_EQ(canvas.At(25, 50), 0xFFFFFFu);
    // The circle keeps the border rule.
    EXPECT_EQ(canvas.At(140, 50), 0x000000u);
    // Made once per list; again after the cache is cleared.
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
    EXPECT_EQ(maker.calls, 1);
    list.GetAt(0)->ClearCachedAP();
    list.DisplayAnnots(&loaded.page(), &canvas.device, &matrix, true, nullptr);
    EXPECT_EQ(maker.calls, 2);

    // A failing maker leaves the square undrawn, not framed.
    maker.fail = true;
    list.GetAt(0)->ClearCachedAP();
    Canvas empty(200, 100);
    list.DisplayAnnots(&loaded.page(), &empty.device, &matrix, true, nullptr);
    EXPECT_EQ(empty.At(40, 50), 0xFFFFFFu);
    EXPECT_EQ(empty.At(35, 50), 0xFFFFFFu);
  }
  EXPECT_EQ(std::to_string(square->GetCount()), before);
  EXPECT_EQ(square->GetDict("AP")->GetCount(), 1);
  EXPECT_EQ(loaded.document()->GetObjectTable()->GetLastObjNum(), last);

  // Without a maker the square is framed again.
  PDF_SetAnnotAppearanceMaker("Square", nullptr);
  CPDF_AnnotList list(&loaded.page());
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  Canvas framed(200, 100);
  list.DisplayAnnots(&loaded.page(), &framed.device, &matrix, true, nullptr);
  EXPECT_EQ(framed.At(40, 50), 0x000000u);
}

}  // namespace
}  // namespace annot_looks_test
