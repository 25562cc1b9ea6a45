// Hostile content ends: every truncation and thousands of seeded byte
// mutations of a real page's content parse to an end, deep nesting and long
// runs of "q" do not exhaust the stack, and the fuzz target's seeds replay.
//
// data/ps2pdf_page.content is the decoded content of the page that
// `ps2pdf data/ps2pdf_page.ps` makes (read out with `qpdf --qdf`).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "pdf/page/content/tests/content_test_util.h"

int PDF_ContentFuzzOne(const uint8_t* data, size_t size);

namespace {

using content_test::ContentFixture;
using content_test::FixedFont;

class ContentHostileTest : public page_test::PageDataSuite {};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Parses the content in slices of 100 objects, as the loader does, and
// checks that every slice stays inside its span.
void ParseToEnd(ContentFixture& fixture, const std::string& content,
                const CPDF_ContentParseFlags* flags) {
  CPDF_ContentInterpreter interpreter;
  interpreter.Initialize(fixture.document(), fixture.resources(), nullptr, &fixture.list(), nullptr,
                         nullptr, flags, nullptr, 0);
  const auto* data = reinterpret_cast<const KL_BYTE*>(content.data());
  const KL_UINT32 size = static_cast<KL_UINT32>(content.size());
  KL_UINT32 done = 0;
  while (done < size) {
    const KL_UINT32 used = interpreter.Parse(data + done, size - done, 100);
    ASSERT_LE(used, size - done);
    if (used == 0 || interpreter.IsAborted()) break;
    done += used;
  }
}

TEST_F(ContentHostileTest, TruncationsAndMutationsEnd) {
  const std::string page = ReadFile(PAGORY_TEST_DATA "/ps2pdf_page.content");
  ASSERT_GT(page.size(), 1000u);
  ContentFixture fixture("<< /Font << /R7 << /Type /Font >> /R9 << /Type /Font >> >> >>");
  fixture.AddFont("R7", std::make_unique<FixedFont>());
  CPDF_ContentParseFlags text_only;
  text_only.text_only = 1;
  for (size_t cut = 0; cut <= page.size(); ++cut) {
    ParseToEnd(fixture, page.substr(0, cut), cut % 2 ? &text_only : nullptr);
    fixture.ClearObjects();
  }
  std::mt19937 random(20261217);
  const char specials[] = "()<>[]{}/%\\ \n0123456789.-mlcvyhreWnSfBbTJjd'\"q";
  for (int round = 0; round < 3000; ++round) {
    std::string mutated = page;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % mutated.size();
      switch (random() % 3) {
        case 0:
          mutated[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          mutated[at] = specials[random() % (sizeof(specials) - 1)];
          break;
        default:
          mutated.erase(at, 1 + random() % 16);
          break;
      }
    }
    ParseToEnd(fixture, mutated, round % 3 == 0 ? &text_only : nullptr);
    fixture.ClearObjects();
  }
}

TEST_F(ContentHostileTest, DeepNestingAndLongRuns) {
  ContentFixture fixture;
  const std::string openers(100000, '<');
  std::string dicts_text;
  for (int i = 0; i < 100000; ++i) dicts_text += "<<";
  const std::string& dicts = dicts_text;
  std::string saves_text;
  while (saves_text.size() < (1u << 20)) saves_text += "q ";
  const std::string& saves = saves_text;
  const std::string arrays(100000, '[');
  for (const std::string* content : {&openers, &dicts, &saves, &arrays}) {
    CPDF_ContentInterpreter& interpreter = fixture.Parse(*content);
    EXPECT_FALSE(interpreter.IsAborted());
  }
  EXPECT_EQ(fixture.Parse(saves).GetSavedStateCount(), static_cast<KL_INT32>(saves.size() / 2));
}

TEST_F(ContentHostileTest, FuzzSeedCorpus) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/content_seeds")) {
    const std::string bytes = ReadFile(entry.path().string());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_ContentFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
}

}  // namespace
