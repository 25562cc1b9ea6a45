// Whole-reader checks of media players and the outline walk: uiprobe with
// its recording "MediaAnnot" module runs scripts over copies of media.pdf,
// and the walk is compared with mutool's reading of the outline.
#include <string>

#include "scripting/document/tests/document_probe.h"

namespace js_api_document_media_program_test {
namespace {

using document_probe::HasTool;

class MediaProgramTest : public document_probe::ProbeTest {};

TEST_F(MediaProgramTest, ScriptOpensAPlayerOfTheModule) {
  Prepare({"media.pdf"});
  const std::string out =
      Run("--media-module", "media.pdf",
          "js \"var p = app.media.openPlayer({settings: {page: 2}}); p.visible = false;"
          " console.println(this.media.getRendition('r1').uiName + '|' +"
          " this.media.getAnnot({nPage: 0, cAnnotTitle: 's'}).page)\" media");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Clip one|0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("media.pdf windowType 0 page 2 rect 0 0 0 0 visible 0 open 1\n"),
            std::string::npos)
      << out;
}

TEST_F(MediaProgramTest, OpenPlayersAreThoseOfThisDocument) {
  Prepare({"media.pdf"});
  std::filesystem::copy_file(dir + "/media.pdf", dir + "/other.pdf");
  const std::string out =
      Run("--media-module", "media.pdf",
          "js \"app.media.openPlayer({}); app.media.openPlayer({});\" open other.pdf"
          " js \"app.media.openPlayer({settings: {floating: {width: 320, height: 240}}});"
          " console.println('players ' + this.media.getOpenPlayers().length)\" media");
  // The run's status is not checked: a script run on a second open document
  // ends uiprobe with "unanswered" whatever the script does.
  EXPECT_NE(out.find("players 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("other.pdf windowType 0 page 0 rect 0 0 320 240 visible 1 open 1\n"),
            std::string::npos)
      << out;
}

TEST_F(MediaProgramTest, TheProgramsModuleFilesAPlayerWithoutAClipClosed) {
  // The reader's own multimedia module makes the player; with no rendition
  // there is nothing to open, so the script sees it closed.
  Prepare({"media.pdf"});
  const std::string out = Run("", "media.pdf",
                              "js \"var p = app.media.openPlayer({});"
                              " console.println('open ' + p.isOpen);\" media");
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\nopen 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("media.pdf windowType -1 page -1 rect 0 0 0 0 visible 1 open 0\n"),
            std::string::npos)
      << out;
}

TEST_F(MediaProgramTest, OutlineWalkAgreesWithMutool) {
  if (!HasTool("mutool")) GTEST_SKIP() << "mutool is not installed";
  Prepare({"media.pdf", "outline_loop.pdf"});
  const char* walk =
      "js \"function walk(b, d) { var c = b.children; for (var i = 0; i < c.length; i++) {"
      " console.println('walk ' + d + ':' + c[i].name); walk(c[i], d + 1); } }"
      " walk(this.bookmarkRoot, 0); var t = this.bookmarkRoot.children[1];"
      " console.println('again ' + t.parent.children.length)\"";
  const std::string out = Run("", "media.pdf", walk);
  ASSERT_EQ(status, 0) << out;
  std::string ours;
  for (size_t at = out.find("walk "); at != std::string::npos; at = out.find("walk ", at + 1))
    ours += out.substr(at + 5, out.find('\n', at) - at - 4);
  // mutool prints one item a line: "|" per level, a tab, the quoted title
  // with C escapes.
  const std::string expected = pdftest::Shell(
      "mutool show " + pdftest::Quote(dir + "/media.pdf") +
          " outline | " PAGORY_PYTHON
          " -c \"import sys, ast\n"
          "for line in sys.stdin:\n"
          "  fields = line.rstrip('\\n').split('\\t')\n"
          "  at = [i for i, f in enumerate(fields) if f.startswith('\\\"')][0]\n"
          "  text = ast.literal_eval(fields[at])\n"
          "  print('%d:%s' % (at - 1, ''.join(' ' if ord(c) < 32 else c for c in text)))\"",
      &status);
  ASSERT_EQ(status, 0) << expected;
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(ours, "0:One\n1:One A\n1:One B\n0:\u6771\u4eac\n0:Three\n");
  EXPECT_NE(out.find("again 3\n"), std::string::npos) << out;

  const std::string loop = Run("", "outline_loop.pdf", walk);
  ASSERT_EQ(status, 0) << loop;
  EXPECT_NE(loop.find("walk 0:a\nwalk 0:b\nwalk 0:c\nagain 3\n"), std::string::npos) << loop;
}

}  // namespace
}  // namespace js_api_document_media_program_test
