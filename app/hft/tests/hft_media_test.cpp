// Categories 48, 49 and 50 through GetEntry: file specifications with
// their names and embedded streams, media players, and renditions whose
// getters read must honour before best effort and whose setters make the
// dictionaries they need.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"
#include "app/hft/tests/plugin/hfttest_rendition.h"

namespace hft_media_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

using hft_test::O;
HFT_PDFDictionary D(HFT_PDFObject o) { return HFT_T(PDFObject, GetDict)(o); }
// The holder's one pointer, as a plug-in reads it.
template <typename Handle>
HFT_PDFDictionary Held(Handle handle) {
  return *reinterpret_cast<HFT_PDFDictionary*>(handle);
}
HFT_PDFDictionary Path(HFT_PDFDictionary dict, std::initializer_list<const char*> keys) {
  for (const char* key : keys) dict = dict ? HFT_T(PDFDictionary, GetDict)(dict, key) : nullptr;
  return dict;
}
int32_t IntAt(HFT_PDFDictionary dict, std::initializer_list<const char*> keys, const char* key) {
  HFT_PDFDictionary at = Path(dict, keys);
  return at && HFT_T(PDFDictionary, HasKey)(at, key) ? HFT_T(PDFDictionary, GetInteger)(at, key)
                                                     : -999;
}

TEST(HFTRendition, MustHonourFirstAndTheSettersFlag) {
  HFT_PDFRendition r = HFT_T(PDFRendition, New)();
  HFT_PDFDictionary dict = Held(r);
  Bytes s;
  HFT_T(PDFDictionary, GetString)(dict, "S", &s.h);
  EXPECT_EQ(s.str(), "MR");
  // Defaults without P and SP.
  EXPECT_EQ(HFT_T(PDFRendition, GetDuration)(r), -2);
  EXPECT_EQ(HFT_T(PDFRendition, GetWindowType)(r), 3);
  EXPECT_EQ(HFT_T(PDFRendition, GetFloatingWindowPosition)(r), 4);
  EXPECT_EQ(HFT_T(PDFRendition, GetVolume)(r), -1);
  EXPECT_EQ(HFT_T(PDFRendition, GetFitStyle)(r), 5);
  EXPECT_EQ(HFT_T(PDFRendition, GetRepeatCount)(r), 1);
  EXPECT_EQ(HFT_T(PDFRendition, IsAutoPlay)(r), 1);
  EXPECT_EQ(HFT_T(PDFRendition, IsControlBarVisible)(r), 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetBackgroundColor)(r), 0xFFFFFFu);
  EXPECT_EQ(HFT_T(PDFRendition, GetOpacity)(r), 1.0f);
  EXPECT_EQ(HFT_T(PDFRendition, GetFloatingWindowOffscreen)(r), 1);
  EXPECT_EQ(HFT_T(PDFRendition, HasFloatingWindowTitleBar)(r), 1);
  EXPECT_EQ(HFT_T(PDFRendition, HasFloatingWindowCloseButton)(r), 1);
  EXPECT_EQ(HFT_T(PDFRendition, GetPermission)(r), 0);
  EXPECT_FALSE(HFT_T(PDFRendition, HasMediaClip)(r));

  // Must honour first, whatever best effort holds.
  HFT_T(PDFRendition, SetVolume)(r, 80, 1);
  EXPECT_EQ(HFT_T(PDFRendition, GetVolume)(r), 80);
  HFT_T(PDFRendition, SetVolume)(r, 40, 0);
  EXPECT_EQ(IntAt(dict, {"P", "MH"}, "V"), 40);
  EXPECT_EQ(IntAt(dict, {"P", "BE"}, "V"), 80);
  EXPECT_EQ(HFT_T(PDFRendition, GetVolume)(r), 40);

  HFT_T(PDFRendition, SetDuration)(r, 30, 1);
  EXPECT_EQ(HFT_T(PDFRendition, GetDuration)(r), 30);
  HFT_T(PDFRendition, SetDuration)(r, -1, 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetDuration)(r), -1);
  HFT_T(PDFRendition, SetWindowType)(r, 0, 1);
  HFT_T(PDFRendition, SetFloatingWindowPosition)(r, 8, 1);
  EXPECT_EQ(HFT_T(PDFRendition, GetWindowType)(r), 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetFloatingWindowPosition)(r), 8);
  EXPECT_EQ(IntAt(dict, {"SP", "BE", "F"}, "P"), 8);
  HFT_T(PDFRendition, SetBackgroundColor)(r, 0x00336699u, 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetBackgroundColor)(r), 0x00336699u);
  HFT_T(PDFRendition, SetFloatingWindowSize)(r, 320, 240, 0);
  int32_t width = -1, height = -1;
  EXPECT_TRUE(HFT_T(PDFRendition, GetFloatingWindowSize)(r, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);

  HFT_T(PDFRendition, SetRenditionName)(r, u"Clip \u00e9");
  Wide name;
  HFT_T(PDFRendition, GetRenditionName)(r, &name.h);
  EXPECT_EQ(name.str(), u"Clip \u00e9");
  HFT_T(PDFRendition, SetMediaClipName)(r, u"movie");
  HFT_T(PDFRendition, GetMediaClipName)(r, &name.h);
  EXPECT_EQ(name.str(), u"movie");
  EXPECT_TRUE(HFT_T(PDFRendition, HasMediaClip)(r));
  HFT_T(PDFRendition, SetMediaClipContentType)(r, "video/mp4");
  Bytes content;
  HFT_T(PDFRendition, GetMediaClipContentType)(r, &content.h);
  EXPECT_EQ(content.str(), "video/mp4");
  HFT_T(PDFRendition, SetPermission)(r, 3);
  EXPECT_EQ(HFT_T(PDFRendition, GetPermission)(r), 3);

  HFT_WideStringArray texts = HFT_T(WideStringArray, New)();
  HFT_T(WideStringArray, AddText)(texts, u"en");
  HFT_T(WideStringArray, AddText)(texts, u"A film");
  EXPECT_TRUE(HFT_T(PDFRendition, SetMediaClipAltTexts)(r, texts));
  EXPECT_TRUE(HFT_T(PDFRendition, SetFloatingWindowTitle)(r, texts, 1));
  HFT_WideStringArray back = HFT_T(WideStringArray, New)();
  EXPECT_TRUE(HFT_T(PDFRendition, GetMediaClipAltTexts)(r, &back));
  HFT_T(PDFRendition, GetFloatingWindowTitle)(r, &back);
  ASSERT_EQ(HFT_T(WideStringArray, GetSize)(back), 4);
  HFT_T(WideStringArray, GetAt)(back, 3, &name.h);
  EXPECT_EQ(name.str(), u"A film");
  HFT_T(WideStringArray, Release)(texts);
  HFT_T(WideStringArray, Release)(back);
  HFT_T(PDFObject, Release)(O(dict));
  HFT_T(PDFRendition, Destroy)(r);
}

TEST(HFTRendition, EveryGetterReadsWhatItsSetterWrote) {
  // Each pair writes a value into best effort and another into must
  // honour; the getter answers the must-honour one.
  struct Pair {
    const char* name;
    void (*set)(HFT_PDFRendition, int32_t, KL_BOOL);
    int32_t (*get)(HFT_PDFRendition);
    int32_t be, mh;
  } pairs[] = {
#define PAIR(name, set, get, be, mh) \
  {name, HFT_T(PDFRendition, set), HFT_T(PDFRendition, get), be, mh},
      HFTTEST_RENDITION_NUMBERS(PAIR)
#undef PAIR
  };
  for (const Pair& p : pairs) {
    HFT_PDFRendition r = HFT_T(PDFRendition, New)();
    p.set(r, p.be, 1);
    EXPECT_EQ(p.get(r), p.be) << p.name;
    p.set(r, p.mh, 0);
    EXPECT_EQ(p.get(r), p.mh) << p.name;
    HFT_T(PDFObject, Release)(O(Held(r)));
    HFT_T(PDFRendition, Destroy)(r);
  }
  struct Flag {
    const char* name;
    void (*set)(HFT_PDFRendition, KL_BOOL, KL_BOOL);
    KL_BOOL (*get)(HFT_PDFRendition);
  } flags[] = {
#define FLAG(name, set, get, be, mh) {name, HFT_T(PDFRendition, set), HFT_T(PDFRendition, get)},
      HFTTEST_RENDITION_FLAGS(FLAG)
#undef FLAG
  };
  for (const Flag& f : flags) {
    HFT_PDFRendition r = HFT_T(PDFRendition, New)();
    const KL_BOOL start = f.get(r);
    f.set(r, !start, 1);
    EXPECT_EQ(f.get(r), !start) << f.name;
    f.set(r, start, 0);
    EXPECT_EQ(f.get(r), start) << f.name;
    HFT_T(PDFObject, Release)(O(Held(r)));
    HFT_T(PDFRendition, Destroy)(r);
  }
  HFT_PDFRendition r = HFT_T(PDFRendition, New)();
  HFT_T(PDFRendition, SetOpacity)(r, 0.25f, 1);
  HFT_T(PDFRendition, SetMediaBaseURL)(r, "http://be/", 1);
  EXPECT_EQ(HFT_T(PDFRendition, GetOpacity)(r), 0.25f);
  HFT_T(PDFRendition, SetOpacity)(r, 0.5f, 0);
  HFT_T(PDFRendition, SetMediaBaseURL)(r, "http://mh/", 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetOpacity)(r), 0.5f);
  Bytes url;
  HFT_T(PDFRendition, GetMediaBaseURL)(r, &url.h);
  EXPECT_EQ(url.str(), "http://mh/");
  HFT_T(PDFObject, Release)(O(Held(r)));
  HFT_T(PDFRendition, Destroy)(r);
}

TEST(HFTRendition, PlayersClipFileAndEmptyHolders) {
  Doc doc({"<< /Type /Catalog >>"});
  HFT_PDFRendition r = HFT_T(PDFRendition, New)();
  HFT_PDFMediaPlayer player = HFT_T(PDFMediaPlayer, New)();
  HFT_T(PDFMediaPlayer, SetSoftwareURI)(player, "vnd.example.player");
  Bytes uri;
  HFT_T(PDFMediaPlayer, GetSoftwareURI)(player, &uri.h);
  EXPECT_EQ(uri.str(), "vnd.example.player");
  HFT_ByteStringArray systems = HFT_T(ByteStringArray, New)();
  HFT_T(ByteStringArray, AddText)(systems, "Linux", 5);
  HFT_T(ByteStringArray, AddText)(systems, "Win", 3);
  HFT_T(PDFMediaPlayer, SetOSArray)(player, systems);
  HFT_ByteStringArray back = HFT_T(ByteStringArray, New)();
  EXPECT_EQ(HFT_T(PDFMediaPlayer, GetOSArray)(player, &back), 2);
  EXPECT_EQ(HFT_T(ByteStringArray, GetSize)(back), 2);
  EXPECT_EQ(HFT_T(PDFRendition, AddMediaPlayer)(r, 1, player), 0);
  EXPECT_EQ(HFT_T(PDFRendition, CountMediaPlayers)(r, 1), 1);
  EXPECT_EQ(HFT_T(PDFRendition, CountMediaPlayers)(r, 0), 0);
  Bytes type;
  HFT_T(PDFDictionary, GetString)(Path(Held(r), {"P"}), "Type", &type.h);
  EXPECT_EQ(type.str(), "MediaPlayParams");
  HFT_PDFMediaPlayer got = HFT_T(PDFMediaPlayer, New)();
  HFT_PDFDictionary made = Held(got);
  HFT_T(PDFRendition, GetMediaPlayer)(r, 1, 0, &got);
  EXPECT_EQ(Held(got), Held(player));
  HFT_T(PDFRendition, GetMediaPlayer)(r, 1, 1, &got);
  EXPECT_EQ(Held(got), nullptr);
  HFT_T(PDFRendition, RemoveMediaPlayer)(r, 1, player);
  EXPECT_EQ(HFT_T(PDFRendition, CountMediaPlayers)(r, 1), 0);

  HFT_PDFFileSpec spec = HFT_T(PDFFileSpec, New)();
  HFT_T(PDFFileSpec, SetFileName)(spec, u"clips/intro.mp4", 0);
  EXPECT_TRUE(HFT_T(PDFRendition, SetMediaClipFile)(r, doc.get(), spec));
  EXPECT_NE(HFT_T(PDFObject, GetObjNum)(O(Held(spec))), 0u);
  HFT_PDFFileSpec read = HFT_T(PDFFileSpec, NewFromObject)(nullptr);
  EXPECT_EQ(D(HFT_T(PDFRendition, GetMediaClipFile)(r, &read)), Held(spec));
  Wide name;
  EXPECT_TRUE(HFT_T(PDFFileSpec, GetFileName)(read, &name.h));
  EXPECT_EQ(name.str(), u"clips/intro.mp4");
  EXPECT_FALSE(HFT_T(PDFRendition, SetMediaClipFile)(r, nullptr, spec));

  // Empty holders: defaults and no writes.
  HFT_PDFRendition empty = HFT_T(PDFRendition, NewFromDict)(nullptr);
  HFT_T(PDFRendition, SetVolume)(empty, 5, 0);
  EXPECT_EQ(HFT_T(PDFRendition, GetVolume)(empty), -1);
  EXPECT_FALSE(HFT_T(PDFRendition, SetFloatingWindowTitle)(empty, nullptr, 0));
  EXPECT_EQ(HFT_T(PDFRendition, AddMediaPlayer)(empty, 0, player), -1);
  HFT_PDFMediaPlayer no_player = HFT_T(PDFMediaPlayer, NewFromDict)(nullptr);
  EXPECT_EQ(HFT_T(PDFMediaPlayer, GetOSArray)(no_player, &back), 0);
  HFT_T(PDFRendition, Destroy)(empty);
  HFT_T(PDFMediaPlayer, Destroy)(no_player);

  HFT_T(ByteStringArray, Release)(systems);
  HFT_T(ByteStringArray, Release)(back);
  HFT_T(PDFObject, Release)(O(made));
  HFT_T(PDFObject, Release)(O(Held(r)));
  for (HFT_PDFMediaPlayer p : {player, got}) HFT_T(PDFMediaPlayer, Destroy)(p);
  HFT_T(PDFRendition, Destroy)(r);
  HFT_T(PDFFileSpec, Destroy)(spec);
  HFT_T(PDFFileSpec, Destroy)(read);
}

// The reader an embedded stream reads on demand outlives the document.
struct ReaderGuard {
  HFT_FileRead file = nullptr;
  ~ReaderGuard() { HFT_T(FileRead, Release)(file); }
};

TEST(HFTFileSpec, NamesUrlsAndEmbeddedFiles) {
  ReaderGuard reader;
  Doc doc({"<< /Type /Catalog >>"});
  struct Case {
    const char* spec;
    const char16_t* name;
    KL_BOOL url;
  } cases[] = {
      {"(plain.pdf)", u"plain.pdf", 0},
      {"<< /Type /Filespec /F (dir\\\\a.pdf) /UF <FEFF00E9002E007000640066> >>", u"\u00e9.pdf", 0},
      {"<< /Type /Filespec /FS /URL /F (http://x/y) >>", u"http://x/y", 1}};
  for (const Case& c : cases) {
    HFT_PDFObject object = HFT_T(PDFObject, ParseFromString)(c.spec);
    HFT_PDFFileSpec spec = HFT_T(PDFFileSpec, NewFromObject)(object);
    Wide name;
    EXPECT_TRUE(HFT_T(PDFFileSpec, GetFileName)(spec, &name.h)) << c.spec;
    EXPECT_EQ(name.str(), c.name) << c.spec;
    EXPECT_EQ(HFT_T(PDFFileSpec, IsURL)(spec), c.url) << c.spec;
    EXPECT_EQ(HFT_T(PDFFileSpec, GetFileStream)(spec), nullptr);
    HFT_T(PDFFileSpec, Destroy)(spec);
    HFT_T(PDFObject, Release)(object);
  }
  HFT_PDFFileSpec spec = HFT_T(PDFFileSpec, New)();
  HFT_T(PDFFileSpec, SetFileName)(spec, u"https://example.org/a", 1);
  EXPECT_TRUE(HFT_T(PDFFileSpec, IsURL)(spec));

  static const char kData[] = "embedded bytes";
  HFT_FileReadRecord record = {};
  record.size = static_cast<int32_t>(sizeof(record));
  record.ReadBlock = [](void*, void* buffer, uint32_t offset, uint32_t size) -> KL_BOOL {
    if (offset + size > sizeof(kData) - 1) return 0;
    std::memcpy(buffer, kData + offset, size);
    return 1;
  };
  record.GetSize = [](void*) -> uint32_t { return sizeof(kData) - 1; };
  record.Release = [](void*) {};
  HFT_FileRead file = reader.file = HFT_T(FileRead, New)(&record);
  HFT_T(PDFFileSpec, SetEmbeddedFile)(spec, doc.get(), file, u"C:\\docs\\  notes.txt  ");
  HFT_PDFStream stream = HFT_T(PDFFileSpec, GetFileStream)(spec);
  ASSERT_NE(stream, nullptr);
  Wide name;
  HFT_T(PDFFileSpec, GetFileName)(spec, &name.h);
  EXPECT_EQ(name.str(), u"notes.txt");
  std::string data(HFT_T(PDFStream, GetRawSize)(stream), '\0');
  EXPECT_TRUE(
      HFT_T(PDFStream, ReadRawData)(stream, 0, data.data(), static_cast<uint32_t>(data.size())));
  EXPECT_EQ(data, kData);
  HFT_PDFFileSpec unnamed = HFT_T(PDFFileSpec, New)();
  HFT_T(PDFFileSpec, SetEmbeddedFile)(unnamed, doc.get(), file, u"dir/");
  HFT_T(PDFFileSpec, GetFileName)(unnamed, &name.h);
  EXPECT_EQ(name.str(), u"Embedded File");
  HFT_T(PDFObject, Release)(O(Held(spec)));
  HFT_T(PDFObject, Release)(O(Held(unnamed)));
  HFT_T(PDFFileSpec, Destroy)(spec);
  HFT_T(PDFFileSpec, Destroy)(unnamed);
}

TEST(HFTMediaEmpty, EveryPropertyOfNothingAnswersTheNewRenditionsDefault) {
  // The property entries share one step over the rendition a handle holds:
  // for a null or empty holder each getter answers what a new rendition
  // answers, and its setter changes nothing.
  struct Property {
    const char* name;
    int32_t (*get)(HFT_PDFRendition);
    void (*set)(HFT_PDFRendition, int32_t, KL_BOOL);
  } properties[] = {
      {"volume", HFT_T(PDFRendition, GetVolume), HFT_T(PDFRendition, SetVolume)},
      {"fit", HFT_T(PDFRendition, GetFitStyle), HFT_T(PDFRendition, SetFitStyle)},
      {"duration", HFT_T(PDFRendition, GetDuration), HFT_T(PDFRendition, SetDuration)},
      {"repeat", HFT_T(PDFRendition, GetRepeatCount), HFT_T(PDFRendition, SetRepeatCount)},
      {"window", HFT_T(PDFRendition, GetWindowType), HFT_T(PDFRendition, SetWindowType)},
      {"monitor", HFT_T(PDFRendition, GetMonitor), HFT_T(PDFRendition, SetMonitor)},
      {"relative", HFT_T(PDFRendition, GetFloatingWindowRelativeType),
       HFT_T(PDFRendition, SetFloatingWindowRelativeType)},
      {"position", HFT_T(PDFRendition, GetFloatingWindowPosition),
       HFT_T(PDFRendition, SetFloatingWindowPosition)},
      {"offscreen", HFT_T(PDFRendition, GetFloatingWindowOffscreen),
       HFT_T(PDFRendition, SetFloatingWindowOffscreen)},
      {"resize", HFT_T(PDFRendition, GetFloatingWindowResizeType),
       HFT_T(PDFRendition, SetFloatingWindowResizeType)},
      {"controls", HFT_T(PDFRendition, IsControlBarVisible),
       HFT_T(PDFRendition, SetControlBarVisible)},
      {"autoplay", HFT_T(PDFRendition, IsAutoPlay), HFT_T(PDFRendition, SetAutoPlay)},
      {"title bar", HFT_T(PDFRendition, HasFloatingWindowTitleBar),
       HFT_T(PDFRendition, SetFloatingWindowTitleBar)},
      {"close", HFT_T(PDFRendition, HasFloatingWindowCloseButton),
       HFT_T(PDFRendition, SetFloatingWindowCloseButton)},
  };
  HFT_PDFRendition fresh = HFT_T(PDFRendition, New)();
  for (HFT_PDFRendition r :
       {static_cast<HFT_PDFRendition>(nullptr), HFT_T(PDFRendition, NewFromDict)(nullptr)}) {
    for (const Property& p : properties) {
      p.set(r, 7, 0);
      p.set(r, 0, 1);
      EXPECT_EQ(p.get(r), p.get(fresh)) << p.name;
    }
    HFT_T(PDFRendition, SetBackgroundColor)(r, 0x123456u, 0);
    EXPECT_EQ(HFT_T(PDFRendition, GetBackgroundColor)(r),
              HFT_T(PDFRendition, GetBackgroundColor)(fresh));
    HFT_T(PDFRendition, SetOpacity)(r, 0.5f, 0);
    EXPECT_EQ(HFT_T(PDFRendition, GetOpacity)(r), HFT_T(PDFRendition, GetOpacity)(fresh));
    HFT_T(PDFRendition, SetPermission)(r, 2);
    EXPECT_EQ(HFT_T(PDFRendition, GetPermission)(r), HFT_T(PDFRendition, GetPermission)(fresh));
    EXPECT_EQ(HFT_T(PDFRendition, CountMediaPlayers)(r, 0), 0);
    HFT_T(PDFRendition, Destroy)(r);
  }
  HFT_T(PDFObject, Release)(O(Held(fresh)));
  HFT_T(PDFRendition, Destroy)(fresh);
}

}  // namespace hft_media_test

namespace hft_media_test {

// Null handles and holders of null: defaults, nothing written, no crash.
TEST(HFTMediaEmpty, HoldersOfNothingAnswerDefaults) {
  for (HFT_PDFFileSpec s :
       {static_cast<HFT_PDFFileSpec>(nullptr), HFT_T(PDFFileSpec, NewFromObject)(nullptr)}) {
    EXPECT_FALSE(HFT_T(PDFFileSpec, IsURL)(s));
    Wide name(u"kept");
    EXPECT_FALSE(HFT_T(PDFFileSpec, GetFileName)(s, &name.h));
    EXPECT_EQ(HFT_T(PDFFileSpec, GetFileStream)(s), nullptr);
    HFT_T(PDFFileSpec, SetFileName)(s, nullptr, 1);
    HFT_T(PDFFileSpec, SetEmbeddedFile)(s, nullptr, nullptr, nullptr);
    HFT_T(PDFFileSpec, Destroy)(s);
  }
  for (HFT_PDFMediaPlayer p :
       {static_cast<HFT_PDFMediaPlayer>(nullptr), HFT_T(PDFMediaPlayer, NewFromDict)(nullptr)}) {
    HFT_T(PDFMediaPlayer, SetSoftwareURI)(p, "x");
    Bytes uri(std::string("kept"));
    HFT_T(PDFMediaPlayer, GetSoftwareURI)(p, &uri.h);
    EXPECT_EQ(uri.str(), "");
    EXPECT_EQ(HFT_T(PDFMediaPlayer, GetOSArray)(p, nullptr), 0);
    HFT_T(PDFMediaPlayer, SetOSArray)(p, nullptr);
    HFT_T(PDFMediaPlayer, Destroy)(p);
  }
  for (HFT_PDFRendition r :
       {static_cast<HFT_PDFRendition>(nullptr), HFT_T(PDFRendition, NewFromDict)(nullptr)}) {
    EXPECT_FALSE(HFT_T(PDFRendition, HasMediaClip)(r));
    EXPECT_EQ(HFT_T(PDFRendition, GetMediaClipFile)(r, nullptr), nullptr);
    EXPECT_FALSE(HFT_T(PDFRendition, SetMediaClipFile)(r, nullptr, nullptr));
    EXPECT_FALSE(HFT_T(PDFRendition, GetMediaClipAltTexts)(r, nullptr));
    EXPECT_FALSE(HFT_T(PDFRendition, SetMediaClipAltTexts)(r, nullptr));
    EXPECT_EQ(HFT_T(PDFRendition, CountMediaPlayers)(r, 9), 0);
    HFT_T(PDFRendition, GetMediaPlayer)(r, -1, -1, nullptr);
    HFT_T(PDFRendition, RemoveMediaPlayer)(r, 0, nullptr);
    EXPECT_EQ(HFT_T(PDFRendition, GetDuration)(r), -2);
    EXPECT_EQ(HFT_T(PDFRendition, GetPermission)(r), 0);
    HFT_T(PDFRendition, SetRenditionName)(r, nullptr);
    HFT_T(PDFRendition, SetPermission)(r, 2);
    HFT_T(PDFRendition, SetFloatingWindowSize)(r, 1, 1, 1);
    EXPECT_FALSE(HFT_T(PDFRendition, GetFloatingWindowSize)(r, nullptr, nullptr));
    HFT_T(PDFRendition, GetFloatingWindowTitle)(r, nullptr);
    HFT_T(PDFRendition, Destroy)(r);
  }
}

}  // namespace hft_media_test
