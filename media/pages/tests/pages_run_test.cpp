// Whole-program runs of the media property pages: Screen and Sound
// annotations selected with the Annot tool, the property box shown by a
// double click on a Screen annotation, each page driven by its template
// id, and the saved file read back with pikepdf.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "media/core/media_icons.h"
#include "platform/testing/uiprobe_run.h"

namespace pages_run_test {
namespace {

namespace fs = std::filesystem;

// make.py KIND FILE: one page (Rotate 90 for "rotated") with, from the top,
// annotations centred at (200, 675), (200, 525), (200, 375):
//   screens   a movie screen, red, width 2, solid, hidden; a movie screen,
//             blue, width 1, dashed; an image screen
//   images    two image screens (opacity 50 and 100)
//   rotated   one image screen
//   sounds    a Sound "Mic" at 0.5 opacity at (50, 675), a Sound "Ear" at
//             (50, 525), and a movie screen at (420, 675)
//   movie     a movie screen whose "A" plays the renditions "first" and
//             "second" (clips a.avi, b.avi); with "js" its "A" is a
//             JavaScript action instead
//   embedded  a movie screen with one rendition of an embedded clip
//   ogg       the same with a file clip of a type the content type list
//             lacks (audio/ogg)
//   playersN  a movie screen with one rendition: repeat count N, volume
//             50, Flash required, Flash (in capitals) and an unknown player
//             preferred
constexpr char kMake[] = R"PY(
import sys, pikepdf
kind, out = sys.argv[1], sys.argv[2]
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
page = pdf.pages[0]
if kind == 'rotated':
    page.Rotate = 90
def annot(subtype, y, x=200, F=4, **extra):
    d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name(subtype), F=F,
                           Rect=[x - 100, y - 25, x + 100, y + 25], **extra)
    return pdf.make_indirect(d)
def image_form():
    img = pdf.make_stream(b'\xff\x00\x00' * 4, Type=pikepdf.Name.XObject,
                          Subtype=pikepdf.Name.Image, Width=2, Height=2,
                          ColorSpace=pikepdf.Name.DeviceRGB, BitsPerComponent=8)
    return pdf.make_stream(b'q 2 0 0 2 0 0 cm /Im0 Do Q', Type=pikepdf.Name.XObject,
                           Subtype=pikepdf.Name.Form, BBox=[0, 0, 2, 2],
                           Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=img)))
def image(y, opacity=1.0):
    return annot('/Screen', y, IT=pikepdf.Name.Img, CA=opacity,
                 MK=pikepdf.Dictionary(I=image_form()))
def rendition(name, clip, ct='video/avi'):
    mcd = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.MediaClip, S=pikepdf.Name.MCD, CT=pikepdf.String(ct),
        D=pikepdf.Dictionary(Type=pikepdf.Name.Filespec, F=pikepdf.String(clip),
                             UF=pikepdf.String(clip)),
        P=pikepdf.Dictionary(TF=pikepdf.String('TEMPACCESS'))))
    return pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Rendition, S=pikepdf.Name.MR,
                                                N=pikepdf.String(name), C=mcd))
def sound(y, name, **extra):
    snd = pdf.make_stream(b'\x80' * 800, R=8000, C=1, B=8, E=pikepdf.Name.Raw)
    return pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Sound, F=4,
        Rect=[40, y - 10, 60, y + 10], Sound=snd, Name=pikepdf.Name(name), **extra))
annots = []
if kind == 'screens':
    annots = [annot('/Screen', 675, C=[1, 0, 0], F=6, BS=pikepdf.Dictionary(W=2, S=pikepdf.Name.S)),
              annot('/Screen', 525, C=[0, 0, 1], BS=pikepdf.Dictionary(W=1, S=pikepdf.Name.D)),
              image(375)]
elif kind == 'images':
    annots = [image(675, 0.5), image(525)]
elif kind == 'rotated':
    annots = [image(675)]
elif kind == 'sounds':
    annots = [sound(675, '/Mic', C=[1, 0, 0], CA=0.5), sound(525, '/Ear', C=[0, 0, 1]),
              annot('/Screen', 675, x=420, C=[1, 0, 0])]
elif kind in ('embedded', 'ogg') or kind.startswith('players'):
    screen = annot('/Screen', 675, C=[1, 0, 0], T=pikepdf.String('movie'))
    r = rendition('only', 'clip.ogg', 'audio/ogg') if kind == 'ogg' else rendition('only', 'clip.avi')
    if kind == 'embedded':
        r.C.D.EF = pikepdf.Dictionary(F=pdf.make_stream(b'RIFF'))
    elif kind != 'ogg':
        def player(software):
            return pikepdf.Dictionary(Type=pikepdf.Name.MediaPlayerInfo,
                                      PID=pikepdf.Dictionary(U=pikepdf.String(software)))
        flash = 'vnd.adobe.swname:MACR_FlashPlayer'
        r.P = pikepdf.Dictionary(
            BE=pikepdf.Dictionary(RC=int(kind[7:]), V=50),
            PL=pikepdf.Dictionary(MU=[player(flash)],
                                  A=[player(flash.upper()), player('vnd.example:Other')]))
    screen.A = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Action, S=pikepdf.Name.Rendition, OP=0, AN=screen, R=r))
    annots = [screen]
elif kind in ('movie', 'js'):
    screen = annot('/Screen', 675, C=[1, 0, 0], T=pikepdf.String('movie'))
    if kind == 'js':
        screen.A = pdf.make_indirect(pikepdf.Dictionary(S=pikepdf.Name.JavaScript,
                                                        JS=pikepdf.String('app.alert(1)')))
    else:
        r = pikepdf.Array([rendition('first', 'a.avi'), rendition('second', 'b.avi')])
        screen.A = pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.Action, S=pikepdf.Name.Rendition, OP=0, AN=screen,
            R=pikepdf.Dictionary(S=pikepdf.Name.SR, R=r)))
    annots = [screen]
page.Annots = pdf.make_indirect(pikepdf.Array(annots))
pdf.save(out)
)PY";

// dump.py FILE: one line per annotation of page 1 with what the pages
// change, then one per rendition reached from its actions.
constexpr char kDump[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def short(v):
    if isinstance(v, pikepdf.Dictionary):
        keys = [k for k in sorted(v.keys()) if k not in ('/AN', '/Sound', '/AP', '/Parent')
                and not (k == '/P' and v[k].get('/Type') == '/Page')]
        return '{' + ' '.join('%s=%s' % (k[1:], short(v[k])) for k in keys) + '}'
    if isinstance(v, pikepdf.Array):
        return '[' + ' '.join(short(x) for x in v) + ']'
    if isinstance(v, pikepdf.Stream):
        return 'stream'
    if isinstance(v, float) or isinstance(v, pikepdf.Object) and v._type_code == pikepdf.ObjectType.real:
        return '%g' % float(v)
    return str(v)
for a in pdf.pages[0].Annots:
    mk = a.get('/MK', pikepdf.Dictionary())
    print('%s F%d W%s S%s C%s CA%s Name%s R%s IF%s T%s Contents%s A%s AA%s' % (
        str(a.Subtype)[1:], int(a.get('/F', 0)), short(a.get('/BS', {}).get('/W', '-')),
        short(a.get('/BS', {}).get('/S', '-')), short(a.get('/C', '-')), short(a.get('/CA', '-')),
        short(a.get('/Name', '-')), short(mk.get('/R', '-')), short(mk.get('/IF', '-')),
        short(a.get('/T', '-')), short(a.get('/Contents', '-')), short(a.get('/A', '-')),
        short(a.get('/AA', '-'))))
names = pdf.Root.get('/Names', {}).get('/Renditions', {}).get('/Names', [])
print('named', [str(names[i]) for i in range(0, len(names), 2)])
)PY";

// The files make.py makes, one per kind, made once per program in a folder
// of its own that goes when the program ends: a Python start with pikepdf
// costs more CPU time than most of these tests' own work.
class MadeKinds {
 public:
  ~MadeKinds() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // The kind's file, or empty when make.py failed (not kept: the next call
  // runs it again).
  fs::path Made(const std::string& kind) {
    if (const auto it = made_.find(kind); it != made_.end()) return it->second;
    if (dir_.empty()) {
      dir_ = uiprobe_run::MakeTempDir("mediapages_made_");
      if (dir_.empty()) return {};
      std::ofstream(dir_ / "make.py") << kMake;
    }
    int status = 0;
    uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " make.py " + kind + " '" + kind + ".pdf'",
        &status);
    if (status != 0) return {};
    return made_[kind] = dir_ / (kind + ".pdf");
  }

 private:
  fs::path dir_;
  std::map<std::string, fs::path> made_;
};

class MediaPagesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("mediapages_run_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "dump.py") << kDump;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The fixture of the kind under the name (a copy: the tests save over
  // it); false without pikepdf.
  bool Make(const std::string& kind, const std::string& name) {
    static MadeKinds made;
    const fs::path file = made.Made(kind);
    if (file.empty()) return false;
    std::error_code error;
    fs::copy_file(file, dir_ / name, fs::copy_options::overwrite_existing, error);
    return !error;
  }
  std::string Dump(const std::string& file) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " dump.py '" + file +
                              "'");
  }
  // The main-window point of a page point.
  std::string At(const std::string& file, int x, int y) {
    const uiprobe_run::Result r =
        uiprobe_run::Run(dir_, "open " + file + " zoom 100 pagepoint 1 " + std::to_string(x) + " " +
                                   std::to_string(y));
    const size_t at = r.out.find("point 1: ");
    if (at == std::string::npos) return "";
    std::string point = r.out.substr(at + 9);
    return point.substr(0, point.find('\n'));
  }
  // The main-window points of page points, from one run: pagepoint moves
  // nothing, so each is what At gives it alone (empty for one the run did
  // not print).
  std::vector<std::string> Points(const std::string& file,
                                  const std::vector<std::pair<int, int>>& points) {
    std::string commands = "open " + file + " zoom 100";
    for (const auto& [x, y] : points)
      commands += " pagepoint 1 " + std::to_string(x) + " " + std::to_string(y);
    const uiprobe_run::Result r = uiprobe_run::Run(dir_, commands);
    return uiprobe_run::PagePoints(r.out, points.size());
  }
  // Selects the points with the Annot tool (the first clicked, the rest
  // Shift-clicked), double-clicks the screen at show to open the property
  // box (the first point without show), then runs the steps; the file is
  // saved at the end.
  uiprobe_run::Result Run(const std::string& file, const std::vector<std::string>& points,
                          const std::string& steps, const std::string& show = "",
                          const std::string& options = "") {
    std::string select;
    for (size_t i = 0; i < points.size(); ++i)
      select += (i == 0 ? "click " : "shiftclick ") + points[i] + " ";
    return uiprobe_run::Run(dir_, options + " open " + file + " zoom 100 tool Annot " + select +
                                      "dblclick " + (show.empty() ? points[0] : show) + " " +
                                      steps + " command 57603 quit");
  }

  // The movie screen's Settings tab, then the steps of its page.
  uiprobe_run::Result Renditions(const std::string& file, const std::string& armed,
                                 const std::string& page_steps, const std::string& after = "") {
    const std::string a = At(file, 200, 675);
    return Run(file, {a},
               "dialog 'Multimedia Properties' pick 12320 Settings end " + armed +
                   " dialog 24704 " + page_steps + " end " + after);
  }

  fs::path dir_;
};

// Two screens of different colours show a white swatch; one pick colours
// both as one undo step, and one Undo takes it back from both.
TEST_F(MediaPagesRun, AColourForTwoScreensIsOneStep) {
  if (!Make("screens", "a.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("a.pdf", {{200, 675}, {200, 525}});
  const std::string &a = points[0], &b = points[1];
  uiprobe_run::Result r = Run("a.pdf", {a, b}, "dialog 24515 pixel 24705 11 11 end");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("pixel 24705 11 11: 255 255 255"), std::string::npos) << r.out;

  // The colour popup answers with one of its cells.
  r = Run("a.pdf", {a, b}, "dialog 30001 clickat 119 47 end dialog 24515 click 24705 end");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  std::string shown = Dump("a.pdf");
  const size_t first = shown.find(" C["), second = shown.find(" C[", first + 1);
  ASSERT_NE(second, std::string::npos) << shown;
  const std::string colour = shown.substr(first, shown.find(']', first) - first);
  EXPECT_NE(colour, " C[1 0 0") << shown;
  EXPECT_EQ(shown.substr(second, colour.size()), colour) << shown;

  ASSERT_TRUE(Make("screens", "u.pdf"));
  r = Run("u.pdf", {a, b}, "dialog 30001 clickat 119 47 end dialog 24515 click 24705 end docundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  shown = Dump("u.pdf");
  EXPECT_NE(shown.find("C[1 0 0]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("C[0 0 1]"), std::string::npos) << shown;
}

// "No border" disables the style list and the colour button and writes
// width 0; the width becomes the default of new media annotations.
TEST_F(MediaPagesRun, NoBorderDisablesStyleAndColour) {
  if (!Make("screens", "b.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string a = At("b.pdf", 200, 675);
  const uiprobe_run::Result r = Run("b.pdf", {a}, "dialog 24515 pick 24703 'No border' dump end",
                                    "", "--save-settings settings.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24704 ComboBox \"Solid\" visible=1 enabled=0"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ctrl 24705 Button \"\" visible=1 enabled=0"), std::string::npos) << r.out;
  EXPECT_EQ(Dump("b.pdf").find("Screen F6 W0 S/S"), 0u) << Dump("b.pdf");
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  EXPECT_NE(settings.find("\"MediaAnnotBorderWidth\"=dword:00000000"), std::string::npos)
      << settings;
}

// The poster button shows for movie screens only; an image among them
// hides it. A cancelled colour still becomes the default colour.
TEST_F(MediaPagesRun, ThePosterButtonAndTheCancelledColour) {
  if (!Make("screens", "c.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("c.pdf", {{200, 675}, {200, 375}});
  const std::string &a = points[0], &c = points[1];
  uiprobe_run::Result r = Run("c.pdf", {a}, "dialog 24515 dump 24721 end");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24721 Button \"Change &Poster...\" visible=1"), std::string::npos);
  r = Run("c.pdf", {a, c}, "dialog 30001 key escape end dialog 24515 dump 24721 click 24705 end",
          "", "--save-settings settings.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24721 Button \"Change &Poster...\" visible=0"), std::string::npos);
  // Red and an image without colour: the swatch shows white, which the
  // cancelled popup leaves as the default.
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  EXPECT_NE(settings.find("\"MediaAnnotBorderColor\"=dword:00ffffff"), std::string::npos)
      << settings;
}

// Over a hidden and a shown screen the box shows its third state; clicks
// go off (both shown), on (both hidden), and off again instead of the
// third state.
TEST_F(MediaPagesRun, TheHiddenBoxNeverStopsOnTheThirdState) {
  if (!Make("screens", "d.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("d.pdf", {{200, 675}, {200, 525}});
  const std::string &a = points[0], &b = points[1];
  const char* expected[] = {"Screen F4 ", "Screen F6 ", "Screen F4 "};
  std::string clicks;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    clicks += " click 24701";
    ASSERT_TRUE(Make("screens", "d.pdf"));
    const uiprobe_run::Result r =
        Run("d.pdf", {a, b}, "dialog 24515 dump 24701" + clicks + " dump 24701 end");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    // The mixed state reads as unchecked from outside, although the first
    // screen is hidden; from unchecked the first click would hide both.
    EXPECT_NE(r.out.find("hidden from view\" visible=1 enabled=1 checked=0"), std::string::npos)
        << r.out;
    const std::string shown = Dump("d.pdf");
    EXPECT_EQ(shown.find(expected[n - 1]), 0u) << shown;
    EXPECT_NE(shown.find("\n" + std::string(expected[n - 1])), std::string::npos) << shown;
  }
}

// On a page turned 90 degrees, "90" stores 180 in the screen and 90 as
// the Image tool's default.
TEST_F(MediaPagesRun, ARotationCountsThePageRotation) {
  if (!Make("rotated", "r.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string a = At("r.pdf", 200, 675);
  const uiprobe_run::Result r = Run("r.pdf", {a},
                                    "dialog 'Image Properties' pick 12320 Settings end "
                                    "dialog 24700 pick 24505 90 end",
                                    "", "--save-settings settings.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(Dump("r.pdf").find(" R180 "), std::string::npos) << Dump("r.pdf");
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  EXPECT_NE(settings.find("\"Rotate\"=dword:0000005a"), std::string::npos) << settings;
}

// The slider sets the opacity while it moves; leaving it records one step,
// which Undo takes back whole.
TEST_F(MediaPagesRun, TheOpacitySliderIsOneStepWhenLeft) {
  if (!Make("images", "o.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string a = At("o.pdf", 200, 675);
  const std::string slide =
      "dialog 'Image Properties' pick 12320 Settings end "
      "dialog 24700 dump 24509 click 24800 key pgup key pgup key pgup key pgup "
      "key pgup dump 24509 key tab end ";
  uiprobe_run::Result r = Run("o.pdf", {a}, slide + "canundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24509 Edit \"50\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ctrl 24509 Edit \"0\""), std::string::npos) << r.out;
  EXPECT_EQ(Dump("o.pdf").find("Screen F4 W- S- C- CA0 "), 0u) << Dump("o.pdf");

  ASSERT_TRUE(Make("images", "p.pdf"));
  r = Run("p.pdf", {a}, slide + "docundo canundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Dump("p.pdf").find("Screen F4 W- S- C- CA0.5 "), 0u) << Dump("p.pdf");
  EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
}

// Two images show no opacity; the placement dialog starts from always,
// proportional, fit to bounds and the centre.
TEST_F(MediaPagesRun, TwoImagesShowNoOpacityAndTheDefaultPlacement) {
  if (!Make("images", "t.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("t.pdf", {{200, 675}, {200, 525}});
  const std::string &a = points[0], &b = points[1];
  const uiprobe_run::Result r = Run("t.pdf", {a, b},
                                    "dialog 'Image Properties' pick 12320 Settings end "
                                    "dialog 24512 dump close 2 "
                                    "dialog 24700 dump 24509 click 24513 end");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24509 Edit \"\""), std::string::npos) << r.out;
  for (const char* line : {"ctrl 24527 ComboBox \"Always\"",
                           "ctrl 24528 ComboBox \"Proportionally\"", "ctrl 24529 Button"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("checked=1", r.out.find("ctrl 24529 Button")), std::string::npos) << r.out;
}

// The Sound page shows the focused sound; "Mic" reads as Microphone and
// Microphone is written "Mic"; 150 is held to 100.
TEST_F(MediaPagesRun, TheSoundPageReadsAndWritesTheIcon) {
  if (!Make("sounds", "s.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("s.pdf", {{420, 675}, {50, 675}, {50, 525}});
  const std::string &screen = points[0], &mic = points[1], &ear = points[2];
  uiprobe_run::Result r = uiprobe_run::Run(
      dir_, "open s.pdf zoom 100 tool Annot click " + screen + " dblclick " + screen + " click " +
                mic + " dialog 24718 dump 24706 dump 24711 end click " + ear +
                " dialog 24718 pick 24706 Microphone text 24711 150 key tab end command 57603 "
                "quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 1 \"Microphone\" selected=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ctrl 24711 Edit \"50\""), std::string::npos) << r.out;
  const std::string shown = Dump("s.pdf");
  EXPECT_NE(shown.find("\nSound F4 W- S- C[0 0 1] CA1 Name/Mic "), std::string::npos) << shown;
}

// Two opacity changes before the next update both start from its value;
// each of two sounds gets its own icon step.
TEST_F(MediaPagesRun, SoundStepsArePerAnnotationAndFromTheUpdate) {
  if (!Make("sounds", "u.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<std::string> points = Points("u.pdf", {{420, 675}, {50, 675}, {50, 525}});
  const std::string &screen = points[0], &mic = points[1], &ear = points[2];
  const std::string show =
      "open u.pdf zoom 100 tool Annot click " + screen + " dblclick " + screen + " click " + mic;
  uiprobe_run::Result r = uiprobe_run::Run(
      dir_, show +
                " dialog 24718 text 24711 30 key tab text 24711 60 key tab end docundo "
                "command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Dump("u.pdf").find("Sound F4 W- S- C[1 0 0] CA0.5 "), 0u) << Dump("u.pdf");

  ASSERT_TRUE(Make("sounds", "u.pdf"));
  r = uiprobe_run::Run(dir_, show + " shiftclick " + ear +
                                 " dialog 24718 pick 24706 Sound end docundo command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string shown = Dump("u.pdf");
  // One step undone: one sound has its old icon back, the other keeps the
  // new one.
  const bool mic_back = shown.find("Name/Mic") != std::string::npos;
  const bool ear_back = shown.find("Name/Ear") != std::string::npos;
  EXPECT_NE(mic_back, ear_back) << shown;
  EXPECT_NE(shown.find("Name/Sound"), std::string::npos) << shown;
}

// A URL added under "Page Visible" to a screen that has only "A": "A"
// moves to "AA" "U" and the new Rendition action plays the URL's
// rendition under "AA" "PV".
TEST_F(MediaPagesRun, AddingForPageVisibleMovesThePlayAction) {
  if (!Make("movie", "v.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r =
      Renditions("v.pdf",
                 "dialog 24712 text 24723 http://a.example/clip.mpg pick 24724 video/mpeg close 1 "
                 "dialog 24705 key down key down key return end",
                 "pick 24611 'Page Visible' click 24617 dump 24615");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 0 \"http://a.example/clip.mpg\" selected=1"), std::string::npos)
      << r.out;
  const std::string shown = Dump("v.pdf");
  EXPECT_NE(
      shown.find(" A- AA{PV={OP=4 R={C={CT=video/mpeg D={F=http://a.example/clip.mpg FS=/URL"),
      std::string::npos)
      << shown;
  EXPECT_NE(shown.find("N=http://a.example/clip.mpg S=/MR} S=/Rendition Type=/Action} U={OP=0"),
            std::string::npos)
      << shown;
}

// Under "Mouse Up" a JavaScript "A" becomes the new Rendition action's
// "Next"; a second rendition turns the action's "R" into a selector.
TEST_F(MediaPagesRun, AJavaScriptPlayActionIsChainedBehindTheRendition) {
  if (!Make("js", "j.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string add =
      "dialog 24712 text 24723 http://a.example/URL pick 24724 video/mpeg close 1 "
      "dialog 24705 key down key down key return end ";
  std::string one = add, two = add;
  one.replace(one.find("URL"), 3, "one.mpg");
  two.replace(two.find("URL"), 3, "two.mpg");
  const uiprobe_run::Result r =
      Renditions("j.pdf", one, "click 24617 end " + two + " dialog 24704 click 24617 dump 24615");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 1 \"http://a.example/two.mpg\""), std::string::npos) << r.out;
  const std::string shown = Dump("j.pdf");
  EXPECT_NE(shown.find(" A{AN"), 0u);
  EXPECT_NE(shown.find("A{Next={JS=app.alert(1) S=/JavaScript} OP=4 R={R=[{C="), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("N=http://a.example/two.mpg S=/MR}] S=/SR} S=/Rendition"), std::string::npos)
      << shown;
}

// Up and Down follow the list ends; Down and Undo restore the order, and
// deleting the last rendition (by Enter on the focused Delete) takes the
// action away.
TEST_F(MediaPagesRun, RenditionsMoveAndGo) {
  if (!Make("movie", "m.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  uiprobe_run::Result r = Renditions("m.pdf", "", "click 24719 dump 24615 dump 24718 dump 24719");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 0 \"second\" selected=0\n  item 1 \"first\" selected=1"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ctrl 24718 Button \"&Up\" visible=1 enabled=1"), std::string::npos);
  EXPECT_NE(r.out.find("ctrl 24719 Button \"D&own\" visible=1 enabled=0"), std::string::npos);
  std::string shown = Dump("m.pdf");
  EXPECT_LT(shown.find("N=second"), shown.find("N=first")) << shown;

  ASSERT_TRUE(Make("movie", "m.pdf"));
  r = Renditions("m.pdf", "", "click 24719", "docundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  shown = Dump("m.pdf");
  EXPECT_LT(shown.find("N=first"), shown.find("N=second")) << shown;

  ASSERT_TRUE(Make("movie", "m.pdf"));
  // Enter runs the focused button: Delete a second time.
  r = Renditions("m.pdf", "", "click 24624 key return dump 24615");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Dump("m.pdf").find("Screen F4 W- S- C[1 0 0] CA- Name- R- IF- Tmovie Contents- A- AA-"),
            0u)
      << Dump("m.pdf");
}

// The rendition settings show what the rendition holds: repeat 0, 3 and
// 1, the volume, the player rows (an unknown player without a name), and
// the location of a rendition without screen parameters.
TEST_F(MediaPagesRun, TheRenditionSheetShowsTheRendition) {
  struct Case {
    const char* kind;
    const char* expected[2];
  } cases[] = {
      {"players0",
       {"ctrl 24754 Button \"&Repeat\" visible=1 enabled=1 checked=1",
        "ctrl 24755 Button \"&Continuously\" visible=1 enabled=1 checked=1"}},
      {"players3",
       {"ctrl 24756 Button \"&Times\" visible=1 enabled=1 checked=1",
        "ctrl 24757 Edit \"3\" visible=1 enabled=1"}},
      {"players1",
       {"ctrl 24754 Button \"&Repeat\" visible=1 enabled=1 checked=0",
        "ctrl 24755 Button \"&Continuously\" visible=1 enabled=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    if (!Make(c.kind, "p.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
    const uiprobe_run::Result r =
        Renditions("p.pdf",
                   "dialog 24623 dump 24764 dump 24766 close 2 "
                   "dialog 24805 pick 24806 'Playback Settings' dump click 24762 "
                   "pick 24806 'Playback Location' pixel 24772 11 11 "
                   "pick 24771 'Hidden(recommended for audio)' dump 24772 close 2",
                   "click 24620");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    for (const char* line : c.expected) EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_NE(r.out.find("ctrl 24654 Edit \"50\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("item 0 \"Flash Player\" selected=1 checked=0\n"
                         "  item 1 \"Flash Player\" selected=0 checked=0\n"
                         "  item 2 \"\" selected=0"),
              std::string::npos)
        << r.out;
    // The first row's player dialog: required Flash.
    EXPECT_NE(r.out.find("ctrl 24764 ComboBox \"Flash Player\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ctrl 24766 ComboBox \"Required\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ctrl 24771 ComboBox \"In Document\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pixel 24772 11 11: 255 255 255"), std::string::npos) << r.out;
    // A hidden player has no background.
    EXPECT_NE(r.out.find("ctrl 24772 Button \"\" visible=1 enabled=0"), std::string::npos) << r.out;
  }
}

// The sheet corrects a volume above 10000 and a count below 2, writes the
// playback and floating-window values as best-effort parameters, and the
// script box puts the rendition into the Renditions name tree.
TEST_F(MediaPagesRun, TheRenditionSheetWritesWhatChanged) {
  if (!Make("players3", "w.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r =
      Renditions("w.pdf",
                 "dialog 24805 check 24723 pick 24806 'Playback Settings' text 24654 20000 key tab "
                 "text 24757 1 key tab dump 24654 dump 24757 pick 24806 'Playback Location' "
                 "pick 24771 'Floating Window' dump 24776 dump 24777 dump 24783 close 1",
                 "click 24620", "canundo modified");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24654 Edit \"10000\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ctrl 24757 Edit \"2\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"&Show title bar\" visible=1 enabled=1 checked=1"), std::string::npos);
  EXPECT_NE(r.out.find("\"Sh&ow control closing window\" visible=1 enabled=1 checked=1"),
            std::string::npos);
  EXPECT_NE(r.out.find("ctrl 24783 Edit \"400\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("canundo 1"), std::string::npos) << r.out;
  const std::string shown = Dump("w.pdf");
  EXPECT_NE(shown.find("P={BE={RC=2 V=10000}"), std::string::npos) << shown;
  EXPECT_NE(shown.find("SP={BE={F={D=[400 300] T=True TT=[en ] Type=/FWParams} W=0}}"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("named ['only']"), std::string::npos) << shown;
  // The player list was not touched: every player stays, the one the list
  // cannot name too.
  EXPECT_NE(shown.find("{PID={U=vnd.example:Other} Type=/MediaPlayerInfo}"), std::string::npos)
      << shown;
}

// OK on an embedded clip with nothing changed marks the document but
// leaves nothing to undo.
TEST_F(MediaPagesRun, AnUnchangedEmbeddedClipLeavesNoStep) {
  if (!Make("embedded", "e.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r =
      Renditions("e.pdf", "dialog 24805 dump 24731 close 1", "click 24620", "canundo modified");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24731 Edit \"<Embedded Content>\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("canundo 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("modified 1"), std::string::npos) << r.out;
}

// A content type the list does not offer shows no selection; OK without a
// choice keeps it rather than writing an empty type.
TEST_F(MediaPagesRun, RegressionOKKeepsAContentTypeTheListLacks) {
  if (!Make("ogg", "o.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r =
      Renditions("o.pdf", "dialog 24805 dump 24644 close 1", "click 24620");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24644 ComboBox \"\""), std::string::npos) << r.out;
  const std::string shown = Dump("o.pdf");
  EXPECT_NE(shown.find("{C={CT=audio/ogg D="), std::string::npos) << shown;
}

// A clip named beside the document stays a file on OK: the sheet's
// location is only a change when it was browsed to.
TEST_F(MediaPagesRun, AnUnchangedRelativeClipStaysAFile) {
  if (!Make("players1", "f.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r = Renditions("f.pdf", "dialog 24805 close 1", "click 24620");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string shown = Dump("f.pdf");
  EXPECT_NE(shown.find("D={F=clip.avi Type=/Filespec UF=clip.avi}"), std::string::npos) << shown;
}

// Down with nothing highlighted picks the first way (a file), Up the last
// (a copy).
TEST_F(MediaPagesRun, TheMenuArrowsWrapFromNoHighlight) {
  if (!Make("movie", "k.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  uiprobe_run::Result r = Renditions(
      "k.pdf", "dialog 24713 dump 24729 close 2 dialog 24705 key up key return end", "click 24617");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24729 ComboBox \"first\""), std::string::npos) << r.out;
  r = Renditions("k.pdf", "dialog 24705 key down key return end", "click 24617");
  EXPECT_NE((r.out + r.err).find("dialog Open"), std::string::npos) << r.out << r.err;
}

// compare.py SHOT LEFT TOP WIDTH: the list's three icons against
// pdftoppm's rendering of the same icon contents under the same matrix;
// prints "icons PERCENT" of matching pixels and "red N", the red pixels
// the list drew.
constexpr char kCompare[] = R"PY(
import subprocess, sys, pikepdf
from PIL import Image
shot, left, top, width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
height = 66
pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(width, height))
parts = []
for i in range(3):
    x = 5 if i in (1, 2) else 0
    y = 22 * i + 20
    content = open('icon%d.txt' % i, 'rb').read()
    parts.append(b'q 1 0 0 1 %d %d cm ' % (x, height - y) + content + b' Q\n')
page.Contents = pdf.make_stream(b''.join(parts))
pdf.save('icons.pdf')
subprocess.run(['pdftoppm', '-r', '72', '-png', '-singlefile', 'icons.pdf', 'icons'], check=True)
want = Image.open('icons.png').convert('RGB')
got = Image.open(shot).convert('RGB').crop((left, top, left + width, top + height))
same = total = red = 0
for i in range(3):
    for y in range(22 * i, 22 * i + 22):
        for x in range(0, 28):
            a, b = got.getpixel((x, y)), want.getpixel((x, y))
            # The selected item's highlight lies under its icon: there only
            # the icon's own pixels count.
            if i == 1 and min(b) > 200:
                continue
            total += 1
            same += all(abs(p - q) <= 64 for p, q in zip(a, b))
            red += a[0] > 160 and a[1] < 100 and a[2] < 100
print('icons %d' % (100 * same // total))
print('red %d' % red)
)PY";

// The icon list draws the three Sound icons from the appearance's own
// contents in the annotation's colour, as a PDF renderer draws them.
TEST_F(MediaPagesRun, TheIconListDrawsTheAppearanceIcons) {
  if (!Make("sounds", "i.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  std::ofstream(dir_ / "compare.py") << kCompare;
  for (int icon = 0; icon < 3; ++icon) {
    const CKL_ByteString content = Media_SoundIconContent(0x0000FF, icon);
    std::ofstream(dir_ / ("icon" + std::to_string(icon) + ".txt"), std::ios::binary)
        .write(content, content.GetLength());
  }
  const std::vector<std::string> points = Points("i.pdf", {{420, 675}, {50, 675}});
  const std::string &screen = points[0], &mic = points[1];
  const uiprobe_run::Result r = uiprobe_run::Run(
      dir_, "open i.pdf zoom 100 tool Annot click " + screen + " dblclick " + screen + " click " +
                mic + " dialog 24718 rect 24706 shot list.png end quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const size_t at = r.out.find("rect 24706: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at + 12, "%d %d %d %d", &left, &top, &right, &bottom), 4);
  // Inside the list's one-pixel border.
  int status = 0;
  const std::string compared =
      uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " compare.py list.png " +
                             std::to_string(left + 1) + " " + std::to_string(top + 1) + " " +
                             std::to_string(right - left - 2),
                         &status);
  ASSERT_EQ(status, 0) << compared;
  int same = 0, red = 0;
  ASSERT_EQ(std::sscanf(compared.c_str(), "icons %d\nred %d", &same, &red), 2) << compared;
  // Edges differ by their smoothing only.
  EXPECT_GE(same, 90) << compared;
  EXPECT_GT(red, 20) << compared;
}

// The script box adds the rendition to the Renditions name tree, where a
// script finds it, and takes it out again.
TEST_F(MediaPagesRun, TheScriptBoxNamesTheRendition) {
  if (!Make("players3", "n.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string find =
      " js \"console.println(this.media.getRendition('only') ? 'found' : 'none')\" ";
  const uiprobe_run::Result r =
      Renditions("n.pdf", "dialog 24805 check 24723 close 1", "click 24620",
                 find + "dialog 24805 check 24723 close 1 dialog 24704 click 24620 end" + find);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const size_t found = r.out.find("found\n");
  ASSERT_NE(found, std::string::npos) << r.out;
  // Gone from the tree, the name is unknown to the script.
  EXPECT_NE(r.out.find("getRendition", found), std::string::npos) << r.out;
  EXPECT_NE(Dump("n.pdf").find("named []"), std::string::npos) << Dump("n.pdf");
}

// A browsed picture replaces the image and becomes the Image tool's
// default; a placement from the Advanced dialog becomes the icon fit; a
// poster from a file goes to a movie screen's "MK" "I", one step each.
TEST_F(MediaPagesRun, PicturesPlacementAndPoster) {
  if (!Make("images", "g.pdf") || !Make("movie", "h.pdf"))
    GTEST_SKIP() << "python3-pikepdf is missing";
  int status = 0;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"from PIL import Image; "
                         "Image.new('RGB', (4, 4), (0, 0, 255)).save('blue.png')\"",
                     &status);
  ASSERT_EQ(status, 0);
  const std::string picture = (dir_ / "blue.png").string();
  const std::string a = At("g.pdf", 200, 675);
  uiprobe_run::Result r = Run("g.pdf", {a},
                              "dialog 'Image Properties' pick 12320 Settings end "
                              "dialog 24512 pick 24527 Never close 1 file '" +
                                  picture + "' dialog 24700 click 24504 dump 24502 click 24513 end",
                              "", "--save-settings settings.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 24502 Edit \"" + picture + "\""), std::string::npos) << r.out;
  const std::string shown = Dump("g.pdf");
  // The placement starts from the screen's own icon fit.
  EXPECT_NE(shown.find("IF{A=[0.5 0.5] FB=False S=/P SW=/N}"), std::string::npos) << shown;
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  EXPECT_NE(settings.find("\"ImageDefPath\""), std::string::npos) << settings;

  const std::string m = At("h.pdf", 200, 675);
  r = Run("h.pdf", {m},
          "file '" + picture +
              "' dialog 24714 click 24717 click 24718 close 1 "
              "dialog 24515 click 24721 end canundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("canundo 1"), std::string::npos) << r.out;
  const std::string poster =
      uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf; pdf = pikepdf.open('h.pdf'); "
                         "a = pdf.pages[0].Annots[0]; "
                         "print(a.MK.I.Subtype, a.MK.I.Resources.XObject.keys() and 'image')\"");
  EXPECT_EQ(poster, "/Form image\n") << poster;
}

// A file added through the menu is named after it, refers to the file by
// its full path and, as the file dialog asks by default, is embedded.
TEST_F(MediaPagesRun, AFileRenditionIsNamedAfterItsFile) {
  if (!Make("movie", "a.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  std::ofstream(dir_ / "clip.avi", std::ios::binary) << "RIFF0000AVI ";
  const std::string clip = (dir_ / "clip.avi").string();
  const uiprobe_run::Result r = Renditions(
      "a.pdf", "file '" + clip + "' dialog 24715 close 1 dialog 24705 key down key return end",
      "click 24617 dump 24615", "canundo");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 2 \"Rendition from clip.avi\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("canundo 1"), std::string::npos) << r.out;
  const std::string shown = Dump("a.pdf");
  EXPECT_NE(
      shown.find("{C={CT=video/avi D={EF={F=stream} F=" + clip + " Type=/Filespec UF=" + clip +
                 "} N=Media clip from clip.avi P={TF=TEMPACCESS} S=/MCD} "
                 "N=Rendition from clip.avi S=/MR}] S=/SR}"),
      std::string::npos)
      << shown;
}

// A copied rendition gets dictionaries of its own, its clip copied into a
// new one; a player added in the sheet rebuilds the player lists.
TEST_F(MediaPagesRun, ACopyAndAPlayerList) {
  if (!Make("movie", "c.pdf") || !Make("players1", "l.pdf"))
    GTEST_SKIP() << "python3-pikepdf is missing";
  uiprobe_run::Result r = Renditions(
      "c.pdf", "dialog 24713 close 1 dialog 24705 key up key return end", "click 24617 dump 24615");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("item 2 \"first\""), std::string::npos) << r.out;
  const std::string copied =
      uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf; pdf = pikepdf.open('c.pdf'); "
                         "r = pdf.pages[0].Annots[0].A.R.R; "
                         "print(len(r), r[2].N, r[2].C.objgen != r[0].C.objgen, r[2].C.D.F)\"");
  EXPECT_EQ(copied, "3 first True a.avi\n") << copied;

  r = Renditions("l.pdf",
                 "dialog 24623 pick 24764 'Windows Built-In Player' pick 24766 Disallowed close 1 "
                 "dialog 24805 pick 24806 'Playback Settings' click 24761 close 1",
                 "click 24620");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string shown = Dump("l.pdf");
  // The unnamed player has no identifier to be written back with.
  EXPECT_NE(shown.find("PL={A=[{PID={U=vnd.adobe.swname:MACR_FlashPlayer} "
                       "Type=/MediaPlayerInfo}] MU=[{PID={U=vnd.adobe.swname:MACR_FlashPlayer} "
                       "Type=/MediaPlayerInfo}] NU=[{PID={U=vnd.adobe.swname:ADBE_MCI} "
                       "Type=/MediaPlayerInfo}]}"),
            std::string::npos)
      << shown;
}

// "No colour" from the picker leaves the location page's swatch empty.
TEST_F(MediaPagesRun, NoBackgroundColourEmptiesTheSwatch) {
  if (!Make("players1", "b.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const uiprobe_run::Result r =
      Renditions("b.pdf",
                 "dialog 30001 clickat 10 10 end dialog 24805 pick 24806 'Playback Location' "
                 "pixel 24772 11 11 click 24772 pixel 24772 11 11 close 2",
                 "click 24620");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const size_t white = r.out.find("pixel 24772 11 11: 255 255 255\n");
  ASSERT_NE(white, std::string::npos) << r.out;
  const size_t after = r.out.find("pixel 24772 11 11: ", white + 1);
  ASSERT_NE(after, std::string::npos) << r.out;
  EXPECT_NE(r.out.substr(after, r.out.find('\n', after) - after), "pixel 24772 11 11: 255 255 255")
      << r.out;
}

}  // namespace
}  // namespace pages_run_test
