// New image and media screens: the entries the tools' settings and the
// pages' Rotate give, the picture as a page shows it, and the Rendition
// action with its clip, file specification and embedded file, read back
// from saved files by qpdf, pdftoppm and pdfdetach.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_page.h"
#include "base/kl_file.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/screen_create.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/framework/fw_app.h"

namespace create_test {
namespace {

using screentest::FileSpec;
using screentest::ScreenSetup;

std::string Numbers(const CPDF_Array* array) {
  std::string out;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", array->GetNumber(i));
    out += (i ? " " : "") + std::string(text);
  }
  return out;
}

// The image decoders, and the core's codecs for the saved streams.
class CreateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.ok());
    if (!CPDF_ModuleRegistry::Instance()) made_registry_ = CPDF_ModuleRegistry::CreateInstance();
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  }
  void TearDown() override {
    if (CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
    if (made_registry_) CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  static std::string Picture(ScreenSetup& setup, const std::string& name) {
    const std::string path = setup.dir.Path(name);
    pdftest::Shell("convert -size 100x50 xc:red " + pdftest::Quote(path));
    return path;
  }
  static CKL_WideString Wide(const std::string& text) {
    return CKL_WideString::FromUTF8(text.c_str());
  }
  // The colour of the pixel at the page point of the saved file's first
  // page, each channel rounded to a multiple of 8 (half opacity gives 127 or
  // 128 by renderer).
  static std::string Near(const std::string& pixel) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(pixel.c_str(), "srgb(%d,%d,%d)", &r, &g, &b) != 3) return pixel;
    auto q = [](int v) { return std::to_string((v + 4) / 8 * 8); };
    return q(r) + " " + q(g) + " " + q(b);
  }
  static std::string PixelAt(const std::string& pdf, int x, int y) {
    pdftest::Shell("pdftoppm -r 72 -png -singlefile " + pdftest::Quote(pdf) + " " +
                   pdftest::Quote(pdf + ".page"));
    return pdftest::Shell("convert " + pdftest::Quote(pdf + ".page.png") + " -format '%[pixel:p{" +
                          std::to_string(x) + "," + std::to_string(792 - y) + "}]' info:");
  }

  devices_test::EngineScope engine_;
  bool made_registry_ = false;
  CKL_CodecModules* modules_ = nullptr;
};

TEST_F(CreateTest, ImageScreensTurnWithTheirPages) {
  struct Case {
    int page;
    int32_t rotation;
    const char* matrix;
    const char* bbox;
  };
  // One application at a time: the second file is opened once the first
  // is closed. Its one page inherits the Rotate of its page tree.
  struct File {
    std::vector<std::string> pages;
    const char* tree_extra;
    std::vector<Case> cases;
  };
  const File files[] = {
      {{"", "/Rotate 90", "/Rotate 180", "/Rotate 270", "/Rotate -90"},
       "",
       {{0, 180, "-1 0 0 -1 200 100", "0 0 200 100"},
        {1, 270, "0 -1 1 0 0 100", "0 0 100 200"},
        {2, 0, "1 0 0 1 0 0", "0 0 200 100"},
        {3, 90, "0 1 -1 0 200 0", "0 0 100 200"},
        {4, 90, "0 1 -1 0 200 0", "0 0 100 200"}}},
      {{""}, "/Rotate 90", {{0, 270, "0 -1 1 0 0 100", "0 0 100 200"}}},
  };
  for (const File& f : files) {
    FileSpec spec;
    spec.pages = f.pages;
    spec.pages_extra = f.tree_extra;
    ScreenSetup setup(spec);
    const std::string png = Picture(setup, "red.png");
    for (const Case& c : f.cases) {
      SCOPED_TRACE(std::string(f.tree_extra) + " page " + std::to_string(c.page));
      CReader_ScreenAnnot* screen = Reader_CreateImageScreenAnnot(
          nullptr, setup.Page(c.page), CKL_FloatRect(100, 300, 100, 200), Wide(png), 100, 180, 0, 0,
          0, 50, 50);
      ASSERT_TRUE(screen);
      CPDF_Dictionary* dict = screen->GetAnnotDict();
      CPDF_Dictionary* mk = dict->GetDict("MK");
      EXPECT_EQ(mk->GetInteger("R"), c.rotation);
      EXPECT_EQ(Numbers(mk->GetArray("BC")), "0 0 1");
      EXPECT_TRUE(mk->GetStream("I"));
      EXPECT_EQ(dict->GetInteger("F"), 4);
      EXPECT_EQ(dict->GetString("IT"), "Img");
      EXPECT_EQ(dict->GetString("Subtype"), "Screen");
      EXPECT_TRUE(dict->GetDict("P"));
      // The colour default is not black but 0x10000; width and style 0.
      EXPECT_EQ(screen->GetColor(), 0x10000u);
      EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 0);
      EXPECT_EQ(dict->GetDict("BS")->GetString("S"), "S");
      CPDF_Stream* ap = dict->GetDict("AP")->GetStream("N");
      EXPECT_EQ(Numbers(ap->GetDict()->GetArray("Matrix")), c.matrix);
      EXPECT_EQ(Numbers(ap->GetDict()->GetArray("BBox")), c.bbox);
      CPDF_Dictionary* fit = screen->GetIconFit();
      EXPECT_EQ(fit->GetString("S"), "A");
      EXPECT_EQ(fit->GetString("SW"), "A");
      EXPECT_EQ(Numbers(fit->GetArray("A")), "0.5 0.5");
    }
    setup.Save("turned.pdf");
  }
}

TEST_F(CreateTest, StoredToolSettingsAndThePlacement) {
  ScreenSetup setup(screentest::WithAnnots({}));
  // The settings of a profile of this test's own.
  FwApp program(u"MediaScreenTest");
  program.SetRegistryKey(u"PagoryTests");
  CReader_SettingsStore* store = setup.app.GetSettingsStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->WriteInt(u"MediaTool", u"MediaAnnotBorderWidth", 3));
  ASSERT_TRUE(store->WriteInt(u"MediaTool", u"MediaAnnotBorderStyle", 1));
  ASSERT_TRUE(store->WriteInt(u"MediaTool", u"MediaAnnotBorderColor", 0x0000FF));
  CReader_ScreenAnnot* screen =
      Reader_CreateImageScreenAnnot(&setup.app, setup.Page(0), CKL_FloatRect(100, 300, 100, 200),
                                    Wide(Picture(setup, "red.png")), 50, 0, 1, 1, 2, 0, 100);
  store->DeleteSection(u"MediaTool");
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 3);
  EXPECT_EQ(dict->GetDict("BS")->GetString("S"), "D");
  EXPECT_EQ(screen->GetColor(), 0x0000FFu);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 0.5f);
  CPDF_Dictionary* fit = screen->GetIconFit();
  EXPECT_EQ(fit->GetString("S"), "P");
  EXPECT_EQ(fit->GetString("SW"), "S");
  EXPECT_TRUE(fit->GetBoolean("FB"));
  EXPECT_EQ(Numbers(fit->GetArray("A")), "0 1");
}

TEST_F(CreateTest, ThePageShowsThePictureInsideTheBorder) {
  for (int opacity : {100, 50}) {
    SCOPED_TRACE(opacity);
    ScreenSetup setup(screentest::WithAnnots({}));
    CReader_ScreenAnnot* screen =
        Reader_CreateImageScreenAnnot(nullptr, setup.Page(0), CKL_FloatRect(100, 300, 100, 200),
                                      Wide(Picture(setup, "red.png")), opacity, 0, 0, 0, 0, 50, 50);
    ASSERT_TRUE(screen);
    // A 4-point blue border around the picture.
    screen->SetBorderWidth(4);
    screen->CReader_BaseAnnot::SetColor(0xFF0000);
    screen->ResetAppearance();
    const std::string pdf = setup.Save("shown.pdf");
    const std::string content = pdftest::Shell(
        "qpdf --show-object=" +
        std::to_string(screen->GetAnnotDict()->GetDict("AP")->GetStream("N")->GetObjNum()) +
        " --filtered-stream-data " + pdftest::Quote(pdf));
    EXPECT_EQ(content.find("/ImageOpacity gs\n") != std::string::npos, opacity != 100);
    if (opacity == 100) {
      EXPECT_EQ(PixelAt(pdf, 200, 150), "srgb(255,0,0)");
      EXPECT_EQ(PixelAt(pdf, 101, 150), "srgb(0,0,255)") << "the border";
      EXPECT_EQ(PixelAt(pdf, 106, 150), "srgb(255,0,0)") << "inner box";
      EXPECT_EQ(PixelAt(pdf, 90, 150), "srgb(255,255,255)");
    } else {
      EXPECT_EQ(Near(PixelAt(pdf, 200, 150)), "256 128 128");
      EXPECT_EQ(Near(PixelAt(pdf, 101, 150)), "128 128 256");
    }
  }
}

TEST_F(CreateTest, MediaScreenOfAFileBesideTheDocument) {
  ScreenSetup setup(screentest::WithAnnots({}));
  const std::string wav = setup.dir.Path("a.wav");
  int status = 0;
  pdftest::Shell("sox -n -r 8000 -c 1 -b 8 " + pdftest::Quote(wav) + " synth 0.05 sine 440",
                 &status);
  ASSERT_EQ(status, 0);
  CReader_ScreenAnnot* screen =
      Reader_CreateMediaScreenAnnot(&setup.app, setup.Page(0), CKL_FloatRect(100, 300, 100, 200),
                                    u"", Wide(wav), u"audio/wav", 1, 0);
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  EXPECT_FALSE(dict->HasKey("IT"));
  EXPECT_EQ(screen->GetTitle(), u"Annotation from a.wav");
  EXPECT_FALSE(dict->HasKey("Contents"));
  EXPECT_EQ(screen->GetColor(), 0x0A0A0Au);
  EXPECT_EQ(dict->GetDict("BS")->GetInteger("W"), 1);
  EXPECT_FALSE(screen->GetIcon()) << "no poster";
  CPDF_Dictionary* action = dict->GetDict("A");
  ASSERT_TRUE(action);
  EXPECT_NE(action->GetObjNum(), 0u);
  EXPECT_EQ(action->GetString("S"), "Rendition");
  EXPECT_EQ(action->GetInteger("OP"), 4);
  EXPECT_EQ(action->GetDict("AN"), dict);
  CPDF_Dictionary* rendition = action->GetDict("R");
  ASSERT_TRUE(rendition);
  EXPECT_EQ(rendition->GetString("S"), "MR");
  EXPECT_EQ(rendition->GetWideText("N"), u"Rendition from a.wav");
  EXPECT_EQ(rendition->GetDict("SP")->GetDict("BE")->GetInteger("W"), 2);
  CPDF_Dictionary* clip = rendition->GetDict("C");
  ASSERT_TRUE(clip);
  EXPECT_NE(clip->GetObjNum(), 0u);
  EXPECT_EQ(clip->GetString("S"), "MCD");
  EXPECT_EQ(clip->GetString("CT"), "audio/wav");
  EXPECT_EQ(clip->GetWideText("N"), u"Media clip from a.wav");
  EXPECT_EQ(clip->GetDict("P")->GetString("TF"), "TEMPACCESS");
  CPDF_Dictionary* file = clip->GetDict("D");
  ASSERT_TRUE(file);
  EXPECT_NE(file->GetObjNum(), 0u);
  CKL_WideString name;
  CPDF_FileSpec(file).GetFileName(name);
  EXPECT_EQ(name, u"./a.wav") << "relative to the document beside it";
  EXPECT_FALSE(CPDF_FileSpec(file).IsURL());
  ASSERT_TRUE(CPDF_FileSpec(file).GetFileStream());

  const std::string pdf = setup.Save("media.pdf");
  EXPECT_EQ(setup.Json(pdf, clip),
            "{ \"/CT\": \"u:audio/wav\", \"/D\": \"" + std::to_string(file->GetObjNum()) +
                " 0 R\", \"/N\": \"u:Media clip from a.wav\", \"/P\": { \"/TF\": "
                "\"u:TEMPACCESS\" }, \"/S\": \"/MCD\" }");
  // pdfdetach lists the document's attachments only; qpdf writes the
  // clip's embedded stream back.
  const std::string back = setup.dir.Path("back.wav");
  pdftest::Shell(
      "qpdf --show-object=" + std::to_string(CPDF_FileSpec(file).GetFileStream()->GetObjNum()) +
      " --filtered-stream-data " + pdftest::Quote(pdf) + " > " + pdftest::Quote(back));
  EXPECT_EQ(
      pdftest::Shell("cmp " + pdftest::Quote(wav) + " " + pdftest::Quote(back) + " && echo same"),
      "same\n");
}

// A clip's name is bytes: one that is not UTF-8 is read under them and
// embedded, not looked for under the replacement's spelling.
TEST_F(CreateTest, AClipNamedInBytesThatAreNotUtf8IsEmbedded) {
  ScreenSetup setup(screentest::WithAnnots({}));
  const std::string clip = setup.dir.Path("caf\xE9.wav");
  { std::ofstream(clip, std::ios::binary) << "RIFF-bytes"; }
  CReader_ScreenAnnot* screen = Reader_CreateMediaScreenAnnot(
      &setup.app, setup.Page(0), CKL_FloatRect(100, 300, 100, 200), u"",
      KL_WideFileName(CKL_ByteStringView(clip.data(), static_cast<int>(clip.size()))), u"audio/wav",
      1, 0);
  ASSERT_TRUE(screen);
  CPDF_FileSpec file(
      screen->GetAnnotDict()->GetDict("A")->GetDict("R")->GetDict("C")->GetDict("D"));
  CPDF_Stream* embedded = file.GetFileStream();
  ASSERT_TRUE(embedded);
  CPDF_StreamAccessor data;
  ASSERT_TRUE(data.Load(embedded));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()),
            "RIFF-bytes");
  // The texts are well-formed and show U+FFFD for the byte; the file
  // specification's bytes keep the name, which reads back whole.
  EXPECT_EQ(screen->GetTitle(), u"Annotation from caf\uFFFD.wav");
  CPDF_Dictionary* rendition = screen->GetAnnotDict()->GetDict("A")->GetDict("R");
  EXPECT_EQ(rendition->GetWideText("N"), u"Rendition from caf\uFFFD.wav");
  CPDF_Dictionary* clip_dict = rendition->GetDict("C");
  EXPECT_EQ(clip_dict->GetWideText("N"), u"Media clip from caf\uFFFD.wav");
  EXPECT_EQ(std::string(clip_dict->GetDict("D")->GetString("F")), "./caf\xE9.wav");
  CKL_WideString name;
  ASSERT_TRUE(file.GetFileName(name));
  EXPECT_TRUE(name == KL_WideFileName("./caf\xE9.wav"));
  const std::string pdf = setup.Save("carried.pdf");
  EXPECT_NE(setup.Json(pdf, clip_dict).find("\"/N\": \"u:Media clip from caf\xEF\xBF\xBD.wav\""),
            std::string::npos)
      << setup.Json(pdf, clip_dict);
  EXPECT_NE(setup.Json(pdf, screen->GetAnnotDict())
                .find("\"/T\": \"u:Annotation from caf\xEF\xBF\xBD.wav\""),
            std::string::npos)
      << setup.Json(pdf, screen->GetAnnotDict());
}

TEST_F(CreateTest, MediaScreenOfAURL) {
  ScreenSetup setup(screentest::WithAnnots({}));
  CReader_ScreenAnnot* screen =
      Reader_CreateMediaScreenAnnot(&setup.app, setup.Page(0), CKL_FloatRect(100, 300, 100, 200),
                                    u"", u"http://127.0.0.1/x.mp4", u"video/mp4", 1, 1);
  ASSERT_TRUE(screen);
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  EXPECT_EQ(screen->GetContents(), u"http://127.0.0.1/x.mp4");
  EXPECT_FALSE(dict->HasKey("T"));
  CPDF_Dictionary* rendition = dict->GetDict("A")->GetDict("R");
  EXPECT_EQ(rendition->GetWideText("N"), u"http://127.0.0.1/x.mp4");
  EXPECT_FALSE(rendition->HasKey("SP")) << "the player shows";
  CPDF_Dictionary* clip = rendition->GetDict("C");
  EXPECT_FALSE(clip->HasKey("N"));
  CPDF_FileSpec file(clip->GetDict("D"));
  EXPECT_TRUE(file.IsURL());
  CKL_WideString name;
  file.GetFileName(name);
  EXPECT_EQ(name, u"http://127.0.0.1/x.mp4");
  EXPECT_FALSE(file.GetFileStream());
  setup.Save("url.pdf");
}

TEST_F(CreateTest, AFileOfADocumentWithoutPathKeepsItsFullPath) {
  ScreenSetup setup(screentest::WithAnnots({}));
  setup.owner.path.clear();
  CReader_ScreenAnnot* screen =
      Reader_CreateMediaScreenAnnot(&setup.app, setup.Page(0), CKL_FloatRect(0, 10, 0, 10), u"",
                                    u"/clips/b c.avi", u"video/x-msvideo", 1, 1);
  ASSERT_TRUE(screen);
  CPDF_FileSpec file(
      screen->GetAnnotDict()->GetDict("A")->GetDict("R")->GetDict("C")->GetDict("D"));
  CKL_WideString name;
  file.GetFileName(name);
  EXPECT_EQ(name, u"/clips/b c.avi");
  EXPECT_FALSE(file.GetFileStream()) << "a file that cannot be read is not embedded";
  EXPECT_EQ(screen->GetTitle(), u"Annotation from b c.avi");
}

}  // namespace
}  // namespace create_test
