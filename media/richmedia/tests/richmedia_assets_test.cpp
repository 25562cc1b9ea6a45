#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/richmedia_assets.h"
#include "media/richmedia/tests/richmedia_test_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace {

namespace fs = std::filesystem;
using richmediatest::EmbeddedFile;
using richmediatest::MakePdf;
using richmediatest::RichMediaFile;

// An annotation whose assets are the names, each with the embedded file
// held by the object after it: the annotation is object 4, the files 5, 6 ...
std::string AssetsPdf(const std::vector<std::string>& names,
                      const std::vector<std::string>& contents, const std::string& before = "") {
  std::string list = before;
  for (size_t i = 0; i < names.size(); ++i)
    list += " (" + names[i] + ") << /Type /Filespec /F (" + names[i] + ") /EF << /F " +
            std::to_string(5 + i) + " 0 R >> >>";
  std::vector<std::string> files;
  for (const std::string& bytes : contents) files.push_back(EmbeddedFile(bytes));
  return MakePdf({"<< /Type /Annot /Subtype /RichMedia /Rect [0 0 10 10] "
                  "/RichMediaContent << /Assets << /Names [" +
                  list + "] >> >> >>"},
                 files);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path below root, relative to it.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    out.insert(fs::relative(entry.path(), root).string());
  return out;
}

TEST(RichMediaAssetsTest, AssetsLandBelowTheFolderWithTheirSubFolders) {
  // A backslash in a PDF literal string is written doubled.
  RichMediaFile file(
      AssetsPdf({"player.swf", "media\\\\clip.flv", "media/deep/x.xml"}, {"FWS\x01swf-bytes",
                                                                          "FLV\x01"
                                                                          "clip",
                                                                          "<x/>"}));
  ASSERT_TRUE(file.parser);
  const fs::path folder = file.dir.Path("assets");
  fs::create_directory(folder);
  EXPECT_EQ(RichMedia_ExtractAssets(file.annot(0)->GetAnnotDict(), folder.string()), 3);
  EXPECT_EQ(Read(folder / "player.swf"), "FWS\x01swf-bytes");
  EXPECT_EQ(Read(folder / "media" / "clip.flv"),
            "FLV\x01"
            "clip");
  EXPECT_EQ(Read(folder / "media" / "deep" / "x.xml"), "<x/>");

  // A second extraction into the same folder overwrites nothing.
  EXPECT_EQ(RichMedia_ExtractAssets(file.annot(0)->GetAnnotDict(), folder.string()), 0);

  EXPECT_TRUE(RichMedia_DeleteFolderTree(folder.string()));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Tree(file.dir.Path("")), std::set<std::string>{"richmedia.pdf"});
}

TEST(RichMediaAssetsTest, HostileNamesWriteNothingOutsideTheFolder) {
  const std::vector<std::string> hostile = {
      "..\\\\x", "../../x", "/tmp/richmedia-abs-x",         "C:\\\\x", "C:x", "a/../../b", "a//b",
      "./x",     "x/",      "\\\\\\\\server\\\\share\\\\x", ""};
  RichMediaFile file(AssetsPdf(hostile, std::vector<std::string>(hostile.size(), "evil")));
  ASSERT_TRUE(file.parser);
  const fs::path folder = fs::path(file.dir.Path("a")) / "b" / "assets";
  fs::create_directories(folder);
  const std::set<std::string> before = Tree(file.dir.Path(""));
  EXPECT_EQ(RichMedia_ExtractAssets(file.annot(0)->GetAnnotDict(), folder.string()), 0);
  EXPECT_EQ(Tree(file.dir.Path("")), before);
  EXPECT_FALSE(fs::exists("/tmp/richmedia-abs-x"));
}

TEST(RichMediaAssetsTest, NamesArraySkipsStringsResolvesReferencesAndKeepsOnlyFileSpecs) {
  // Object 5 is the embedded file; 6 a file specification by reference; a
  // dictionary without "Type" "Filespec" and one without a file are skipped.
  RichMediaFile file(MakePdf(
      {"<< /Type /Annot /Subtype /RichMedia /Rect [0 0 10 10] /RichMediaContent << /Assets << "
       "/Names [(a.swf) 6 0 R (b.swf) << /F (b.swf) /EF << /F 5 0 R >> >> "
       "(c.swf) << /Type /Filespec /F (c.swf) >> 42] >> >> >>"},
      {EmbeddedFile("by reference"), "<< /Type /Filespec /UF (a.swf) /EF << /F 5 0 R >> >>"}));
  ASSERT_TRUE(file.parser);
  const fs::path folder = file.dir.Path("assets");
  fs::create_directory(folder);
  EXPECT_EQ(RichMedia_ExtractAssets(file.annot(0)->GetAnnotDict(), folder.string()), 1);
  EXPECT_EQ(Tree(folder), std::set<std::string>{"a.swf"});
  EXPECT_EQ(Read(folder / "a.swf"), "by reference");
}

TEST(RichMediaAssetsTest, SplitAcceptsRelativeNamesOnly) {
  std::vector<std::string> parts;
  EXPECT_TRUE(RichMedia_SplitAssetName(u"media\\clip.flv", parts));
  EXPECT_EQ(parts, (std::vector<std::string>{"media", "clip.flv"}));
  EXPECT_TRUE(RichMedia_SplitAssetName(u"..x.swf", parts));
  EXPECT_EQ(parts, (std::vector<std::string>{"..x.swf"}));
  for (const char16_t* name : {u"..", u".", u"a\\..\\b", u"/a", u"a\\", u"D:\\a", u"\\\\s\\a"}) {
    EXPECT_FALSE(RichMedia_SplitAssetName(name, parts));
    EXPECT_TRUE(parts.empty());
  }
}

TEST(RichMediaAssetsTest, DeleteFolderTreeRemovesNestedFilesButNotWhatALinkPointsAt) {
  pdftest::TempDir dir;
  const fs::path outside = dir.Path("outside");
  fs::create_directory(outside);
  std::ofstream(outside / "keep.txt") << "keep";
  const fs::path folder = dir.Path("assets");
  fs::create_directories(folder / "a" / "b");
  std::ofstream(folder / "a" / "b" / "f.swf") << "x";
  std::ofstream(folder / "top.flv") << "y";
  fs::create_directory_symlink(outside, folder / "link");
  EXPECT_TRUE(RichMedia_DeleteFolderTree(folder.string()));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Read(outside / "keep.txt"), "keep");
}

// The seed file a peer wrote (make_seeds.py): a windowed Flash activation
// on page visible with its player and a clip in a sub-folder.
TEST(RichMediaAssetsTest, APeersFileReadsAndExtractsAsWritten) {
  // The peer compresses the files: the parser's decoders, as the program
  // installs them.
  const bool made_registry = !CPDF_ModuleRegistry::Instance();
  ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
  struct Restore {
    ~Restore() {
      CPDF_ModuleRegistry::Instance()->SetCodecModules(previous);
      CKL_CodecModules::Delete(codecs);
      if (made_registry) CPDF_ModuleRegistry::DestroyInstance();
    }
    CKL_CodecModules* previous;
    CKL_CodecModules* codecs;
    bool made_registry;
  } restore{CPDF_ModuleRegistry::Instance()->GetCodecModules(), CKL_CodecModules::New(),
            made_registry};
  CPDF_ModuleRegistry::Instance()->SetCodecModules(restore.codecs);
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/richmedia_seeds/flash.pdf", std::ios::binary);
  RichMediaFile file(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(file.parser);
  ASSERT_EQ(file.annots.size(), 1u);
  CReader_RichMediaAnnot* annot = file.annot(0);
  EXPECT_TRUE(annot->CanActivate());
  EXPECT_EQ(annot->GetActivationCondition(), kRichMediaPageVisible);
  EXPECT_EQ(annot->GetDeactivationCondition(), kRichMediaPageInvisible);
  EXPECT_TRUE(annot->IsWindowed());
  int32_t width = 0;
  int32_t height = 0;
  EXPECT_TRUE(annot->GetWindowSize(width, height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(std::string(annot->GetFlashVars()), "src=http://example.org/a&x=1");
  EXPECT_EQ(std::string(RichMedia_GetMainAssetName(*annot).UTF8Encode()), "player.swf");
  const fs::path folder = file.dir.Path("assets");
  fs::create_directory(folder);
  EXPECT_EQ(RichMedia_ExtractAssets(annot->GetAnnotDict(), folder.string()), 2);
  EXPECT_EQ(Read(folder / "player.swf"), "FWS\x0a");
  EXPECT_EQ(Read(folder / "media" / "clip.flv"), "FLV\x01");
}

}  // namespace
