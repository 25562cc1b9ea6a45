#include "pdf/page/cpdf_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "base/ckl_stringdata.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/render/cpdf_pattern.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace cpdf_page_test {

namespace {

using function_test::StreamObject;
using page_test::TestDocument;

std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

class PageTest : public page_test::PageDataSuite {};

struct PageInfo {
  KL_FLOAT width, height;
  KL_INT32 rotation;
  std::vector<KL_FLOAT> box;  // left, bottom, right, top
};

PageInfo Info(const CPDF_Page& page) {
  const CKL_FloatRect& box = page.GetPageBox();
  return {page.GetPageWidth(),
          page.GetPageHeight(),
          page.GetRotation(),
          {box.left, box.bottom, box.right, box.top}};
}

TEST_F(PageTest, BindsBoxesAndRotation) {
  const struct {
    const char* what;
    std::vector<std::string> objects;  // object 1 is the page
    PageInfo expected;
  } cases[] = {
      {"plain", {Obj(1, "<< /MediaBox [0 0 612 792] >>")}, {612, 792, 0, {0, 0, 612, 792}}},
      {"Rotate 90",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 90 >>")},
       {792, 612, 1, {0, 0, 612, 792}}},
      {"Rotate 180",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 180 >>")},
       {612, 792, 2, {0, 0, 612, 792}}},
      {"Rotate 270",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 270 >>")},
       {792, 612, 3, {0, 0, 612, 792}}},
      {"Rotate -90",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate -90 >>")},
       {792, 612, 3, {0, 0, 612, 792}}},
      {"Rotate 450",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 450 >>")},
       {792, 612, 1, {0, 0, 612, 792}}},
      {"Rotate 45",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 45 >>")},
       {612, 792, 0, {0, 0, 612, 792}}},
      {"Rotate 100",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 100 >>")},
       {792, 612, 1, {0, 0, 612, 792}}},
      {"Rotate not a number",
       {Obj(1, "<< /MediaBox [0 0 612 792] /Rotate /Left >>")},
       {612, 792, 0, {0, 0, 612, 792}}},
      {"no boxes", {Obj(1, "<< /Type /Page >>")}, {612, 792, 0, {0, 0, 612, 792}}},
      {"CropBox within",
       {Obj(1, "<< /MediaBox [0 0 612 792] /CropBox [10 20 300 400] >>")},
       {290, 380, 0, {10, 20, 300, 400}}},
      {"CropBox beyond",
       {Obj(1, "<< /MediaBox [0 0 612 792] /CropBox [-10 -20 700 400] >>")},
       {612, 400, 0, {0, 0, 612, 400}}},
      {"CropBox outside",
       {Obj(1, "<< /MediaBox [0 0 612 792] /CropBox [700 800 900 900] >>")},
       {0, 0, 0, {0, 0, 0, 0}}},
      {"CropBox without MediaBox",
       {Obj(1, "<< /CropBox [0 0 300 300] >>")},
       {300, 300, 0, {0, 0, 300, 300}}},
      {"CropBox beyond a missing MediaBox",
       {Obj(1, "<< /CropBox [-10 100 700 900] >>")},
       {612, 692, 0, {0, 100, 612, 792}}},
      {"reversed MediaBox",
       {Obj(1, "<< /MediaBox [612 792 0 0] >>")},
       {612, 792, 0, {0, 0, 612, 792}}},
      {"three-number MediaBox",
       {Obj(1, "<< /MediaBox [0 0 612] >>")},
       {612, 792, 0, {0, 0, 612, 792}}},
      {"MediaBox a name", {Obj(1, "<< /MediaBox /Letter >>")}, {612, 792, 0, {0, 0, 612, 792}}},
      {"MediaBox empty", {Obj(1, "<< /MediaBox [] >>")}, {612, 792, 0, {0, 0, 612, 792}}},
      {"MediaBox with a string",
       {Obj(1, "<< /MediaBox [0 0 (a) 792] /CropBox [0 0 100 100] >>")},
       {100, 100, 0, {0, 0, 100, 100}}},
      {"inherited",
       {Obj(1, "<< /Parent 2 0 R >>"), Obj(2, "<< /Parent 3 0 R /Rotate 90 >>"),
        Obj(3, "<< /MediaBox [0 0 200 100] /CropBox [0 0 150 100] /Rotate 180 >>")},
       {100, 150, 1, {0, 0, 150, 100}}},
  };
  for (const auto& c : cases) {
    TestDocument doc;
    doc.Add(c.objects);
    CPDF_Page page;
    page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
    const PageInfo info = Info(page);
    EXPECT_EQ(info.width, c.expected.width) << c.what;
    EXPECT_EQ(info.height, c.expected.height) << c.what;
    EXPECT_EQ(info.rotation, c.expected.rotation) << c.what;
    EXPECT_EQ(info.box, c.expected.box) << c.what;
  }
  CPDF_Page no_dict;
  no_dict.Bind(nullptr, nullptr, false);
  EXPECT_EQ(no_dict.GetPageWidth(), 100);
  EXPECT_EQ(no_dict.GetPageHeight(), 100);
  EXPECT_EQ(no_dict.resources_, nullptr);
}

TEST_F(PageTest, PageMatrixAndDeviceMatrix) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /MediaBox [0 0 612 792] /Rotate 90 >>"),
           Obj(2, "<< /MediaBox [0 0 612 792] >>")});
  CPDF_Page rotated;
  rotated.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
  const CKL_Matrix& m = rotated.GetPageMatrix();
  EXPECT_EQ(std::vector<KL_FLOAT>({m.a, m.b, m.c, m.d, m.e, m.f}),
            std::vector<KL_FLOAT>({0, -1, 1, 0, 0, 612}));

  CPDF_Page page;
  page.Bind(doc.get(), doc.Object(2)->AsDictionary(), false);
  CKL_Matrix device;
  page.PageToDeviceMatrix(device, 0, 0, 612, 792, 0);
  KL_FLOAT x = 0, y = 0;
  device.TransformPoint(x, y);
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_NEAR(y, 792, 1e-3);
  x = 612, y = 792;
  device.TransformPoint(x, y);
  EXPECT_NEAR(x, 612, 1e-3);
  EXPECT_NEAR(y, 0, 1e-3);

  // For every rotation the page box's corners land on the device
  // rectangle's corners: the four images are the four corners.
  for (KL_INT32 rotation = -1; rotation < 5; ++rotation) {
    CKL_Matrix matrix;
    page.PageToDeviceMatrix(matrix, 10, 20, 300, 400, rotation);
    std::vector<std::pair<int, int>> corners;
    for (auto [px, py] : {std::pair{0.f, 0.f}, {612.f, 0.f}, {612.f, 792.f}, {0.f, 792.f}}) {
      matrix.TransformPoint(px, py);
      corners.push_back({static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))});
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners,
              (std::vector<std::pair<int, int>>{{10, 20}, {10, 420}, {310, 20}, {310, 420}}))
        << "rotation " << rotation;
  }
  // A zero-size page writes nothing.
  TestDocument empty_doc;
  empty_doc.Add({Obj(1, "<< /MediaBox [0 0 612 792] /CropBox [700 800 900 900] >>")});
  CPDF_Page empty;
  empty.Bind(empty_doc.get(), empty_doc.Object(1)->AsDictionary(), false);
  CKL_Matrix untouched(7, 0, 0, 7, 0, 0);
  empty.PageToDeviceMatrix(untouched, 0, 0, 100, 100, 0);
  EXPECT_EQ(untouched.a, 7);
}

TEST_F(PageTest, InheritanceEndsOnLoops) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /Parent 2 0 R >>"), Obj(2, "<< /Parent 1 0 R >>"),
           Obj(3, "<< /Parent 3 0 R >>"), Obj(4, "<< /Parent 5 0 R >>"),
           Obj(5, "<< /Parent /NotADict /Resources 7 >>")});
  EXPECT_EQ(PDF_LookupInherited(doc.Object(1)->AsDictionary(), "MediaBox"), nullptr);
  EXPECT_EQ(PDF_LookupInherited(doc.Object(3)->AsDictionary(), "MediaBox"), nullptr);
  EXPECT_EQ(PDF_LookupInherited(doc.Object(4)->AsDictionary(), "Resources")->GetInteger(), 7);
  EXPECT_EQ(PDF_LookupInherited(nullptr, "Resources"), nullptr);
  CPDF_Page page;
  page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
  EXPECT_EQ(page.GetPageWidth(), 612);

  // What ends a loop the walk does not see: it reaches 999 ancestors and no
  // further.
  std::vector<std::string> chain;
  for (int i = 1; i <= 1001; ++i)
    chain.push_back(Obj(i, "<< /Parent " + std::to_string(i + 1) + " 0 R >>"));
  chain.push_back(Obj(1002, "<< /Rotate 90 >>"));
  TestDocument deep;
  deep.Add(chain);
  EXPECT_EQ(PDF_LookupInherited(deep.Object(3)->AsDictionary(), "Rotate")->GetInteger(), 90);
  EXPECT_EQ(PDF_LookupInherited(deep.Object(2)->AsDictionary(), "Rotate"), nullptr);
}

TEST_F(PageTest, GroupFlags) {
  const struct {
    const char* page;
    KL_DWORD flags;
  } cases[] = {{"<< >>", 0x200},
               {"<< /Group << /S /Transparency >> >>", 0x300},
               {"<< /Group << /S /Transparency /I false /K true >> >>", 0x700},
               {"<< /Group << /S /Other /K true >> >>", 0x200},
               // The kind is read as text: a string counts, references lead to it.
               {"<< /Group << /S (Transparency) >> >>", 0x300},
               {"<< /Group << /S 2 0 R >> >>", 0x300},
               {"<< /Group << /S 3 0 R >> >>", 0x200},
               {"<< /Group << /S 12 >> >>", 0x200}};
  for (const auto& c : cases) {
    TestDocument doc;
    doc.Add({Obj(1, c.page), Obj(2, "/Transparency"), Obj(3, "(Other)")});
    CPDF_Page page;
    page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
    EXPECT_EQ(page.transparency_, c.flags) << c.page;
    page.ParseAll(nullptr);
    EXPECT_TRUE(page.IsParsed());
  }
}

// The view's measuring thread binds every page to read its size while the
// interface thread binds the pages it draws, so one page is bound on two
// threads at once. Binding reads the group's kind; a copy of that name
// would count its buffer's users from both threads with a plain integer,
// which loses counts: the name's buffer then leaks or is freed while the
// name still holds it.
TEST_F(PageTest, OnePageBindsOnTwoThreadsAtOnce) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /MediaBox [0 0 612 792] /Group << /S /Transparency /K true >> >>")});
  CPDF_Dictionary* dict = doc.Object(1)->AsDictionary();
  ASSERT_NE(dict, nullptr);
  const CKL_ByteString& kind = dict->GetDict("Group")->GetValue("S")->AsName()->GetName();
  // The documented buffer layout: three 32-bit words before the characters.
  const CKL_StringData* buffer =
      reinterpret_cast<const CKL_StringData*>(static_cast<const char*>(kind)) - 1;
  // The name's own counts (its text, and the hold of a record kept in the
  // same block): binding must leave them as they are.
  const KL_INT32 refs = buffer->refs;
  ASSERT_GE(refs, 1);
  constexpr int kBinds = 200000;
  int grouped[2] = {0, 0};
  auto bind = [&](int thread) {
    for (int i = 0; i < kBinds; ++i) {
      CPDF_Page page;
      page.Bind(doc.get(), dict, false);
      if (page.transparency_ == 0x700) ++grouped[thread];
    }
  };
  std::thread worker(bind, 1);
  bind(0);
  worker.join();
  EXPECT_EQ(grouped[0], kBinds);
  EXPECT_EQ(grouped[1], kBinds);
  EXPECT_EQ(buffer->refs, refs);
}

// Advances A 500, B 600, D 700, space 250; every box (0, 700, advance, -200).
class WidthFont final : public CPDF_Font {
 public:
  explicit WidthFont(KL_INT32 kind = 0, KL_INT32 code_length = 1) : code_length_(code_length) {
    font_type_ = kind;
  }
  KL_INT32 CodeLength(KL_DWORD) const override { return code_length_; }
  KL_INT32 CodeToGlyph(KL_DWORD code, bool*) override { return static_cast<KL_INT32>(code); }
  KL_INT32 CodeAdvance(KL_DWORD code, KL_INT32) override {
    return code == 'A' ? 500 : code == 'B' ? 600 : code == 'D' ? 700 : code == ' ' ? 250 : 400;
  }
  void CodeBox(KL_DWORD code, PDF_FontRect& rect, KL_INT32) override {
    rect = PDF_FontRect{0, 700, CodeAdvance(code, 0), -200};
  }
  bool LoadFontDict() override { return true; }
  char16_t CodeToUnicode(KL_DWORD code) const override { return static_cast<char16_t>(code); }
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override { return static_cast<KL_INT32>(unicode); }

 private:
  KL_INT32 code_length_;
};

CPDF_TextState TextStateWith(CPDF_Font* font, KL_FLOAT size) {
  CPDF_TextState state;
  state.GetModify()->font_ = font;
  state.GetModify()->font_size_ = size;
  return state;
}

TEST_F(PageTest, TextSegmentsAndKerning) {
  WidthFont font;
  CPDF_TextObject text;
  text.SetTextParams(TextStateWith(&font, 20));
  const CKL_ByteString strings[2] = {"AB", "D"};
  const KL_FLOAT kernings[1] = {-250};
  text.SetSegmentText(strings, kernings, 2);
  ASSERT_EQ(text.CountItems(), 4);
  EXPECT_EQ(text.GetCode(2), CPDF_TextObject::kMarker);
  // B at advance(A); the marker holds the kerning; D a quarter of the font
  // size further right.
  EXPECT_FLOAT_EQ(text.GetPosition(1), 10);
  EXPECT_FLOAT_EQ(text.GetPosition(2), -250);
  EXPECT_FLOAT_EQ(text.GetPosition(3), 10 + 12 + 5);
  EXPECT_EQ(text.CharCount(), 3);
  KL_DWORD code;
  KL_FLOAT kerning, x, y;
  text.NthCharCode(1, code, kerning);
  EXPECT_EQ(code, static_cast<KL_DWORD>('B'));
  EXPECT_EQ(kerning, -250);
  text.NthCharCode(2, code, kerning);
  EXPECT_EQ(code, static_cast<KL_DWORD>('D'));
  EXPECT_EQ(kerning, 0);
  text.CharAt(2, code, x, y);
  EXPECT_EQ(code, CPDF_TextObject::kMarker);
  EXPECT_EQ(x, -250);
  text.CharAt(3, code, x, y);
  EXPECT_FLOAT_EQ(x, 27);
  KL_FLOAT pairs[6];
  ASSERT_EQ(text.GetCharExtents(pairs), 3);
  EXPECT_EQ(std::vector<KL_FLOAT>(pairs, pairs + 6),
            std::vector<KL_FLOAT>({0, 10, 10, 22, 27, 41}));
  // The box: 0..41 across, descent to ascent up.
  EXPECT_FLOAT_EQ(text.left_, 0);
  EXPECT_FLOAT_EQ(text.right_, 41);
  EXPECT_FLOAT_EQ(text.top_, 14);
  EXPECT_FLOAT_EQ(text.bottom_, -4);
}

TEST_F(PageTest, TextSegmentEdgeCases) {
  WidthFont font;
  const struct {
    const char* what;
    std::vector<CKL_ByteString> strings;
    std::vector<KL_FLOAT> kernings;
    std::vector<KL_DWORD> codes;  // 0xFFFFFFFF for a marker
    std::vector<KL_FLOAT> positions;
  } cases[] = {
      {"no string", {}, {}, {}, {}},
      {"only an empty string", {""}, {}, {}, {}},
      {"empty first string", {"", "A"}, {-100}, {'A'}, {}},
      {"empty middle string joins its kerning",
       {"A", "", "B"},
       {-100, -50},
       {'A', 0xFFFFFFFF, 'B'},
       {-150, 10 + 3}},
      {"kerning 0 still marks", {"A", "B"}, {0}, {'A', 0xFFFFFFFF, 'B'}, {0, 10}},
      {"one code", {"A"}, {}, {'A'}, {}},
  };
  for (const auto& c : cases) {
    CPDF_TextObject text;
    text.SetTextParams(TextStateWith(&font, 20));
    text.SetSegmentText(c.strings.data(), c.kernings.data(),
                        static_cast<KL_INT32>(c.strings.size()));
    ASSERT_EQ(text.CountItems(), static_cast<KL_INT32>(c.codes.size())) << c.what;
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(text.GetCode(i), c.codes[i]) << c.what;
    for (size_t i = 0; i < c.positions.size(); ++i) {
      EXPECT_FLOAT_EQ(text.GetPosition(static_cast<KL_INT32>(i) + 1), c.positions[i]) << c.what;
    }
  }
  // A one-entry object counts one character even when it is a marker.
  CPDF_TextObject single;
  const KL_DWORD marker = CPDF_TextObject::kMarker;
  single.SetData(1, &marker, nullptr, 0, 0);
  EXPECT_EQ(single.CharCount(), 1);
  CPDF_TextObject empty;
  EXPECT_EQ(empty.CharCount(), 0);
}

TEST_F(PageTest, TextSpacingAndBoxes) {
  WidthFont simple;
  WidthFont cid_two_bytes(CPDF_Font::kCIDFont, 2);
  WidthFont cid_one_byte(CPDF_Font::kCIDFont, 1);
  const struct {
    const char* what;
    CPDF_Font* font;
    KL_INT32 render_mode;
    KL_FLOAT second_position;  // where the character after the space starts
    KL_FLOAT box_left;
  } cases[] = {
      {"simple font gets word spacing", &simple, 0, 5 + 3 + 1, 0},
      {"two-byte CID font does not", &cid_two_bytes, 0, 5 + 1, 0},
      {"one-byte CID font does", &cid_one_byte, 0, 5 + 3 + 1, 0},
      {"fill and stroke widens by half the line width", &simple, 2, 5 + 3 + 1, -2},
      {"invisible does not", &simple, 3, 5 + 3 + 1, 0},
  };
  for (const auto& c : cases) {
    CPDF_TextObject text;
    CPDF_TextState state = TextStateWith(c.font, 20);
    state.GetModify()->word_space_ = 3;
    state.GetModify()->char_space_ = 1;
    state.GetModify()->render_mode_ = c.render_mode;
    text.graph_state_.GetModify()->line_width_ = 4;
    text.SetTextParams(state);
    const KL_DWORD codes[2] = {' ', 'A'};
    const KL_FLOAT kernings[1] = {0};
    text.SetCodesWithKerning(2, codes, kernings);
    ASSERT_EQ(text.CountItems(), 2) << c.what;
    EXPECT_FLOAT_EQ(text.GetPosition(1), c.second_position) << c.what;
    ASSERT_NE(text.GetCodeArray(), nullptr);
    EXPECT_EQ(text.GetCodeArray()[1], KL_DWORD{'A'});
    EXPECT_EQ(text.GetPositionArray()[0], text.GetPosition(1));
    EXPECT_FLOAT_EQ(text.left_, c.box_left) << c.what;
  }
  // Moving and transforming.
  CPDF_TextObject text;
  text.SetTextParams(TextStateWith(&simple, 10));
  text.SetCodes("A");
  // One code is held in place of the array.
  EXPECT_EQ(text.GetCodeArray(), nullptr);
  EXPECT_EQ(text.GetCode(0), KL_DWORD{'A'});
  text.SetCodes("AB");
  text.MoveTo(100, 50);
  EXPECT_FLOAT_EQ(text.left_, 100);
  EXPECT_FLOAT_EQ(text.right_, 111);
  text.Transform(CKL_Matrix(2, 0, 0, 2, 0, 0));
  EXPECT_FLOAT_EQ(text.GetPosX(), 200);
  EXPECT_FLOAT_EQ(text.right_, 222);
  CKL_Matrix matrix;
  text.BuildTextMatrix(matrix);
  EXPECT_EQ(matrix.a, 2);
  EXPECT_EQ(matrix.e, 200);
  text.SetEmpty();
  EXPECT_EQ(text.CountItems(), 0);
  EXPECT_EQ(text.left_, 200);
  EXPECT_EQ(text.right_, 200);
  EXPECT_EQ(text.top_, 100);
}

TEST_F(PageTest, ObjectLists) {
  CPDF_PageObjectList list;
  EXPECT_EQ(list.CalcBoundingBox().right, 0);
  auto make = [](KL_FLOAT l, KL_FLOAT r) {
    auto* object =
        static_cast<CPDF_ImageObject*>(CPDF_PageObject::NewOfType(CPDF_PageObject::kImage));
    object->matrix_ = CKL_Matrix(r - l, 0, 0, 1, l, 0);
    object->UpdateBounds();
    return object;
  };
  CPDF_PageObject* a = make(0, 1);
  CPDF_PageObject* b = make(1, 2);
  CPDF_PageObject* c = make(2, 3);
  KL_POSITION pa = list.InsertBefore(nullptr, a);
  KL_POSITION pc = list.InsertBefore(nullptr, c);
  KL_POSITION pb = list.InsertBefore(pc, b);
  EXPECT_EQ(list.IndexOf(a), 0);
  EXPECT_EQ(list.IndexOf(b), 1);
  EXPECT_EQ(list.ObjectAt(2), c);
  EXPECT_EQ(list.ObjectAt(3), nullptr);
  EXPECT_EQ(list.ObjectAt(-1), nullptr);
  const CKL_FloatRect box = list.CalcBoundingBox();
  EXPECT_EQ(std::vector<KL_FLOAT>({box.left, box.right, box.bottom, box.top}),
            std::vector<KL_FLOAT>({0, 3, 0, 1}));
  EXPECT_EQ(list.MoveBefore(pb, pb), pb);
  pa = list.MoveBefore(pa, nullptr);  // a to the end
  EXPECT_EQ(list.IndexOf(a), 2);
  pc = list.MoveBefore(pc, list.GetFirstObjectPosition());
  EXPECT_EQ(list.IndexOf(c), 0);
  list.TransformAll(CKL_Matrix(1, 0, 0, 1, 10, 0));
  EXPECT_EQ(a->left_, 10);
  list.EraseAt(pa);
  EXPECT_EQ(list.CountObjects(), 2);
  list.ReplaceAt(pc, make(5, 6));
  EXPECT_EQ(list.ObjectAt(0)->left_, 5);
  EXPECT_EQ(list.IndexOf(b), 1);
  // Erasing everything empties the list; the stored list box stays.
  list.bbox_ = CKL_FloatRect(0, 9, 0, 9);
  while (list.CountObjects()) list.EraseAt(list.GetFirstObjectPosition());
  EXPECT_EQ(list.bbox_.right, 9);
  EXPECT_EQ(list.CalcBoundingBox().right, 0);
  EXPECT_EQ(CPDF_PageObject::NewOfType(6), nullptr);
  EXPECT_EQ(CPDF_PageObject::NewOfType(0), nullptr);
}

TEST_F(PageTest, ReleasedObjectsAreParsedAgainFromTheContent) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /Contents 2 0 R >>"),
           StreamObject(2, "", "0 0 10 10 re f 20 20 5 5 re S q 1 0 0 1 5 5 cm 0 0 1 1 re f Q")});
  CPDF_Page page;
  page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
  // Nothing to release before the content is parsed.
  EXPECT_FALSE(page.ReleaseParsedObjects());
  page.ParseAll(nullptr);
  ASSERT_EQ(page.CountObjects(), 3);
  const CKL_FloatRect first = page.CalcBoundingBox();

  EXPECT_TRUE(page.ReleaseParsedObjects());
  EXPECT_FALSE(page.IsParsed());
  EXPECT_EQ(page.CountObjects(), 0);
  EXPECT_FALSE(page.ReleaseParsedObjects());
  page.ParseAll(nullptr);
  ASSERT_TRUE(page.IsParsed());
  EXPECT_EQ(page.CountObjects(), 3);
  const CKL_FloatRect again = page.CalcBoundingBox();
  EXPECT_EQ(std::vector<KL_FLOAT>({again.left, again.bottom, again.right, again.top}),
            std::vector<KL_FLOAT>({first.left, first.bottom, first.right, first.top}));

  // A list that only borrows its objects keeps them.
  page.owns_objects_ = 0;
  EXPECT_FALSE(page.ReleaseParsedObjects());
  EXPECT_EQ(page.CountObjects(), 3);
  page.owns_objects_ = 1;
}

TEST_F(PageTest, FormsAndObjectCopies) {
  TestDocument doc;
  doc.Add({StreamObject(
      1, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Group << /S /Transparency /I true >>",
      "")});
  auto form = std::make_unique<CPDF_FormXObject>(doc.get(), nullptr, doc.Object(1)->AsStream());
  EXPECT_EQ(form->transparency_, 0x300u);
  form->ParseAll(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(form->IsParsed());
  auto* image = static_cast<CPDF_ImageObject*>(CPDF_PageObject::NewOfType(CPDF_PageObject::kImage));
  image->matrix_ = CKL_Matrix(4, 0, 0, 4, 1, 1);
  image->UpdateBounds();
  form->InsertBefore(nullptr, image);
  CPDF_FormObject object;
  object.form_ = std::move(form);
  object.form_matrix_ = CKL_Matrix(2, 0, 0, 2, 0, 0);
  object.UpdateBounds();
  EXPECT_EQ(std::vector<KL_FLOAT>({object.left_, object.right_, object.bottom_, object.top_}),
            std::vector<KL_FLOAT>({2, 10, 2, 10}));
  object.content_mark_.GetModify()->AddMark("Span", nullptr, false);
  CPDF_PageObject* copy = object.Clone();
  auto* form_copy = static_cast<CPDF_FormObject*>(copy);
  ASSERT_NE(form_copy->form_, nullptr);
  EXPECT_NE(form_copy->form_.get(), object.form_.get());
  EXPECT_EQ(form_copy->form_->CountObjects(), 1);
  EXPECT_NE(form_copy->form_->ObjectAt(0), object.form_->ObjectAt(0));
  EXPECT_EQ(form_copy->right_, 10);
  EXPECT_TRUE(form_copy->content_mark_.IsNull());  // marks are not copied
  CPDF_PageObject::Release(copy);

  // CopyAllFrom between kinds does nothing.
  CPDF_PathObject path;
  path.left_ = 3;
  CPDF_ImageObject other;
  other.CopyAllFrom(path);
  EXPECT_EQ(other.left_, 0);

  // Shading objects take their clip box.
  CPDF_ShadingObject shading;
  CPDF_Path clip;
  clip.GetModify()->AppendRect(1, 2, 3, 4);
  shading.AppendClipPath(clip, 2, false);
  shading.UpdateBounds();
  EXPECT_EQ(std::vector<KL_FLOAT>({shading.left_, shading.right_, shading.bottom_, shading.top_}),
            std::vector<KL_FLOAT>({1, 3, 2, 4}));
  shading.Transform(CKL_Matrix(1, 0, 0, 1, 10, 0));
  EXPECT_EQ(shading.left_, 11);
  const KL_RECT device = shading.GetDeviceBox(nullptr);
  EXPECT_EQ(device.left, 11);
}

TEST_F(PageTest, Patterns) {
  TestDocument doc;
  doc.Add(
      {StreamObject(1,
                    "/PatternType 1 /PaintType 1 /XStep -20 /YStep 15 /BBox [0 0 20 15] /Matrix [2 "
                    "0 0 2 0 0]",
                    ""),
       Obj(2, "<< /PatternType 1 /PaintType 1 >>"), Obj(3, "<< /PatternType 2 /Shading 4 0 R >>"),
       Obj(4,
           "<< /ShadingType 2 /ColorSpace /DeviceRGB /Function [5 0 R 5 0 R 5 0 R 5 0 R 5 0 R 5 0 "
           "R] >>"),
       Obj(5, "<< /FunctionType 2 /Domain [0 1] /N 1 >>"),
       Obj(6, "<< /ShadingType 2 /Function 5 0 R >>"),
       Obj(7, "<< /ShadingType 2 /ColorSpace /Foo /Function 5 0 R >>"),
       Obj(8, "<< /PatternType 3 >>"), Obj(9, "<< /ColorSpace /DeviceGray /Function 5 0 R >>")});
  auto* tiling = static_cast<CPDF_TilingPattern*>(doc->GetPattern(doc.Object(1), false));
  ASSERT_NE(tiling, nullptr);
  EXPECT_EQ(doc->GetPattern(doc.Object(1), false), tiling);
  EXPECT_EQ(tiling->GetMatrix().a, 2);
  EXPECT_TRUE(tiling->IsColored());
  ASSERT_TRUE(tiling->Load());
  EXPECT_EQ(tiling->GetXStep(), 20);
  EXPECT_EQ(tiling->GetYStep(), 15);
  EXPECT_EQ(tiling->GetBBox().right, 20);
  ASSERT_NE(tiling->GetForm(), nullptr);
  EXPECT_TRUE(tiling->Load());

  // A tiling pattern that is no stream does not load.
  auto* dict_tiling = static_cast<CPDF_TilingPattern*>(doc->GetPattern(doc.Object(2), false));
  ASSERT_NE(dict_tiling, nullptr);
  EXPECT_FALSE(dict_tiling->Load());

  auto* shading = static_cast<CPDF_ShadingPattern*>(doc->GetPattern(doc.Object(3), false));
  ASSERT_NE(shading, nullptr);
  EXPECT_EQ(shading->GetShadingObject(), doc.Object(4));
  ASSERT_TRUE(shading->Load());
  EXPECT_EQ(shading->GetShadingType(), 2);
  EXPECT_EQ(shading->CountFunctions(), 4);  // six given, four used
  EXPECT_NE(shading->GetFunction(3), nullptr);
  EXPECT_EQ(shading->GetColorSpace(), CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICERGB));
  ASSERT_TRUE(shading->Reload());
  EXPECT_EQ(shading->CountFunctions(), 4);

  const struct {
    const char* what;
    KL_UINT32 objnum;
    bool loads;
  } sh_cases[] = {{"no ColorSpace", 6, false},
                  {"a ColorSpace that does not load", 7, false},
                  {"no ShadingType loads, type 0", 9, true}};
  for (const auto& c : sh_cases) {
    auto* sh = static_cast<CPDF_ShadingPattern*>(doc->GetPattern(doc.Object(c.objnum), true));
    ASSERT_NE(sh, nullptr) << c.what;
    EXPECT_TRUE(sh->IsShadingOnly());
    EXPECT_EQ(sh->Load(), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_EQ(sh->GetColorSpace(), nullptr) << c.what;
    }
  }
  EXPECT_EQ(doc->GetPattern(doc.Object(8), false), nullptr);
  EXPECT_EQ(doc->GetPattern(doc.Object(8), false), nullptr);
  EXPECT_EQ(doc->GetPattern(nullptr, false), nullptr);
}

TEST_F(PageTest, TwoThreadsLoadOneShading) {
  for (int round = 0; round < 20; ++round) {
    TestDocument doc;
    doc.Add(
        {Obj(1, "<< /PatternType 2 /Shading 2 0 R >>"),
         Obj(2, "<< /ShadingType 3 /ColorSpace [/ICCBased 3 0 R] /Function [4 0 R 4 0 R 4 0 R] >>"),
         StreamObject(3, "/N 3", "junk"),
         StreamObject(4, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ dup mul }")});
    auto* pattern = static_cast<CPDF_ShadingPattern*>(doc->GetPattern(doc.Object(1), false));
    ASSERT_NE(pattern, nullptr);
    bool loaded[2] = {false, false};
    std::thread first([&] { loaded[0] = pattern->Load(); });
    std::thread second([&] { loaded[1] = pattern->Load(); });
    first.join();
    second.join();
    EXPECT_TRUE(loaded[0]);
    EXPECT_TRUE(loaded[1]);
    EXPECT_EQ(pattern->CountFunctions(), 3);
    KL_FLOAT input = 0.5f, result = 0;
    KL_INT32 count = 0;
    ASSERT_NE(pattern->GetFunction(2), nullptr);
    EXPECT_TRUE(pattern->GetFunction(2)->Call(&input, 1, &result, count));
    EXPECT_FLOAT_EQ(result, 0.25f);
  }
}

}  // namespace

}  // namespace cpdf_page_test
