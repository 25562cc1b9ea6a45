#include "pdf/codecs/ckl_jbig2arithdecoder.h"

const KL_JBig2QeEntry KL_JBig2QeTable[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},
    {0x0521, 5, 29, 0},  {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},
    {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0}, {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0},
    {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1}, {0x5401, 16, 14, 0},
    {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0},
    {0x1C01, 25, 22, 0}, {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0},
    {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0}, {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0},
    {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0}, {0x02A1, 36, 33, 0},
    {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0},
    {0x0005, 45, 42, 0}, {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

void CKL_JBig2ArithDecoder::Start(CKL_JBig2BitStream* stream) {
  stream_ = stream;
  fill_bytes_ = 0;
  B_ = stream_->GetCurByteArith();
  C_ = (B_ ^ 0xFF) << 16;
  ByteIn();
  C_ <<= 7;
  CT_ -= 7;
  A_ = 0x8000;
}

void CKL_JBig2ArithDecoder::ByteIn() {
  if (B_ == 0xFF) {
    KL_UINT32 next = stream_->GetNextByteArith();
    // A missing next byte reads as 0xFF and so takes the marker branch.
    if (next > 0x8F) {
      CT_ = 8;
      if (fill_bytes_ <= kMaxFillBytes) ++fill_bytes_;
      return;
    }
    stream_->IncByteIndexArith();
    B_ = next;
    C_ = C_ + 0xFE00 - (B_ << 9);
    CT_ = 7;
    return;
  }
  stream_->IncByteIndexArith();
  B_ = stream_->GetCurByteArith();
  C_ = C_ + 0xFF00 - (B_ << 8);
  CT_ = 8;
}
