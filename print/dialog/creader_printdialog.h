// The modal "Print" dialog a print job shows when it does not print
// silently: printer, pages, copies, scaling and sheet layout. Every choice
// goes straight into the job's options record; OK stores the choices,
// hands the printer to the application and prints, on a worker behind the
// progress dialog or directly. The dialog is also the run's print runner.
#ifndef PRINT_DIALOG_CREADER_PRINTDIALOG_H_
#define PRINT_DIALOG_CREADER_PRINTDIALOG_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"
#include "print/dialog/creader_imagebutton.h"
#include "print/dialog/creader_printpreviewpane.h"
#include "print/dialog/creader_spinedit.h"
#include "print/dialog/reader_printoptionsstore.h"
#include "print/dialog/reader_printpagelist.h"
#include "print/render/creader_printrunner.h"

class CReader_PrintDocument;
class CReader_ResourcePack;
class CReader_PrinterList;
class CReader_PrintSource;
struct CReader_PrintOptions;

// The control ids of the dialog's template.
namespace print_dlg {
inline constexpr UINT kTemplateId = 18113;
inline constexpr int kPrinterList = 18243;
inline constexpr int kStatusText = 18213;
inline constexpr int kDriverText = 18214;
inline constexpr int kProperties = 18201;
inline constexpr int kPrintWhat = 18210;
inline constexpr int kRadioAll = 18204;
inline constexpr int kRadioView = 18205;
inline constexpr int kRadioPage = 18206;
inline constexpr int kRadioFromTo = 18255;
inline constexpr int kFromList = 18257;
inline constexpr int kToList = 18259;
inline constexpr int kRadioPages = 18007;
inline constexpr int kPageList = 18008;
inline constexpr int kSubset = 18263;
inline constexpr int kReverse = 18265;
inline constexpr int kCopies = 18217;
inline constexpr int kMargins = 18222;
inline constexpr int kCollate = 18267;
inline constexpr int kScaling = 18209;
inline constexpr int kPagesPerSheetLabel = 18232;
inline constexpr int kPagesPerSheet = 18225;
inline constexpr int kPagesAcross = 18226;
inline constexpr int kTimesLabel = 18233;
inline constexpr int kPagesDown = 18227;
inline constexpr int kPageOrderLabel = 18231;
inline constexpr int kPageOrder = 18224;
inline constexpr int kPrintBorder = 18223;
inline constexpr int kAutoRotate = 18207;
inline constexpr int kAutoCenter = 18219;
inline constexpr int kGray = 18009;
inline constexpr int kPrintToFile = 18203;
inline constexpr int kBindingLabel = 18241;
inline constexpr int kBinding = 18245;
inline constexpr int kBookletLabel = 18240;
inline constexpr int kBookletSides = 18218;
inline constexpr int kTips = 18211;
inline constexpr int kAdvanced = 18212;
inline constexpr int kPaperByPage = 18208;
inline constexpr int kZoomText = 18242;
inline constexpr int kFirstSheet = 18234;
inline constexpr int kPreviousSheet = 18237;
inline constexpr int kSheetText = 18239;
inline constexpr int kNextSheet = 18236;
inline constexpr int kLastSheet = 18235;
inline constexpr int kSeparator = 18238;
inline constexpr int kDocumentSize = 18228;
inline constexpr int kPaperSize = 18229;
inline constexpr int kUnitName = 18216;
inline constexpr int kPreviewPane = 18215;
inline constexpr int kPreviewGroup = 18221;
inline constexpr int kPageZoom = 18220;
inline constexpr int kPageZoomLabel = 18256;
inline constexpr int kSummarize = 18011;
inline constexpr int kOverlapLabel = 18258;
inline constexpr int kOverlap = 18013;
inline constexpr int kCutMarks = 18014;
inline constexpr int kLabels = 18015;
// The value-changed message of the pages-across and pages-down boxes.
inline constexpr UINT kCountChanged = 0x300;
}  // namespace print_dlg

class CReader_PrintDialog : public FwDialog, public CReader_PrintRunner {
 public:
  CReader_PrintDialog();
  ~CReader_PrintDialog() override;

  // All borrowed; they must outlive the dialog's runs. source may be null.
  void SetupRun(CReader_PrintOptions* options, CReader_PrintDocument* document,
                CReader_PrinterList* printers, CReader_PrintSource* source);
  // 1 for OK (printing ran), 2 for Cancel, -1 when the template is missing.
  INT_PTR DoModal() override;

  void SetInModal(int32_t on) { in_modal_ = on; }
  int32_t IsInModal() const { return in_modal_; }
  bool IsReady() const { return ready_ != 0; }

  // The printer list's selected name; empty when the list is empty.
  CKL_WideString SelectedPrinterName();
  // Makes the selected printer's device context and reads its values into
  // the options; 0 (after telling the user) when none could be made.
  int32_t MakePrinterDevice();
  void RefreshPreview();
  void EnableAllControls(bool enable);
  // Sizes the preview pane to the paper (or the tiled area) within the
  // "Preview" group and sets the options' previewScale.
  void SizePreviewPane();
  // Swaps portrait and landscape in the selected printer's settings and
  // makes its device context again (the preview found the turned paper
  // needs fewer tiles).
  void TurnPrinterPaper();

  // Borrowed, as given to SetupRun.
  CReader_PrintDocument* GetPrintDocument() const { return document_; }
  CReader_PrintSource* GetPrintSource() const { return source_; }
  CReader_PrintPreviewPane& GetPreviewPane() { return preview_pane_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  static constexpr int kScrollRange = 450;
  static constexpr UINT kScrollPage = 250;

  bool OnCommand(int id, int code);
  void FitSmallScreen();
  void OnVScroll(int request, int track);
  void LoadNavigationImages();
  void FillPrinterList();
  void ShowPrinterTexts();
  void CollateFromSettings();
  void ColourFromSettings();
  void OnPrinterChanged();
  void OnProperties();
  void StartRange();
  void OnRangeRadio(int32_t kind);
  void SetRangeControls(int32_t kind);
  void OnFromToSelection(int id);
  void OnFromToEdit();
  void OnPageListChange();
  void OnSubsetChange();
  void OnReverse();
  CReader_PrintRangeTexts RangeTexts();
  void FillScalingList(int32_t range_kind);
  void ApplyScaling();
  void UpdateLayoutControls();
  void OnPagesPerSheet();
  void OnCountChanged();
  void StartScaling();
  bool ValidateOnOK();
  void UpdateCollateEnabling();
  void ReadControls(CReader_PrintDialogControls& controls);
  void ShowControls(const CReader_PrintDialogControls& controls);
  void HandPrinterToApplication();
  void PaperForPreview();
  void ReadDeviceValuesOf(HDC dc);
  void RestoreTileOrientation();
  void DrawSizeLabels();
  CKL_WideString Text(int id) const;
  void SetText(int id, const CKL_WideString& text);
  void Show(int id, bool show);
  void Enable(int id, bool enable);
  int ComboSelection(int id);
  CKL_WideString String(uint32_t id) const;
  int32_t CurrentPage() const;

  CReader_PrintOptions* options_ = nullptr;
  CReader_PrintDocument* document_ = nullptr;
  CReader_PrinterList* printers_ = nullptr;
  CReader_PrintSource* source_ = nullptr;
  // Borrowed for the modal run: the package the template came from.
  CReader_ResourcePack* pack_ = nullptr;

  print::CReader_SpinEdit copies_edit_;
  print::CReader_SpinEdit across_edit_;
  print::CReader_SpinEdit down_edit_;
  print::CReader_SpinEdit page_zoom_edit_;
  print::CReader_SpinEdit overlap_edit_;
  // First, previous, next and last sheet.
  print::CReader_ImageButton nav_buttons_[4];
  CReader_PrintPreviewPane preview_pane_;

  int32_t ready_ = 0;
  int32_t in_modal_ = 0;
  int32_t graphic_selected_ = 0;
  int32_t view_layout_value_ = 0;
  int32_t collate_supported_ = 1;
  int32_t device_monochrome_ = 0;
  double custom_scale_percent_ = 100;
  int32_t paper_pending_ = 0;
  int32_t keep_remembered_mode_ = 0;
  int32_t sheet_count_ = 0;
  int scroll_position_ = 0;
  // Set while the dialog fills its own controls, whose notifications are
  // not the user's.
  bool filling_ = false;
};

#endif  // PRINT_DIALOG_CREADER_PRINTDIALOG_H_
