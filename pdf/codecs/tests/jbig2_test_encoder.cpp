#include "pdf/codecs/tests/jbig2_test_encoder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "pdf/codecs/ckl_jbig2arithdecoder.h"
#include "pdf/codecs/ckl_jbig2huffmantable.h"
#include "pdf/codecs/kl_fax.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"

namespace jbig2_test {
namespace {

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

struct Offset {
  int dx;
  int dy;
};

// The generic template pixels from the context's highest bit to its
// lowest; {99, i} stands for adaptive pixel i.
std::vector<Offset> GenericTemplate(int gbtemplate, const int8_t* at) {
  auto a = [&](int i) { return Offset{at[2 * i], at[2 * i + 1]}; };
  switch (gbtemplate) {
    case 0:
      return {a(3),    {-1, -2}, {0, -2}, {1, -2}, a(2),    a(1),    {-2, -1}, {-1, -1},
              {0, -1}, {1, -1},  {2, -1}, a(0),    {-4, 0}, {-3, 0}, {-2, 0},  {-1, 0}};
    case 1:
      return {{-1, -2}, {0, -2}, {1, -2}, {2, -2}, {-2, -1}, {-1, -1}, {0, -1},
              {1, -1},  {2, -1}, a(0),    {-3, 0}, {-2, 0},  {-1, 0}};
    case 2:
      return {{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {-1, -1},
              {0, -1},  {1, -1}, a(0),    {-2, 0},  {-1, 0}};
    default:
      return {{-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1},
              a(0),     {-4, 0},  {-3, 0},  {-2, 0}, {-1, 0}};
  }
}

constexpr uint32_t kGenericSltp[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};

void PutU32(Bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void PutU16(Bytes* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v >> 8));
  out->push_back(static_cast<uint8_t>(v));
}

void Append(Bytes* out, const Bytes& more) { out->insert(out->end(), more.begin(), more.end()); }

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int ComposePixel(int d, int s, int op) {
  switch (op) {
    case 0:
      return d | s;
    case 1:
      return d & s;
    case 2:
      return d ^ s;
    case 3:
      return (d ^ s) ^ 1;
    default:
      return s;
  }
}

void Compose(Bitmap* dst, const Bitmap& src, int64_t x0, int64_t y0, int op) {
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      const int64_t px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= dst->width || py >= dst->height) continue;
      dst->Set(
          static_cast<int>(px), static_cast<int>(py),
          ComposePixel(dst->Get(static_cast<int>(px), static_cast<int>(py)), src.Get(x, y), op));
    }
  }
}

}  // namespace

Bitmap MakeTextLikeBitmap(int width, int height, uint32_t seed) {
  Bitmap bitmap(width, height);
  Random random(seed);
  if (width == 0 || height == 0) return bitmap;
  const int shapes = 1 + width * height / 300;
  for (int i = 0; i < shapes; ++i) {
    int x0 = random.Below(width);
    int y0 = random.Below(height);
    int w = 1 + random.Below(12);
    int h = 1 + random.Below(16);
    int kind = random.Below(3);
    for (int y = y0; y < y0 + h && y < height; ++y) {
      for (int x = x0; x < x0 + w && x < width; ++x) {
        bool on = kind == 0   ? true
                  : kind == 1 ? ((x - x0) < 2 || (y - y0) < 2)
                              : ((x - x0) + (y - y0)) % 5 < 2;
        if (on) bitmap.Set(x, y, 1);
      }
    }
  }
  // Runs of copied rows and whole white rows.
  for (int y = 1; y < height; ++y) {
    int r = random.Below(6);
    if (r == 0) {
      for (int x = 0; x < width; ++x) bitmap.Set(x, y, bitmap.Get(x, y - 1));
    } else if (r == 1) {
      for (int x = 0; x < width; ++x) bitmap.Set(x, y, 0);
    }
  }
  return bitmap;
}

Bitmap MakeNoiseBitmap(int width, int height, uint32_t seed, int black_percent) {
  Bitmap bitmap(width, height);
  Random random(seed);
  for (auto& pixel : bitmap.pixels) pixel = random.Below(100) < black_percent ? 1 : 0;
  return bitmap;
}

Bitmap Perturb(const Bitmap& bitmap, uint32_t seed, int one_in) {
  Bitmap out = bitmap;
  Random random(seed);
  for (auto& pixel : out.pixels) {
    if (random.Below(one_in) == 0) pixel ^= 1;
  }
  return out;
}

Bytes PackRows(const Bitmap& bitmap, int stride) {
  Bytes out(static_cast<size_t>(stride) * bitmap.height, 0);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      if (bitmap.Get(x, y)) out[static_cast<size_t>(y) * stride + x / 8] |= 0x80 >> (x % 8);
    }
  }
  return out;
}

Bitmap UnpackRows(const uint8_t* data, int width, int height, int stride) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.Set(x, y, (data[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1);
    }
  }
  return bitmap;
}

size_t GenericContextCount(int gbtemplate) {
  return gbtemplate == 0 ? 65536 : gbtemplate == 1 ? 8192 : 1024;
}

MQEncoder::MQEncoder(size_t context_count) : contexts_(context_count) {}

void MQEncoder::Encode(MQContext* context, int bit) {
  MQContext& cx = *context;
  // The decoder's table: encoder and decoder step through the same states.
  const KL_JBig2QeEntry& row = KL_JBig2QeTable[cx.index];
  const uint32_t qe = static_cast<uint32_t>(row.Qe);
  a_ -= qe;
  if (bit == cx.mps) {
    if (a_ & 0x8000) {
      c_ += qe;
      return;
    }
    if (a_ < qe) {
      a_ = qe;
    } else {
      c_ += qe;
    }
    cx.index = row.NMPS;
  } else {
    if (a_ < qe) {
      c_ += qe;
    } else {
      a_ = qe;
    }
    if (row.SWITCH) cx.mps = 1 - cx.mps;
    cx.index = row.NLPS;
  }
  RenormE();
}

void MQEncoder::RenormE() {
  do {
    a_ <<= 1;
    c_ <<= 1;
    if (--ct_ == 0) ByteOut();
  } while (!(a_ & 0x8000));
}

void MQEncoder::Emit(uint32_t byte) {
  if (have_b_) out_.push_back(static_cast<uint8_t>(b_));
  have_b_ = true;
  b_ = byte & 0xFF;
}

void MQEncoder::ByteOut() {
  if (b_ == 0xFF) {
    Emit(c_ >> 20);
    c_ &= 0xFFFFF;
    ct_ = 7;
  } else if (c_ < 0x8000000) {
    Emit(c_ >> 19);
    c_ &= 0x7FFFF;
    ct_ = 8;
  } else {
    ++b_;
    if (b_ == 0xFF) {
      c_ &= 0x7FFFFFF;
      Emit(c_ >> 20);
      c_ &= 0xFFFFF;
      ct_ = 7;
    } else {
      Emit(c_ >> 19);
      c_ &= 0x7FFFF;
      ct_ = 8;
    }
  }
}

Bytes MQEncoder::Finish() {
  uint32_t temp = c_ + a_;
  c_ |= 0xFFFF;
  if (c_ >= temp) c_ -= 0x8000;
  c_ <<= ct_;
  ByteOut();
  c_ <<= ct_;
  ByteOut();
  if (have_b_) out_.push_back(static_cast<uint8_t>(b_));
  if (out_.empty() || out_.back() != 0xFF) out_.push_back(0xFF);
  out_.push_back(0xAC);
  return std::move(out_);
}

GenericParams NominalGeneric(int gbtemplate, bool tpgdon) {
  GenericParams params;
  params.gbtemplate = gbtemplate;
  params.tpgdon = tpgdon;
  if (gbtemplate == 1) {
    params.at[0] = 3;
    params.at[1] = -1;
  } else if (gbtemplate >= 2) {
    params.at[0] = 2;
    params.at[1] = -1;
  }
  return params;
}

void EncodeGenericInto(MQEncoder* encoder, MQContexts* contexts, const Bitmap& bitmap,
                       const GenericParams& params) {
  const std::vector<Offset> pixels = GenericTemplate(params.gbtemplate, params.at);
  int ltp = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    if (params.tpgdon) {
      bool same = true;
      for (int x = 0; x < bitmap.width && same; ++x)
        same = bitmap.Get(x, y) == bitmap.Get(x, y - 1);
      encoder->Encode(&contexts->at(kGenericSltp[params.gbtemplate]), (same ? 1 : 0) ^ ltp);
      ltp = same ? 1 : 0;
      if (ltp) continue;
    }
    for (int x = 0; x < bitmap.width; ++x) {
      if (params.skip && params.skip->Get(x, y)) continue;
      uint32_t context = 0;
      for (const Offset& o : pixels) context = (context << 1) | bitmap.Get(x + o.dx, y + o.dy);
      encoder->Encode(&contexts->at(context), bitmap.Get(x, y));
    }
  }
}

Bytes EncodeGeneric(const Bitmap& bitmap, const GenericParams& params) {
  MQEncoder encoder;
  MQContexts contexts(GenericContextCount(params.gbtemplate));
  EncodeGenericInto(&encoder, &contexts, bitmap, params);
  return encoder.Finish();
}

Bytes EncodeRefinement(const Bitmap& bitmap, const Bitmap& reference,
                       const RefinementParams& params) {
  MQEncoder encoder;
  MQContexts contexts(params.grtemplate ? 1024 : 8192);
  EncodeRefinementInto(&encoder, &contexts, bitmap, reference, params);
  return encoder.Finish();
}

void EncodeRefinementInto(MQEncoder* encoder, MQContexts* contexts, const Bitmap& bitmap,
                          const Bitmap& reference, const RefinementParams& params) {
  const bool t1 = params.grtemplate != 0;
  // Pixels from the context's highest bit to its lowest: the new image's
  // (g = true) then the reference's.
  struct Pixel {
    bool g;
    int dx;
    int dy;
  };
  std::vector<Pixel> pixels;
  if (t1) {
    pixels = {{true, -1, -1}, {true, 0, -1}, {true, 1, -1}, {true, -1, 0}, {false, 0, -1},
              {false, -1, 0}, {false, 0, 0}, {false, 1, 0}, {false, 0, 1}, {false, 1, 1}};
  } else {
    pixels = {{true, params.at[0], params.at[1]},
              {true, 0, -1},
              {true, 1, -1},
              {true, -1, 0},
              {false, params.at[2], params.at[3]},
              {false, 0, -1},
              {false, 1, -1},
              {false, -1, 0},
              {false, 0, 0},
              {false, 1, 0},
              {false, -1, 1},
              {false, 0, 1},
              {false, 1, 1}};
  }
  const uint32_t sltp = t1 ? 0x0008 : 0x0010;
  auto ref = [&](int x, int y) { return reference.Get(x - params.dx, y - params.dy); };
  // 1 or 0 when the 3 x 3 reference block around the pixel is uniform.
  auto predicted = [&](int x, int y) {
    int v = ref(x - 1, y - 1);
    for (int j = -1; j <= 1; ++j) {
      for (int i = -1; i <= 1; ++i) {
        if (ref(x + i, y + j) != v) return -1;
      }
    }
    return v;
  };
  int ltp = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    if (params.tpgron) {
      bool predictable = true;
      for (int x = 0; x < bitmap.width && predictable; ++x) {
        int p = predicted(x, y);
        predictable = p < 0 || p == bitmap.Get(x, y);
      }
      encoder->Encode(&contexts->at(sltp), (predictable ? 1 : 0) ^ ltp);
      ltp = predictable ? 1 : 0;
    }
    for (int x = 0; x < bitmap.width; ++x) {
      if (ltp && predicted(x, y) >= 0) continue;
      uint32_t context = 0;
      for (const Pixel& p : pixels) {
        int v = p.g ? bitmap.Get(x + p.dx, y + p.dy) : ref(x + p.dx, y + p.dy);
        context = (context << 1) | v;
      }
      encoder->Encode(&contexts->at(context), bitmap.Get(x, y));
    }
  }
}

Bytes EncodeMMR(const Bitmap& bitmap, bool eofb) {
  const int width = bitmap.width;
  const int line_bytes = (width + 7) / 8;
  const int coded_line_bytes = KL_FaxEncodeLineBytes(width);
  Bytes coded(static_cast<size_t>(coded_line_bytes) * (bitmap.height + 1), 0);
  const int coded_bits = static_cast<int>(coded.size() * 8);
  Bytes ref(line_bytes, 0xFF);
  Bytes line(line_bytes);
  int bitpos = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int i = 0; i < line_bytes; ++i) line[i] = 0xFF;
    for (int x = 0; x < width; ++x) {
      if (bitmap.Get(x, y)) line[x / 8] &= ~(0x80 >> (x % 8));
    }
    KL_FaxEncode2DLine(coded.data(), coded_bits, bitpos, line.data(), ref.data(), width);
    ref = line;
  }
  if (eofb) {
    // Two EOL codes (T.6 end of facsimile block), right after the last row.
    KL_FaxPutBits(coded.data(), coded_bits, bitpos, 0x001, 12);
    KL_FaxPutBits(coded.data(), coded_bits, bitpos, 0x001, 12);
  }
  coded.resize((bitpos + 7) / 8);
  return coded;
}

namespace {

// The bits of value in the IAx code (T.88 A.2): sign, range prefix, value
// bits; put codes one bit and keeps its PREV.
template <typename Put>
void PutIntegerBits(int64_t value, Put put) {
  const int sign = value < 0 ? 1 : 0;
  const uint64_t v = static_cast<uint64_t>(sign ? -value : value);
  struct Range {
    int prefix;
    int bits;
    uint64_t offset;
  };
  constexpr Range kRanges[] = {{0, 2, 0},  {1, 4, 4},    {2, 6, 20},
                               {3, 8, 84}, {4, 12, 340}, {5, 32, 4436}};
  const Range* range = &kRanges[5];
  for (const Range& r : kRanges) {
    if (v < r.offset + (uint64_t{1} << r.bits)) {
      range = &r;
      break;
    }
  }
  put(sign);
  for (int i = 0; i < range->prefix; ++i) put(1);
  if (range->prefix < 5) put(0);
  const uint64_t bits = v - range->offset;
  for (int i = range->bits - 1; i >= 0; --i) put(static_cast<int>((bits >> i) & 1));
}

uint32_t NextPrev(uint32_t prev, int bit) {
  return prev < 256 ? (prev << 1) | bit : (((prev << 1) | bit) & 511) | 256;
}

}  // namespace

void EncodeInteger(MQEncoder* encoder, int64_t value) {
  uint32_t prev = 1;
  PutIntegerBits(value, [&](int bit) {
    encoder->Encode(prev, bit);
    prev = NextPrev(prev, bit);
  });
}

void EncodeOOB(MQEncoder* encoder) {
  uint32_t prev = 1;
  for (int bit : {1, 0, 0, 0}) {
    encoder->Encode(prev, bit);
    prev = (prev << 1) | bit;
  }
}

void EncodeSymbolId(MQEncoder* encoder, uint32_t id, int code_len) {
  uint32_t prev = 1;
  for (int i = code_len - 1; i >= 0; --i) {
    int bit = (id >> i) & 1;
    encoder->Encode(prev, bit);
    prev = (prev << 1) | bit;
  }
}

Bytes PageInfoData(uint32_t width, uint32_t height, int default_pixel, bool striped,
                   int max_stripe) {
  Bytes out;
  PutU32(&out, width);
  PutU32(&out, height);
  PutU32(&out, 0);
  PutU32(&out, 0);
  out.push_back(static_cast<uint8_t>(default_pixel ? 4 : 0));
  uint16_t striping = static_cast<uint16_t>((striped ? 0x8000 : 0) | (max_stripe & 0x7FFF));
  out.push_back(static_cast<uint8_t>(striping >> 8));
  out.push_back(static_cast<uint8_t>(striping));
  return out;
}

Bytes RegionInfo(uint32_t width, uint32_t height, uint32_t x, uint32_t y, int op) {
  Bytes out;
  PutU32(&out, width);
  PutU32(&out, height);
  PutU32(&out, x);
  PutU32(&out, y);
  out.push_back(static_cast<uint8_t>(op));
  return out;
}

Bytes GenericRegionData(const Bitmap& bitmap, uint32_t x, uint32_t y, int op,
                        const GenericParams& params) {
  Bytes out = RegionInfo(bitmap.width, bitmap.height, x, y, op);
  out.push_back(static_cast<uint8_t>((params.gbtemplate << 1) | (params.tpgdon ? 8 : 0)));
  const int at_bytes = params.gbtemplate == 0 ? 8 : 2;
  for (int i = 0; i < at_bytes; ++i) out.push_back(static_cast<uint8_t>(params.at[i]));
  Append(&out, EncodeGeneric(bitmap, params));
  return out;
}

Bytes MMRRegionData(const Bitmap& bitmap, uint32_t x, uint32_t y, int op) {
  Bytes out = RegionInfo(bitmap.width, bitmap.height, x, y, op);
  out.push_back(1);
  Append(&out, EncodeMMR(bitmap));
  return out;
}

Bytes RefinementRegionData(const Bitmap& bitmap, const Bitmap& reference, uint32_t x, uint32_t y,
                           int op, const RefinementParams& params) {
  Bytes out = RegionInfo(bitmap.width, bitmap.height, x, y, op);
  out.push_back(static_cast<uint8_t>((params.grtemplate ? 1 : 0) | (params.tpgron ? 2 : 0)));
  if (!params.grtemplate) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(params.at[i]));
  }
  Append(&out, EncodeRefinement(bitmap, reference, params));
  return out;
}

Bytes SegmentHeader(const Segment& segment) {
  Bytes out;
  PutU32(&out, segment.number);
  const bool long_page = segment.page > 255;
  out.push_back(static_cast<uint8_t>(segment.type | (long_page ? 0x40 : 0)));
  const size_t count = segment.referred.size();
  if (count <= 4) {
    out.push_back(static_cast<uint8_t>(count << 5));
  } else {
    PutU32(&out, 0xE0000000u | static_cast<uint32_t>(count));
    for (size_t i = 0; i < (count + 8) / 8; ++i) out.push_back(0);
  }
  for (uint32_t referred : segment.referred) {
    if (segment.number <= 256) {
      out.push_back(static_cast<uint8_t>(referred));
    } else if (segment.number <= 65536) {
      out.push_back(static_cast<uint8_t>(referred >> 8));
      out.push_back(static_cast<uint8_t>(referred));
    } else {
      PutU32(&out, referred);
    }
  }
  if (long_page) {
    PutU32(&out, segment.page);
  } else {
    out.push_back(static_cast<uint8_t>(segment.page));
  }
  PutU32(&out, segment.unknown_length ? 0xFFFFFFFFu : static_cast<uint32_t>(segment.data.size()));
  return out;
}

Bytes SequentialSegments(const std::vector<Segment>& segments) {
  Bytes out;
  for (const Segment& segment : segments) {
    Append(&out, SegmentHeader(segment));
    Append(&out, segment.data);
  }
  return out;
}

Bytes MakeFile(const std::vector<Segment>& segments, bool random_access) {
  Bytes out = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};
  out.push_back(random_access ? 0 : 1);
  PutU32(&out, 1);
  std::vector<Segment> all = segments;
  uint32_t next = 0;
  for (const Segment& segment : segments) next = std::max(next, segment.number + 1);
  Segment end_of_page;
  end_of_page.number = next;
  end_of_page.type = 49;
  Segment end_of_file;
  end_of_file.number = next + 1;
  end_of_file.type = 51;
  end_of_file.page = 0;
  all.push_back(end_of_page);
  all.push_back(end_of_file);
  if (!random_access) {
    Append(&out, SequentialSegments(all));
    return out;
  }
  for (const Segment& segment : all) Append(&out, SegmentHeader(segment));
  for (const Segment& segment : all) Append(&out, segment.data);
  return out;
}

Segment MakeSegment(uint32_t number, uint8_t type, Bytes data, std::vector<uint32_t> referred) {
  Segment segment;
  segment.number = number;
  segment.type = type;
  segment.data = std::move(data);
  segment.referred = std::move(referred);
  return segment;
}

Segment PageInfoSegment(uint32_t width, uint32_t height, int default_pixel, bool striped,
                        int max_stripe) {
  Segment segment;
  segment.number = 0;
  segment.type = 48;
  segment.data = PageInfoData(width, height, default_pixel, striped, max_stripe);
  return segment;
}

bool HaveJbig2dec() { return system("command -v jbig2dec >/dev/null 2>&1") == 0; }

std::optional<Bitmap> DecodeWithJbig2dec(const Bytes& file, std::string* error) {
  char dir_template[] = "/tmp/jbig2_test_XXXXXX";
  if (!mkdtemp(dir_template)) return std::nullopt;
  const std::string dir = dir_template;
  const std::string in = dir + "/in.jb2";
  const std::string out = dir + "/out.pbm";
  const std::string err = dir + "/err.txt";
  {
    std::ofstream stream(in, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
  }
  const std::string command = "jbig2dec -t pbm -o " + out + " " + in + " >" + err + " 2>&1";
  const int status = system(command.c_str());
  std::optional<Bitmap> result;
  std::ifstream pbm(out, std::ios::binary);
  if (status == 0 && pbm) {
    std::string magic;
    int width = 0, height = 0;
    pbm >> magic >> width >> height;
    pbm.get();
    if (magic == "P4" && width > 0 && height > 0) {
      const int stride = (width + 7) / 8;
      Bytes rows(static_cast<size_t>(stride) * height);
      pbm.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
      if (pbm) result = UnpackRows(rows.data(), width, height, stride);
    }
  }
  if (error) {
    std::ifstream messages(err);
    std::stringstream text;
    text << messages.rdbuf();
    *error = text.str();
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  rmdir(dir.c_str());
  return result;
}

int CodeLength(uint64_t count) {
  int n = 0;
  while ((uint64_t{1} << n) < count) ++n;
  return n;
}

void IntCoder::Put(MQEncoder* encoder, uint32_t* prev, int bit) {
  encoder->Encode(&contexts_[*prev], bit);
  *prev = NextPrev(*prev, bit);
}

void IntCoder::Encode(MQEncoder* encoder, int64_t value) {
  uint32_t prev = 1;
  PutIntegerBits(value, [&](int bit) { Put(encoder, &prev, bit); });
}

void IntCoder::EncodeOOB(MQEncoder* encoder) {
  uint32_t prev = 1;
  for (int bit : {1, 0, 0, 0}) Put(encoder, &prev, bit);
}

void IdCoder::Encode(MQEncoder* encoder, uint32_t id) {
  uint32_t prev = 1;
  for (int i = code_len_ - 1; i >= 0; --i) {
    const int bit = (id >> i) & 1;
    encoder->Encode(&contexts_[prev], bit);
    prev = (prev << 1) | bit;
  }
}

namespace {

const Bitmap& InstanceBitmap(const std::vector<Bitmap>& symbols, const TextInstance& instance) {
  return instance.refine ? instance.refined : symbols.at(instance.id);
}

Bytes TextRegionHeader(uint32_t x, uint32_t y, int op, const TextParams& params, bool huffman,
                       uint32_t instances) {
  Bytes out = RegionInfo(params.width, params.height, x, y, op);
  const int strips_log = params.strips == 1   ? 0
                         : params.strips == 2 ? 1
                         : params.strips == 4 ? 2
                                              : 3;
  uint16_t flags = static_cast<uint16_t>(
      (huffman ? 1 : 0) | (params.refine ? 2 : 0) | (strips_log << 2) | (params.refcorner << 4) |
      (params.transposed ? 0x40 : 0) | (params.combop << 7) | (params.defpixel << 9) |
      ((params.dsoffset & 0x1F) << 10) | (params.rtemplate << 15));
  PutU16(&out, flags);
  return out;
}

}  // namespace

void EncodeTextRegionInto(MQEncoder* encoder, TextCoders* coders, MQContexts* gr_contexts,
                          const TextParams& params, const std::vector<Bitmap>& symbols,
                          const std::vector<TextInstance>& instances) {
  int64_t STRIPT = 0;
  coders->IADT.Encode(encoder, 0);
  int64_t FIRSTS = 0;
  size_t i = 0;
  while (i < instances.size()) {
    const int64_t strip = FloorDiv(instances[i].t, params.strips);
    const int64_t strip_t = strip * params.strips;
    coders->IADT.Encode(encoder, (strip_t - STRIPT) / params.strips);
    STRIPT = strip_t;
    int64_t CURS = 0;
    for (bool first = true;
         i < instances.size() && FloorDiv(instances[i].t, params.strips) == strip;
         first = false, ++i) {
      const TextInstance& instance = instances[i];
      if (first) {
        coders->IAFS.Encode(encoder, instance.s - FIRSTS);
        FIRSTS = instance.s;
      } else {
        coders->IADS.Encode(encoder, instance.s - CURS - params.dsoffset);
      }
      CURS = instance.s;
      if (params.strips > 1) coders->IAIT.Encode(encoder, instance.t - strip_t);
      coders->IAID.Encode(encoder, instance.id);
      if (params.refine) coders->IARI.Encode(encoder, instance.refine ? 1 : 0);
      if (instance.refine) {
        coders->IARDW.Encode(encoder, instance.rdw);
        coders->IARDH.Encode(encoder, instance.rdh);
        coders->IARDX.Encode(encoder, instance.rdx);
        coders->IARDY.Encode(encoder, instance.rdy);
        RefinementParams refinement;
        refinement.grtemplate = params.rtemplate;
        for (int k = 0; k < 4; ++k) refinement.at[k] = params.rat[k];
        refinement.dx = (instance.rdw >> 1) + instance.rdx;
        refinement.dy = (instance.rdh >> 1) + instance.rdy;
        EncodeRefinementInto(encoder, gr_contexts, instance.refined, symbols.at(instance.id),
                             refinement);
      }
      const Bitmap& placed = InstanceBitmap(symbols, instance);
      CURS += (params.transposed ? placed.height : placed.width) - 1;
    }
    coders->IADS.EncodeOOB(encoder);
  }
}

Bytes TextRegionData(uint32_t x, uint32_t y, int op, const TextParams& params,
                     const std::vector<Bitmap>& symbols,
                     const std::vector<TextInstance>& instances) {
  Bytes out = TextRegionHeader(x, y, op, params, false, static_cast<uint32_t>(instances.size()));
  if (params.refine && params.rtemplate == 0) {
    for (int8_t at : params.rat) out.push_back(static_cast<uint8_t>(at));
  }
  PutU32(&out, static_cast<uint32_t>(instances.size()));
  MQEncoder encoder;
  TextCoders coders(CodeLength(symbols.size()));
  MQContexts gr_contexts(params.rtemplate ? 1024 : 8192);
  EncodeTextRegionInto(&encoder, &coders, &gr_contexts, params, symbols, instances);
  Append(&out, encoder.Finish());
  return out;
}

Bitmap RenderTextRegion(const TextParams& params, const std::vector<Bitmap>& symbols,
                        const std::vector<TextInstance>& instances) {
  Bitmap region(params.width, params.height);
  for (auto& pixel : region.pixels) pixel = static_cast<uint8_t>(params.defpixel);
  const bool left = params.refcorner == 0 || params.refcorner == 1;
  const bool top = params.refcorner == 1 || params.refcorner == 3;
  for (const TextInstance& instance : instances) {
    const Bitmap& placed = InstanceBitmap(symbols, instance);
    // The corner the coordinates name: S runs along the instance's own
    // width (or height, transposed) from its near edge.
    int64_t x, y;
    if (!params.transposed) {
      x = instance.s;
      y = top ? instance.t : instance.t - placed.height + 1;
    } else {
      y = instance.s;
      x = left ? instance.t : instance.t - placed.width + 1;
    }
    Compose(&region, placed, x, y, params.combop);
  }
  return region;
}

Bytes SymbolDictData(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                     const std::vector<NewSymbol>& symbols, const std::vector<bool>& export_flags) {
  MQContexts gb(GenericContextCount(params.sdtemplate));
  MQContexts gr(params.rtemplate ? 1024 : 8192);
  return SymbolDictDataWith(params, inputs, symbols, export_flags, &gb, &gr);
}

Bytes SymbolDictDataWith(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                         const std::vector<NewSymbol>& symbols,
                         const std::vector<bool>& export_flags, MQContexts* gb_contexts,
                         MQContexts* gr_contexts) {
  Bytes out;
  PutU16(&out, static_cast<uint16_t>((params.refagg ? 2 : 0) | (params.context_used ? 0x100 : 0) |
                                     (params.context_retained ? 0x200 : 0) |
                                     (params.sdtemplate << 10) | (params.rtemplate << 12)));
  for (int i = 0; i < (params.sdtemplate == 0 ? 8 : 2); ++i) {
    out.push_back(static_cast<uint8_t>(params.at[i]));
  }
  if (params.refagg && params.rtemplate == 0) {
    for (int8_t at : params.rat) out.push_back(static_cast<uint8_t>(at));
  }
  uint32_t exported = 0;
  for (bool flag : export_flags) exported += flag ? 1 : 0;
  PutU32(&out, exported);
  PutU32(&out, static_cast<uint32_t>(symbols.size()));

  MQEncoder encoder;
  IntCoder IADH, IADW, IAEX, IAAI;
  TextCoders text(CodeLength(inputs.size() + symbols.size()));
  std::vector<Bitmap> known = inputs;
  int prev_height = 0;
  for (size_t i = 0; i < symbols.size();) {
    const int height = symbols[i].bitmap.height;
    IADH.Encode(&encoder, height - prev_height);
    prev_height = height;
    int prev_width = 0;
    for (; i < symbols.size() && symbols[i].bitmap.height == height; ++i) {
      const NewSymbol& symbol = symbols[i];
      const int width = symbol.bitmap.width;
      IADW.Encode(&encoder, width - prev_width);
      prev_width = width;
      if (width && height) {
        if (!params.refagg) {
          GenericParams generic;
          generic.gbtemplate = params.sdtemplate;
          for (int k = 0; k < 8; ++k) generic.at[k] = params.at[k];
          EncodeGenericInto(&encoder, gb_contexts, symbol.bitmap, generic);
        } else if (symbol.refine_id >= 0) {
          IAAI.Encode(&encoder, 1);
          text.IAID.Encode(&encoder, static_cast<uint32_t>(symbol.refine_id));
          text.IARDX.Encode(&encoder, symbol.rdx);
          text.IARDY.Encode(&encoder, symbol.rdy);
          RefinementParams refinement;
          refinement.grtemplate = params.rtemplate;
          for (int k = 0; k < 4; ++k) refinement.at[k] = params.rat[k];
          refinement.dx = symbol.rdx;
          refinement.dy = symbol.rdy;
          EncodeRefinementInto(&encoder, gr_contexts, symbol.bitmap, known.at(symbol.refine_id),
                               refinement);
        } else {
          IAAI.Encode(&encoder, static_cast<int64_t>(symbol.aggregate.size()));
          TextParams aggregate;
          aggregate.width = width;
          aggregate.height = height;
          aggregate.refine = true;
          aggregate.rtemplate = params.rtemplate;
          for (int k = 0; k < 4; ++k) aggregate.rat[k] = params.rat[k];
          EncodeTextRegionInto(&encoder, &text, gr_contexts, aggregate, known, symbol.aggregate);
        }
      }
      known.push_back(symbol.bitmap);
    }
    IADW.EncodeOOB(&encoder);
  }
  size_t index = 0;
  for (bool flag = false; index < export_flags.size(); flag = !flag) {
    size_t run = 0;
    while (index + run < export_flags.size() && export_flags[index + run] == flag) ++run;
    IAEX.Encode(&encoder, static_cast<int64_t>(run));
    index += run;
  }
  Append(&out, encoder.Finish());
  return out;
}

namespace {

// The collective bitmap of a pattern dictionary.
Bitmap Collective(const std::vector<Bitmap>& patterns) {
  const int w = patterns[0].width, h = patterns[0].height;
  Bitmap collective(w * static_cast<int>(patterns.size()), h);
  for (size_t g = 0; g < patterns.size(); ++g) Compose(&collective, patterns[g], g * w, 0, 0);
  return collective;
}

}  // namespace

Bytes PatternDictData(const std::vector<Bitmap>& patterns, bool mmr, int hdtemplate) {
  Bytes out;
  out.push_back(static_cast<uint8_t>((mmr ? 1 : 0) | (hdtemplate << 1)));
  out.push_back(static_cast<uint8_t>(patterns[0].width));
  out.push_back(static_cast<uint8_t>(patterns[0].height));
  PutU32(&out, static_cast<uint32_t>(patterns.size() - 1));
  const Bitmap collective = Collective(patterns);
  if (mmr) {
    Append(&out, EncodeMMR(collective));
    return out;
  }
  GenericParams params;
  params.gbtemplate = hdtemplate;
  const int8_t at[8] = {static_cast<int8_t>(-patterns[0].width), 0, -3, -1, 2, -2, -2, -2};
  for (int i = 0; i < 8; ++i) params.at[i] = at[i];
  Append(&out, EncodeGeneric(collective, params));
  return out;
}

namespace {

void CellPosition(const HalftoneParams& params, uint32_t mg, uint32_t ng, int64_t* x, int64_t* y) {
  *x = (int64_t{params.hgx} + int64_t{mg} * params.hry + int64_t{ng} * params.hrx) >> 8;
  *y = (int64_t{params.hgy} + int64_t{mg} * params.hrx - int64_t{ng} * params.hry) >> 8;
}

}  // namespace

Bytes HalftoneRegionData(uint32_t width, uint32_t height, uint32_t x, uint32_t y, int op,
                         const HalftoneParams& params, const std::vector<Bitmap>& patterns,
                         const std::vector<uint32_t>& grays) {
  Bytes out = RegionInfo(width, height, x, y, op);
  out.push_back(static_cast<uint8_t>((params.mmr ? 1 : 0) | (params.htemplate << 1) |
                                     (params.enable_skip ? 8 : 0) | (params.combop << 4) |
                                     (params.defpixel << 7)));
  PutU32(&out, params.grid_width);
  PutU32(&out, params.grid_height);
  PutU32(&out, static_cast<uint32_t>(params.hgx));
  PutU32(&out, static_cast<uint32_t>(params.hgy));
  PutU16(&out, params.hrx);
  PutU16(&out, params.hry);

  const int gw = static_cast<int>(params.grid_width), gh = static_cast<int>(params.grid_height);
  Bitmap skip(gw, gh);
  if (params.enable_skip && !params.mmr) {
    for (int mg = 0; mg < gh; ++mg) {
      for (int ng = 0; ng < gw; ++ng) {
        int64_t px, py;
        CellPosition(params, mg, ng, &px, &py);
        if (px + patterns[0].width <= 0 || px >= width || py + patterns[0].height <= 0 ||
            py >= height) {
          skip.Set(ng, mg, 1);
        }
      }
    }
  }
  const int bpp = std::max(1, CodeLength(patterns.size()));
  auto bit = [&](int ng, int mg, int j) {
    if (skip.Get(ng, mg) || j >= bpp) return 0;
    return static_cast<int>((grays[static_cast<size_t>(mg) * gw + ng] >> j) & 1);
  };
  MQEncoder encoder;
  MQContexts contexts(GenericContextCount(params.htemplate));
  GenericParams generic;
  generic.gbtemplate = params.htemplate;
  const int8_t at[8] = {
      static_cast<int8_t>(params.htemplate <= 1 ? 3 : 2), -1, -3, -1, 2, -2, -2, -2};
  for (int i = 0; i < 8; ++i) generic.at[i] = at[i];
  if (params.enable_skip && !params.mmr) generic.skip = &skip;
  for (int j = bpp - 1; j >= 0; --j) {
    Bitmap plane(gw, gh);
    for (int mg = 0; mg < gh; ++mg) {
      for (int ng = 0; ng < gw; ++ng) plane.Set(ng, mg, bit(ng, mg, j) ^ bit(ng, mg, j + 1));
    }
    if (params.mmr) {
      Append(&out, EncodeMMR(plane, /*eofb=*/true));
    } else {
      EncodeGenericInto(&encoder, &contexts, plane, generic);
    }
  }
  if (!params.mmr) Append(&out, encoder.Finish());
  return out;
}

Bitmap RenderHalftoneRegion(uint32_t width, uint32_t height, const HalftoneParams& params,
                            const std::vector<Bitmap>& patterns,
                            const std::vector<uint32_t>& grays) {
  Bitmap region(static_cast<int>(width), static_cast<int>(height));
  for (auto& pixel : region.pixels) pixel = static_cast<uint8_t>(params.defpixel);
  for (uint32_t mg = 0; mg < params.grid_height; ++mg) {
    for (uint32_t ng = 0; ng < params.grid_width; ++ng) {
      const uint32_t gray = grays[static_cast<size_t>(mg) * params.grid_width + ng];
      if (gray >= patterns.size()) continue;
      int64_t x, y;
      CellPosition(params, mg, ng, &x, &y);
      Compose(&region, patterns[gray], x, y, params.combop);
    }
  }
  return region;
}

void BitWriter::Put(uint64_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
    ++count_;
  }
}

namespace {

struct StandardCode {
  int32_t code;
  int32_t length;
  int32_t range_length;
  int64_t range_low;
};

std::vector<StandardCode> StandardCodes(int table, bool* htoob) {
  TestAllocator allocator;
  auto built = CKL_JBig2HuffmanTable::CreateStandard(&allocator, table);
  std::vector<StandardCode> codes;
  for (KL_INT32 i = 0; i < built->GetLineCount(); ++i) {
    codes.push_back({built->GetCode(i), built->GetPrefixLength(i), built->GetRangeLength(i),
                     built->GetRangeLow(i)});
  }
  *htoob = built->IsHTOOB();
  return codes;
}

}  // namespace

void PutHuffman(BitWriter* writer, int table, int64_t value) {
  bool htoob;
  const std::vector<StandardCode> codes = StandardCodes(table, &htoob);
  const size_t lower = codes.size() - (htoob ? 3 : 2);
  for (size_t i = 0; i < lower; ++i) {
    const StandardCode& c = codes[i];
    if (c.length && value >= c.range_low && value < c.range_low + (int64_t{1} << c.range_length)) {
      writer->Put(static_cast<uint32_t>(c.code), c.length);
      writer->Put(static_cast<uint64_t>(value - c.range_low), c.range_length);
      return;
    }
  }
  const StandardCode& low = codes[lower];
  const StandardCode& high = codes[lower + 1];
  if (low.length && value <= low.range_low) {
    writer->Put(static_cast<uint32_t>(low.code), low.length);
    writer->Put(static_cast<uint64_t>(low.range_low - value), 32);
  } else {
    writer->Put(static_cast<uint32_t>(high.code), high.length);
    writer->Put(static_cast<uint64_t>(value - high.range_low), 32);
  }
}

void PutHuffmanOOB(BitWriter* writer, int table) {
  bool htoob;
  const std::vector<StandardCode> codes = StandardCodes(table, &htoob);
  writer->Put(static_cast<uint32_t>(codes.back().code), codes.back().length);
}

namespace {

// Canonical prefix codes (T.88 B.3) for a list of lengths.
std::vector<uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
  int max_length = 0;
  for (int length : lengths) max_length = std::max(max_length, length);
  std::vector<uint32_t> count(max_length + 2, 0);
  for (int length : lengths) ++count[length];
  count[0] = 0;
  std::vector<uint32_t> codes(lengths.size(), 0);
  uint32_t first = 0;
  for (int length = 1; length <= max_length; ++length) {
    first = (first + count[length - 1]) << 1;
    uint32_t next = first;
    for (size_t i = 0; i < lengths.size(); ++i) {
      if (lengths[i] == length) codes[i] = next++;
    }
  }
  return codes;
}

struct UserLines {
  std::vector<int> prefix;
  std::vector<int> range_length;
  std::vector<int64_t> range_low;
  std::vector<uint32_t> codes;
};

UserLines Lines(const UserTable& table) {
  UserLines out;
  int64_t low = table.low;
  for (const auto& [prefix, range] : table.lines) {
    out.prefix.push_back(prefix);
    out.range_length.push_back(range);
    out.range_low.push_back(low);
    low += int64_t{1} << range;
  }
  out.prefix.push_back(table.lower_prefix);
  out.range_length.push_back(32);
  out.range_low.push_back(int64_t{table.low} - 1);
  out.prefix.push_back(table.upper_prefix);
  out.range_length.push_back(32);
  out.range_low.push_back(table.high);
  if (table.htoob) {
    out.prefix.push_back(table.oob_prefix);
    out.range_length.push_back(0);
    out.range_low.push_back(0);
  }
  out.codes = CanonicalCodes(out.prefix);
  return out;
}

}  // namespace

Bytes TableSegmentData(const UserTable& table) {
  int max_prefix = std::max({table.lower_prefix, table.upper_prefix, table.oob_prefix});
  int max_range = 0;
  for (const auto& [prefix, range] : table.lines) {
    max_prefix = std::max(max_prefix, prefix);
    max_range = std::max(max_range, range);
  }
  const int htps = std::max(1, CodeLength(max_prefix + 1));
  const int htrs = std::max(1, CodeLength(max_range + 1));
  BitWriter writer;
  writer.Put((table.htoob ? 1 : 0) | ((htps - 1) << 1) | ((htrs - 1) << 4), 8);
  writer.Put(static_cast<uint32_t>(table.low), 32);
  writer.Put(static_cast<uint32_t>(table.high), 32);
  for (const auto& [prefix, range] : table.lines) {
    writer.Put(prefix, htps);
    writer.Put(range, htrs);
  }
  writer.Put(table.lower_prefix, htps);
  writer.Put(table.upper_prefix, htps);
  if (table.htoob) writer.Put(table.oob_prefix, htps);
  return writer.bytes();
}

void PutUserHuffman(BitWriter* writer, const UserTable& table, int64_t value) {
  const UserLines lines = Lines(table);
  const size_t lower = table.lines.size();
  for (size_t i = 0; i < lower; ++i) {
    if (lines.prefix[i] && value >= lines.range_low[i] &&
        value < lines.range_low[i] + (int64_t{1} << lines.range_length[i])) {
      writer->Put(lines.codes[i], lines.prefix[i]);
      writer->Put(static_cast<uint64_t>(value - lines.range_low[i]), lines.range_length[i]);
      return;
    }
  }
  if (value < table.low) {
    writer->Put(lines.codes[lower], lines.prefix[lower]);
    writer->Put(static_cast<uint64_t>(lines.range_low[lower] - value), 32);
  } else {
    writer->Put(lines.codes[lower + 1], lines.prefix[lower + 1]);
    writer->Put(static_cast<uint64_t>(value - table.high), 32);
  }
}

void PutUserHuffmanOOB(BitWriter* writer, const UserTable& table) {
  const UserLines lines = Lines(table);
  writer->Put(lines.codes.back(), lines.prefix.back());
}

Bytes SymbolDictDataHuffman(const std::vector<Bitmap>& symbols,
                            const std::vector<bool>& export_flags, int dh, int dw, bool mmr) {
  Bytes out;
  PutU16(&out, static_cast<uint16_t>(1 | (dh << 2) | (dw << 4)));
  uint32_t exported = 0;
  for (bool flag : export_flags) exported += flag ? 1 : 0;
  PutU32(&out, exported);
  PutU32(&out, static_cast<uint32_t>(symbols.size()));
  const int dh_table = dh ? 5 : 4;
  const int dw_table = dw ? 3 : 2;
  BitWriter writer;
  int prev_height = 0;
  for (size_t i = 0; i < symbols.size();) {
    const int height = symbols[i].height;
    PutHuffman(&writer, dh_table, height - prev_height);
    prev_height = height;
    int prev_width = 0;
    int total_width = 0;
    const size_t first = i;
    for (; i < symbols.size() && symbols[i].height == height; ++i) {
      PutHuffman(&writer, dw_table, symbols[i].width - prev_width);
      prev_width = symbols[i].width;
      total_width += symbols[i].width;
    }
    PutHuffmanOOB(&writer, dw_table);
    Bitmap collective(total_width, height);
    int x = 0;
    for (size_t k = first; k < i; ++k) {
      Compose(&collective, symbols[k], x, 0, 0);
      x += symbols[k].width;
    }
    if (mmr) {
      const Bytes coded = EncodeMMR(collective);
      PutHuffman(&writer, 1, static_cast<int64_t>(coded.size()));
      writer.PutBytes(coded);
    } else {
      PutHuffman(&writer, 1, 0);
      writer.PutBytes(PackRows(collective, (total_width + 7) / 8));
    }
  }
  size_t index = 0;
  for (bool flag = false; index < export_flags.size(); flag = !flag) {
    size_t run = 0;
    while (index + run < export_flags.size() && export_flags[index + run] == flag) ++run;
    PutHuffman(&writer, 1, static_cast<int64_t>(run));
    index += run;
  }
  writer.Align();
  Append(&out, writer.bytes());
  return out;
}

namespace {

// The Huffman-coded instances of a text region (T.88 6.4.5 with SBHUFF 1),
// each symbol ID written by put_id.
struct HuffmanInstanceTables {
  int fs, ds, dt, rd;
  const UserTable* user_ds;  // instead of ds when set
};

void PutHuffmanInstances(BitWriter* writer, const TextParams& params,
                         const HuffmanInstanceTables& tables,
                         const std::function<void(uint32_t)>& put_id,
                         const std::vector<Bitmap>& symbols,
                         const std::vector<TextInstance>& instances, MQContexts* gr_contexts) {
  auto put_ds = [&](int64_t value) {
    if (tables.user_ds) {
      PutUserHuffman(writer, *tables.user_ds, value);
    } else {
      PutHuffman(writer, tables.ds, value);
    }
  };
  int log_strips = 1;
  while ((1 << log_strips) < params.strips) ++log_strips;
  int64_t STRIPT = 0;
  PutHuffman(writer, tables.dt, 0);
  int64_t FIRSTS = 0;
  size_t i = 0;
  while (i < instances.size()) {
    const int64_t strip = FloorDiv(instances[i].t, params.strips);
    const int64_t strip_t = strip * params.strips;
    PutHuffman(writer, tables.dt, (strip_t - STRIPT) / params.strips);
    STRIPT = strip_t;
    int64_t CURS = 0;
    for (bool first = true;
         i < instances.size() && FloorDiv(instances[i].t, params.strips) == strip;
         first = false, ++i) {
      const TextInstance& instance = instances[i];
      if (first) {
        PutHuffman(writer, tables.fs, instance.s - FIRSTS);
        FIRSTS = instance.s;
      } else {
        put_ds(instance.s - CURS - params.dsoffset);
      }
      CURS = instance.s;
      if (params.strips > 1) writer->Put(static_cast<uint64_t>(instance.t - strip_t), log_strips);
      put_id(instance.id);
      if (params.refine) writer->Put(instance.refine ? 1 : 0, 1);
      if (instance.refine) {
        RefinementParams refinement;
        refinement.grtemplate = params.rtemplate;
        for (int k = 0; k < 4; ++k) refinement.at[k] = params.rat[k];
        refinement.dx = (instance.rdw >> 1) + instance.rdx;
        refinement.dy = (instance.rdh >> 1) + instance.rdy;
        MQEncoder encoder;
        EncodeRefinementInto(&encoder, gr_contexts, instance.refined, symbols.at(instance.id),
                             refinement);
        const Bytes coded = encoder.Finish();
        PutHuffman(writer, tables.rd, instance.rdw);
        PutHuffman(writer, tables.rd, instance.rdh);
        PutHuffman(writer, tables.rd, instance.rdx);
        PutHuffman(writer, tables.rd, instance.rdy);
        PutHuffman(writer, 1, static_cast<int64_t>(coded.size()));
        writer->PutBytes(coded);
      }
      const Bitmap& placed = InstanceBitmap(symbols, instance);
      CURS += (params.transposed ? placed.height : placed.width) - 1;
    }
    if (tables.user_ds) {
      PutUserHuffmanOOB(writer, *tables.user_ds);
    } else {
      PutHuffmanOOB(writer, tables.ds);
    }
  }
}

}  // namespace

Bytes TextRegionDataHuffman(uint32_t x, uint32_t y, int op, const TextParams& params,
                            const TextHuffman& huffman, const std::vector<Bitmap>& symbols,
                            const std::vector<TextInstance>& instances) {
  Bytes out = TextRegionHeader(x, y, op, params, true, static_cast<uint32_t>(instances.size()));
  PutU16(&out, static_cast<uint16_t>(huffman.fs | (huffman.ds << 2) | (huffman.dt << 4) |
                                     (huffman.rd << 6) | (huffman.rd << 8) | (huffman.rd << 10) |
                                     (huffman.rd << 12)));
  if (params.refine && params.rtemplate == 0) {
    for (int8_t at : params.rat) out.push_back(static_cast<uint8_t>(at));
  }
  PutU32(&out, static_cast<uint32_t>(instances.size()));

  BitWriter writer;
  // Symbol ID table: one run code per distinct length, and run code 32 to
  // repeat the previous length, all of one code length.
  std::vector<int> run_lengths(35, 0);
  std::vector<int> used;
  for (int length : huffman.code_lengths) {
    if (std::find(used.begin(), used.end(), length) == used.end()) used.push_back(length);
  }
  const int run_bits = std::max(1, CodeLength(used.size() + 1));
  for (int length : used) run_lengths[length] = run_bits;
  run_lengths[32] = run_bits;
  for (int length : run_lengths) writer.Put(length, 4);
  const std::vector<uint32_t> run_codes = CanonicalCodes(run_lengths);
  const std::vector<int>& lengths = huffman.code_lengths;
  for (size_t i = 0; i < lengths.size();) {
    size_t same = 0;
    while (i > 0 && i + same < lengths.size() && lengths[i + same] == lengths[i - 1] && same < 6) {
      ++same;
    }
    if (same >= 3) {
      writer.Put(run_codes[32], run_bits);
      writer.Put(same - 3, 2);
      i += same;
    } else {
      writer.Put(run_codes[lengths[i]], run_bits);
      ++i;
    }
  }
  writer.Align();
  const std::vector<uint32_t> symbol_codes = CanonicalCodes(lengths);

  const int fs_table = huffman.fs ? 7 : 6;
  const int ds_table = 8 + huffman.ds;
  const int dt_table = 11 + huffman.dt;
  const int rd_table = huffman.rd ? 15 : 14;
  MQContexts gr_contexts(params.rtemplate ? 1024 : 8192);
  PutHuffmanInstances(
      &writer, params,
      {fs_table, ds_table, dt_table, rd_table, huffman.ds == 3 ? huffman.user_ds : nullptr},
      [&](uint32_t id) { writer.Put(symbol_codes[id], lengths[id]); }, symbols, instances,
      &gr_contexts);
  writer.Align();
  Append(&out, writer.bytes());
  return out;
}

Bytes SymbolDictDataHuffmanRefAgg(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                                  const std::vector<NewSymbol>& symbols,
                                  const std::vector<bool>& export_flags, int aggregate_code_len) {
  Bytes out;
  // SDHUFF, SDREFAGG; DH B.4, DW B.2, BMSIZE and AGGINST B.1.
  PutU16(&out, static_cast<uint16_t>(1 | 2 | (params.rtemplate << 12)));
  if (params.rtemplate == 0) {
    for (int8_t at : params.rat) out.push_back(static_cast<uint8_t>(at));
  }
  uint32_t exported = 0;
  for (bool flag : export_flags) exported += flag ? 1 : 0;
  PutU32(&out, exported);
  PutU32(&out, static_cast<uint32_t>(symbols.size()));

  BitWriter writer;
  MQContexts gr_contexts(params.rtemplate ? 1024 : 8192);
  const int id_bits = std::max(1, CodeLength(inputs.size() + symbols.size()));
  std::vector<Bitmap> known = inputs;
  int prev_height = 0;
  for (size_t i = 0; i < symbols.size();) {
    const int height = symbols[i].bitmap.height;
    PutHuffman(&writer, 4, height - prev_height);
    prev_height = height;
    int prev_width = 0;
    for (; i < symbols.size() && symbols[i].bitmap.height == height; ++i) {
      const NewSymbol& symbol = symbols[i];
      const int width = symbol.bitmap.width;
      PutHuffman(&writer, 2, width - prev_width);
      prev_width = width;
      if (symbol.refine_id >= 0) {
        PutHuffman(&writer, 1, 1);
        writer.Put(static_cast<uint64_t>(symbol.refine_id), id_bits);
        PutHuffman(&writer, 15, symbol.rdx);
        PutHuffman(&writer, 15, symbol.rdy);
        RefinementParams refinement;
        refinement.grtemplate = params.rtemplate;
        for (int k = 0; k < 4; ++k) refinement.at[k] = params.rat[k];
        refinement.dx = symbol.rdx;
        refinement.dy = symbol.rdy;
        MQEncoder encoder;
        EncodeRefinementInto(&encoder, &gr_contexts, symbol.bitmap, known.at(symbol.refine_id),
                             refinement);
        const Bytes coded = encoder.Finish();
        PutHuffman(&writer, 1, static_cast<int64_t>(coded.size()));
        writer.PutBytes(coded);
      } else {
        PutHuffman(&writer, 1, static_cast<int64_t>(symbol.aggregate.size()));
        TextParams aggregate;
        aggregate.width = width;
        aggregate.height = height;
        aggregate.refine = true;
        aggregate.rtemplate = params.rtemplate;
        for (int k = 0; k < 4; ++k) aggregate.rat[k] = params.rat[k];
        const int code_len =
            aggregate_code_len > 0 ? aggregate_code_len : std::max(1, CodeLength(known.size()));
        PutHuffmanInstances(
            &writer, aggregate, {6, 8, 11, 15, nullptr},
            [&](uint32_t id) { writer.Put(id, code_len); }, known, symbol.aggregate, &gr_contexts);
      }
      known.push_back(symbol.bitmap);
    }
    PutHuffmanOOB(&writer, 2);
  }
  size_t index = 0;
  for (bool flag = false; index < export_flags.size(); flag = !flag) {
    size_t run = 0;
    while (index + run < export_flags.size() && export_flags[index + run] == flag) ++run;
    PutHuffman(&writer, 1, static_cast<int64_t>(run));
    index += run;
  }
  writer.Align();
  Append(&out, writer.bytes());
  return out;
}

}  // namespace jbig2_test
