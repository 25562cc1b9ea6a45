// The page index over a scripted engine: running pages over sections,
// reloading after release, actions, and failures that close what was open.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "epub/cepub_engine.h"
#include "epub/cepub_pageindex.h"
#include "epub/tests/epub_fake_engine.h"

namespace {

YDP_HDOC Doc() { return reinterpret_cast<YDP_HDOC>(static_cast<uintptr_t>(0x42)); }

class PageIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    epub_fake::Reset();
    EPUB_InstallEngine(&epub_fake::Resolve);
    ASSERT_NE(EPUB_GetEngine(), nullptr);
  }
  void TearDown() override { EPUB_InstallEngine(nullptr); }
};

TEST_F(PageIndexTest, SectionsTwoNoneAndFiveGiveSevenRunningPages) {
  CEPUB_PageIndex index;
  ASSERT_TRUE(index.Open(Doc()));
  EXPECT_EQ(index.GetDocument(), Doc());
  EXPECT_EQ(index.GetSectionCount(), 3);
  EXPECT_EQ(index.GetPageCount(), 7);
  int32_t first = -1, count = -1;
  ASSERT_TRUE(index.GetSectionRange(1, &first, &count));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(count, 0);
  epub_fake::Get().log.clear();
  YDP_HPAGE page = index.GetPage(2);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(epub_fake::Get().log, std::vector<std::string>{"page 2 0"});
  EXPECT_EQ(index.GetPage(2), page) << "cached";
  EXPECT_EQ(index.GetPage(7), nullptr);
  EXPECT_EQ(index.GetPage(-1), nullptr);
  EXPECT_EQ(index.GetSectionFirstPage(2), page);
  EXPECT_NE(index.GetSectionFirstPage(0), nullptr);
  EXPECT_EQ(index.GetSectionFirstPage(3), nullptr);
}

TEST_F(PageIndexTest, ReleasedSectionsLoadAgainOnRequest) {
  CEPUB_PageIndex index;
  ASSERT_TRUE(index.Open(Doc()));
  ASSERT_NE(index.GetPage(3), nullptr);
  index.ReleaseHandles();
  EXPECT_EQ(epub_fake::Get().open_sections, 0);
  EXPECT_EQ(epub_fake::Get().open_pages, 0);
  epub_fake::Get().log.clear();
  ASSERT_NE(index.GetPage(3), nullptr);
  EXPECT_EQ(epub_fake::Get().log, (std::vector<std::string>{"get 2", "page 2 1"}));
  EXPECT_EQ(index.GetPageCount(), 7) << "the records stay";
}

TEST_F(PageIndexTest, ActionsLeadToTheirRunningPage) {
  CEPUB_PageIndex index;
  ASSERT_TRUE(index.Open(Doc()));
  YDP_HACTION action = reinterpret_cast<YDP_HACTION>(static_cast<uintptr_t>(1));
  EXPECT_EQ(index.ActionToPageIndex(action), 3) << "page 1 of the third section";
  epub_fake::Get().action_type = 1;
  EXPECT_EQ(index.ActionToPageIndex(action), -1);
  epub_fake::Get().action_type = 2;
  epub_fake::Get().action_section = 5;
  EXPECT_EQ(index.ActionToPageIndex(action), -1) << "a section outside the table";
}

TEST_F(PageIndexTest, FailuresCloseEverythingThatWasOpened) {
  {
    epub_fake::Get().pages = {0, 0, 0};
    CEPUB_PageIndex index;
    EXPECT_FALSE(index.Open(Doc()));
    EXPECT_EQ(epub_fake::Get().open_sections, 0);
    EXPECT_EQ(index.GetDocument(), nullptr);
  }
  {
    epub_fake::Reset();
    epub_fake::Get().fail_count_at = 2;
    CEPUB_PageIndex index;
    EXPECT_FALSE(index.Open(Doc()));
    EXPECT_EQ(epub_fake::Get().open_sections, 0);
    EXPECT_TRUE(epub_fake::Logged("close 0"));
    EXPECT_TRUE(epub_fake::Logged("close 2"));
  }
  {
    epub_fake::Reset();
    epub_fake::Get().fail_get_at = 1;
    CEPUB_PageIndex index;
    EXPECT_FALSE(index.Open(Doc()));
    EXPECT_EQ(epub_fake::Get().open_sections, 0);
  }
  CEPUB_PageIndex index;
  EXPECT_FALSE(index.Open(nullptr));
}

TEST_F(PageIndexTest, QuickOpeningStopsAfterTheFirstSectionWithPages) {
  epub_fake::Get().pages = {0, 3, 4};
  CEPUB_PageIndex index;
  ASSERT_TRUE(index.Open(Doc(), true));
  EXPECT_EQ(index.GetSectionCount(), 2);
  EXPECT_EQ(index.GetPageCount(), 3);
  EXPECT_FALSE(epub_fake::Logged("get 2"));
}

TEST(PageIndexWithoutEngine, EveryOperationAnswersNothing) {
  EPUB_InstallEngine(nullptr);
  ASSERT_EQ(EPUB_GetEngine(), nullptr);
  CEPUB_PageIndex index;
  EXPECT_FALSE(index.Open(Doc()));
  EXPECT_EQ(index.GetPage(0), nullptr);
  EXPECT_EQ(index.GetSectionFirstPage(0), nullptr);
  EXPECT_EQ(index.ActionToPageIndex(nullptr), -1);
  EXPECT_EQ(index.GetPageCount(), 0);
  index.ReleaseHandles();
  // An engine missing entry points is no engine.
  EPUB_InstallEngine([](const char* name) -> void (*)() {
    return std::string(name) == "YDP_Page_Load" ? nullptr : epub_fake::Resolve(name);
  });
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
}

// The core leaves a loader instead of the engine: the first request loads
// it, once, and an install made before then replaces the pending load.
int g_loads = 0;
void LoadFake() {
  ++g_loads;
  EPUB_InstallEngine(&epub_fake::Resolve);
}
void LoadNothing() { ++g_loads; }

TEST(EngineLoader, TheFirstRequestLoadsTheEngineOnceAndAnInstallReplacesIt) {
  EPUB_InstallEngine(nullptr);
  g_loads = 0;
  EPUB_InstallEngineLoader(&LoadFake);
  EXPECT_EQ(g_loads, 0);
  std::vector<std::thread> askers;
  std::vector<const CEPUB_Engine*> seen(4, nullptr);
  for (size_t i = 0; i < seen.size(); ++i)
    askers.emplace_back([&seen, i] { seen[i] = EPUB_GetEngine(); });
  for (auto& t : askers) t.join();
  EXPECT_EQ(g_loads, 1);
  for (const CEPUB_Engine* engine : seen) EXPECT_NE(engine, nullptr);
  EXPECT_NE(EPUB_GetEngine(), nullptr);
  EXPECT_EQ(g_loads, 1);

  // A loader that finds no library leaves no engine, and is not run again.
  EPUB_InstallEngine(nullptr);
  g_loads = 0;
  EPUB_InstallEngineLoader(&LoadNothing);
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
  EXPECT_EQ(g_loads, 1);

  // An engine installed (or cleared) while a load is pending wins.
  g_loads = 0;
  EPUB_InstallEngineLoader(&LoadFake);
  EPUB_InstallEngine(nullptr);
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
  EPUB_InstallEngineLoader(&LoadFake);
  EPUB_InstallEngineLoader(nullptr);
  EXPECT_EQ(EPUB_GetEngine(), nullptr);
  EXPECT_EQ(g_loads, 0);
}

}  // namespace
