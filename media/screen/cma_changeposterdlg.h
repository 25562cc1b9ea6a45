// CMA_ChangePosterDlg, "Change Poster": whether a media screen shows a
// poster and, when made from a file, which one. The path is shown whole
// below 41 characters, shortened above; OK waits for a file once "Create
// poster from file" is chosen.
#ifndef MEDIA_SCREEN_CMA_CHANGEPOSTERDLG_H_
#define MEDIA_SCREEN_CMA_CHANGEPOSTERDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_ChangePosterDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24714,
    kNoPosterId = 24715,
    kFromMovieId = 24716,
    kFromFileId = 24717,
    kBrowseId = 24718,
    kFileLabelId = 24719,
    kPathId = 24720,
  };
  enum Choice : int32_t { kNoPoster = 0, kPosterFromMovie = 1, kPosterFromFile = 2 };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_ChangePosterDlg(CReader_App* app, FwWnd* parent);
  // IDOK or IDCANCEL; -1 without the template.
  INT_PTR DoModal() override;

  // After IDOK.
  Choice GetChoice() const { return choice_; }
  const CKL_WideString& GetPath() const { return path_; }
  const CKL_WideString& GetShownPath() const { return shown_path_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void EnableFileControls(bool enable);
  void OnBrowse();

  CReader_App* app_;
  Choice choice_ = kNoPoster;
  CKL_WideString path_;
  CKL_WideString shown_path_;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_CHANGEPOSTERDLG_H_
