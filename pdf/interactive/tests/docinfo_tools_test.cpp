// Page labels and metadata against peers: pdfprobe labels against
// Poppler's page labels on files with ranges of every style, a range
// without style and number trees with "Kids" and "Limits" (also in object
// streams); pdfprobe meta against what ps2pdf wrote, pdfinfo shows and
// pdfinfo -meta prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace docinfo_tools_test {
namespace {

using pdf_test::RunTool;
using pdf_test::TempDir;

const std::string kProbe = PAGORY_BIN_DIR "/pdfprobe";

// Asked once per program: a Python start with these modules costs a
// good part of a second of CPU time.
bool HavePeers() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import gi' 2>/dev/null") == 0 &&
                           pdf_test::HaveQpdf() &&
                           std::system("command -v ps2pdf pdfinfo >/dev/null 2>&1") == 0;
  return have;
}

std::string RunOk(const std::string& command) {
  int status = -1;
  std::string out = RunTool(command + " 2>/dev/null", &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return out;
}

std::string PopplerLabels(const std::string& file) {
  return RunOk(PAGORY_PYTHON
               " -c \"import gi, sys; gi.require_version('Poppler', '0.18'); "
               "from gi.repository import Poppler; "
               "d = Poppler.Document.new_from_file('file://' + sys.argv[1], None); "
               "[print('page %d: %s' % (i + 1, d.get_page(i).get_label())) "
               "for i in range(d.get_n_pages())]\" " +
               file);
}

// A file of count pages with the PageLabels given (objects from 2 + count).
std::string LabelledPdf(int count, const std::string& labels,
                        const std::vector<std::string>& extra = {}) {
  std::string kids;
  for (int i = 0; i < count; ++i) kids += std::to_string(3 + i) + " 0 R ";
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R " + labels + " >>",
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"};
  for (int i = 0; i < count; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  objects.insert(objects.end(), extra.begin(), extra.end());
  return interactive_test::PdfFromObjects(objects);
}

class DocInfoTools : public pdf_test::CodecRegistrySuite<DocInfoTools> {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "Poppler's glib binding, qpdf, ps2pdf or pdfinfo missing";
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempDir dir_{"pagory-docinfo"};
};

TEST_F(DocInfoTools, LabelsAgreeWithPoppler) {
  const std::string flat = Write(
      "flat.pdf", LabelledPdf(30,
                              "/PageLabels << /Nums [0 << /S /r >> 3 << /S /D /St 5 /P (p-) >> "
                              "8 << /P (Only) >> 10 << /S /A /St 25 >> 14 << /S /a >> "
                              "18 << /S /R /St 1994 >> 21 << /S /D /P <FEFF00E9002D> >>] >>"));
  const std::string kids =
      Write("kids.pdf", LabelledPdf(30, "/PageLabels << /Kids [33 0 R 34 0 R] >>",
                                    {"<< /Limits [0 8] /Nums [0 << /S /r >> 8 << /S /D >>] >>",
                                     "<< /Limits [12 25] /Kids [35 0 R] >>",
                                     "<< /Limits [12 25] /Nums [12 << /S /A >> 25 << /S /R /P (x) "
                                     ">>] >>"}));
  const std::string streams = (dir_.path() / "kids-os.pdf").string();
  RunOk("qpdf --object-streams=generate " + kids + " " + streams);
  for (const std::string& file : {flat, kids, streams}) {
    const std::string ours = RunOk(kProbe + " labels " + file);
    EXPECT_EQ(ours, PopplerLabels(file)) << file;
    EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 30);
  }
  // A range value that is no dictionary: the page number (Poppler carries
  // the previous range on).
  const std::string odd =
      Write("odd.pdf", LabelledPdf(4, "/PageLabels << /Nums [0 << /S /r >> 2 (x)] >>"));
  EXPECT_EQ(RunOk(kProbe + " labels " + odd), "page 1: i\npage 2: ii\npage 3: 3\npage 4: 4\n");
}

TEST_F(DocInfoTools, MetadataOfPs2pdf) {
  const std::string pdf = (dir_.path() / "meta.pdf").string();
  RunOk("ps2pdf " PAGORY_TEST_DATA "/docinfo.ps " + pdf);
  const std::string ours = RunOk(kProbe + " meta " + pdf);
  auto value = [&](const std::string& key) {
    const size_t at = ours.find(key + ": ");
    return at == std::string::npos
               ? std::string("?")
               : ours.substr(at + key.size() + 2, ours.find('\n', at) - at - key.size() - 2);
  };
  EXPECT_EQ(value("Title"), "A Title");
  EXPECT_EQ(value("Author"), "An Author");
  EXPECT_EQ(value("Subject"), "The Subject");
  EXPECT_EQ(value("Keywords"), "k1, k2");
  EXPECT_EQ(value("Creator"), "MakerTool");
  const std::string info = RunOk("pdfinfo " + pdf);
  const size_t producer = info.find("Producer:");
  ASSERT_NE(producer, std::string::npos);
  std::string shown = info.substr(producer + 9, info.find('\n', producer) - producer - 9);
  shown.erase(0, shown.find_first_not_of(' '));
  EXPECT_EQ(value("Producer"), shown);
  const std::string packet = RunOk("pdfinfo -meta " + pdf);
  EXPECT_NE(packet.find("<xmp:CreateDate>" + value("CreationDate") + "</xmp:CreateDate>"),
            std::string::npos);
  EXPECT_NE(packet.find("<xmp:ModifyDate>" + value("ModDate") + "</xmp:ModifyDate>"),
            std::string::npos);
  const std::string bare = Write("bare.pdf", LabelledPdf(1, ""));
  EXPECT_EQ(RunOk(kProbe + " meta " + bare),
            "Title: -\nSubject: -\nAuthor: -\nKeywords: -\nProducer: -\nCreator: -\n"
            "CreationDate: -\nModDate: -\nMetadataDate: -\n");
}

// Every setter, must-honour and best effort, on a rendition referred to by
// a Rendition action and the "Renditions" tree; saved, checked by qpdf and
// read back.
TEST_F(DocInfoTools, RenditionsSavedAndReadBack) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document && document->InitEmpty());
  CPDF_Document* doc = document.get();
  CPDF_Rendition made;
  ASSERT_TRUE(doc->GetObjectTable()->AddObject(made.GetDict()));
  made.SetMediaClipName(u"Clip");
  CPDF_FileSpec spec;
  spec.SetFileName(u"movie.mp4", false);
  made.SetMediaClipFile(doc, spec.GetObject());
  made.SetMediaClipContentType("video/mp4");
  made.SetPermission(1);
  made.SetMediaClipAltTexts({u"en", u"A clip"});
  made.SetMediaBaseURL("http://base/", true);
  made.SetVolume(80, true);
  made.SetVolume(50, false);
  made.SetControlBarVisible(true, false);
  made.SetFitStyle(2, true);
  made.SetDuration(90, false);
  made.SetAutoPlay(false, true);
  made.SetRepeatCount(3, false);
  made.SetWindowType(0, true);
  made.SetScreenBackgroundColor(0x00090402, false);
  made.SetScreenOpacity(0.25f, true);
  made.SetMonitor(2, false);
  made.SetFloatingWindowSize(640, 480, true);
  made.SetFloatingWindowRelativeType(1, true);
  made.SetFloatingWindowPosition(7, true);
  made.SetFloatingWindowOffscreen(2, true);
  made.SetFloatingWindowTitleBar(false, true);
  made.SetFloatingWindowCloseButton(false, true);
  made.SetFloatingWindowResizeType(2, true);
  made.SetFloatingWindowTitle({u"en", u"Window"}, true);
  CPDF_Dictionary* player = CPDF_Dictionary::Create();
  CPDF_MediaPlayerInfo(player).SetSoftwareURI("vnd.player");
  CPDF_MediaPlayerInfo(player).SetOSList({"Linux"});
  EXPECT_EQ(made.AddMediaPlayer(2, player), 0);
  CPDF_Action action(CPDF_Action::Create(doc, CPDF_Action::kRendition));
  EXPECT_EQ(action.InsertRendition(doc, made.GetDict(), 0), 0);
  doc->GetRoot()->Put("OpenAction", action.GetDict(), doc->GetObjectTable());
  CPDF_NameTree tree(doc, "Renditions");
  EXPECT_EQ(tree.SetValue(doc, "Renditions", u"clip", made.GetDict()), 0);
  const std::string out = (dir_.path() / "renditions.pdf").string();
  {
    CPDF_FileWriter writer(doc);
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.data(), out.size()), 0));
  }
  RunOk("qpdf --check " + out + " >/dev/null");
  const std::string json = RunOk("qpdf --json --json-key=qpdf " + out);
  for (const char* fragment :
       {"\"/BE\": {", "\"/V\": 80", "\"/V\": 50", "\"/TF\": \"u:TEMPEXTRACT\"",
        "\"/Type\": \"/FWParams\"", "\"/Type\": \"/MediaDuration\"", "\"/NU\": ["}) {
    EXPECT_NE(json.find(fragment), std::string::npos) << fragment;
  }

  std::ifstream in(out, std::ios::binary);
  auto pdf = interactive_test::OpenedPdf::FromBytes(
      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(pdf->document());
  CKL_WideString name;
  CPDF_Object* value = CPDF_NameTree(pdf->document(), "Renditions").LookupValueByIndex(0, name);
  ASSERT_TRUE(value && value->IsDictionary());
  CPDF_Rendition r(value->AsDictionary());
  EXPECT_EQ(CPDF_Action(pdf->document()->GetRoot()->GetDict("OpenAction")).GetRendition(0),
            r.GetDict());
  EXPECT_EQ(r.GetPermission(), 1);
  std::vector<CKL_WideString> texts;
  EXPECT_TRUE(r.GetMediaClipAltTexts(texts));
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(r.GetMediaBaseURL(), CKL_ByteString("http://base/"));
  EXPECT_EQ(r.GetVolume(), 50);
  EXPECT_TRUE(r.IsControlBarVisible());
  EXPECT_EQ(r.GetFitStyle(), 2);
  EXPECT_EQ(r.GetDuration(), 90);
  EXPECT_FALSE(r.IsAutoPlay());
  EXPECT_EQ(r.GetRepeatCount(), 3);
  EXPECT_EQ(r.GetWindowType(), 0);
  // Saved with six fraction digits, 2, 4 and 9 come back one lower.
  EXPECT_EQ(r.GetScreenBackgroundColor(), 0x00080301u);
  EXPECT_EQ(r.GetScreenOpacity(), 0.25f);
  EXPECT_EQ(r.GetMonitor(), 2);
  int width = 0, height = 0;
  EXPECT_TRUE(r.GetFloatingWindowSize(width, height));
  EXPECT_EQ(width * 1000 + height, 640480);
  EXPECT_EQ(r.GetFloatingWindowRelativeType(), 1);
  EXPECT_EQ(r.GetFloatingWindowPosition(), 7);
  EXPECT_EQ(r.GetFloatingWindowOffscreen(), 2);
  EXPECT_FALSE(r.HasFloatingWindowTitleBar());
  EXPECT_FALSE(r.FloatingWindowHasCloseButton());
  EXPECT_EQ(r.GetFloatingWindowResizeType(), 2);
  texts.clear();
  EXPECT_TRUE(r.GetFloatingWindowTitle(texts));
  EXPECT_EQ(texts.size(), 2u);
  ASSERT_EQ(r.CountMediaPlayers(2), 1);
  CPDF_MediaPlayerInfo info(r.GetMediaPlayer(2, 0));
  EXPECT_EQ(info.GetSoftwareURI(), CKL_ByteString("vnd.player"));
  std::vector<CKL_ByteString> systems;
  EXPECT_EQ(info.GetOSList(systems), 1);
}

}  // namespace
}  // namespace docinfo_tools_test
