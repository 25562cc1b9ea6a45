#include "dialogs/creader_glyphset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_set>

namespace creader_glyphset {

// Big-endian reads that fail instead of running past the end.
class Reader {
 public:
  // Reads stop at `end` (at most the bytes' end).
  Reader(const std::vector<uint8_t>& bytes, size_t at, size_t end = SIZE_MAX)
      : bytes_(bytes), at_(at), end_(std::min(end, bytes.size())) {}
  bool U8(uint8_t* out) {
    if (at_ >= end_) return false;
    *out = bytes_[at_++];
    return true;
  }
  bool U16(uint16_t* out) {
    if (at_ > end_ || end_ - at_ < 2) return false;
    *out = static_cast<uint16_t>((bytes_[at_] << 8) | bytes_[at_ + 1]);
    at_ += 2;
    return true;
  }
  bool I16(int16_t* out) {
    uint16_t value = 0;
    if (!U16(&value)) return false;
    *out = static_cast<int16_t>(value);
    return true;
  }
  bool U32(uint32_t* out) {
    uint16_t high = 0;
    uint16_t low = 0;
    if (!U16(&high) || !U16(&low)) return false;
    *out = (static_cast<uint32_t>(high) << 16) | low;
    return true;
  }
  bool Skip(size_t count) {
    if (at_ > end_ || end_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_;
  size_t end_;
};

struct Table {
  uint32_t offset = 0;
  uint32_t length = 0;
  bool found = false;
};

struct FontPoint {
  double x;
  double y;
};

// Builds one contour's cubic point list in font units: consecutive
// on-curve points become straight segments, an off-curve point between two
// points a quadratic curve raised to a cubic, and two consecutive off-curve
// points get their mid-point as an implied on-curve point.
class ContourBuilder {
 public:
  explicit ContourBuilder(std::vector<FontPoint>* out) : out_(out) {}
  void Start(FontPoint p) {
    start_ = current_ = p;
    out_->push_back(p);
  }
  void Line(FontPoint to) {
    out_->push_back(current_);
    out_->push_back(to);
    out_->push_back(to);
    current_ = to;
  }
  void Quad(FontPoint control, FontPoint to) {
    out_->push_back({current_.x + 2.0 / 3.0 * (control.x - current_.x),
                     current_.y + 2.0 / 3.0 * (control.y - current_.y)});
    out_->push_back({to.x + 2.0 / 3.0 * (control.x - to.x), to.y + 2.0 / 3.0 * (control.y - to.y)});
    out_->push_back(to);
    current_ = to;
  }
  void Close(const FontPoint* pending) {
    if (pending)
      Quad(*pending, start_);
    else if (current_.x != start_.x || current_.y != start_.y)
      Line(start_);
  }

 private:
  std::vector<FontPoint>* out_;
  FontPoint start_{};
  FontPoint current_{};
};

FontPoint Mid(FontPoint a, FontPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void BuildContour(const std::vector<FontPoint>& points, const std::vector<bool>& on,
                  std::vector<FontPoint>* out) {
  const size_t count = points.size();
  if (count == 0) return;
  size_t first_on = count;
  for (size_t i = 0; i < count; ++i)
    if (on[i]) {
      first_on = i;
      break;
    }
  ContourBuilder builder(out);
  // The walk starts at an on-curve point, or, when there is none, at the
  // implied point between the last and the first.
  size_t begin = 0;
  if (first_on == count) {
    builder.Start(Mid(points[count - 1], points[0]));
  } else {
    builder.Start(points[first_on]);
    begin = first_on + 1;
  }
  const size_t steps = first_on == count ? count : count - 1;
  bool has_pending = false;
  FontPoint pending{};
  for (size_t n = 0; n < steps; ++n) {
    const size_t i = (begin + n) % count;
    if (on[i]) {
      if (has_pending)
        builder.Quad(pending, points[i]);
      else
        builder.Line(points[i]);
      has_pending = false;
    } else {
      if (has_pending) builder.Quad(pending, Mid(pending, points[i]));
      pending = points[i];
      has_pending = true;
    }
  }
  builder.Close(has_pending ? &pending : nullptr);
}

LONG ToPixel(double value) {
  if (!(value > -1e9)) return -1000000000;
  if (value > 1e9) return 1000000000;
  return static_cast<LONG>(std::lround(value));
}

}  // namespace creader_glyphset

using creader_glyphset::FontPoint;
using creader_glyphset::Reader;
using creader_glyphset::Table;

CReader_GlyphSet::LoadResult CReader_GlyphSet::Load(const uint8_t* data, size_t size) {
  *this = CReader_GlyphSet();
  if (!data || size < 12 || size > UINT32_MAX) return LoadResult::kNotTrueType;
  program_.assign(data, data + size);
  Reader header(program_, 0);
  uint32_t version = 0;
  uint16_t table_count = 0;
  header.U32(&version);
  header.U16(&table_count);
  if (version != 0x00010000) {
    program_.clear();
    return LoadResult::kNotTrueType;
  }
  Table glyf, head, loca, maxp;
  Reader directory(program_, 12);
  for (uint16_t i = 0; i < table_count; ++i) {
    uint32_t tag = 0, checksum = 0, offset = 0, length = 0;
    if (!directory.U32(&tag) || !directory.U32(&checksum) || !directory.U32(&offset) ||
        !directory.U32(&length))
      break;
    Table* table = tag == 0x676C7966   ? &glyf
                   : tag == 0x68656164 ? &head
                   : tag == 0x6C6F6361 ? &loca
                   : tag == 0x6D617870 ? &maxp
                                       : nullptr;
    if (!table || table->found) continue;
    *table = {offset, length, true};
  }
  const auto fits = [&](const Table& t, uint32_t least) {
    return t.found && t.length >= least && t.offset <= size && size - t.offset >= t.length;
  };
  uint32_t maxp_version = 0;
  uint16_t glyph_count = 0;
  int16_t loc_format = 0;
  bool ok = fits(glyf, 0) && fits(head, 54) && fits(loca, 0) && fits(maxp, 6);
  if (ok) {
    Reader m(program_, maxp.offset);
    m.U32(&maxp_version);
    m.U16(&glyph_count);
    Reader h(program_, head.offset + 36);
    h.I16(&x_min_);
    h.I16(&y_min_);
    h.I16(&x_max_);
    h.I16(&y_max_);
    Reader f(program_, head.offset + 50);
    f.I16(&loc_format);
    // A box without width or height would divide the mapping by zero.
    ok = maxp_version == 0x00010000 && x_max_ > x_min_ && y_max_ > y_min_;
  }
  if (!ok) {
    *this = CReader_GlyphSet();
    return LoadResult::kBadFont;
  }
  glyph_count_ = glyph_count;
  glyf_offset_ = glyf.offset;
  glyf_length_ = glyf.length;
  const uint32_t entry_size = loc_format != 0 ? 4 : 2;
  const uint32_t entries = loca.length / entry_size;
  const auto entry = [&](uint32_t i) -> uint64_t {
    Reader r(program_, loca.offset + static_cast<size_t>(i) * entry_size);
    if (entry_size == 4) {
      uint32_t value = 0;
      r.U32(&value);
      return value;
    }
    uint16_t value = 0;
    r.U16(&value);
    return static_cast<uint64_t>(value) * 2;
  };
  offsets_.assign(glyph_count_, 0);
  lengths_.assign(glyph_count_, UINT32_MAX);
  // A glyph's data is read up to the end of 'glyf'; its length only tells
  // an empty glyph (zero) from one with data.
  const uint64_t glyf_end = static_cast<uint64_t>(glyf.offset) + glyf.length;
  for (uint32_t i = 0; i < glyph_count_ && i < entries; ++i) {
    const uint64_t start = glyf_offset_ + entry(i);
    if (start >= glyf_end) {
      if (start == glyf_end && i + 1 < entries && glyf_offset_ + entry(i + 1) == start)
        lengths_[i] = 0;  // an empty glyph at the table's end
      continue;
    }
    offsets_[i] = static_cast<uint32_t>(start);
    const uint64_t next = i + 1 < entries ? glyf_offset_ + entry(i + 1) : glyf_end;
    lengths_[i] =
        static_cast<uint32_t>(next >= start ? std::min(next, glyf_end) - start : glyf_end - start);
  }
  labels_.assign(glyph_count_, 0);
  return LoadResult::kOk;
}

bool CReader_GlyphSet::ReadGlyph(uint32_t index, Glyph* glyph) const {
  if (lengths_[index] == UINT32_MAX) return false;
  if (lengths_[index] == 0) return true;  // an empty glyph: an empty cell
  // Reads stop at the end of 'glyf'.
  Reader r(program_, offsets_[index], static_cast<size_t>(glyf_offset_) + glyf_length_);
  int16_t contour_count = 0;
  if (!r.I16(&contour_count) || !r.Skip(8)) return false;
  if (contour_count < 0 || contour_count > kMaxContours) return false;
  if (contour_count == 0) return true;
  std::vector<uint16_t> ends(static_cast<size_t>(contour_count));
  int32_t budget = 0;
  for (size_t c = 0; c < ends.size(); ++c) {
    if (!r.U16(&ends[c])) return false;
    if (c > 0 && ends[c] <= ends[c - 1]) return false;
    budget += ends[c] + 1;
    if (budget > kMaxPoints) return false;
  }
  uint16_t instructions = 0;
  if (!r.U16(&instructions) || !r.Skip(instructions)) return false;
  const size_t point_count = static_cast<size_t>(ends.back()) + 1;
  glyph->point_count = static_cast<int32_t>(point_count);
  std::vector<uint8_t> flags;
  flags.reserve(point_count);
  while (flags.size() < point_count) {
    uint8_t flag = 0;
    if (!r.U8(&flag)) return false;
    flags.push_back(flag);
    if (flag & 0x08) {
      uint8_t repeat = 0;
      if (!r.U8(&repeat)) return false;
      for (uint8_t k = 0; k < repeat && flags.size() < point_count; ++k) flags.push_back(flag);
    }
  }
  std::vector<FontPoint> points(point_count);
  // x then y: a short form (one byte, the sign in the second bit) or a
  // long form (a signed delta), or the same as the previous one.
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t short_bit = axis == 0 ? 0x02 : 0x04;
    const uint8_t same_bit = axis == 0 ? 0x10 : 0x20;
    int32_t value = 0;
    for (size_t i = 0; i < point_count; ++i) {
      if (flags[i] & short_bit) {
        uint8_t delta = 0;
        if (!r.U8(&delta)) return false;
        value += (flags[i] & same_bit) ? delta : -static_cast<int32_t>(delta);
      } else if (!(flags[i] & same_bit)) {
        int16_t delta = 0;
        if (!r.I16(&delta)) return false;
        value += delta;
      }
      (axis == 0 ? points[i].x : points[i].y) = value;
    }
  }
  size_t first = 0;
  for (uint16_t end : ends) {
    std::vector<FontPoint> contour(points.begin() + static_cast<ptrdiff_t>(first),
                                   points.begin() + end + 1);
    std::vector<bool> on;
    for (size_t i = first; i <= end; ++i) on.push_back(flags[i] & 0x01);
    std::vector<FontPoint> cubic;
    creader_glyphset::BuildContour(contour, on, &cubic);
    std::vector<POINT> mapped;
    mapped.reserve(cubic.size());
    for (const FontPoint& p : cubic) {
      // The cell origin is added by Layout.
      mapped.push_back(
          {creader_glyphset::ToPixel(kBoxInset + (p.x - x_min_) * kBoxSize / (x_max_ - x_min_)),
           creader_glyphset::ToPixel(kBoxInset + (y_max_ - p.y) * kBoxSize / (y_max_ - y_min_))});
    }
    glyph->contours.push_back(std::move(mapped));
    first = static_cast<size_t>(end) + 1;
  }
  return true;
}

void CReader_GlyphSet::Layout(int32_t width) {
  columns_ = std::max<int32_t>(1, width / kCellWidth);
  glyphs_.clear();
  cell_count_ = 0;
  int32_t position = 0;
  std::unordered_set<uint32_t> seen;
  for (uint32_t i = 0; i < glyph_count_; ++i) {
    Glyph glyph;
    glyph.index = i;
    if (!ReadGlyph(i, &glyph)) continue;
    glyph.data_offset = lengths_[i] ? offsets_[i] : 0;
    glyph.cell = position;
    const POINT origin = CellOrigin(glyph.cell);
    for (auto& contour : glyph.contours)
      for (POINT& p : contour) {
        p.x += origin.x;
        p.y += origin.y;
      }
    // A glyph that shares an earlier glyph's data does not advance the
    // position; an empty glyph has no data to share.
    const bool repeated = glyph.data_offset && !seen.insert(glyph.data_offset).second;
    if (!repeated) ++position;
    cell_count_ = glyph.cell + 1;
    glyphs_.push_back(std::move(glyph));
  }
}

POINT CReader_GlyphSet::CellOrigin(int32_t cell) const {
  return {static_cast<LONG>((cell % columns_) * kCellWidth),
          static_cast<LONG>((cell / columns_) * kCellHeight)};
}

char16_t CReader_GlyphSet::Label(uint32_t index) const {
  return index < labels_.size() ? labels_[index] : 0;
}

void CReader_GlyphSet::SetLabel(uint32_t index, char16_t label) {
  if (index < labels_.size()) labels_[index] = label;
}

const CReader_GlyphSet::Glyph* CReader_GlyphSet::GlyphInCell(int32_t cell) const {
  // Cells only grow along the list.
  const auto after = std::upper_bound(glyphs_.begin(), glyphs_.end(), cell,
                                      [](int32_t c, const Glyph& g) { return c < g.cell; });
  if (after == glyphs_.begin() || std::prev(after)->cell != cell) return nullptr;
  return &*std::prev(after);
}

std::vector<uint8_t> CReader_GlyphSet::LabelTable() const {
  std::vector<uint8_t> table;
  table.reserve(glyphs_.size() * 4);
  for (const Glyph& glyph : glyphs_) {
    table.push_back(static_cast<uint8_t>(glyph.index & 0xFF));
    table.push_back(0);
    table.push_back(static_cast<uint8_t>(Label(glyph.index) & 0xFF));
    table.push_back(0);
  }
  return table;
}
