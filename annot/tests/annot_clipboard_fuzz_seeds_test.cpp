// The clipboard fuzz target's seeds, replayed as a test: the committed
// seeds, an exported fixture and nesting as deep as the XML reader takes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

int Reader_AnnotClipboardFuzzOne(const uint8_t* data, size_t size);

namespace annot_clipboard_fuzz_seeds_test {

namespace {

int Replay(const std::string& bytes) {
  return Reader_AnnotClipboardFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(AnnotClipboardFuzzTest, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/clipfuzz")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(Replay(bytes), 1);
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
  EXPECT_EQ(Replay(""), 0);
  EXPECT_EQ(Replay("<Orvane><Annot"), Replay("<Orvane><Annot"));

  // Dictionaries, arrays and references nested to the reader's limit and
  // beyond it.
  for (int depth : {250, 5000}) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      const char* kind = i % 3 == 0 ? "6" : i % 3 == 1 ? "5" : "9";
      const std::string tag = i % 3 == 1 ? "Item" : "K";
      open += "<" + tag + " Type=\"" + kind + "\">";
      close = "</" + tag + ">" + close;
    }
    Replay("<Orvane><Annot>" + open + close + "</Annot></Orvane>");
  }
}

}  // namespace

}  // namespace annot_clipboard_fuzz_seeds_test
