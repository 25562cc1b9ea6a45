#include "pdf/page/cpdf_bidisegmenter.h"

#include <algorithm>
#include <array>

#include "pdf/page/pdf_bidi_data.h"

namespace pdf_bidi {

constexpr int kClassShift = 6;
constexpr KL_DWORD kClassMask = 0x1F;
constexpr int kMirrorShift = 23;
constexpr KL_DWORD kNoMirror = 511;

struct Tables {
  std::array<KL_DWORD, 0x10000> props;
  std::array<KL_WCHAR, kNoMirror> mirrors;
};

// Built once from the generated runs and pairs; static initialisation is
// thread-safe, so text pages on worker threads may race to it.
const Tables& GetTables() {
  static const Tables* const tables = [] {
    auto* t = new Tables;
    t->props.fill(kNoMirror << kMirrorShift);
    for (int i = 0; i < kPDF_BidiClassRunCount; ++i) {
      const PDF_BidiClassRun& run = kPDF_BidiClassRuns[i];
      for (KL_DWORD c = run.first; c <= run.last; ++c) {
        t->props[c] |= static_cast<KL_DWORD>(run.bidi_class) << kClassShift;
      }
    }
    t->mirrors.fill(0);
    const int count = std::min<int>(kPDF_BidiMirrorPairCount, kNoMirror);
    for (int i = 0; i < count; ++i) {
      const PDF_BidiMirrorPair& pair = kPDF_BidiMirrorPairs[i];
      t->mirrors[i] = static_cast<KL_WCHAR>(pair.mirror);
      KL_DWORD& word = t->props[pair.c];
      word = (word & ~(kNoMirror << kMirrorShift)) | (static_cast<KL_DWORD>(i) << kMirrorShift);
    }
    return t;
  }();
  return *tables;
}

// The mirror index of c, or kNoMirror; characters beyond the 16-bit range
// have no entry.
KL_DWORD MirrorIndex(KL_DWORD c) {
  if (c > 0xFFFF) return kNoMirror;
  return GetTables().props[c] >> kMirrorShift;
}

}  // namespace pdf_bidi

KL_DWORD PDF_GetUnicodeProperties(KL_WCHAR c) { return pdf_bidi::GetTables().props[c]; }

PDF_BidiClass PDF_GetBidiClass(KL_WCHAR c) {
  return static_cast<PDF_BidiClass>((PDF_GetUnicodeProperties(c) >> pdf_bidi::kClassShift) &
                                    pdf_bidi::kClassMask);
}

int PDF_GetBidiDirection(KL_DWORD c) {
  if (c > 0xFFFF) return 0;
  switch (PDF_GetBidiClass(static_cast<KL_WCHAR>(c))) {
    case PDF_BIDI_L:
    case PDF_BIDI_AN:
    case PDF_BIDI_EN:
      return 1;
    case PDF_BIDI_R:
    case PDF_BIDI_AL:
      return 2;
    default:
      return 0;
  }
}

KL_DWORD PDF_GetMirrorChar(KL_DWORD c, bool apply) {
  if (!apply) return c;
  const KL_DWORD index = pdf_bidi::MirrorIndex(c);
  if (index == pdf_bidi::kNoMirror) return c;
  return (c & 0xFFFF0000u) | pdf_bidi::GetTables().mirrors[index];
}

bool PDF_HasMirrorChar(KL_DWORD c) { return pdf_bidi::MirrorIndex(c) != pdf_bidi::kNoMirror; }

KL_DWORD PDF_MirrorChar(KL_DWORD c) { return PDF_GetMirrorChar(c, true); }

void CPDF_BidiSegmenter::SetSeparateNeutrals(bool separate) { separate_neutrals_ = separate; }

void CPDF_BidiSegmenter::CompleteRun() {
  seg_dir_ = cur_dir_;
  seg_start_ = cur_start_;
  seg_count_ = seen_ - cur_start_;
  cur_start_ = seen_;
}

bool CPDF_BidiSegmenter::AppendChar(KL_DWORD c) {
  const int dir = PDF_GetBidiDirection(c);
  bool completed = false;
  if (dir != cur_dir_) {
    if (separate_neutrals_) {
      completed = true;
    } else {
      completed = (cur_dir_ != 0 && dir != 0) || (cur_dir_ == 0 && seen_ > 0);
    }
    if (completed) CompleteRun();
    if (separate_neutrals_ || dir != 0) cur_dir_ = dir;
  }
  ++seen_;
  return completed;
}

bool CPDF_BidiSegmenter::EndChars() {
  CompleteRun();
  return seg_count_ > 0;
}

int CPDF_BidiSegmenter::GetSegment(KL_INT32& start, KL_INT32& count) const {
  start = seg_start_;
  count = seg_count_;
  return seg_dir_;
}

void CPDF_BidiSegmenter::Reset() {
  cur_start_ = 0;
  seen_ = 0;
  cur_dir_ = 0;
  seg_dir_ = 0;
  seg_start_ = 0;
  seg_count_ = 0;
}

std::vector<PDF_BidiSegment> PDF_SegmentBidiLine(const std::vector<KL_DWORD>& line) {
  std::vector<PDF_BidiSegment> segments;
  CPDF_BidiSegmenter segmenter;
  segmenter.SetSeparateNeutrals(true);
  PDF_BidiSegment seg;
  for (KL_DWORD c : line) {
    if (segmenter.AppendChar(c)) {
      seg.direction = segmenter.GetSegment(seg.start, seg.count);
      segments.push_back(seg);
    }
  }
  if (segmenter.EndChars()) {
    seg.direction = segmenter.GetSegment(seg.start, seg.count);
    segments.push_back(seg);
  }
  return segments;
}

namespace pdf_bidi {

void EmitForwards(const std::vector<KL_DWORD>& line, const PDF_BidiSegment& seg,
                  std::vector<PDF_BidiOrderedChar>& out) {
  for (KL_INT32 i = seg.start; i < seg.start + seg.count; ++i) out.push_back({i, line[i]});
}

void EmitBackwardsMirrored(const std::vector<KL_DWORD>& line, const PDF_BidiSegment& seg,
                           std::vector<PDF_BidiOrderedChar>& out) {
  for (KL_INT32 i = seg.start + seg.count - 1; i >= seg.start; --i) {
    // U+FFFE has no mirror, so it passes through unchanged.
    out.push_back({i, PDF_GetMirrorChar(line[i], true)});
  }
}

}  // namespace pdf_bidi

std::vector<PDF_BidiOrderedChar> PDF_OrderBidiLine(const std::vector<KL_DWORD>& line,
                                                   bool right_to_left) {
  const std::vector<PDF_BidiSegment> segments = PDF_SegmentBidiLine(line);
  int ltr_count = 0;
  int rtl_count = 0;
  for (const PDF_BidiSegment& seg : segments) {
    if (seg.direction == 1) ++ltr_count;
    if (seg.direction == 2) ++rtl_count;
  }
  const bool rtl_line = right_to_left || (rtl_count > 0 && rtl_count >= ltr_count);

  std::vector<PDF_BidiOrderedChar> out;
  out.reserve(line.size());
  if (!rtl_line) {
    for (const PDF_BidiSegment& seg : segments) {
      if (seg.direction == 2) {
        pdf_bidi::EmitBackwardsMirrored(line, seg, out);
      } else {
        pdf_bidi::EmitForwards(line, seg, out);
      }
    }
    return out;
  }
  for (int i = static_cast<int>(segments.size()) - 1; i >= 0;) {
    if (segments[i].direction != 1) {
      pdf_bidi::EmitBackwardsMirrored(line, segments[i], out);
      --i;
      continue;
    }
    // The left-to-right run ending here, back to the last right-to-left
    // segment; a neutral at its head stays with the right-to-left side.
    int first = i;
    while (first > 0 && segments[first - 1].direction != 2) --first;
    if (first < i && segments[first].direction == 0) ++first;
    for (int j = first; j <= i; ++j) pdf_bidi::EmitForwards(line, segments[j], out);
    i = first - 1;
  }
  return out;
}
