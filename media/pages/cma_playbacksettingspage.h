// CMA_PlaybackSettingsPage: "Playback Settings" of the rendition settings
// sheet (template 24621): how long the player stays open, the volume, the
// player controls, repeating, and the list of players the rendition
// requires, prefers or refuses. It keeps the sheet's player array (name
// and status of each row, UTF-8) up to date.
#ifndef MEDIA_PAGES_CMA_PLAYBACKSETTINGSPAGE_H_
#define MEDIA_PAGES_CMA_PLAYBACKSETTINGSPAGE_H_

#include <utility>
#include <vector>

#include "base/ckl_bytestring.h"
#include "media/pages/cma_renditionpage.h"

class CMA_PlaybackSettingsPage : public CMA_RenditionPage {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum : uint32_t {
    kTemplateId = 24621,
    kKeepOpenList = 24652,
    kVolumeEdit = 24654,
    kVolumeSpin = 24655,
    kControlsBox = 24753,
    kRepeatBox = 24754,
    kContinuousRadio = 24755,
    kTimesRadio = 24756,
    kCountEdit = 24757,
    kCountSpin = 24758,
    kPlayerList = 24760,
    kAddButton = 24761,
    kEditButton = 24762,
    kDeleteButton = 24763,
  };
  static constexpr int32_t kMaxVolume = 10000;

  // Borrowed: players is the sheet's array, rewritten after each change of
  // the list.
  CMA_PlaybackSettingsPage(CReader_App* app, CPDF_Dictionary* rendition,
                           std::vector<CKL_ByteString>* players);

  // The display name of a player's software identifier (ASCII case
  // ignored); empty for an unknown one.
  static CKL_WideString PlayerName(CReader_App* app, const CKL_ByteString& software);
  // The software identifier of a display name; empty for none.
  static CKL_ByteString SoftwareOfName(CReader_App* app, const CKL_WideString& name);

  // The fields the sheet reads after OK.
  int32_t keep_open = 0;
  int32_t volume = 100;
  bool show_controls = false;
  bool repeat = false;
  bool continuous = true;
  int32_t count = 2;
  std::vector<std::pair<CKL_WideString, CKL_WideString>> rows;
  // Whether the user added, edited or deleted a row.
  bool PlayersChanged() const { return players_changed_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void LoadControls() override;
  bool SaveControls() override;

 private:
  void NormalizeVolume();
  void NormalizeCount();
  int32_t SelectedRow() const;
  void SelectRow(int32_t row);
  void ShowRows();
  void RebuildPlayers();
  void OnAddPlayer();
  void OnEditPlayer();
  void OnDeletePlayer();

  std::vector<CKL_ByteString>* players_;
  bool players_changed_ = false;
};

#endif  // MEDIA_PAGES_CMA_PLAYBACKSETTINGSPAGE_H_
