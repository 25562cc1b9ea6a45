// The glyph viewer: reading a TrueType program (tables, 'maxp', 'loca' in
// both formats, the 'head' box), laying out its simple glyphs, and the
// "True Type Font" frame with its selection, labels, scrolling and result.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/resources/reader_resources.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/cmyframe.h"
#include "dialogs/creader_glyphset.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_message.h"

namespace glyphview_test {
namespace {

using plat::test::UiSession;
using Load = CReader_GlyphSet::LoadResult;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, int value) {
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}
void Put32(Bytes& out, uint32_t value) {
  Put16(out, static_cast<int>(value >> 16));
  Put16(out, static_cast<int>(value & 0xFFFF));
}

struct Point {
  int x;
  int y;
  bool on = true;
};
using Contour = std::vector<Point>;

// A simple glyph in the long forms (two-byte deltas, no repeats).
Bytes SimpleGlyph(const std::vector<Contour>& contours) {
  Bytes out;
  Put16(out, static_cast<int>(contours.size()));
  for (int i = 0; i < 4; ++i) Put16(out, 0);
  int end = -1;
  for (const Contour& c : contours) {
    end += static_cast<int>(c.size());
    Put16(out, end);
  }
  Put16(out, 0);  // no instructions
  for (const Contour& c : contours)
    for (const Point& p : c) out.push_back(p.on ? 0x01 : 0x00);
  for (int axis = 0; axis < 2; ++axis) {
    int previous = 0;
    for (const Contour& c : contours)
      for (const Point& p : c) {
        const int v = axis == 0 ? p.x : p.y;
        Put16(out, v - previous);
        previous = v;
      }
  }
  return out;
}

Bytes CompositeGlyph() {
  Bytes out;
  Put16(out, -1);
  for (int i = 0; i < 4; ++i) Put16(out, 0);
  Put16(out, 0x0002);  // flags: args are x/y values, bytes
  Put16(out, 1);       // the component
  out.push_back(0);
  out.push_back(0);
  return out;
}

Contour Square() { return {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}; }

struct FontSpec {
  std::vector<Bytes> glyphs;
  // Glyph index -> the earlier glyph whose data offset its 'loca' entry
  // repeats.
  std::map<size_t, size_t> share;
  bool long_loca = false;
  uint32_t maxp_version = 0x00010000;
  int x_min = 0, y_min = 0, x_max = 1000, y_max = 1000;
  uint32_t version = 0x00010000;
  bool drop_maxp = false;
  int glyph_count = -1;  // maxp's count, else the glyphs given
};

// The table directory, then 'glyf', 'head', 'loca' and 'maxp'.
Bytes BuildFont(const FontSpec& spec) {
  Bytes glyf;
  std::vector<uint32_t> offsets;
  for (size_t i = 0; i < spec.glyphs.size(); ++i) {
    if (spec.share.count(i)) {
      offsets.push_back(offsets[spec.share.at(i)]);
      continue;
    }
    offsets.push_back(static_cast<uint32_t>(glyf.size()));
    glyf.insert(glyf.end(), spec.glyphs[i].begin(), spec.glyphs[i].end());
    while (glyf.size() % 4) glyf.push_back(0);
  }
  offsets.push_back(static_cast<uint32_t>(glyf.size()));
  Bytes loca;
  for (uint32_t o : offsets) {
    if (spec.long_loca)
      Put32(loca, o);
    else
      Put16(loca, static_cast<int>(o / 2));
  }
  Bytes head(54, 0);
  const auto set16 = [&](size_t at, int v) {
    head[at] = static_cast<uint8_t>((v >> 8) & 0xFF);
    head[at + 1] = static_cast<uint8_t>(v & 0xFF);
  };
  set16(0, 1);
  set16(36, spec.x_min);
  set16(38, spec.y_min);
  set16(40, spec.x_max);
  set16(42, spec.y_max);
  set16(50, spec.long_loca ? 1 : 0);
  Bytes maxp;
  Put32(maxp, spec.maxp_version);
  Put16(maxp, spec.glyph_count >= 0 ? spec.glyph_count : static_cast<int>(spec.glyphs.size()));
  std::vector<std::pair<const char*, const Bytes*>> tables = {
      {"glyf", &glyf}, {"head", &head}, {"loca", &loca}, {"maxp", &maxp}};
  if (spec.drop_maxp) tables.pop_back();
  Bytes out;
  Put32(out, spec.version);
  Put16(out, static_cast<int>(tables.size()));
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 0);
  uint32_t at = 12 + 16 * static_cast<uint32_t>(tables.size());
  for (const auto& [tag, data] : tables) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
    Put32(out, 0);
    Put32(out, at);
    Put32(out, static_cast<uint32_t>(data->size()));
    at += static_cast<uint32_t>((data->size() + 3) / 4 * 4);
  }
  for (const auto& entry : tables) {
    out.insert(out.end(), entry.second->begin(), entry.second->end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

std::vector<uint32_t> LaidOut(const CReader_GlyphSet& set) {
  std::vector<uint32_t> out;
  for (const auto& g : set.Glyphs()) out.push_back(g.index);
  return out;
}

std::vector<int32_t> Cells(const CReader_GlyphSet& set) {
  std::vector<int32_t> out;
  for (const auto& g : set.Glyphs()) out.push_back(g.cell);
  return out;
}

TEST(GlyphSetTest, ProgramsThatCannotBeShownAreRefused) {
  FontSpec good;
  good.glyphs = {SimpleGlyph({Square()})};
  const struct {
    const char* label;
    FontSpec spec;
    size_t truncate;  // bytes kept, 0 for all
    Load expected;
  } cases[] = {
      {"a good program", good, 0, Load::kOk},
      {"another version",
       [&] {
         auto s = good;
         s.version = 0x4F54544F;
         return s;
       }(),
       0, Load::kNotTrueType},
      {"too short for a directory", good, 8, Load::kNotTrueType},
      {"maxp 0.5",
       [&] {
         auto s = good;
         s.maxp_version = 0x00005000;
         return s;
       }(),
       0, Load::kBadFont},
      {"no maxp",
       [&] {
         auto s = good;
         s.drop_maxp = true;
         return s;
       }(),
       0, Load::kBadFont},
      {"tables past the end", good, 60, Load::kBadFont},
      {"empty head box: no width",
       [&] {
         auto s = good;
         s.x_max = s.x_min;
         return s;
       }(),
       0, Load::kBadFont},
      {"empty head box: no height",
       [&] {
         auto s = good;
         s.y_min = 500;
         s.y_max = 500;
         return s;
       }(),
       0, Load::kBadFont},
      {"inverted head box",
       [&] {
         auto s = good;
         s.x_min = 1000;
         s.x_max = 0;
         return s;
       }(),
       0, Load::kBadFont},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes font = BuildFont(c.spec);
    if (c.truncate) font.resize(c.truncate);
    CReader_GlyphSet set;
    EXPECT_EQ(set.Load(font.data(), font.size()), c.expected);
    if (c.expected != Load::kOk) {
      EXPECT_EQ(set.GlyphCount(), 0u);
    }
  }
  CReader_GlyphSet set;
  EXPECT_EQ(set.Load(nullptr, 0), Load::kNotTrueType);
}

TEST(GlyphSetTest, LayoutLeavesOutCompositeAndLargeGlyphs) {
  Contour big;
  for (int i = 0; i < 120; ++i) big.push_back({i * 8, (i % 2) * 900});
  // Two contours of 40 points each: their end indices 39 and 79 make a
  // budget of 40 + 80.
  Contour forty;
  for (int i = 0; i < 40; ++i) forty.push_back({i * 20, (i % 2) * 500});
  FontSpec spec;
  spec.glyphs = {Bytes(),                            // 0: empty
                 SimpleGlyph({Square()}),            // 1
                 CompositeGlyph(),                   // 2: left out
                 SimpleGlyph({big}),                 // 3: 120 points, left out
                 SimpleGlyph({forty, forty}),        // 4: budget 120, left out
                 SimpleGlyph({Square(), Square()}),  // 5
                 Bytes(),                            // 6: empty, shares 5's offset
                 SimpleGlyph({Square()})};           // 7
  for (bool long_loca : {false, true}) {
    SCOPED_TRACE(long_loca ? "32-bit loca" : "16-bit loca");
    spec.long_loca = long_loca;
    const Bytes font = BuildFont(spec);
    CReader_GlyphSet set;
    ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
    EXPECT_EQ(set.GlyphCount(), 8u);
    set.Layout(640);
    EXPECT_EQ(set.Columns(), 10);
    EXPECT_EQ(LaidOut(set), (std::vector<uint32_t>{0, 1, 5, 6, 7}));
    EXPECT_EQ(Cells(set), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(set.Glyphs().size(), 5u);
    EXPECT_TRUE(set.Glyphs()[0].contours.empty());
    EXPECT_EQ(set.Glyphs()[1].contours.size(), 1u);
    EXPECT_EQ(set.Glyphs()[2].contours.size(), 2u);
    EXPECT_EQ(set.Glyphs()[2].point_count, 8);
    EXPECT_TRUE(set.Glyphs()[3].contours.empty());
  }
}

TEST(GlyphSetTest, GlyphSharingEarlierDataDoesNotAdvanceTheCell) {
  FontSpec spec;
  spec.glyphs = {SimpleGlyph({Square()}), SimpleGlyph({Square()}), SimpleGlyph({Square()}), Bytes(),
                 SimpleGlyph({Square()})};
  spec.share = {{3, 1}};  // glyph 3 points back at glyph 1's data
  const Bytes font = BuildFont(spec);
  CReader_GlyphSet set;
  ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
  set.Layout(64 * 3);
  EXPECT_EQ(LaidOut(set), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  // Glyph 3 takes the next position without moving on, so glyph 4 is drawn
  // in the same cell.
  EXPECT_EQ(Cells(set), (std::vector<int32_t>{0, 1, 2, 3, 3}));
  EXPECT_EQ(set.CellCount(), 4);
  EXPECT_EQ(set.Rows(), 2);
  ASSERT_NE(set.GlyphInCell(3), nullptr);
  EXPECT_EQ(set.GlyphInCell(3)->index, 4u);
  EXPECT_EQ(set.GlyphInCell(4), nullptr);
  // Empty glyphs have no data to share: each keeps a cell of its own.
  FontSpec empties;
  empties.glyphs = {SimpleGlyph({Square()}), Bytes(), Bytes(), SimpleGlyph({Square()})};
  const Bytes font2 = BuildFont(empties);
  ASSERT_EQ(set.Load(font2.data(), font2.size()), Load::kOk);
  set.Layout(640);
  EXPECT_EQ(Cells(set), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(GlyphSetTest, OutlinesMapIntoTheCellBoxAsCubicLists) {
  FontSpec spec;
  // A square and a triangle whose apex is an off-curve point.
  spec.glyphs = {SimpleGlyph({Square()}), SimpleGlyph({{{0, 0}, {500, 1000, false}, {1000, 0}}})};
  spec.x_min = 0;
  spec.x_max = 1000;
  spec.y_min = 0;
  spec.y_max = 1000;
  const Bytes font = BuildFont(spec);
  CReader_GlyphSet set;
  ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
  set.Layout(64);  // one column: the second glyph is on the next row
  ASSERT_EQ(set.Glyphs().size(), 2u);
  const auto& square = set.Glyphs()[0].contours.at(0);
  // Start, then (control, control, end) per side, closed back to the start.
  ASSERT_EQ(square.size(), 13u);
  EXPECT_EQ(square[0].x, 7);
  EXPECT_EQ(square[0].y, 57);
  EXPECT_EQ(square[3].x, 57);
  EXPECT_EQ(square[3].y, 57);
  EXPECT_EQ(square[6].x, 57);
  EXPECT_EQ(square[6].y, 7);
  EXPECT_EQ(square[12].x, 7);
  EXPECT_EQ(square[12].y, 57);
  const auto& curve = set.Glyphs()[1].contours.at(0);
  // Row 2 starts 80 pixels down. The quadratic (0,0) (500,1000) (1000,0)
  // becomes controls at two thirds towards (500, 1000).
  ASSERT_EQ(curve.size(), 7u);
  EXPECT_EQ(curve[0].x, 7);
  EXPECT_EQ(curve[0].y, 80 + 57);
  EXPECT_EQ(curve[1].x, 7 + 17);  // 333.3 units
  EXPECT_EQ(curve[1].y, 80 + 57 - 33);
  EXPECT_EQ(curve[2].x, 7 + 33);
  EXPECT_EQ(curve[3].x, 57);
  EXPECT_EQ(curve[3].y, 80 + 57);
}

TEST(GlyphSetTest, NarrowViewsKeepOneColumn) {
  FontSpec spec;
  spec.glyphs = {SimpleGlyph({Square()}), SimpleGlyph({Square()}), SimpleGlyph({Square()})};
  const Bytes font = BuildFont(spec);
  CReader_GlyphSet set;
  ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
  for (int32_t width : {-5, 0, 1, 63}) {
    SCOPED_TRACE(width);
    set.Layout(width);
    EXPECT_EQ(set.Columns(), 1);
    EXPECT_EQ(set.Rows(), 3);
    EXPECT_EQ(set.CellOrigin(2).y, 160);
  }
  set.Layout(130);
  EXPECT_EQ(set.Columns(), 2);
  EXPECT_EQ(set.Rows(), 2);
}

TEST(GlyphSetTest, DamagedGlyphDataEndsOnlyThatGlyph) {
  FontSpec spec;
  Bytes truncated = SimpleGlyph({Square()});
  truncated.resize(truncated.size() - 6);  // the y coordinates cut short
  Bytes falling = SimpleGlyph({Square(), Square()});
  falling[11] = 9;  // the second contour ends before the first one
  Bytes huge_instructions = SimpleGlyph({Square()});
  huge_instructions[12] = 0xFF;
  huge_instructions[13] = 0xFF;
  spec.glyphs = {SimpleGlyph({Square()}), falling, huge_instructions, truncated};
  const Bytes font = BuildFont(spec);
  CReader_GlyphSet set;
  ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
  set.Layout(640);
  // The last glyph's data ends with the program, so its cut shows.
  EXPECT_EQ(LaidOut(set), (std::vector<uint32_t>{0}));
  // A 'loca' table shorter than the glyph count leaves the rest out.
  FontSpec short_loca;
  short_loca.glyphs = {SimpleGlyph({Square()})};
  short_loca.glyph_count = 500;
  const Bytes font2 = BuildFont(short_loca);
  ASSERT_EQ(set.Load(font2.data(), font2.size()), Load::kOk);
  set.Layout(640);
  EXPECT_EQ(set.GlyphCount(), 500u);
  EXPECT_EQ(LaidOut(set).size(), 1u);
}

TEST(GlyphSetTest, LabelTableHoldsFourBytesPerGlyph) {
  FontSpec spec;
  spec.glyphs = {SimpleGlyph({Square()}), CompositeGlyph(), SimpleGlyph({Square()})};
  const Bytes font = BuildFont(spec);
  CReader_GlyphSet set;
  ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
  set.Layout(640);
  set.SetLabel(2, u'A');
  set.SetLabel(9, u'Z');  // no such glyph
  EXPECT_EQ(set.LabelTable(), (Bytes{0, 0, 0, 0, 2, 0, 'A', 0}));
  set.Layout(64);  // labels outlive a new layout
  EXPECT_EQ(set.Label(2), u'A');
}

// ---------------------------------------------------------------------------
// fontTools' view of real programs.

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(GlyphSetTest, RealProgramsAgreeWithFontTools) {
  if (CommandOutput(PAGORY_PYTHON " -c 'import fontTools' 2>/dev/null && echo yes").empty())
    GTEST_SKIP() << "python3-fonttools is not installed";
  const char* fonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"};
  // Per font: the glyph count, then "index contours points" for every glyph
  // the viewer lays out (simple, at most 100 contours and a point budget of
  // at most 100, or empty).
  const std::string script =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1])\n"
      "print(f['maxp'].numGlyphs)\n"
      "glyf = f['glyf']\n"
      "for i, name in enumerate(f.getGlyphOrder()):\n"
      "    g = glyf[name]\n"
      "    n = g.numberOfContours\n"
      "    if n == 0:\n"
      "        print(i, 0, 0); continue\n"
      "    if n < 0 or n > 100: continue\n"
      "    if sum(e + 1 for e in g.endPtsOfContours) > 100: continue\n"
      "    print(i, n, g.endPtsOfContours[-1] + 1)\n";
  const std::string script_path =
      (std::filesystem::temp_directory_path() / ("glyphs_" + std::to_string(::getpid()) + ".py"))
          .string();
  std::ofstream(script_path) << script;
  int checked = 0;
  for (const char* path : fonts) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    std::istringstream expected(CommandOutput(PAGORY_PYTHON " " + script_path + " " + path));
    uint32_t count = 0;
    ASSERT_TRUE(expected >> count);
    std::ifstream in(path, std::ios::binary);
    const Bytes font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CReader_GlyphSet set;
    ASSERT_EQ(set.Load(font.data(), font.size()), Load::kOk);
    EXPECT_EQ(set.GlyphCount(), count);
    set.Layout(1000);
    std::map<uint32_t, std::pair<int, int>> ours;
    for (const auto& g : set.Glyphs())
      ours[g.index] = {static_cast<int>(g.contours.size()), g.point_count};
    std::map<uint32_t, std::pair<int, int>> theirs;
    uint32_t index = 0;
    int contours = 0, points = 0;
    while (expected >> index >> contours >> points) theirs[index] = {contours, points};
    EXPECT_EQ(ours, theirs);
    EXPECT_GT(theirs.size(), 10u);
    ++checked;
  }
  std::filesystem::remove(script_path);
  if (!checked) GTEST_SKIP() << "neither DejaVu nor Liberation is installed";
}

// ---------------------------------------------------------------------------
// The viewer frame.

class GlyphViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    Reader_RegisterProgramResources();
    Reader_SetApp(&reader);
    FontSpec spec;
    for (int i = 0; i < 30; ++i) spec.glyphs.push_back(SimpleGlyph({Square()}));
    font = BuildFont(spec);
    plat::RegisterSystemControls();
    owner = ::CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    ::DestroyWindow(owner);
    Reader_SetApp(nullptr);
  }
  // Runs the viewer with `action` answering the frame.
  int32_t Run(UiSession::ModalAction action, Bytes* labels = nullptr) {
    ui.OnModal({.caption = CMyFrame::kTitle}, std::move(action));
    int32_t count = -1;
    Bytes table;
    const int32_t result =
        Reader_ShowTrueTypeGlyphs(owner, font.data(), font.size(), &table, &count);
    EXPECT_EQ(static_cast<size_t>(count) * 4, table.size());
    if (labels) *labels = table;
    return result;
  }
  static HWND View(HWND frame) { return ::GetDlgItem(frame, CMyFrame::kViewId); }
  static CReader_GlyphView* ViewObject(HWND frame) {
    return static_cast<CReader_GlyphView*>(FwWnd::FromHandlePermanent(View(frame)));
  }
  static UiSession::ModalAction Press(const char16_t* text) {
    return [text](UiSession& s, HWND frame) {
      HWND button = ::FindWindowExW(frame, nullptr, u"Button", text);
      ASSERT_NE(button, nullptr);
      RECT r = {};
      ::GetClientRect(button, &r);
      s.Click(button, {r.right / 2, r.bottom / 2});
      s.RunUntilIdle();
    };
  }

  UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
  Bytes font;
  HWND owner = nullptr;
};

TEST_F(GlyphViewerTest, OkCancelAndCloseGiveTheResult) {
  const struct {
    const char* label;
    UiSession::ModalAction action;
    int32_t result;
  } cases[] = {
      {"OK", Press(u"OK"), 1},
      {"Cancel", Press(u"Cancel"), 0},
      {"closed",
       [](UiSession& s, HWND frame) {
         ::SendMessageW(frame, WM_CLOSE, 0, 0);
         s.RunUntilIdle();
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes labels;
    EXPECT_EQ(Run(c.action, &labels), c.result);
    EXPECT_EQ(labels.size(), c.result ? 30u * 4 : 0u);
    EXPECT_EQ(ui.Find({.caption = CMyFrame::kTitle}), nullptr);
  }
}

TEST_F(GlyphViewerTest, QuitMessageConfirmsAndIsPostedAgain) {
  EXPECT_EQ(Run([](UiSession&, HWND) { ::PostQuitMessage(3); }), 1);
  MSG msg = {};
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(GlyphViewerTest, FrameLaysOutViewAndButtons) {
  RECT frame_client = {}, view = {}, ok = {}, cancel = {};
  Run([&](UiSession& s, HWND frame) {
    ::GetClientRect(frame, &frame_client);
    ::GetWindowRect(View(frame), &view);
    ::GetWindowRect(::FindWindowExW(frame, nullptr, u"Button", u"OK"), &ok);
    ::GetWindowRect(::FindWindowExW(frame, nullptr, u"Button", u"Cancel"), &cancel);
    for (RECT* r : {&view, &ok, &cancel})
      ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(r), 2);
    Press(u"Cancel")(s, frame);
  });
  const LONG w = frame_client.right, h = frame_client.bottom;
  EXPECT_EQ(view.right - view.left, w);
  EXPECT_EQ(view.bottom - view.top, h - 50);
  EXPECT_EQ(ok.left, w - 210);
  EXPECT_EQ(ok.top, h - 40);
  EXPECT_EQ(ok.right - ok.left, 90);
  EXPECT_EQ(cancel.left, w - 100);
  EXPECT_EQ(cancel.bottom - cancel.top, 30);
}

TEST_F(GlyphViewerTest, ClickSelectsAndTypedOrPastedCharactersLabel) {
  FontSpec spec;
  for (int i = 0; i < 8; ++i) spec.glyphs.push_back(SimpleGlyph({Square()}));
  font = BuildFont(spec);
  Bytes labels;
  int32_t columns = 0;
  EXPECT_EQ(Run(
                [&](UiSession& s, HWND frame) {
                  HWND view = View(frame);
                  CReader_GlyphView* object = ViewObject(frame);
                  ASSERT_NE(object, nullptr);
                  columns = object->Glyphs().Columns();
                  ASSERT_GE(columns, 5);
                  ASSERT_LT(columns, 8);
                  EXPECT_EQ(object->Selected(), -1);
                  s.Type(u"x");  // nothing selected: no label
                  // Column 2 of the first row, then column 0 of the second.
                  s.Click(view, {2 * 64 + 30, 40});
                  EXPECT_EQ(object->Selected(), 2);
                  s.Type(u"A");
                  s.Click(view, {10, 80 + 40});
                  EXPECT_EQ(object->Selected(), columns);
                  ASSERT_TRUE(::OpenClipboard(nullptr));
                  ::EmptyClipboard();
                  const std::u16string text = u"Zq";
                  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
                  std::memcpy(::GlobalLock(data), text.c_str(), (text.size() + 1) * 2);
                  ::GlobalUnlock(data);
                  ::SetClipboardData(CF_UNICODETEXT, data);
                  ::CloseClipboard();
                  s.Key('V', UiSession::kCtrl);
                  // A click past the last glyph keeps the selection.
                  s.Click(view, {(columns - 1) * 64 + 10, 80 + 40});
                  EXPECT_EQ(object->Selected(), columns);
                  Press(u"OK")(s, frame);
                },
                &labels),
            1);
  ASSERT_EQ(labels.size(), 8u * 4);
  Bytes expected;
  for (int i = 0; i < 8; ++i) {
    const uint8_t label = i == 2 ? 'A' : i == columns ? 'Z' : 0;
    expected.insert(expected.end(), {static_cast<uint8_t>(i), 0, label, 0});
  }
  EXPECT_EQ(labels, expected);
}

TEST_F(GlyphViewerTest, ScrollingMovesWholeRowsWithinRange) {
  Run([&](UiSession& s, HWND frame) {
    CReader_GlyphView* view = ViewObject(frame);
    ASSERT_NE(view, nullptr);
    const int32_t columns = view->Glyphs().Columns();
    const int32_t rows = view->Glyphs().Rows();
    const int32_t visible = view->VisibleRows();
    ::SendMessageW(View(frame), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->FirstVisible(), rows > visible ? columns : 0);
    for (int i = 0; i < 50; ++i) ::SendMessageW(View(frame), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->FirstVisible(), columns * std::max(0, rows - visible));
    ::SendMessageW(View(frame), WM_VSCROLL, SB_LINEUP, 0);
    ::SendMessageW(View(frame), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    EXPECT_EQ(view->FirstVisible(), 0);
    // A frame narrower than one cell keeps one column.
    ::MoveWindow(frame, 0, 0, 40, 300, TRUE);
    s.RunUntilIdle();
    EXPECT_EQ(view->Glyphs().Columns(), 1);
    EXPECT_EQ(view->Glyphs().Rows(), 30);
    for (int i = 0; i < 100; ++i) ::SendMessageW(View(frame), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->FirstVisible(), 30 - view->VisibleRows());
    // The buttons are off the narrow frame's client area.
    ::SendMessageW(frame, WM_CLOSE, 0, 0);
    s.RunUntilIdle();
  });
}

TEST_F(GlyphViewerTest, UnreadableProgramsShowNothingOrTheMessage) {
  const size_t boxes_before = plat::test::MessageBoxes(ui).size();
  Bytes not_truetype = font;
  not_truetype[0] = 'O';
  int32_t count = -1;
  EXPECT_EQ(
      Reader_ShowTrueTypeGlyphs(owner, not_truetype.data(), not_truetype.size(), nullptr, &count),
      0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), boxes_before);
  FontSpec empty_box;
  empty_box.glyphs = {SimpleGlyph({Square()})};
  empty_box.y_max = empty_box.y_min;
  const Bytes bad = BuildFont(empty_box);
  plat::test::AnswerMessageBox(ui, {u"#32770"}, IDOK);
  EXPECT_EQ(Reader_ShowTrueTypeGlyphs(owner, bad.data(), bad.size(), nullptr, nullptr), 0);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), boxes_before + 1);
  EXPECT_EQ(boxes.back().text, u"Sorry, Fail to get the font!");
}

}  // namespace
}  // namespace glyphview_test
