// The three built-in action providers of the "Actions" page: annotations
// (kind 0, every selected annotation in one undo group), bookmarks (kind 1,
// the first selected bookmark, its A or its Dest) and pages (kind 2,
// exactly one page). They list the selection's actions, move and delete
// them, and run the action editor for adds and edits; the go-to-view
// picker reports back through OnGoToViewPicked.
#ifndef ANNOT_ACTIONS_CREADER_ACTIONPROVIDERS_H_
#define ANNOT_ACTIONS_CREADER_ACTIONPROVIDERS_H_

#include <cstdint>
#include <vector>

#include "annot/actions/creader_actionprovider.h"
#include "annot/actions/creader_actionundo.h"
#include "annot/actions/creader_dialogservice.h"
#include "annot/actions/reader_actionwriters.h"

class CPDF_Array;
class CReader_Annot;
class CReader_ActionUndoItem;
class CReader_PropertySource;
class CReader_UndoManager;
class IReader_App;
class IReader_Document;

// Settings of the editor: the password an FTP submit gets when the user
// names a user but leaves the password empty.
inline constexpr const char16_t kReaderActionSettingsSection[] = u"Option\\Actions";
inline constexpr const char16_t kReaderFtpPasswordSetting[] = u"FtpPassword";
inline constexpr const char16_t kReaderFtpPasswordDefault[] = u"guest";

// Turns the target's Dest into an A GoTo action with that destination
// (when it has a Dest and no A) and marks the document changed. Returns the
// new action, or null when nothing changed.
CPDF_Dictionary* Reader_DestToAction(IReader_Document* document, CPDF_Dictionary* target);
// The destination array of a picked view: the page index, then by zoom
// mode "XYZ" and three parameters, "FitH", "FitV" and "FitBH" with one,
// "FitR" with four, else "Fit" (missing parameters are 0). Owned by the
// caller.
CPDF_Array* Reader_DestFromView(int32_t page_index, const CReader_GoToViewState& state);

class CReader_BuiltinActionProvider : public CReader_ActionProvider,
                                      public CReader_GoToViewListener {
 public:
  // kind: 0 annotations, 1 bookmarks, 2 pages. texts: the module's.
  CReader_BuiltinActionProvider(IReader_App* app, int32_t kind, CReader_ActionTexts texts);

  void SetHost(CReader_PropertyBox* box) override;
  int32_t AcceptsActionType(int32_t type) override { return type >= 1 && type <= 9 ? 1 : 0; }
  int32_t AddAction(CReader_ActionRecord* record) override;
  int32_t EditAction(CReader_ActionRecord* record) override;
  int32_t MoveUp(CReader_ActionRecord* previous, CReader_ActionRecord* record) override;
  int32_t MoveDown(CReader_ActionRecord* record, CReader_ActionRecord* next) override;
  // CReader_GoToViewListener.
  int32_t OnGoToViewPicked(int32_t confirmed, void* context, IReader_Document* document,
                           CReader_PageView* page_view,
                           const CReader_GoToViewState& state) override;

  int32_t GetKind() const { return kind_; }

 protected:
  struct Target {
    CPDF_Dictionary* dict = nullptr;
    // Annotations only.
    CReader_Annot* annot = nullptr;
    uint64_t serial = 0;
  };
  struct PickContext;

  CReader_PropertySource* Source() const;
  IReader_Document* Document() const;
  virtual std::vector<Target> Targets() const = 0;
  bool IsAnnotations() const { return kind_ == 0; }
  CKL_ByteString KeyOf(int32_t trigger) const;
  CReader_ActionUndoTarget UndoTarget(IReader_Document* document, CPDF_Dictionary* target,
                                      int32_t trigger, CPDF_Dictionary* action) const;
  CKL_WideString FtpPassword() const;
  // Undo groups are the annotation provider's.
  void BeginGroup(CReader_UndoManager* undo, IReader_Document* document, uint32_t caption) const;
  void EndGroup(CReader_UndoManager* undo, IReader_Document* document) const;
  void Push(CReader_UndoManager* undo, IReader_Document* document,
            CReader_ActionUndoItem* item) const;
  // The records of one target with their description lines.
  void ListTarget(IReader_Document* document, CPDF_Dictionary* target, bool with_a,
                  CReader_ActionRecordList* records) const;
  int32_t Move(CReader_ActionRecord* earlier, CReader_ActionRecord* later, int32_t up);
  // Deletes one action from each target whose chain holds it.
  void DeleteOne(IReader_Document* document, const std::vector<Target>& targets, int32_t trigger,
                 CPDF_Dictionary* action);
  void StartPicker(IReader_Document* document, const std::vector<Target>& targets,
                   CReader_ActionRecord* record);

  IReader_App* app_;
  int32_t kind_;
  CReader_ActionTexts texts_;
  CReader_PropertyBox* box_ = nullptr;
};

class CReader_AnnotActionProvider : public CReader_BuiltinActionProvider {
 public:
  CReader_AnnotActionProvider(IReader_App* app, CReader_ActionTexts texts)
      : CReader_BuiltinActionProvider(app, 0, std::move(texts)) {}
  void SetHost(CReader_PropertyBox* box) override;
  int32_t AcceptsTrigger(int32_t trigger) override;
  void GetActions(CReader_ActionRecordList* records) override;
  int32_t DeleteAction(CReader_ActionRecord* record) override;

 protected:
  std::vector<Target> Targets() const override;

 private:
  CReader_PropertySource* source_ = nullptr;
};

class CReader_BookmarkActionProvider : public CReader_BuiltinActionProvider {
 public:
  CReader_BookmarkActionProvider(IReader_App* app, CReader_ActionTexts texts)
      : CReader_BuiltinActionProvider(app, 1, std::move(texts)) {}
  int32_t AcceptsTrigger(int32_t trigger) override { return trigger == 0 ? 1 : 0; }
  void GetActions(CReader_ActionRecordList* records) override;
  int32_t DeleteAction(CReader_ActionRecord* record) override;

 protected:
  std::vector<Target> Targets() const override;
};

class CReader_PageActionProvider : public CReader_BuiltinActionProvider {
 public:
  CReader_PageActionProvider(IReader_App* app, CReader_ActionTexts texts)
      : CReader_BuiltinActionProvider(app, 2, std::move(texts)) {}
  int32_t AcceptsTrigger(int32_t trigger) override { return trigger >= 4 && trigger <= 7 ? 1 : 0; }
  void GetActions(CReader_ActionRecordList* records) override;
  int32_t DeleteAction(CReader_ActionRecord* record) override;

 protected:
  std::vector<Target> Targets() const override;
};

#endif  // ANNOT_ACTIONS_CREADER_ACTIONPROVIDERS_H_
