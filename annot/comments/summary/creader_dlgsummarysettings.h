// The settings of a comment summary: paper, margins, page range, font
// size, order and unit. This holds the rules the settings dialog applies
// to its texts: the number format of the interface language, the paper
// table, unit conversion, the arrow steps, the validation of the fields and
// the default output name.
#ifndef ANNOT_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_
#define ANNOT_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CReader_DlgSummarySettings {
 public:
  static constexpr uint32_t kTemplateId = 22648;
  // Control ids.
  static constexpr int kPaperList = 22647;
  static constexpr int kWidthEdit = 22649;
  static constexpr int kHeightEdit = 22650;
  static constexpr int kTopEdit = 22651;
  static constexpr int kBottomEdit = 22652;
  static constexpr int kLeftEdit = 22653;
  static constexpr int kRightEdit = 22654;
  static constexpr int kAllPagesRadio = 22655;
  static constexpr int kVisiblePagesRadio = 22656;
  static constexpr int kFromRadio = 22657;
  static constexpr int kFontSizeList = 22663;
  static constexpr int kSortList = 22664;
  static constexpr int kUnitList = 22687;
  static constexpr int kStartList = 22690;
  static constexpr int kEndList = 22691;
  // Up-down controls and the fields they step.
  static constexpr int kWidthSpin = 22658;
  static constexpr int kHeightSpin = 22659;
  static constexpr int kTopSpin = 22660;
  static constexpr int kBottomSpin = 22683;
  static constexpr int kLeftSpin = 22661;
  static constexpr int kRightSpin = 22662;

  // Points per unit.
  static constexpr float kPointsPerInch = 72.0f;
  static constexpr float kPointsPerCm = 28.346457f;

  // UI languages that write numbers with a decimal comma.
  static constexpr int32_t kLanguageFrench = 49014;
  static constexpr int32_t kLanguageGerman = 49016;
  // Whether numbers take ',' as the decimal separator: a translation is
  // active and the language is French or German.
  static bool UsesDecimalComma(bool translation_active, int32_t ui_language);

  // "%.2f", with ',' for '.' when comma is set.
  static CKL_WideString FormatNumber(float value, bool comma);
  // The other separator removed, a comma read as the decimal point when
  // comma is set; reading stops at the first character that cannot go on;
  // an empty text is 0.
  static float ParseNumber(const CKL_WideString& text, bool comma);
  // Not empty; ASCII digits, '-' only first, at most one separator of the
  // language.
  static bool IsValidNumber(const CKL_WideString& text, bool comma);
  // Not empty; ASCII digits, '-' only first.
  static bool IsValidInteger(const CKL_WideString& text);

  // The paper's width and height in centimetres; false for a name outside
  // the table ("default" among them).
  static bool LookupPaper(const CKL_WideString& name, float& width_cm, float& height_cm);
  // The value in the new unit.
  static float ConvertUnit(float value, float old_factor, float new_factor);
  // One arrow step of 0.1 (up adds); a page size never goes below 1.0.
  static float StepValue(float value, bool up, bool page_size);
  // Sort kind of the sort list's text ("Page" 0, "Author" 1, "Type" 2,
  // "Date" 3); 0 for anything else.
  static int32_t SortKindForText(const CKL_WideString& text);
  // The document path without folder ("/" or "\\") and extension,
  // followed by "_summary".
  static CKL_WideString DefaultOutputName(const CKL_WideString& document_path);

  // The texts the validation reads.
  struct Texts {
    CKL_WideString width, height, left, top, right, bottom;
    bool from_checked = false;
    CKL_WideString start, end;
    int32_t page_count = 0;
  };
  // The first failing check: its message id and the control to focus (0:
  // the focus stays). Both 0 when every check passes.
  struct Failure {
    uint32_t message_id = 0;
    int control_id = 0;
  };
  static Failure ValidateTexts(const Texts& texts, bool comma);
};

#endif  // ANNOT_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_
