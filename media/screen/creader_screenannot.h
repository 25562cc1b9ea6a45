// CReader_ScreenAnnot: the object of one Screen annotation while a page
// shows it: a movie, a sound with a poster, or a plain image (an "IT"
// entry). Everything it knows lives in the annotation dictionary and is
// read and written on demand: the icon, its placement, the rotation and the
// border colour in "MK", the opacity, the title, the play action with its
// renditions. Its only own state is the map of the players that play its
// renditions, one per page view and action.
#ifndef MEDIA_SCREEN_CREADER_SCREENANNOT_H_
#define MEDIA_SCREEN_CREADER_SCREENANNOT_H_

#include <cstdint>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_objectarray.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "media/core/media_files.h"
#include "media/players/creader_playerwindowparams.h"

class CPDF_Dictionary;
class CPDF_Stream;
class CReader_Document;
class CReader_Player;
class CReader_PageView;
struct CReader_ScreenPlayerTable;

// The media kinds of GetMediaKind.
enum : int32_t {
  kScreenMediaMovie = 1,
  kScreenMediaImage = 2,
};

// The rotation a screen is drawn with: degrees reduced into 0..359 (a
// negative value counts back from 360), then down to a multiple of 90. Any
// 64-bit value is reduced without overflow.
int32_t Media_NormalizeRotation(int64_t degrees);

// The page's "Rotate", inherited from the page tree, reduced into 0..359
// (0 for a null dictionary or none).
int32_t Media_GetPageRotation(const CPDF_Dictionary* page_dict);

class CReader_ScreenAnnot : public CReader_BaseAnnot, public CReader_PlayerListener {
 public:
  // Borrowed: both must outlive the object (the page owns it).
  CReader_ScreenAnnot(CPDF_Annotation* core_annot, CReader_Page* owner);
  // Releases every player first.
  ~CReader_ScreenAnnot() override;

  // CReader_BaseAnnot. "Image" for an image screen, "Movie" for the others.
  CKL_ByteString GetToolName() override;
  int32_t GetKind() override { return kReaderAnnotKindScreen; }
  // Rebuilds the normal appearance: border, icon fitted inside it, opacity
  // and rotation (creader_screenannot_appearance.cpp).
  void ResetAppearance() override;

  // "MK" "R": Media_NormalizeRotation of the degrees; "MK" is made when
  // missing.
  void SetRotation(int32_t degrees);
  // "MK" "R" as stored; 0 without it.
  int32_t GetRotation() const;
  // "CA" = percent (clamped to 0..100) / 100.
  void SetOpacity(int32_t percent);
  // 100 without "CA"; else "CA" clamped to 0..1 as a rounded percent.
  int32_t GetOpacity() const;
  // "MK" "BC": the first 1, 3 or 4 components for gray, RGB or CMYK;
  // nothing for another kind.
  void SetBorderColor(const CReader_MediaColor& color);
  // "MK" "I" refers to the image file's new form, or goes when the file
  // gives none; "MK" is made only for a form.
  void SetImage(const CKL_WideString& path);
  // Borrowed: "MK" "I" / "MK" "IF", or null.
  CPDF_Stream* GetIcon() const;
  CPDF_Dictionary* GetIconFit() const;
  // Stores the dictionary (taken over, released when it cannot be stored)
  // as "MK" "IF"; null removes it. The dictionary already stored changes
  // nothing; "MK" is made only for a dictionary.
  void SetIconFit(CPDF_Dictionary* fit);
  // A null action removes "A"; otherwise the base's SetAction (an action
  // stored once, a direct one made indirect).
  void SetAction(CPDF_Dictionary* action);
  // Borrowed: "A", else "AA" "U", else null.
  CPDF_Dictionary* GetPlayAction() const;
  using CReader_BaseAnnot::GetAdditionalActions;
  // The renditions of the action of the trigger (3: the play action; 0..9
  // otherwise: "AA" under E, X, D, U, Fo, Bl, PO, PC, PV, PI): each one's
  // name (empty without "N") and dictionary appended, in order; their
  // count. 0, with both arrays untouched, when there is no such action.
  int32_t GetRenditionNames(int32_t trigger, CKL_WideStringArray& names,
                            std::vector<CPDF_Dictionary*>& renditions) const;
  // "T" as a PDF text string.
  void SetTitle(const CKL_WideString& title);
  CKL_WideString GetTitle() const;
  // "C" as 0x00BBGGRR; 0 without a colour.
  uint32_t GetColor() const;
  using CReader_BaseAnnot::GetColor;
  // kScreenMediaImage when the dictionary has "IT", whatever its value.
  int32_t GetMediaKind() const;
  // Borrowed: "P", or null.
  CPDF_Dictionary* GetPageDict() const;
  // Borrowed: the owning page's document, or null.
  CReader_Document* GetDocument() const;

  // Players. Playing is not built yet: no player is made, so these answer
  // 0 or null and the maps stay empty; the release operations still end
  // whatever the map holds.
  int32_t CountUsablePlayers(CPDF_Dictionary* action);
  CReader_Player* GetPlayer(CReader_PageView* page_view, CPDF_Dictionary* action,
                            CKL_WideString& media_path, bool& temp_file, bool create,
                            int32_t choice, const CReader_ScreenPlayerTable* players,
                            int32_t list_mode);
  CReader_Player* CreatePlayer(CReader_PageView* page_view, CPDF_Dictionary* action,
                               CKL_WideString& media_path, bool& temp_file, int32_t choice,
                               const CReader_ScreenPlayerTable* players, int32_t list_mode);
  KL_RECT GetPlayerRect(CReader_PageView* page_view);
  void UpdatePlayerRects(CReader_PageView* page_view);
  // True when a player was released.
  bool ReleaseAllPlayers();
  void ReleasePagePlayers(CReader_PageView* page_view);
  void RemovePlayer(CReader_Player* player);
  void PauseAll();
  void ResumeAll();

  // CReader_PlayerListener.
  void OnPlayerStateChanged(CReader_Player* player, int state) override;

 private:
  // Borrowed: "MK", made as a direct dictionary when create is set.
  CPDF_Dictionary* GetMK(bool create) const;

  // Page view -> owned inner map of action dictionary -> CReader_Player.
  CKL_MapPtrToPtr players_{10};
};

// The object behind an annotation of a page, or null when it is none.
CReader_ScreenAnnot* Media_AsScreenAnnot(CReader_Annot* annot);

#endif  // MEDIA_SCREEN_CREADER_SCREENANNOT_H_
