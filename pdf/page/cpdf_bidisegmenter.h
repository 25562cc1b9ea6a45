// Cuts a line of characters into runs of one direction, and orders a line
// of the text page for reading.
#ifndef PDF_PAGE_CPDF_BIDISEGMENTER_H_
#define PDF_PAGE_CPDF_BIDISEGMENTER_H_

#include <vector>

#include "base/kl_types.h"

// Bidirectional classes as stored in the property table.
enum PDF_BidiClass {
  PDF_BIDI_ON = 0,
  PDF_BIDI_L,
  PDF_BIDI_R,
  PDF_BIDI_AN,
  PDF_BIDI_EN,
  PDF_BIDI_AL,
  PDF_BIDI_NSM,
  PDF_BIDI_CS,
  PDF_BIDI_ES,
  PDF_BIDI_ET,
  PDF_BIDI_BN,
  PDF_BIDI_S,
  PDF_BIDI_WS,
  PDF_BIDI_B,
  PDF_BIDI_RLO,
  PDF_BIDI_RLE,
  PDF_BIDI_LRO,
  PDF_BIDI_LRE,
  PDF_BIDI_PDF,
};

// The 32-bit property word of a UTF-16 code unit: the class in bits 6-10,
// the mirror index in bits 23-31 (511 = no mirror).
KL_DWORD PDF_GetUnicodeProperties(KL_WCHAR c);
PDF_BidiClass PDF_GetBidiClass(KL_WCHAR c);
// 1 left to right (L, AN, EN), 2 right to left (R, AL), 0 neutral.
int PDF_GetBidiDirection(KL_DWORD c);

// With apply set and a mirror for c's low 16 bits: c with those bits
// replaced by the mirror; otherwise c.
KL_DWORD PDF_GetMirrorChar(KL_DWORD c, bool apply);
bool PDF_HasMirrorChar(KL_DWORD c);
KL_DWORD PDF_MirrorChar(KL_DWORD c);

class CPDF_BidiSegmenter {
 public:
  CPDF_BidiSegmenter() = default;
  virtual ~CPDF_BidiSegmenter() = default;

  // With separate neutrals on (the default) every change of direction
  // completes a run; off, neutrals join the strong run around them.
  virtual void SetSeparateNeutrals(bool separate);
  // Whether the character completed a segment (read it with GetSegment).
  virtual bool AppendChar(KL_DWORD c);
  // Completes the current run; whether it holds any characters.
  virtual bool EndChars();
  // The last completed segment; returns its direction.
  virtual int GetSegment(KL_INT32& start, KL_INT32& count) const;
  virtual void Reset();

 private:
  void CompleteRun();

  KL_INT32 separate_neutrals_ = 1;
  KL_INT32 cur_start_ = 0;
  KL_INT32 seen_ = 0;
  KL_INT32 cur_dir_ = 0;
  KL_INT32 seg_dir_ = 0;
  KL_INT32 seg_start_ = 0;
  KL_INT32 seg_count_ = 0;
};

// One run of a line: start and count in line records, direction 0/1/2.
// 32-bit so that lines of more than 65,535 records are cut correctly.
struct PDF_BidiSegment {
  KL_INT32 start;
  KL_INT32 count;
  KL_INT32 direction;
};

// One element of a line in reading order.
struct PDF_BidiOrderedChar {
  KL_INT32 index;  // the record's index in the line
  KL_DWORD c;      // its character, mirrored where the order asks
};

// Character meaning "this record has no text"; never mirrored.
constexpr KL_DWORD kPDF_NoTextChar = 0xFFFE;

// The segments of a line (the segmenter with separate neutrals on).
std::vector<PDF_BidiSegment> PDF_SegmentBidiLine(const std::vector<KL_DWORD>& line);
// Orders the line's characters for reading; right_to_left forces a right
// to left line (the text page's flag 1).
std::vector<PDF_BidiOrderedChar> PDF_OrderBidiLine(const std::vector<KL_DWORD>& line,
                                                   bool right_to_left);

#endif  // PDF_PAGE_CPDF_BIDISEGMENTER_H_
