// Temporary media names, the extensions content types are written with
// (hostile types included), URLs, path forms, relative media paths and
// colour arrays.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/kl_file.h"
#include "media/core/media_files.h"
#include "pdf/document/cpdf_array.h"

namespace media_core_test {
namespace {

std::string U8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/media-core-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = std::string(pattern) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  CKL_WideString Folder() const { return CKL_WideString::FromUTF8(folder_.c_str()); }
  std::string folder_;
};

TEST_F(TempFolder, NamesCountUpPastFilesAndFoldersThatExist) {
  EXPECT_EQ(U8(Media_MakeUniqueFileName(Folder(), u"wav")), folder_ + "00000000.wav");
  {
    FILE* f = std::fopen((folder_ + "00000000.wav").c_str(), "w");
    std::fclose(f);
  }
  EXPECT_EQ(U8(Media_MakeUniqueFileName(Folder(), u"wav")), folder_ + "00000001.wav");
  std::filesystem::create_directory(folder_ + "00000001.wav");
  EXPECT_EQ(U8(Media_MakeUniqueFileName(Folder(), u"wav")), folder_ + "00000002.wav");
  EXPECT_EQ(U8(Media_MakeUniqueFileName(Folder(), u"avi")), folder_ + "00000000.avi");
  // The name is only made, never created.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "00000002.wav"));
}

TEST_F(TempFolder, ExclusiveCreationRefusesAnExistingName) {
  const CKL_WideString path = Media_MakeUniqueFileName(Folder(), u"wav");
  const int fd = Media_CreateFileExclusive(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ((std::filesystem::status(U8(path)).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_LT(Media_CreateFileExclusive(path), 0);
}

// A folder is bytes: one whose name is not UTF-8 takes the names and the
// files as itself, not a folder of the replacement's spelling.
TEST_F(TempFolder, AFolderNamedInBytesThatAreNotUtf8TakesTheNamesAndFiles) {
  const std::string sub = folder_ + "caf\xE9/";
  ASSERT_TRUE(std::filesystem::create_directory(sub));
  const CKL_WideString wide =
      KL_WideFileName(CKL_ByteStringView(sub.data(), static_cast<int>(sub.size())));
  { std::fclose(std::fopen((sub + "00000000.wav").c_str(), "w")); }
  const CKL_WideString path = Media_MakeUniqueFileName(wide, u"wav");
  CKL_ByteString bytes;
  ASSERT_TRUE(KL_SystemFileName(path, &bytes));
  EXPECT_EQ(std::string(bytes), sub + "00000001.wav");
  const int fd = Media_CreateFileExclusive(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_TRUE(std::filesystem::is_regular_file(sub + "00000001.wav"));
  EXPECT_LT(Media_CreateFileExclusive(path), 0);
}

TEST(ContentTypeExtension, TableFallbacksAndHostileTypes) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"application/x-shockwave-flash", u"swf"},
      {"audio/basic", u"au"},
      {"audio/x-mpeg", u"mp3"},
      {"audio/mpeg", u"mp3"},
      {"video/x-mpeg", u"mps"},
      {"video/x-msvideo", u"avi"},
      {"audio/mpeg3", u"mp3"},
      {"audio/x-mpegurl", u"m3u"},
      {"application/pdf", u"pdf"},
      {"video/x-ms-wmv", u"wmv"},
      {"audio/x-wav", u"wav"},
      {"video/mpeg", u"mpeg"},
      {"audio/midi", u"midi"},
      {"plain", u""},
      {"", u""},
      {"Video/QuickTime", u"QuickTime"},  // exact rows: falls to the "/" rule
      // Types from the document must not name another folder.
      {"x-a/../../b", u""},
      {"a-..", u""},
      {"a-b\\c", u""},
      {"a/b.c", u""},
      {"audio/", u""},
  };
  for (const auto& [type, extension] : cases) {
    EXPECT_EQ(U8(Media_ExtensionForContentType(type)), U8(CKL_WideString(extension))) << type;
  }
}

TEST(ContentTypeExtension, TempNamesStayDirectlyInThePrivateFolder) {
  const std::string plain = U8(Media_MakeTempPathForContentType("plain"));
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.back(), '.');
  const std::string folder = plain.substr(0, plain.rfind('/') + 1);
  for (const char* type : {"x-a/../../b", "a-..", "a-b\\c", "video/x-msvideo"}) {
    const std::string path = U8(Media_MakeTempPathForContentType(type));
    EXPECT_EQ(path.substr(0, folder.size()), folder) << type;
    EXPECT_EQ(path.find('/', folder.size()), std::string::npos) << type;
    EXPECT_EQ(std::filesystem::path(path).lexically_normal().parent_path(),
              std::filesystem::path(folder).lexically_normal().parent_path());
  }
  EXPECT_EQ(U8(Media_MakeTempPathForContentType("video/x-msvideo")).substr(folder.size() + 8),
            ".avi");
}

TEST(MediaPaths, UrlsAbsoluteFormsAndLocations) {
  EXPECT_EQ(Media_IsURL(u"HTTP://h"), 1);
  EXPECT_EQ(Media_IsURL(u"https://h/a"), 1);
  EXPECT_EQ(Media_IsURL(u"Ftp://h"), 1);
  EXPECT_EQ(Media_IsURL(u"mms://h"), 1);
  EXPECT_EQ(Media_IsURL(u" http://h"), 0);
  EXPECT_EQ(Media_IsURL(u"file:///a"), 0);
  EXPECT_EQ(Media_IsURL(u"http:/h"), 0);

  for (const char16_t* path : {u"/x/a.avi", u"\\\\host\\a.avi", u"D:\\a.avi", u"d:/a.avi"}) {
    EXPECT_TRUE(Media_IsAbsolutePath(path)) << U8(path);
  }
  for (const char16_t* path : {u"a.avi", u"..\\a.avi", u"D:a.avi", u"", u"1:\\a"}) {
    EXPECT_FALSE(Media_IsAbsolutePath(path)) << U8(path);
  }
  for (const char16_t* file : {u"/h/a.avi", u"clips/a.avi", u"C:\\a.avi"}) {
    EXPECT_TRUE(Media_IsFileLocation(file)) << U8(file);
  }
  for (const char16_t* url : {u"http://h/a", u"rtsp://h/a", u"a.avi"}) {
    EXPECT_FALSE(Media_IsFileLocation(url)) << U8(url);
  }

  CKL_WideString folder, name;
  Media_SplitFolder(u"/d/clips\\a.avi", folder, name);
  EXPECT_EQ(U8(folder), "/d/clips\\");
  EXPECT_EQ(U8(name), "a.avi");
  Media_SplitFolder(u"a.avi", folder, name);
  EXPECT_EQ(U8(folder), "");
  EXPECT_EQ(U8(name), "a.avi");
}

TEST(MediaPaths, RelativePathsResolveAgainstTheDocumentFolder) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"..\\media\\a.avi", "/d/docs/media/a.avi"},
      {u"../media/a.avi", "/d/docs/media/a.avi"},
      {u".\\a.avi", "/d/docs/sub/a.avi"},
      {u"a.avi", "/d/docs/sub/a.avi"},
      {u"./../../a.avi", "/d/a.avi"},
      {u"../../../../a.avi", "/a.avi"},  // never above the root
      {u"/x/a.avi", "/x/a.avi"},
      {u"D:\\a.avi", "D:\\a.avi"},
      {u"\\\\host\\a.avi", "\\\\host\\a.avi"},
      {u"http://h//a", "http://h//a"},
      {u"..", "/d/docs/sub/.."},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(U8(Media_ResolveRelativePathFrom(u"/d/docs/sub/f.pdf", path)), expected) << U8(path);
  }
  EXPECT_EQ(U8(Media_ResolveRelativePathFrom(u"", u"../a.avi")), "../a.avi");
}

TEST(MediaColor, ArraysByLength) {
  struct Case {
    std::vector<float> values;
    int kind;
  };
  const Case cases[] = {{{0.5f}, 1}, {{1, 0, 0}, 2}, {{0, 0, 0, 1}, 3},
                        {{0, 0}, 0}, {{}, 0},        {{1, 1, 1, 1, 1}, 0}};
  for (const Case& c : cases) {
    CPDF_Array* array = CPDF_Array::Create();
    for (float v : c.values) array->AppendNumber(v);
    const CReader_MediaColor color = Media_ParseColor(array);
    EXPECT_EQ(color.kind, c.kind) << c.values.size();
    for (int i = 0; i < 4; ++i) {
      const float expected = c.kind && i < static_cast<int>(c.values.size()) ? c.values[i] : 0.f;
      EXPECT_FLOAT_EQ(color.components[i], expected);
    }
    array->Release();
  }
  EXPECT_EQ(Media_ParseColor(nullptr).kind, 0);
}

}  // namespace
}  // namespace media_core_test
