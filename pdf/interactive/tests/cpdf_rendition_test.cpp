// Media renditions and media player information: defaults, must-honour over
// best effort, the floating window, durations, players, permissions and
// multi-language texts.
#include "pdf/interactive/cpdf_rendition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"

namespace rendition_test {
namespace {

CPDF_ObjectPtr<CPDF_Dictionary> Dict(const std::string& text) {
  CPDF_Object* object = PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size()));
  EXPECT_TRUE(object && object->IsDictionary()) << text;
  return CPDF_ObjectPtr<CPDF_Dictionary>(object ? object->AsDictionary() : nullptr);
}

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Joined(const std::vector<CKL_WideString>& texts) {
  std::string out;
  for (const CKL_WideString& text : texts) out += U8(text) + "|";
  return out;
}

TEST(Rendition, NameAndClipContentType) {
  auto named = Dict("<< /S /MR /N <FEFF00480069> /C << /S /MCD /CT (video/mp4) >> >>");
  CPDF_Rendition r(named.get());
  EXPECT_EQ(U8(r.GetName()), "Hi");
  EXPECT_EQ(std::string(static_cast<const char*>(r.GetContentType())), "video/mp4");
  // Without N, C or CT, and over no dictionary, both are empty.
  for (const char* text : {"<< /S /MR >>", "<< /S /MR /C << /S /MCD >> >>", "<< /S /MR /C 5 >>"}) {
    auto dict = Dict(text);
    EXPECT_TRUE(CPDF_Rendition(dict.get()).GetName().IsEmpty()) << text;
    EXPECT_TRUE(CPDF_Rendition(dict.get()).GetContentType().IsEmpty()) << text;
  }
  EXPECT_TRUE(CPDF_Rendition(nullptr).GetName().IsEmpty());
  EXPECT_TRUE(CPDF_Rendition(nullptr).GetContentType().IsEmpty());
}

TEST(Rendition, Defaults) {
  for (const char* text : {"<< /S /MR >>", "<< /S /MR /P << >> /SP << /MH << >> >> >>"}) {
    auto dict = Dict(text);
    CPDF_Rendition r(dict.get());
    EXPECT_EQ(r.GetVolume(), -1);
    EXPECT_FALSE(r.IsControlBarVisible());
    EXPECT_EQ(r.GetFitStyle(), 5);
    EXPECT_EQ(r.GetDuration(), -2);
    EXPECT_TRUE(r.IsAutoPlay());
    EXPECT_EQ(r.GetRepeatCount(), 1);
    EXPECT_EQ(r.GetWindowType(), 3);
    EXPECT_EQ(r.GetScreenBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(r.GetScreenOpacity(), 1.0f);
    EXPECT_EQ(r.GetMonitor(), 0);
    EXPECT_EQ(r.GetFloatingWindowPosition(), 4);
    EXPECT_EQ(r.GetFloatingWindowOffscreen(), 1);
    EXPECT_TRUE(r.HasFloatingWindowTitleBar());
    EXPECT_TRUE(r.FloatingWindowHasCloseButton());
    EXPECT_EQ(r.GetFloatingWindowRelativeType(), 0);
    EXPECT_EQ(r.GetFloatingWindowResizeType(), 0);
    int width = 7, height = 8;
    EXPECT_FALSE(r.GetFloatingWindowSize(width, height));
    EXPECT_EQ(r.GetPermission(), 0);
    EXPECT_EQ(r.CountMediaPlayers(0), 0);
  }
  CPDF_Rendition none(nullptr);
  EXPECT_EQ(none.GetVolume(), -1);
  none.SetVolume(5, true);
  none.SetDuration(3, false);
  EXPECT_EQ(none.AddMediaPlayer(0, nullptr), -1);
}

TEST(Rendition, MustHonourOverBestEffort) {
  struct Case {
    const char* params;
    int volume;
  } cases[] = {{"<< /MH << /V 50 >> /BE << /V 80 >> >>", 50},
               {"<< /MH << /F 1 >> /BE << /V 80 >> >>", 80},
               {"<< /MH 5 /BE << /V 80 >> >>", 80},
               {"<< /MH << /V 50 >> >>", 50},
               {"<< /MH << /V true >> >>", 1}};
  for (const Case& c : cases) {
    auto dict = Dict(std::string("<< /S /MR /P ") + c.params + " >>");
    EXPECT_EQ(CPDF_Rendition(dict.get()).GetVolume(), c.volume) << c.params;
  }
  auto dict = Dict(
      "<< /S /MR /P << /MH << /C true /A false /RC 3.9 /F 2 >> /BE << /C false "
      "/A true /RC 7 >> >> /SP << /BE << /W 1 /O 0.5 /M 2 /B [1 0.5 0] >> >> "
      "/C << /S /MCD /MH << /BU (http://a/) >> /P << /TF (TEMPACCESS) >> >> >>");
  CPDF_Rendition r(dict.get());
  EXPECT_TRUE(r.IsControlBarVisible());
  EXPECT_FALSE(r.IsAutoPlay());
  EXPECT_EQ(r.GetRepeatCount(), 3);
  EXPECT_EQ(r.GetFitStyle(), 2);
  EXPECT_EQ(r.GetWindowType(), 1);
  EXPECT_EQ(r.GetScreenOpacity(), 0.5f);
  EXPECT_EQ(r.GetMonitor(), 2);
  EXPECT_EQ(r.GetScreenBackgroundColor(), 0x00007FFFu);
  EXPECT_EQ(r.GetMediaBaseURL(), CKL_ByteString("http://a/"));
  EXPECT_EQ(r.GetPermission(), 2);
  auto unknown = Dict("<< /S /MR /C << /P << /TF (TEMPSOMETIMES) >> >> >>");
  EXPECT_EQ(CPDF_Rendition(unknown.get()).GetPermission(), 0);
}

TEST(Rendition, SettersCreateWhatIsMissing) {
  CPDF_Rendition r;
  CPDF_ObjectPtr<CPDF_Dictionary> owned(r.GetDict());
  r.SetVolume(70, true);
  const CPDF_Dictionary* params = owned->GetDict("P");
  ASSERT_TRUE(params);
  EXPECT_FALSE(params->HasKey("Type"));
  ASSERT_TRUE(params->GetDict("BE"));
  EXPECT_FALSE(params->GetDict("BE")->HasKey("Type"));
  EXPECT_EQ(params->GetDict("BE")->GetInteger("V"), 70);
  r.SetVolume(20, false);
  EXPECT_EQ(r.GetVolume(), 20);
  r.SetScreenBackgroundColor(0x00FF8001, false);
  const CPDF_Array* color = owned->GetDict("SP")->GetDict("MH")->GetArray("B");
  ASSERT_TRUE(color);
  EXPECT_EQ(color->GetNumber(0), 1 * 0.003921569f);
  EXPECT_EQ(color->GetNumber(2), 255 * 0.003921569f);
  EXPECT_EQ(r.GetScreenBackgroundColor(), 0x00FF8001u);
  r.SetPermission(4);
  r.SetPermission(-1);
  EXPECT_FALSE(owned->HasKey("C"));
  r.SetPermission(3);
  EXPECT_EQ(r.GetPermission(), 3);
  EXPECT_EQ(owned->GetDict("C")->GetString("S"), CKL_ByteString("MCD"));
  r.SetMediaClipName(u"clip \u00e9");
  r.SetMediaClipContentType("video/mp4");
  r.SetMediaBaseURL("http://b/", true);
  EXPECT_EQ(U8(owned->GetDict("C")->GetWideText("N")), "clip \xc3\xa9");
  EXPECT_EQ(r.GetMediaBaseURL(), CKL_ByteString("http://b/"));
  std::vector<CKL_WideString> alt = {u"en", u"A clip", u"fr", u"Un clip"};
  r.SetMediaClipAltTexts(alt);
  std::vector<CKL_WideString> read;
  EXPECT_TRUE(r.GetMediaClipAltTexts(read));
  EXPECT_EQ(Joined(read), "en|A clip|fr|Un clip|");
}

TEST(Rendition, Durations) {
  struct Case {
    const char* duration;
    int value;
  } cases[] = {{"<< /S /I >>", -2},
               {"<< /S /F >>", -1},
               {"<< /S /T /T << /V 12.7 >> >>", 12},
               {"<< /S /T >>", 1},
               {"<< >>", -2},
               {"<< /S /X >>", 1},
               {"5", 1}};
  for (const Case& c : cases) {
    auto dict = Dict(std::string("<< /S /MR /P << /BE << /D ") + c.duration + " >> >> >>");
    EXPECT_EQ(CPDF_Rendition(dict.get()).GetDuration(), c.value) << c.duration;
  }
  CPDF_Rendition r;
  CPDF_ObjectPtr<CPDF_Dictionary> owned(r.GetDict());
  for (int value : {-2, -1, 0, 30, -7}) {
    r.SetDuration(value, true);
    EXPECT_EQ(r.GetDuration(), value) << value;
  }
  const CPDF_Dictionary* stored = owned->GetDict("P")->GetDict("BE")->GetDict("D");
  EXPECT_EQ(stored->GetString("Type"), CKL_ByteString("MediaDuration"));
  EXPECT_EQ(stored->GetDict("T")->GetString("Type"), CKL_ByteString("Timespan"));
  r.SetDuration(-1, false);  // must honour wins over the best-effort span
  EXPECT_EQ(r.GetDuration(), -1);
}

TEST(Rendition, FloatingWindow) {
  auto dict = Dict("<< /S /MR /SP << /MH << /F << /Type /FWParams /D [300] >> >> >> >>");
  CPDF_Rendition r(dict.get());
  int width = 0, height = 9;
  EXPECT_TRUE(r.GetFloatingWindowSize(width, height));
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 9);
  // Written with best effort, the title lands in the must-honour "F".
  std::vector<CKL_WideString> title = {u"en", u"Title", u"de", u"Titel"};
  r.SetFloatingWindowTitle(title, true);
  EXPECT_FALSE(dict->GetDict("SP")->HasKey("BE"));
  std::vector<CKL_WideString> read;
  EXPECT_TRUE(r.GetFloatingWindowTitle(read));
  EXPECT_EQ(Joined(read), "en|Title|de|Titel|");
  r.SetFloatingWindowTitleBar(false, true);
  r.SetFloatingWindowCloseButton(false, false);
  r.SetFloatingWindowPosition(2, true);
  r.SetFloatingWindowOffscreen(0, true);
  r.SetFloatingWindowRelativeType(3, true);
  r.SetFloatingWindowResizeType(1, true);
  r.SetFloatingWindowSize(640, 480, true);
  EXPECT_FALSE(r.HasFloatingWindowTitleBar());
  EXPECT_FALSE(r.FloatingWindowHasCloseButton());
  EXPECT_EQ(r.GetFloatingWindowPosition(), 2);
  EXPECT_EQ(r.GetFloatingWindowOffscreen(), 0);
  EXPECT_EQ(r.GetFloatingWindowRelativeType(), 3);
  EXPECT_EQ(r.GetFloatingWindowResizeType(), 1);
  EXPECT_TRUE(r.GetFloatingWindowSize(width, height));
  EXPECT_EQ(height, 480);
  auto text_position = Dict("<< /S /MR /SP << /BE << /F << /P (3) /O true >> >> >> >>");
  EXPECT_EQ(CPDF_Rendition(text_position.get()).GetFloatingWindowPosition(), 4);
  EXPECT_EQ(CPDF_Rendition(text_position.get()).GetFloatingWindowOffscreen(), 1);
  // Without any "F" the setter makes one with its Type.
  CPDF_Rendition fresh;
  CPDF_ObjectPtr<CPDF_Dictionary> owned(fresh.GetDict());
  fresh.SetFloatingWindowResizeType(2, true);
  const CPDF_Dictionary* window = owned->GetDict("SP")->GetDict("BE")->GetDict("F");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetString("Type"), CKL_ByteString("FWParams"));
  std::vector<CKL_WideString> odd;
  auto one = Dict("<< /TT [(en)] >>");
  EXPECT_FALSE(PDF_ReadMultiLanguageText(one->GetArray("TT"), odd));
  EXPECT_TRUE(odd.empty());
}

TEST(Rendition, MediaPlayers) {
  CPDF_Rendition r;
  CPDF_ObjectPtr<CPDF_Dictionary> owned(r.GetDict());
  CPDF_Dictionary* first = CPDF_Dictionary::Create();
  CPDF_Dictionary* second = CPDF_Dictionary::Create();
  EXPECT_EQ(r.AddMediaPlayer(1, first), 0);
  EXPECT_EQ(r.AddMediaPlayer(1, first), 0);
  EXPECT_EQ(r.AddMediaPlayer(1, second), 1);
  EXPECT_EQ(r.CountMediaPlayers(1), 2);
  EXPECT_EQ(r.CountMediaPlayers(0), 0);
  EXPECT_EQ(owned->GetDict("P")->GetString("Type"), CKL_ByteString("MediaPlayParams"));
  EXPECT_EQ(r.GetMediaPlayer(1, 1), second);
  EXPECT_FALSE(r.GetMediaPlayer(1, 2));
  EXPECT_FALSE(r.GetMediaPlayer(3, 0));
  CPDF_ObjectPtr<CPDF_Dictionary> third(CPDF_Dictionary::Create());
  EXPECT_EQ(r.AddMediaPlayer(3, third.get()), -1);
  EXPECT_EQ(r.AddMediaPlayer(-1, third.get()), -1);
  r.RemoveMediaPlayer(1, first);
  EXPECT_EQ(r.CountMediaPlayers(1), 1);
  EXPECT_EQ(r.GetMediaPlayer(1, 0), second);

  CPDF_MediaPlayerInfo info(second);
  EXPECT_EQ(info.GetSoftwareURI().GetLength(), 0);
  info.SetSoftwareURI("vnd.player");
  info.SetOSList({"MSWindows", "Linux"});
  EXPECT_EQ(info.GetSoftwareURI(), CKL_ByteString("vnd.player"));
  std::vector<CKL_ByteString> systems = {"kept"};
  EXPECT_EQ(info.GetOSList(systems), 2);
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_EQ(systems[2], CKL_ByteString("Linux"));
  CPDF_MediaPlayerInfo none(nullptr);
  EXPECT_EQ(none.GetOSList(systems), 0);
}

}  // namespace
}  // namespace rendition_test
