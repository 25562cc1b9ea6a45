// The e-book engine binding over a stand-in library: entry points found by
// name, the pool and memory extension given at start, the modules ended and
// the memory destroyed at stop; and nothing at all without the library.
#include "shell/startup/reader_ebookengine.h"

#include <gtest/gtest.h>

#include <string>

#include "epub/cepub_engine.h"
#include "platform/system/win_module.h"

namespace ebookengine_test {
namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(EbookEngine, TheEngineGetsItsPoolAndModulesAndGivesThemBack) {
  const std::u16string path = Wide(FAKE_EBOOK_ENGINE);
  {
    CReader_EbookEngine engine;
    ASSERT_TRUE(engine.Load(path.c_str()));
    EXPECT_TRUE(Reader_IsEbookEnginePresent());
    EXPECT_NE(Reader_GetEbookEntryPoint("YS_Memory_InitFixed"), nullptr);
    EXPECT_EQ(Reader_GetEbookEntryPoint("YDP_Page_Load"), nullptr);  // the library lacks it
    EXPECT_EQ(Reader_GetEbookEntryPoint("FakeEbook_Log"), nullptr);  // no entry point's name
    EXPECT_EQ(Reader_GetEbookEntryPoint(nullptr), nullptr);

    ASSERT_TRUE(engine.Start());
    EXPECT_NE(engine.GetEpubModule(), nullptr);
    EXPECT_NE(engine.GetTxtModule(), nullptr);
    EXPECT_FALSE(engine.Start());  // once
    engine.Stop();
    engine.Stop();  // nothing more

    HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(path.c_str()));
    ASSERT_NE(library, nullptr);
    auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(library, "FakeEbook_Log"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(std::string(log()),
              "init 104857600 pool reserved 0\nallocate 1 64\ntxt exit\nepub exit\ndestroy\n");
    FreeLibrary(library);
  }
  EXPECT_FALSE(Reader_IsEbookEnginePresent());
  EXPECT_EQ(Reader_GetEbookEntryPoint("YS_Memory_InitFixed"), nullptr);
}

TEST(EbookEngine, TheRealEngineIsInstalledForTheBooksUntilTheLibraryGoes) {
  const std::u16string path = Wide(LECTRIX_MODULE);
  {
    CReader_EbookEngine engine;
    ASSERT_TRUE(engine.Load(path.c_str()));
    EPUB_InstallEngine(&Reader_GetEbookEntryPoint);
    ASSERT_NE(EPUB_GetEngine(), nullptr) << "all 53 entry points resolve";
    ASSERT_TRUE(engine.Start());
    YS_HBITMAP bitmap = nullptr;
    EXPECT_EQ(EPUB_GetEngine()->YS_Bitmap_Create(4, 4, 1, nullptr, 0, &bitmap), 0)
        << "the pool is given";
    EXPECT_EQ(EPUB_GetEngine()->YS_Bitmap_Destroy(bitmap), 0);
  }
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
}

TEST(EbookEngine, WithoutTheLibraryNothingStarts) {
  CReader_EbookEngine engine;
  EXPECT_FALSE(engine.Load(u"epub\\no-such-engine.dll"));
  EXPECT_FALSE(engine.IsPresent());
  EXPECT_FALSE(Reader_IsEbookEnginePresent());
  EXPECT_FALSE(engine.Start());
  EXPECT_EQ(engine.GetEpubModule(), nullptr);
  engine.Stop();
}

}  // namespace
}  // namespace ebookengine_test
