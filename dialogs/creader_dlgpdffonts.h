// Dialog 673 "PDF Font...": every font of the active document with a font
// descriptor, once per FontName, with the pages using it. A checked row
// whose TrueType program is embedded shows its glyphs; OK makes the text
// view extract the pages of the checked fonts again.
#ifndef DIALOGS_CREADER_DLGPDFFONTS_H_
#define DIALOGS_CREADER_DLGPDFFONTS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CPDF_Document;

// What the dialog asks of the text view that opened it.
class CReader_PDFFontsTarget {
 public:
  virtual ~CReader_PDFFontsTarget() = default;
  // The page (0-based) is extracted again when it is next shown.
  virtual void MarkPageForExtraction(int32_t page) = 0;
  virtual int32_t GetCurrentPage() const = 0;
  virtual void Refresh() = 0;
};

// One distinct FontName.
struct CReader_FontEntry {
  CKL_ByteString name;
  // Of the first font dictionary met with this name, without a leading "/".
  CKL_ByteString subtype;
  CKL_ByteString base_font;
  CKL_ByteString encoding;
  // 1-based page numbers separated by ",", in scanning order.
  CKL_ByteString pages;
  // Borrowed from the document: the first font's descriptor and font
  // dictionary.
  CPDF_Dictionary* descriptor = nullptr;
  CPDF_Dictionary* font = nullptr;
  // The glyph viewer's labels, four bytes per glyph.
  std::vector<uint8_t> labels;
  int32_t label_count = 0;

  // FontFile2, or FontFile3 with a descriptor Subtype of TrueType.
  bool IsPreviewable() const;
  // A FontFile, FontFile2 or FontFile3 entry.
  bool IsEmbedded() const;
};

class CReader_DlgPDFFonts : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 673;
  static constexpr int kList = 1048;
  static constexpr int kTarget = 1050;
  static constexpr int kPreview = 1051;
  static constexpr int kColumnWidth = 120;
  static constexpr COLORREF kGreyText = RGB(192, 192, 192);
  // Column headings, then "TRUE" and "FALSE".
  static constexpr UINT kHeadings[5] = {61949, 61950, 61951, 61952, 61953};
  static constexpr UINT kTrue = 61954;
  static constexpr UINT kFalse = 61955;

  // Borrowed: `document` (may be null: the list stays empty) and `target`
  // outlive the dialog.
  CReader_DlgPDFFonts(CPDF_Document* document, CReader_PDFFontsTarget* target,
                      FwWnd* parent = nullptr);
  ~CReader_DlgPDFFonts() override;

  // The entries in list order, built by CollectFonts. Borrowed: valid while
  // the dialog lives.
  const std::vector<std::unique_ptr<CReader_FontEntry>>& Entries() const { return entries_; }
  // Scans the document's pages; done by OnInitDialog.
  static std::vector<std::unique_ptr<CReader_FontEntry>> CollectFonts(CPDF_Document* document);
  // The decoded program the viewer shows; empty when there is none. The
  // entry's fonts are `document`'s (may be null: nothing else reads it).
  static std::vector<uint8_t> FontProgram(CPDF_Document* document, const CReader_FontEntry& entry);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  HWND List() const;
  bool IsChecked(int row) const;
  // Sets the check state without running the viewer.
  void SetChecked(int row, bool checked);
  void RunViewer(int row);
  // Unchecks and checks the row again, which runs the viewer.
  void PreviewRow(int row);
  void OnItemChanged(int row, UINT old_state, UINT new_state);

  CPDF_Document* document_;
  CReader_PDFFontsTarget* target_;
  std::vector<std::unique_ptr<CReader_FontEntry>> entries_;
  bool setting_state_ = false;
};

#endif  // DIALOGS_CREADER_DLGPDFFONTS_H_
