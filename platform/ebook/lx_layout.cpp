#include "platform/ebook/lx_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace lx {
namespace {

bool Invisible(char32_t ch) { return ch == 0xAD || ch == 0x200B || ch == 0xFEFF || ch == U'\n'; }

void InitBreaks() {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });
}

float Finite(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

LayoutParams Sanitize(const LayoutParams& in) {
  LayoutParams p = in;
  p.font_size = Finite(p.font_size, 2, 200, 12);
  p.width = Finite(p.width, 36, 10000, 398.25f);
  p.height = Finite(p.height, 36, 10000, 499.5f);
  p.margin = Finite(p.margin, 0, std::min(p.width, p.height) / 4, 16);
  p.line_spacing = Finite(p.line_spacing, 0.5f, 5, 1);
  return p;
}

Paginator::Paginator(const Flow* flow, Font* font, const LayoutParams& params)
    : flow_(flow), font_(font), p_(Sanitize(params)) {
  InitBreaks();
  content_w_ = p_.width - 2 * p_.margin;
  content_h_ = p_.height - 2 * p_.margin;
}

float Paginator::LineHeight(float size) const {
  const float natural =
      size * (font_->ascender() - font_->descender() + font_->line_gap()) / font_->units_per_em();
  return std::max(natural, 1.2f * size) * p_.line_spacing;
}

float Paginator::LeftMargin(const Block& b) const {
  const float margins = b.margin_left + b.margin_right;
  return margins < 0 || margins > content_w_ * 0.75f ? 0 : b.margin_left;
}

float Paginator::Avail(const Block& b, bool first_line) const {
  float margins = b.margin_left + b.margin_right;
  if (margins < 0 || margins > content_w_ * 0.75f) margins = 0;
  float avail = content_w_ - margins;
  if (first_line) avail -= std::clamp(b.indent, 0.0f, avail / 2);
  return avail;
}

void KeptBreaks::Keep(uint32_t block, const Vector<char>& breaks) {
  Vector<uint8_t> packed((breaks.size() + 3) / 4, 0);
  for (size_t k = 0; k < breaks.size(); ++k)
    packed[k / 4] |= static_cast<uint8_t>((breaks[k] & 3) << (k % 4 * 2));
  // Both lists grow together or not at all when the pool runs out.
  const size_t room = std::max<size_t>(8, blocks_.size() * 2);
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(room);
  if (packed_.size() == packed_.capacity()) packed_.reserve(room);
  blocks_.push_back(block);
  packed_.push_back(std::move(packed));
}

const uint8_t* KeptBreaks::Find(uint32_t block) const {
  const auto it = std::lower_bound(blocks_.begin(), blocks_.end(), block);
  return it != blocks_.end() && *it == block ? packed_[size_t(it - blocks_.begin())].data()
                                             : nullptr;
}

namespace {

// The run of character k: the last one starting at or before it.
size_t RunAt(const Block& b, uint32_t k) {
  const auto after =
      std::upper_bound(b.runs.begin(), b.runs.end(), k,
                       [](uint32_t at, const lx::Run& run) { return at < run.start; });
  return after == b.runs.begin() ? 0 : size_t(after - b.runs.begin()) - 1;
}

// Characters measured at once past the one a line reads.
constexpr uint32_t kMeasureStep = 256;

}  // namespace

void Paginator::Measure(uint32_t bi, uint32_t from) {
  const Block& b = flow_->blocks[bi];
  const size_t n = b.text.size();
  measuring_ = &b;
  advance_.clear();
  glyphs_.clear();
  packed_ = kept_ && n > KeptBreaks::kFromChars ? kept_->Find(bi) : nullptr;
  base_ = measured_ = packed_ ? from : 0;
  if (packed_ || n == 0) return;
  advance_.reserve(n);
  glyphs_.reserve(n);
  breaks_.assign(n, LINEBREAK_NOBREAK);
  // The breaker reads U+FFFF as the end of its text and stops on a broken
  // assertion; it sees U+FFFD there (and for surrogates), the page still the
  // character.
  breakable_.assign(b.text.begin(), b.text.end());
  for (utf32_t& c : breakable_)
    if (c == 0xFFFF || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
  set_linebreaks_utf32(breakable_.data(), n, "", breaks_.data());
  if (keep_ && n > KeptBreaks::kFromChars) keep_->Keep(bi, breaks_);
}

char Paginator::BreakAt(uint32_t k) const {
  return packed_ ? static_cast<char>(packed_[k / 4] >> (k % 4 * 2) & 3) : breaks_[k];
}

void Paginator::MeasureTo(uint32_t end) {
  const Block& b = *measuring_;
  const uint32_t n = static_cast<uint32_t>(b.text.size());
  if (end <= measured_ || measured_ >= n) return;
  end = std::min(n, std::max(end, measured_ + kMeasureStep));
  advance_.resize(end - base_, 0);
  glyphs_.resize(end - base_, 0);
  const float upem = font_->units_per_em();
  size_t r = RunAt(b, measured_);
  for (uint32_t i = measured_; i < end; ++i) {
    while (r + 1 < b.runs.size() && b.runs[r + 1].start <= i) ++r;
    const char32_t ch = b.text[i];
    if (Invisible(ch)) continue;
    const lx::Run& run = b.runs[r];
    const uint32_t g = font_->Glyph(ch);
    glyphs_[i - base_] = g;
    int32_t units = font_->Advance(g, run.bold);
    if (i > run.start && i > 0 && !Invisible(b.text[i - 1]))
      units += font_->Kerning(i > base_ ? glyphs_[i - 1 - base_] : font_->Glyph(b.text[i - 1]), g);
    advance_[i - base_] = units * run.size / upem;
  }
  measured_ = end;
}

bool Paginator::NextLine(uint32_t* at, Line* out) {
  const Block& b = *measuring_;
  const uint32_t n = static_cast<uint32_t>(b.text.size());
  uint32_t i = *at;
  if (i >= n) return false;
  const uint32_t begin = i;
  const float avail = Avail(b, begin == 0);
  float w = 0;
  int64_t last_break = -1;
  uint32_t end = n;
  bool last = true;
  while (true) {
    if (i >= n) {
      end = n;
      last = true;
      break;
    }
    const char32_t ch = b.text[i];
    if (ch == U'\n') {
      end = i + 1;
      last = true;
      break;
    }
    if (i >= measured_) MeasureTo(i + 1);
    const float a = AdvanceAt(i);
    if (ch != U' ' && i > begin && w + a > avail) {
      end = last_break >= begin ? static_cast<uint32_t>(last_break + 1) : i;
      last = false;
      break;
    }
    w += a;
    // A mandatory break right before a forced one is that one.
    const char brk = BreakAt(i);
    if (brk == LINEBREAK_MUSTBREAK && i + 1 < n && b.text[i + 1] != U'\n') {
      end = i + 1;
      last = true;
      break;
    }
    if (brk == LINEBREAK_ALLOWBREAK) last_break = i;
    ++i;
  }
  MeasureTo(end);
  Line line{begin, end, 0, 0, 0, last, 0};
  uint32_t visible_end = end;
  while (visible_end > begin &&
         (b.text[visible_end - 1] == U' ' || b.text[visible_end - 1] == U'\n'))
    --visible_end;
  const float default_size = b.runs.empty() ? p_.font_size : b.runs[0].size;
  float max_size = 0;
  size_t r = RunAt(b, begin);
  for (uint32_t k = begin; k < std::max(visible_end, begin + 1) && k < n; ++k) {
    while (r + 1 < b.runs.size() && b.runs[r + 1].start <= k) ++r;
    max_size = std::max(max_size, b.runs.empty() ? p_.font_size : b.runs[r].size);
    if (k < visible_end) {
      line.width += AdvanceAt(k);
      if (b.text[k] == U' ') ++line.spaces;
    }
  }
  if (max_size <= 0) max_size = default_size;
  line.height = LineHeight(max_size);
  const float em = font_->units_per_em();
  const float glyph_h = max_size * (font_->ascender() - font_->descender()) / em;
  line.ascent = (line.height - glyph_h) / 2 + max_size * font_->ascender() / em;
  *out = line;
  *at = end;
  return true;
}

void Paginator::Emit(const Block& b, const Line& line, float top, PageContent* content) {
  const float avail = Avail(b, line.begin == 0);
  const float x_first = p_.margin + LeftMargin(b) + (Avail(b, false) - avail);
  float x = x_first;
  const float extra = std::max(0.0f, avail - line.width);
  float stretch = 0;
  switch (b.align) {
    case Align::kLeft:
      break;
    case Align::kRight:
      x += extra;
      break;
    case Align::kCenter:
      x += extra / 2;
      break;
    case Align::kJustify:
      if (!line.last && line.spaces > 0) stretch = extra / static_cast<float>(line.spaces);
      break;
  }
  const float baseline = p_.height - p_.margin - (top + line.ascent);
  uint32_t visible_end = line.end;
  while (visible_end > line.begin &&
         (b.text[visible_end - 1] == U' ' || b.text[visible_end - 1] == U'\n'))
    --visible_end;
  size_t r = RunAt(b, line.begin);
  bool first = true;
  for (uint32_t k = line.begin; k < visible_end; ++k) {
    while (r + 1 < b.runs.size() && b.runs[r + 1].start <= k) ++r;
    const char32_t ch = b.text[k];
    if (Invisible(ch)) continue;
    const lx::Run& run = b.runs[r];
    uint8_t flags = (run.bold ? kGlyphBold : 0) | (run.italic ? kGlyphItalic : 0);
    if (first) flags |= kGlyphLineStart;
    first = false;
    content->glyphs.push_back({glyphs_[k - base_], ch, x, baseline, run.size, run.color, flags});
    x += AdvanceAt(k);
    if (ch == U' ') x += stretch;
  }
  if (first) {
    // An empty line still separates the words around it.
    content->glyphs.push_back({0, U' ', x, baseline, p_.font_size, p_.text_color, kGlyphLineStart});
  }
}

void Paginator::NoteAnchors(uint32_t b, const Line* line, float top) {
  if (!anchor_places_) return;
  // Blocks are placed in order and a block's lines too: each anchor is
  // looked at once, in that order.
  const Vector<Anchor>& anchors = flow_->anchors;
  while (anchor_next_ < anchor_order_.size() && anchors[anchor_order_[anchor_next_]].block < b)
    ++anchor_next_;
  for (; anchor_next_ < anchor_order_.size(); ++anchor_next_) {
    const Anchor& anchor = anchors[anchor_order_[anchor_next_]];
    if (anchor.block != b || (line && anchor.offset >= line->end && !line->last)) break;
    AnchorPlace& place = (*anchor_places_)[anchor_order_[anchor_next_]];
    place.page = page_;
    place.x = p_.margin + LeftMargin(flow_->blocks[b]);
    place.y = p_.height - p_.margin - top;
  }
}

bool Paginator::Place(uint32_t bi, uint32_t offset, PageContent* content) {
  const Block& b = flow_->blocks[bi];
  if (offset == 0) {
    if (has_content_ && (b.break_before || force_break_)) {
      if (emitting_) return false;
      has_content_ = false;
      y_ = 0;
    } else if (has_content_) {
      y_ += std::max(pending_bottom_, b.margin_top);
    }
  }
  force_break_ = false;
  if (b.kind == BlockKind::kText && !b.text.empty()) {
    // Lines are found as they are placed: a page ends without the rest of
    // its last block.
    Measure(bi, offset);
    Line line;
    for (uint32_t at = offset; NextLine(&at, &line);)
      if (!PlaceLine(bi, line, content)) return false;
  } else if (b.kind == BlockKind::kText) {
    if (b.keep_empty && offset == 0) {
      const float size = b.runs.empty() ? p_.font_size : b.runs[0].size;
      const float h = LineHeight(size);
      const float ascent = h - (h - size) / 2 - size * -font_->descender() / font_->units_per_em();
      if (!PlaceLine(bi, {0, 0, 0, h, ascent, true, 0}, content)) return false;
    }
  } else if (b.kind == BlockKind::kRule) {
    // Each rule after the first as after a block of its own (a forced break
    // never stands between them).
    const float gap = std::max(b.margin_bottom, b.margin_top);
    for (uint32_t k = offset; k < b.repeat; ++k) {
      if (k > 0 && has_content_) y_ += gap;
      if (!PlaceLine(bi, {k, k, 0, p_.font_size, 0, true, 0}, content)) return false;
    }
  } else {
    float h = p_.font_size;
    if (b.kind == BlockKind::kPicture) {
      const Picture& pic = flow_->pictures[static_cast<size_t>(b.picture)];
      const float w_pt = pic.width * 0.75f, h_pt = pic.height * 0.75f;
      const float scale = std::min({1.0f, Avail(b, false) / w_pt, content_h_ / h_pt});
      h = h_pt * scale;
    }
    if (!PlaceLine(bi, {0, 0, 0, h, 0, true, 0}, content)) return false;
  }
  pending_bottom_ = b.margin_bottom;
  if (b.break_after) force_break_ = true;
  return true;
}

bool Paginator::PlaceLine(uint32_t bi, const Line& line, PageContent* content) {
  const Block& b = flow_->blocks[bi];
  if (has_content_ && y_ + line.height > content_h_ + 0.01f) {
    if (emitting_) return false;
    has_content_ = false;
    y_ = 0;
  }
  if (!has_content_ && !emitting_) {
    pages_->push_back({bi, line.begin});
    ++page_;
  }
  if (emitting_) {
    if (b.kind == BlockKind::kText) {
      Emit(b, line, y_, content);
    } else {
      const float avail = Avail(b, false);
      const float x0 = p_.margin + LeftMargin(b);
      const float top = p_.height - p_.margin - y_;
      if (b.kind == BlockKind::kPicture) {
        const Picture& pic = flow_->pictures[static_cast<size_t>(b.picture)];
        const float w = pic.width * 0.75f * (line.height / (pic.height * 0.75f));
        const float left = x0 + std::max(0.0f, (avail - w) / 2);
        content->pictures.push_back({b.picture, left, top - line.height, left + w, top});
      } else {
        const float mid = top - line.height / 2;
        content->rules.push_back({x0, mid - 0.375f, x0 + avail, mid + 0.375f, 0xFF808080});
      }
    }
  } else {
    NoteAnchors(bi, b.kind == BlockKind::kText ? &line : nullptr, y_);
  }
  y_ += line.height;
  has_content_ = true;
  return true;
}

bool Paginator::Run(uint32_t max_blocks, Vector<PageStart>* pages, Vector<AnchorPlace>* anchors,
                    KeptBreaks* breaks) {
  emitting_ = false;
  keep_ = breaks;
  kept_ = nullptr;
  pages_ = pages;
  anchor_places_ = anchors;
  if (anchors->size() != flow_->anchors.size()) anchors->assign(flow_->anchors.size(), {-1, 0, 0});
  if (anchor_order_.size() != flow_->anchors.size()) {
    anchor_order_.resize(flow_->anchors.size());
    for (uint32_t k = 0; k < anchor_order_.size(); ++k) anchor_order_[k] = k;
    std::stable_sort(anchor_order_.begin(), anchor_order_.end(), [&](uint32_t x, uint32_t y) {
      const Anchor &a = flow_->anchors[x], &c = flow_->anchors[y];
      return a.block != c.block ? a.block < c.block : a.offset < c.offset;
    });
    anchor_next_ = 0;
  }
  page_ = static_cast<int32_t>(pages->size()) - 1;
  const uint32_t n = static_cast<uint32_t>(flow_->blocks.size());
  for (uint32_t k = 0; k < max_blocks && block_ < n; ++k, ++block_) Place(block_, 0, nullptr);
  if (block_ < n) return false;
  // Ids after the last block, or on blocks that showed nothing, lead to the
  // page where the text continues (the last one at the end).
  for (size_t k = 0; k < anchors->size(); ++k) {
    AnchorPlace& place = (*anchors)[k];
    if (place.page >= 0) continue;
    place.page = std::max<int32_t>(0, page_);
    place.x = p_.margin;
    place.y = p_.height - p_.margin;
  }
  return true;
}

void Paginator::Page(PageStart start, int32_t page_index, const KeptBreaks* breaks,
                     PageContent* content) {
  emitting_ = true;
  keep_ = nullptr;
  kept_ = breaks;
  y_ = 0;
  has_content_ = false;
  force_break_ = false;
  pending_bottom_ = 0;
  page_ = page_index;
  const uint32_t n = static_cast<uint32_t>(flow_->blocks.size());
  for (uint32_t bi = start.block; bi < n; ++bi)
    if (!Place(bi, bi == start.block ? start.offset : 0, content)) break;
}

}  // namespace lx
