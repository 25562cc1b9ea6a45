// CReader_CreateLinkDlg: the modal "Create Link" dialog (template 22006 of
// the link pack) run on a freshly drawn link. It applies the thickness,
// highlight, border style and colour to the link as they change, keeps the
// last choices in "Annotation\Link", and lets the user choose what the link
// does; its result tells the link tool which choice was made.
#ifndef MEDIA_LINKS_CREADER_CREATELINKDLG_H_
#define MEDIA_LINKS_CREADER_CREATELINKDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "media/links/creader_waitdlg.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Document;
class CReader_App;
class CReader_Document;
class CReader_LinkAnnot;

// Results of the dialog's modal run.
enum : int32_t {
  kCreateLinkCancelled = -1,  // the link has been removed
  kCreateLinkPickView = 0,    // go on with picking the view
  kCreateLinkNamed = 1,
  kCreateLinkFile = 2,
  kCreateLinkWeb = 3,
  kCreateLinkOthers = 4,
};

// What the named-position listing reads and fills on the wait dialog's
// worker: the document's named destinations' display texts and, in the
// same order, their stored key bytes.
struct CReader_NamedPositionList {
  CPDF_Document* document = nullptr;
  std::vector<CKL_WideString>* names = nullptr;
  std::vector<CKL_ByteString>* keys = nullptr;
};

class CReader_CreateLinkDlg : public FwDialog, public CReader_WaitJob {
 public:
  enum : uint32_t {
    kTemplateId = 22006,
    kColorButton = 22014,
    kCancelButton = 22013,
    kNextButton = 22015,
    kStyleList = 22016,
    kHighlightList = 22017,
    kThicknessEdit = 22018,
    kUpDown = 22030,
    kRadioPageView = 22028,
    kRadioNamed = 22025,
    kRadioFile = 22026,
    kRadioWeb = 22029,
    kRadioOthers = 22027,
  };
  static constexpr int32_t kMaxThickness = 12;
  static constexpr int kMaxListText = 60;

  // Borrowed: app, link and parent outlive the dialog (the link may be
  // removed by the dialog's Cancel).
  CReader_CreateLinkDlg(CReader_App* app, CReader_LinkAnnot* link, FwWnd* parent);
  ~CReader_CreateLinkDlg() override;

  // One of the results above. A dialog that could not be shown removes the
  // link, as Cancel does, and answers kCreateLinkCancelled.
  INT_PTR DoModal() override;

  void LoadDefaults();
  void SaveDefaults();
  // The wait dialog's job: the names of "Dests" into a
  // CReader_NamedPositionList.
  void Run(void* data) override { EnumNamedPositions(data); }
  static void EnumNamedPositions(void* data);

  uint32_t GetColor() const { return color_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
  void OnDestroy() override;

 private:
  void Apply();
  void Repaint();
  void OnThicknessChanged();
  void OnStyleChanged();
  void OnHighlightChanged();
  void OnColorClicked();
  void OnCancelChosen();
  void OnNext();
  bool ChooseNamedPosition();
  bool ChooseFile();
  bool ChooseWebPage();
  void ChooseOthers();
  int32_t SelectedAction() const;
  int32_t Thickness() const;

  CReader_App* app_;
  CReader_Document* document_ = nullptr;
  CReader_LinkAnnot* link_;
  uint32_t color_ = 0x0000FF;
  std::vector<uint8_t> template_;
  bool initialised_ = false;
  bool removed_ = false;
  int32_t last_thickness_ = -1;
};

// Takes the link off its page without an undo step and repaints where it
// was (its rectangle grown by 5 page units).
void Link_RemoveWithoutUndo(CReader_LinkAnnot* link);

#endif  // MEDIA_LINKS_CREADER_CREATELINKDLG_H_
