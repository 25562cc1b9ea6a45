// The settings dialog of a comment summary: paper, margins, page range,
// font size, order and unit, edited in the unit of the user's choice and
// validated before the output file is asked for. The paper and the font
// size are remembered ("DefPaperType" and "DefFontDefSize" in
// "CommentTools") at every change. The static rules (the number format of
// the interface language, the paper table, unit conversion, the arrow
// steps, the validation of the texts and the default output name) are
// usable without a window.
#ifndef MARKUP_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_
#define MARKUP_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_

#include <cstdint>

#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class IReader_App;
class IReader_Document;

class CReader_DlgSummarySettings : public FwDialog {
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

  // The dialog over parent (borrowed; may be null).
  explicit CReader_DlgSummarySettings(FwWnd* parent);
  ~CReader_DlgSummarySettings() override;
  // Keeps the app (borrowed, outlives the dialog) and its current document.
  void SetApp(IReader_App* app);
  // Runs the dialog from template 22648 of the comments module: IDOK only
  // after the output file was chosen, IDCANCEL, or -1 when the window
  // could not be made.
  INT_PTR DoModal() override;

  // What the command reads after IDOK; sizes in points.
  CKL_FloatRect GetPageRect() const;
  float GetLeftMargin() const { return left_ * factor_; }
  float GetTopMargin() const { return top_ * factor_; }
  float GetRightMargin() const { return right_ * factor_; }
  float GetBottomMargin() const { return bottom_ * factor_; }
  float GetFontSize() const { return font_size_; }
  int32_t GetSortKind() const { return sort_kind_; }
  // -1 and -1 for every page.
  int32_t GetFirstPage() const { return first_page_; }
  int32_t GetLastPage() const { return last_page_; }
  const CKL_WideString& GetOutputPath() const { return output_path_; }
  // Points per unit of the unit chosen.
  float GetUnitFactor() const { return factor_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  bool Comma() const;
  CKL_WideString Text(int id) const;
  CKL_WideString SelectedText(int id) const;
  void WriteNumber(int id, float value);
  void WriteSetting(const char16_t* name, const CKL_WideString& value);
  void OnPaperChange();
  void OnFontSizeChange();
  void OnUnitChange();
  void OnSpin(int spin_id, int delta);
  void OnRangeRadio(int id);
  // Shows the first failure with its focus; true when every field passes.
  bool Validate();
  // Asks for the output file until one is chosen that can be written;
  // empty when the save dialog was cancelled.
  CKL_WideString ChooseOutput();

  IReader_App* app_ = nullptr;
  IReader_Document* document_ = nullptr;
  std::vector<uint8_t> template_;
  float height_ = 0, width_ = 0, top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
  float font_size_ = 10;
  float factor_ = kPointsPerCm;
  int32_t first_page_ = -1;
  int32_t last_page_ = -1;
  int32_t page_count_ = 0;
  int32_t sort_kind_ = 0;
  CKL_WideString output_path_;
};

#endif  // MARKUP_COMMENTS_SUMMARY_CREADER_DLGSUMMARYSETTINGS_H_
