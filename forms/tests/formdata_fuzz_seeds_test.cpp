// The form-data import fuzz targets' seeds (our own exports and hand-made
// files) replayed as a test, with inputs that stress the readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "forms/fuzz/formdata_fuzz_form.h"

namespace {

int Replay(Reader_FormDataFuzzKind kind, const std::string& bytes) {
  return Reader_FormDataFuzzOne(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FormDataFuzzSeeds, EverySeedImports) {
  const std::pair<const char*, Reader_FormDataFuzzKind> folders[] = {
      {"xfdf", Reader_FormDataFuzzKind::kXFDF},
      {"xml", Reader_FormDataFuzzKind::kXML},
      {"text", Reader_FormDataFuzzKind::kText}};
  int seeds = 0;
  for (const auto& [folder, kind] : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) +
                                                                 "/formdatafuzz/" + folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(Replay(kind, bytes), 1);
      ++seeds;
    }
  }
  EXPECT_GE(seeds, 6);
}

TEST(FormDataFuzzSeeds, HostileInputsEndCleanly) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<fields>";
  const std::string tabs(100000, '\t');
  const std::string cases[] = {"",
                               std::string("\0\0\0", 3),
                               "<xfdf><fields><field name=\"name\"><value>",
                               "<xfdf>" + deep,
                               deep,
                               tabs + "\n" + tabs,
                               "\r",
                               "name\r\n\xff\xfe\x80",
                               "<fields><name xfdf:original=\"&#0;\">&#xD800;</name></fields>"};
  for (const std::string& bytes : cases) {
    for (Reader_FormDataFuzzKind kind :
         {Reader_FormDataFuzzKind::kXFDF, Reader_FormDataFuzzKind::kXML,
          Reader_FormDataFuzzKind::kText})
      Replay(kind, bytes);
  }
  EXPECT_EQ(Replay(Reader_FormDataFuzzKind::kText, "\r"), 1);
  EXPECT_EQ(Replay(Reader_FormDataFuzzKind::kXFDF, ""), 0);
}

}  // namespace
