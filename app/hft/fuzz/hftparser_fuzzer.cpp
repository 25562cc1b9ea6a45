// libFuzzer target over the file parser's raw-object entries: 91/4 opens
// the input, then 91/29, 91/30, 91/31 and 91/37 run at numbers and offsets
// the input chooses.
//
// Input: an optional first line "NUMBER OFFSET LENGTH AT" (decimal; absent
// fields are 0), then the file's bytes; without such a line the whole input
// is the file. The file lives in a block of exactly its size, so a read
// beyond it is an ASan report. The seed corpus is
// app/hft/tests/data/hftparser_seeds, replayed by the test suite through
// HFT_ParserFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_pdfobjects.h"
#include "app/hft/hft_table_pdfparser.h"
#include "app/hft/hft_table_streams.h"
#include "base/fuzz/fuzz_entry.h"

namespace hftparser_fuzzer {

struct Picks {
  uint32_t number = 0, offset = 0, length = 0, at = 0;
};

// The picks line, and where the file starts.
size_t ReadPicks(const uint8_t* data, size_t size, Picks& picks) {
  const size_t limit = size < 64 ? size : 64;
  const void* newline = std::memchr(data, '\n', limit);
  if (!newline) return 0;
  const size_t line = static_cast<size_t>(static_cast<const uint8_t*>(newline) - data);
  uint32_t values[4] = {0, 0, 0, 0};
  int field = 0;
  bool digits = false;
  for (size_t i = 0; i < line; ++i) {
    const uint8_t ch = data[i];
    if (ch >= '0' && ch <= '9') {
      if (field < 4) values[field] = values[field] * 10u + (ch - '0');
      digits = true;
    } else if (ch == ' ') {
      if (digits) ++field;
      digits = false;
    } else {
      return 0;  // not a picks line: the whole input is the file
    }
  }
  picks = {values[0], values[1], values[2], values[3]};
  return line + 1;
}

}  // namespace hftparser_fuzzer

int HFT_ParserFuzzOne(const uint8_t* data, size_t size) {
  using namespace hftparser_fuzzer;
  Picks picks;
  const size_t start = ReadPicks(data, size, picks);
  const size_t file_size = size - start;
  std::unique_ptr<uint8_t[]> file(new uint8_t[file_size ? file_size : 1]);
  if (file_size) std::memcpy(file.get(), data + start, file_size);
  const int32_t span = static_cast<int32_t>(file_size + 1);

  HFT_PDFParser parser = HFT_Parser_New();
  if (!parser) return 0;
  (void)HFT_Parser_OpenMemory(parser, file.get(), static_cast<int32_t>(file_size), nullptr);
  const int32_t numbers = HFT_Parser_GetLastObjNum(parser) + 2;
  const int32_t number = static_cast<int32_t>(picks.number % static_cast<uint32_t>(numbers));

  HFT_BinaryBuf raw = HFT_BinaryBuf_New();
  HFT_Parser_GetIndirectBinary(parser, number, raw);
  HFT_BinaryBuf_Release(raw);

  int32_t positions[4];
  (void)HFT_Parser_GetStreamInfo(parser, number, &positions[0], &positions[1], &positions[2],
                                 &positions[3]);

  HFT_DWordArray found = HFT_DWordArray_New();
  (void)HFT_Parser_ParseObjectsInRange(parser, HFT_Parser_GetDocument(parser), &found,
                                       static_cast<int32_t>(picks.offset % span),
                                       static_cast<int32_t>(picks.length % span), nullptr);
  HFT_DWordArray_Release(found);

  HFT_PDFObject object = HFT_Parser_ParseIndirectObjectAt(
      parser, nullptr, static_cast<int32_t>(picks.at % span), 0, nullptr);
  HFT_PDFObject_Release(object);
  HFT_Parser_Destroy(parser);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(HFT_ParserFuzzOne)
