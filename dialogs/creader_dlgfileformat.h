// "File Format": which form-data format to use, offering only the formats
// the caller allows.
#ifndef DIALOGS_CREADER_DLGFILEFORMAT_H_
#define DIALOGS_CREADER_DLGFILEFORMAT_H_

#include <cstdint>
#include <vector>

#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndFileFormatDialog = 30058;
inline constexpr int kGlobalWndFileFormatList = 27014;
inline constexpr uint32_t kGlobalWndFormatNames = 30067;

class CReader_DlgFileFormat final : public CReader_GlobalWndDialog {
 public:
  struct Entry {
    CKL_WideString name;
    int32_t index = 0;
  };

  // allowed: format indices (0 FDF, 1 XML, 2 text, 3 XFDF, 4 XDP) in the
  // order they are offered; current: the one to preselect, or -1.
  CReader_DlgFileFormat(CReader_App* app, FwWnd* parent, std::vector<int32_t> allowed,
                        int32_t current);

  // After IDOK: the chosen index (-1 when nothing could be chosen).
  int32_t GetIndex() const { return index_; }

  // The offered entries: names is the "\n"-separated name list (empty
  // pieces skipped); indices outside it are left out. *selected is the
  // entry of current, else 0, else -1 for an empty list.
  static std::vector<Entry> BuildEntries(const CKL_WideString& names,
                                         const std::vector<int32_t>& allowed, int32_t current,
                                         int32_t* selected);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeSelection();

  std::vector<int32_t> allowed_;
  int32_t index_;
};

#endif  // DIALOGS_CREADER_DLGFILEFORMAT_H_
