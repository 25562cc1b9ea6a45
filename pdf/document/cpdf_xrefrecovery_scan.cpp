// The byte-level scan of CPDF_XrefRecovery::Run. It is a file of its own so
// that the fuzz build can leave its byte loops out of compare tracing (see
// pdf/document/CMakeLists.txt); what it finds is verified by the parses in
// cpdf_xrefrecovery.cpp.
#include "pdf/document/cpdf_xrefrecovery.h"

#include <algorithm>
#include <memory>

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectparser.h"

namespace xrefrecovery_scan_detail {

constexpr char kObj[] = "obj";
constexpr char kTrailer[] = "trailer";
constexpr char kXref[] = "xref";

// States of the scan.
enum State : KL_INT32 {
  kScanning,
  kAfterWhitespace,
  kObjNum,
  kAfterObjNum,
  kGeneration,
  kAfterGeneration,
  kObjKeyword,
  kTrailerKeyword,
  kXrefKeyword,
};

constexpr bool IsDigit(KL_BYTE ch) { return ch >= '0' && ch <= '9'; }

// Digits accumulate saturating just above the object-number limit, so that
// an overlong number is ignored instead of wrapping to a small one.
constexpr KL_UINT32 AppendDigit(KL_UINT32 value, KL_BYTE digit) {
  constexpr KL_UINT32 kCap = CPDF_XrefRecovery::kMaxObjNum + 1;
  return static_cast<KL_UINT32>(std::min<KL_UINT64>(kCap, KL_UINT64{value} * 10 + (digit - '0')));
}

}  // namespace xrefrecovery_scan_detail

void CPDF_XrefRecovery::Run() {
  using namespace xrefrecovery_scan_detail;
  offsets_.RemoveAll();
  types_.RemoveAll();
  generations_.RemoveAll();
  positions_.RemoveAll();
  kinds_.RemoveAll();
  catalog_candidates_.RemoveAll();
  info_candidates_.RemoveAll();
  page_candidates_.RemoveAll();
  page_objnums_.RemoveAll();
  parsed_.clear();
  keep_budget_ = keep_limit_;
  catalog_objnum_ = info_objnum_ = 0;
  trailer_.reset();
  xref_stream_dict_.reset();
  startxref_found_ = false;
  nonzero_generation_ = false;
  last_object_pos_ = last_xref_pos_ = last_trailer_pos_ = -1;

  const KL_FILESIZE saved_pos = parser_.GetPosition();
  IKL_FileRead* file = parser_.GetFileReader();
  const KL_INT64 header = parser_.GetHeaderOffset();
  const KL_INT64 end = KL_INT64{parser_.GetFileSize()} - header;
  // Verifying parses read each object's bytes about once; the slack covers
  // Length objects and trailers read again. Damage that makes every parse
  // run to the end of the file (an unterminated string before many
  // headers) spends it early instead of making the scan quadratic.
  parse_budget_ = 2 * std::max<KL_INT64>(end, 0) + (1 << 20);
  decode_budget_ = 64 * std::max<KL_INT64>(end, 0) + (64 << 20);

  std::unique_ptr<KL_BYTE, KL_FreeDeleter> block(KL_AllocN<KL_BYTE>(kBlockSize));
  KL_INT32 state = kScanning;
  KL_INT32 keyword_index = 0;
  KL_UINT32 number = 0;
  KL_UINT32 generation = 0;
  KL_FILESIZE number_pos = 0;
  KL_FILESIZE generation_pos = 0;
  KL_INT64 block_pos = 0;
  while (file && block && block_pos < end) {
    const KL_INT32 size = static_cast<KL_INT32>(std::min<KL_INT64>(kBlockSize, end - block_pos));
    if (!file->ReadBlock(block.get(), static_cast<KL_FILESIZE>(header + block_pos), size)) break;
    KL_INT64 next_block = block_pos + size;
    const KL_BYTE* data = block.get();
    for (KL_INT32 i = 0; i < size; ++i) {
      if (state == kScanning) {
        // Only whitespace can lead to a header or keyword: the run of other
        // bytes before it is passed in one go, which is most of a damaged
        // file's bytes.
        while (i < size && !PDF_IsWhitespace(data[i])) ++i;
        if (i == size) break;
        state = kAfterWhitespace;
        continue;
      }
      const KL_BYTE ch = data[i];
      const KL_FILESIZE pos = static_cast<KL_FILESIZE>(block_pos + i);
      const bool white = PDF_IsWhitespace(ch);
      switch (state) {
        case kScanning:  // handled before the switch
          break;
        case kAfterWhitespace:
          if (white) break;
          if (IsDigit(ch)) {
            number_pos = pos;
            number = ch - '0';
            state = kObjNum;
          } else if (ch == 't') {
            keyword_index = 1;
            state = kTrailerKeyword;
          } else if (ch == 'x') {
            keyword_index = 1;
            state = kXrefKeyword;
          } else {
            state = kScanning;
          }
          break;
        case kObjNum:
          if (IsDigit(ch))
            number = AppendDigit(number, ch);
          else
            state = white ? kAfterObjNum : kScanning;
          break;
        case kAfterObjNum:
          if (white) break;
          if (IsDigit(ch)) {
            generation_pos = pos;
            generation = ch - '0';
            state = kGeneration;
          } else if (ch == 't') {
            keyword_index = 1;
            state = kTrailerKeyword;
          } else {
            state = kScanning;
          }
          break;
        case kGeneration:
          if (IsDigit(ch))
            generation = AppendDigit(generation, ch);
          else
            state = white ? kAfterGeneration : kScanning;
          break;
        case kAfterGeneration:
          if (white) break;
          if (ch == 'o') {
            keyword_index = 1;
            state = kObjKeyword;
          } else if (IsDigit(ch)) {
            // "12 34 5 0 obj": the last two numbers are the header.
            number = generation;
            number_pos = generation_pos;
            generation = ch - '0';
            generation_pos = pos;
            state = kGeneration;
          } else if (ch == 't') {
            keyword_index = 1;
            state = kTrailerKeyword;
          } else {
            state = kScanning;
          }
          break;
        case kObjKeyword:
          if (keyword_index < 3) {
            if (ch == kObj[keyword_index])
              ++keyword_index;
            else
              state = kScanning;
            break;
          }
          state = kScanning;
          if (white || PDF_IsDelimiter(ch)) {
            KL_FILESIZE resume = pos + 1;
            OnObjectHeader(number, generation, number_pos, resume);
            if (resume > pos + 1) {
              if (resume < next_block) {
                i = static_cast<KL_INT32>(resume - block_pos) - 1;
              } else {
                next_block = resume;
                i = size;
              }
            }
          }
          break;
        case kTrailerKeyword:
          if (keyword_index < 7) {
            if (ch == kTrailer[keyword_index])
              ++keyword_index;
            else
              state = kScanning;
            break;
          }
          state = kScanning;
          if (white || PDF_IsDelimiter(ch)) OnTrailer(pos - 7);
          break;
        case kXrefKeyword:
          if (ch != kXref[keyword_index]) {
            state = kScanning;
          } else if (++keyword_index == 4) {
            last_xref_pos_ = pos - 3;
            state = kAfterWhitespace;
          }
          break;
      }
    }
    block_pos = next_block;
  }

  if (!trailer_) trailer_ = std::move(xref_stream_dict_);
  xref_stream_dict_.reset();
  ChooseFromCandidates();
  // The end mark bounds the byte length of the last object.
  if (last_xref_pos_ >= 0 && last_xref_pos_ > last_object_pos_)
    AddKnownPosition(last_xref_pos_);
  else if (last_object_pos_ < 0 && last_trailer_pos_ >= 0)
    AddKnownPosition(last_trailer_pos_);
  else
    AddKnownPosition(static_cast<KL_FILESIZE>(std::max<KL_INT64>(end, 0)));
  parser_.SetPosition(saved_pos);
}
