// The players of the view sub-handler without a display: activation
// extracts the assets and starts the stand-in player in the player's call
// order; the closing rules; the page rules; and the players of an
// annotation object going with it (pages replaced or reloaded).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/objects/tests/app_test_fakes.h"
#include "gtest/gtest.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmedialisteners.h"
#include "media/richmedia/creader_richmediaviewhandler.h"
#include "media/richmedia/cshockwaveflash.h"
#include "media/richmedia/tests/richmedia_test_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace richmedia_players_test {
namespace {

namespace fs = std::filesystem;
using richmediatest::MakePdf;
using richmediatest::RichMediaFile;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The private temporary folder moved into the test's own folder, so that
// what activation leaves can be seen whole.
class RichMediaPlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    tmp_ = fs::path(dir_.Path("tmp"));
    fs::create_directories(tmp_);
    setenv("TMPDIR", tmp_.c_str(), 1);
    // The fixture's files are compressed: the decoders, as the program
    // installs them.
    made_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    previous_codecs_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    codecs_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs_);
  }
  void TearDown() override {
    if (CPDF_ModuleRegistry::Instance()) {
      CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_codecs_);
      CKL_CodecModules::Delete(codecs_);
      if (made_registry_) CPDF_ModuleRegistry::DestroyInstance();
    }
    if (old_tmpdir_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
  }
  // The asset folders left in the private temporary folder.
  int Folders() const {
    int count = 0;
    for (const auto& top : fs::directory_iterator(tmp_))
      for (const auto& entry : fs::directory_iterator(top.path())) count += entry.is_directory();
    return count;
  }
  static std::string Fixture() {
    return Read(std::string(PAGORY_TEST_DATA) + "/richmedia_run.pdf");
  }

  pdftest::TempDir dir_;
  fs::path tmp_;
  std::string old_tmpdir_;
  bool made_registry_ = false;
  CKL_CodecModules* previous_codecs_ = nullptr;
  CKL_CodecModules* codecs_ = nullptr;
};

TEST_F(RichMediaPlayers, ActivationExtractsTheAssetsAndStartsThePlayerInOrder) {
  RichMediaFile file(Fixture());
  ASSERT_TRUE(file.parser);
  ASSERT_EQ(file.annots.size(), 4u);
  CReader_RichMediaViewHandler view(nullptr);
  ASSERT_TRUE(view.Activate(nullptr, file.annot(0)));
  ASSERT_EQ(view.GetEntries().size(), 1u);
  const RichMediaPlayerEntry& entry = *view.GetEntries()[0];
  EXPECT_EQ(entry.annot, file.annot(0));
  EXPECT_EQ(entry.embedded, 1);
  ASSERT_TRUE(entry.flash);
  EXPECT_EQ(view.GetLastEmbedded(), entry.flash);
  // The bytes the fixture script embedded, below the folder.
  EXPECT_EQ(Read(entry.folder + "player.swf"), "FWS\x0a fixture movie");
  EXPECT_EQ(Read(entry.folder + "media/clip.flv"), "FLV\x01 fixture clip");
  // A folder of its own in the private temporary folder.
  EXPECT_EQ(entry.folder.rfind(tmp_.string() + "/", 0), 0u) << entry.folder;
  EXPECT_FALSE(entry.flash->HasControl());
  EXPECT_EQ(entry.flash->GetCalls(), (std::vector<std::string>{"FlashVars", "LoadMovie", "Play"}));
  EXPECT_EQ(CKL_WideString(entry.flash->GetMovie()).UTF8Encode(),
            CKL_ByteString((entry.folder + "player.swf").c_str()));
  EXPECT_TRUE(entry.flash->GetFlashVars().IsEmpty());
  EXPECT_EQ(entry.flash->GetPoster(), file.annot(0));

  // The site annotation's variables reach its player whole.
  ASSERT_TRUE(view.Activate(nullptr, file.annot(3)));
  EXPECT_EQ(CKL_WideString(view.GetEntries()[1]->flash->GetFlashVars()).UTF8Encode(),
            CKL_ByteString("src=http://example.org/a&x=1"));
  EXPECT_EQ(Folders(), 2);
  view.DeactivateAll();
  EXPECT_TRUE(view.GetEntries().empty());
  EXPECT_EQ(Folders(), 0);
}

TEST_F(RichMediaPlayers, TwoInstancesLoadTheBareFolder) {
  RichMediaFile file(
      MakePdf({"<< /Type /Annot /Subtype /RichMedia /Rect [0 0 10 10] "
               "/RichMediaSettings << /Activation << /Configuration "
               "<< /Instances [<< >> << >>] >> >> >> >>"}));
  ASSERT_TRUE(file.parser);
  CReader_RichMediaViewHandler view(nullptr);
  ASSERT_TRUE(view.Activate(nullptr, file.annot(0)));
  const RichMediaPlayerEntry& entry = *view.GetEntries()[0];
  EXPECT_EQ(CKL_WideString(entry.flash->GetMovie()).UTF8Encode(),
            CKL_ByteString(entry.folder.c_str()));
  EXPECT_EQ(entry.folder.back(), '/');
}

TEST_F(RichMediaPlayers, ClosingRulesAndTheObjectGoing) {
  RichMediaFile file(Fixture());
  ASSERT_TRUE(file.parser);
  CReader_RichMediaViewHandler view(nullptr);
  CReader_RichMediaAnnot* click = file.annot(0);
  CReader_RichMediaAnnot* site = file.annot(3);
  ASSERT_TRUE(view.Activate(nullptr, click));
  ASSERT_TRUE(view.Activate(nullptr, click));
  ASSERT_TRUE(view.Activate(nullptr, site));
  // Without a window no player counts as running: the rules that close
  // running players leave these.
  EXPECT_FALSE(view.IsActive(click));
  view.Deactivate(click);
  view.CloseLastPlayer();
  view.CloseEmbeddedPlayers();
  EXPECT_EQ(view.GetEntries().size(), 3u);
  EXPECT_EQ(Folders(), 3);
  // The object going takes its players and their folders.
  view.OnRelease(click);
  ASSERT_EQ(view.GetEntries().size(), 1u);
  EXPECT_EQ(view.GetEntries()[0]->annot, site);
  EXPECT_EQ(Folders(), 1);
  view.OnRelease(nullptr);
  EXPECT_EQ(view.GetEntries().size(), 1u);
  // A player dialog closed: every player of an annotation.
  view.CloseAnnotPlayers();
  EXPECT_TRUE(view.GetEntries().empty());
  EXPECT_EQ(Folders(), 0);
}

TEST_F(RichMediaPlayers, PageRulesFollowTheConditions) {
  struct Case {
    const char* activation;
    const char* deactivation;
    bool on_visible;
    bool on_opened;
    bool on_closed;
  };
  const Case cases[] = {{"XA", "XD", false, false, false},
                        {"PO", "PC", false, true, true},
                        {"PV", "PI", true, false, false},
                        {"Other", "Other", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activation);
    RichMediaFile file(MakePdf({std::string("<< /Type /Annot /Subtype /RichMedia /Rect [0 0 10 10] "
                                            "/RichMediaSettings << /Activation << /Condition /") +
                                c.activation + " /Configuration << /Instances [<< >>] >> >> " +
                                "/Deactivation << /Condition /" + c.deactivation + " >> >> >>"}));
    ASSERT_TRUE(file.parser);
    CReader_RichMediaViewHandler view(nullptr);
    CReader_RichMediaAnnot* annot = file.annot(0);
    view.OnPageVisible(nullptr, annot);
    EXPECT_EQ(view.GetEntries().size(), c.on_visible ? 1u : 0u);
    view.DeactivateAll();
    view.OnPageViewOpened(nullptr, annot);
    EXPECT_EQ(view.GetEntries().size(), c.on_opened ? 1u : 0u);
    view.DeactivateAll();
    // Clicks start only "XA" content.
    view.OnLButtonUp(nullptr, annot);
    EXPECT_EQ(view.GetEntries().size(), c.activation == std::string("XA") ? 1u : 0u);
    view.DeactivateAll();
    EXPECT_EQ(Folders(), 0);
  }
}

TEST_F(RichMediaPlayers, ListenersWithoutTheModuleDoNothing) {
  app_test::AppFixture fixture;
  CReader_RichMediaKeyListener keys(&fixture.app);
  EXPECT_EQ(keys.OnKeyUp(nullptr, 27, 0), 0);
  EXPECT_FALSE(RichMedia_FindViewHandler(&fixture.app));
  EXPECT_FALSE(RichMedia_FindViewHandler(nullptr));
  CReader_RichMediaPageEventHandler pages(&fixture.app);
  pages.OnPagesDidDelete(nullptr, 0, 1);
}

}  // namespace
}  // namespace richmedia_players_test
