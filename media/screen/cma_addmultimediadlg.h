// CMA_AddMultimediaDlg, "Add MultiMedia": the clip a new media screen
// plays (a browsed file, which may be embedded, or a typed location), its
// content type, whether its player shows, and an optional poster picture.
// The dialog only collects and checks the values; the Movie Tool makes
// the screen from them.
#ifndef MEDIA_SCREEN_CMA_ADDMULTIMEDIADLG_H_
#define MEDIA_SCREEN_CMA_ADDMULTIMEDIADLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;

class CMA_AddMultimediaDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 24706,
    kLocationId = 24629,
    kBrowseId = 24631,
    kTypeListId = 24721,
    kEmbedId = 24722,
    kShowPlayerId = 24801,
    kNoPosterId = 24610,
    kPosterFileId = 24707,
    kPosterLabelId = 24709,
    kPosterPathId = 24711,
    kPosterBrowseId = 24708,
  };
  enum PosterMode : int32_t { kNoPoster = 0, kPosterFromFile = 1 };

  // Borrowed: app (may be null) and parent outlive the dialog.
  CMA_AddMultimediaDlg(CReader_App* app, FwWnd* parent);
  // IDOK when the values were accepted, else IDCANCEL; -1 without the
  // template.
  INT_PTR DoModal() override;

  // After IDOK.
  const CKL_WideString& GetLocation() const { return location_; }
  const CKL_WideString& GetContentType() const { return content_type_; }
  bool GetEmbed() const { return embed_; }
  PosterMode GetPosterMode() const { return poster_mode_; }
  const CKL_WideString& GetPosterPath() const { return poster_path_; }
  const CKL_WideString& GetPosterShownPath() const { return poster_shown_; }
  bool GetShowPlayer() const { return show_player_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  void ReadValues();
  void OnBrowse();
  void OnLocationChanged();
  void OnPosterMode(PosterMode mode);
  void OnPosterBrowse();
  // Selects the first item beginning with the type; false for an empty
  // type or none.
  bool SelectType(const CKL_WideString& type);

  CReader_App* app_;
  CKL_WideString location_;
  CKL_WideString content_type_;
  bool embed_ = false;
  PosterMode poster_mode_ = kNoPoster;
  CKL_WideString poster_path_;
  CKL_WideString poster_shown_;
  bool show_player_ = true;
  bool initialised_ = false;
  std::vector<uint8_t> template_;
};

#endif  // MEDIA_SCREEN_CMA_ADDMULTIMEDIADLG_H_
