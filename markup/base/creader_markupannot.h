// CReader_MarkupAnnot: the base object of every markup annotation the
// program edits (notes, attachments, free text, text markups, lines,
// shapes, ink, measurements). One object wraps one annotation dictionary of
// one page: typed access to the markup keys, the popup part and the hover
// tooltip it owns, the lists of annotations related to it (group members,
// replies, review states), generated names and the per-tool defaults.
//
// Getters answer whether the key is present and give the value through the
// out-parameter (left as stated when absent). Setters write the dictionary
// only: the callers test the document's modify-annotations permission,
// record undo items, repaint and notify the panels.
//
// Several markup operations carry the name of a non-virtual accessor of
// CReader_BaseAnnot (border width and style, dash pattern, colour, modified
// date) and hide it here: a caller holding a CReader_BaseAnnot* gets the
// base's, a caller holding this class gets these. The border style codes
// here are 1-5, one above the base's 0-4.
//
// The virtual operations keep their order; annotation types derive from
// this class and replace them.
#ifndef MARKUP_BASE_CREADER_MARKUPANNOT_H_
#define MARKUP_BASE_CREADER_MARKUPANNOT_H_

#include <cstdint>
#include <memory>
#include <set>

#include "annot/annots/creader_baseannot.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "markup/base/creader_relationlist.h"
#include "platform/system/win_fwd.h"

class CKL_DateTime;
class CPDF_Array;
class CReader_AnnotTooltip;
class CReader_DashPattern;
class CReader_DefaultAppearance;
class CReader_Document;
class CReader_MarkupPopup;
class IReader_CommentsHost;
class CReader_SettingsStore;
struct POINT;

// Line-ending codes of the "LE" operations and the per-tool defaults.
enum : int32_t {
  kLineEndNone = 0,
  kLineEndSquare = 1,
  kLineEndCircle = 2,
  kLineEndDiamond = 3,
  kLineEndOpenArrow = 4,
  kLineEndClosedArrow = 5,
  kLineEndButt = 6,
  kLineEndROpenArrow = 7,
  kLineEndRClosedArrow = 8,
  kLineEndSlash = 9,
};

// Border style codes of the markup operations.
enum : int32_t {
  kMarkupBorderSolid = 1,
  kMarkupBorderDashed = 2,
  kMarkupBorderBeveled = 3,
  kMarkupBorderInset = 4,
  kMarkupBorderUnderline = 5,
};

// Border effects of SetBorderEffect / GetBorderEffect.
enum : int32_t {
  kBorderEffectNone = 0,
  kBorderEffectCloudy = 1,
};

// State model classes of GetStateModelClass.
enum : int32_t {
  kStateModelHistory = 0,  // "Review", "MigrationStatus"
  kStateModelSingle = 1,   // "Marked"
  kStateModelOther = 2,
};

// The "LE" name of a code ("None" outside 1-9), and the code of a name (0
// for any other name).
const char* Reader_LineEndingName(int32_t code);
int32_t Reader_LineEndingCode(const CKL_ByteString& name);

class CReader_MarkupAnnot : public CReader_BaseAnnot {
 public:
  // Borrowed: both must outlive the object (the page owns it). Writes
  // "Type" "Annot" when the dictionary has no "Type".
  CReader_MarkupAnnot(CPDF_Annotation* core_annot, CReader_Page* page);
  // Destroys the tooltip and the popup part (closing its windows) and
  // empties the lists; the related objects stay the page's.
  ~CReader_MarkupAnnot() override;

  // CReader_Annot / CReader_BaseAnnot.
  void SetSelected(int32_t selected) override { CReader_BaseAnnot::SetSelected(selected); }
  // "Markup"; every annotation type answers its own subtype.
  CKL_ByteString GetSubtype() override { return "Markup"; }
  // Nothing in the base; each type rebuilds its appearance streams here.
  void ResetAppearance() override {}

  // Type and capabilities.
  // "Markup" for every markup object.
  virtual CKL_WideString GetSubtypeW() { return u"Markup"; }
  virtual int32_t GetPropertyMask() { return 0x3FFF; }
  virtual int32_t GetPropertyMask2() { return 119; }
  virtual int32_t IsCommentType() { return 1; }
  // The centre of the normalised "Rect": the connector of the popup starts
  // there.
  virtual CKL_PointF GetAnchorPoint();
  virtual int32_t CanEditText() { return 1; }
  virtual int32_t CanRotate() { return 1; }
  // After a move or resize by the handler; nothing in the base.
  virtual void TransformCallout(const CKL_Matrix& /*matrix*/, const CKL_FloatRect& /*old_rect*/,
                                const CKL_FloatRect& /*new_rect*/) {}
  // Rebuilds the relation lists and, with a "Popup" entry, makes the popup
  // part over that dictionary.
  virtual void LoadPopup();
  // Both the core annotation and the page are set.
  virtual bool IsValid();
  // Every page view of the page repaints the annotation.
  virtual void NotifyChanged();
  // Pointer-sized: a module may keep an address there.
  virtual void SetUserWord(intptr_t word) { user_word_ = word; }
  virtual intptr_t GetUserWord() { return user_word_; }

  // Properties.
  virtual void SetTitle(const CKL_WideString& title);
  virtual bool GetTitle(CKL_WideString& title);
  // Percent, clamped to 0..100.
  virtual void SetOpacity(int32_t percent);
  virtual bool GetOpacity(int32_t& percent);
  // Line-type hooks of the line, arrow and measuring types.
  virtual void SetLineType(int32_t /*type*/) {}
  virtual int32_t QueryLineType(int32_t /*type*/) { return 0; }
  // Takes the array (the dictionary owns it afterwards); null removes it.
  virtual void SetBorderArray(CPDF_Array* border);
  // Borrowed: the "Border" array, or null.
  virtual CPDF_Array* GetBorderArray();
  // Clamped to 0..12, into "BS"/"W" and "Border"[2] when "Border" exists.
  virtual void SetBorderWidth(int32_t width);
  virtual bool GetBorderWidth(int32_t& width);
  // Codes 1-5 as "BS"/"S".
  virtual void SetBorderStyle(int32_t style);
  virtual bool GetBorderStyle(int32_t& style);
  virtual void SetBorderEffect(int32_t effect);
  virtual bool GetBorderEffect(int32_t& effect);
  virtual void SetDashPattern(const CReader_DashPattern& pattern);
  // Always true: without an array the pattern is (3, 3).
  virtual bool GetDashPattern(CReader_DashPattern& pattern);
  virtual void SetBorderEffectIntensity(int32_t intensity);
  virtual bool GetBorderEffectIntensity(int32_t& intensity);
  virtual void SetLineStart(int32_t code);
  virtual bool GetLineStart(int32_t& code);
  virtual void SetLineEnd(int32_t code);
  virtual bool GetLineEnd(int32_t& code);
  virtual void SetLineEndings(int32_t start, int32_t end);
  virtual bool GetLineEndings(int32_t& start, int32_t& end);
  virtual void SetCreationDate(const CKL_DateTime& date);
  virtual bool GetCreationDate(CKL_DateTime& date);
  // Also shows the date in the popup windows when the popup part exists.
  virtual void SetModifiedDate(const CKL_DateTime& date);
  virtual bool GetModifiedDate(CKL_DateTime& date);
  virtual void RemoveModifiedDate();
  virtual void SetSubject(const CKL_WideString& subject);
  virtual bool GetSubject(CKL_WideString& subject);
  virtual void SetIntent(const CKL_ByteString& intent);
  // Empty when absent.
  virtual CKL_ByteString GetIntent();
  // A negative value is brought into 0..359; others are stored unchanged.
  virtual void SetRotate(int32_t degrees);
  virtual bool GetRotate(int32_t& degrees);
  // 0x00BBGGRR; remove drops "C".
  virtual void SetColor(uint32_t color, int32_t remove);
  virtual bool GetColor(uint32_t& color);
  // remove 1 drops "IC".
  virtual void SetInteriorColor(uint32_t color, int32_t remove);
  // none is 1 without "IC".
  virtual bool GetInteriorColor(uint32_t& color, int32_t& none);
  // An empty string removes "DA".
  virtual void SetDefaultAppearance(const CReader_DefaultAppearance& appearance);
  virtual bool GetDefaultAppearance(CReader_DefaultAppearance& appearance);
  virtual void SetName(const CKL_ByteString& name);
  virtual bool GetName(CKL_ByteString& name);
  virtual void SetState(const CKL_ByteString& state);
  virtual bool GetState(CKL_ByteString& state);
  virtual void SetStateModel(const CKL_ByteString& model);
  virtual bool GetStateModel(CKL_ByteString& model);
  // Flag 0x80.
  virtual bool IsLocked();

  // Relations: group members, replies and state replies, all on the page.
  // Positions are 1-based; 0 or a position past the end gives null.
  virtual bool IsGroupMember();
  virtual bool IsGroupHead();
  // Borrowed: null outside groups, itself for a head, else the head.
  virtual CReader_MarkupAnnot* GetGroupHead();
  // Only when both dictionaries are indirect objects.
  virtual void JoinGroup(CReader_MarkupAnnot* head);
  // False for a head or an annotation outside groups.
  virtual bool LeaveGroup();
  virtual int32_t CountGroupMembers() { return members_.GetCount(); }
  virtual CReader_MarkupAnnot* GetGroupMember(int32_t position);
  virtual bool IsReply();
  // Borrowed: the object of "IRT" for a reply, else null.
  virtual CReader_MarkupAnnot* GetReplyParent();
  // Borrowed: the page's new object for the dictionary (appended to the
  // reply list; put in "Annots" at index, at the end when it is -1), or
  // null.
  virtual CReader_MarkupAnnot* AttachReply(CPDF_Dictionary* dict, int32_t index = -1);
  // Borrowed: a new "Text" reply with a generated "NM", or null.
  virtual CReader_MarkupAnnot* CreateReply();
  // Borrowed: the new object, put in "Annots" just after the after
  // dictionary (at 0 when it is absent; at index when that is not -1), or
  // null. The reply list puts it after the after dictionary either way.
  virtual CReader_MarkupAnnot* InsertReply(CPDF_Dictionary* dict, CPDF_Dictionary* after,
                                           int32_t index = -1);
  // The reply loses "IRT" and "RT", gets flags 3 and leaves the list; it
  // stays on the page.
  virtual void DetachReply(CReader_MarkupAnnot* reply);
  virtual void ReplyHook(int32_t /*arg*/) {}
  virtual int32_t CountReplies() { return replies_.GetCount(); }
  virtual CReader_MarkupAnnot* GetReply(int32_t position);

  // Popup and tooltip.
  // Returns the new popup part (owned by this object), which makes its
  // popup annotation when popup_dict is null.
  virtual CReader_MarkupPopup* CreatePopupPart(CPDF_Dictionary* popup_dict);
  // Borrowed: the popup part, made with create when the document allows
  // modifying annotations; null for annotations with "KelstTag".
  virtual CReader_MarkupPopup* GetPopup(bool create);
  // Removes the popup annotation from the page and deletes the part.
  virtual void DestroyPopup();
  // "T" and "Contents" near the point (window coordinates of window).
  virtual void ShowTooltip(HWND window, const POINT& point);
  virtual void HideTooltip();
  virtual void SetPopupAllowed(int32_t allowed) { popup_allowed_ = allowed; }
  // 0 for flags 0x01, 0x02 or 0x20, else the allowed flag.
  virtual int32_t CanShowPopup();

  // Naming and defaults.
  // A new "NM": a version-4 UUID in lower case, 36 characters.
  virtual CKL_ByteString GenerateName();
  virtual int32_t GetIconIndex() { return -1; }
  // Nothing in the base; types write their own keys to their section.
  virtual int32_t SaveDefaults(CReader_SettingsStore* /*store*/,
                               const CKL_WideString& /*section*/) {
    return 0;
  }
  // Each writes one key of the per-tool defaults and answers the store's
  // result (false for a null store).
  virtual bool SaveThickness(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveBorderType(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveDashPattern(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveCloudyPattern(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveColor(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveFillColor(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveLineStarting(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveLineEnding(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveOpacity(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveAuthor(CReader_SettingsStore* store, const CKL_WideString& section);
  virtual bool SaveSubject(CReader_SettingsStore* store, const CKL_WideString& section);

  // The caller has moved this annotation to new_page; its replies and
  // state replies follow, each with its own chain, then this object's page
  // becomes new_page.
  virtual void MoveToPage(CReader_Page* old_page, CReader_Page* new_page);

  // Whether a line shows its "Contents" as a caption ("Cap"); only the line
  // types keep it. The base does nothing and answers false.
  virtual void SetCaptionShown(bool /*shown*/) {}
  virtual bool GetCaptionShown(bool& /*shown*/) { return false; }

  // Not virtual.
  // Borrowed: the popup annotation's dictionary while the part exists and
  // its annotation is on the page, else null.
  CPDF_Dictionary* GetPopupDict();
  // Borrowed: the object of "IRT" whatever "RT" says, or null.
  CReader_MarkupAnnot* GetReplyTarget();
  // "IRT" names the other annotation (a reference when it is indirect).
  void SetReplyTarget(CReader_MarkupAnnot* target);
  static int32_t GetStateModelClass(const CKL_ByteString& model);
  // Borrowed: the latest state reply of the model's class; with a state,
  // only when it has that state. Null otherwise.
  CReader_MarkupAnnot* FindLatestState(const CKL_ByteString& model, const CKL_ByteString& state);
  int32_t CountStateChain(const CKL_ByteString& model);
  // Borrowed: the n-th (1-based) step of the chain, or null.
  CReader_MarkupAnnot* GetStateAt(const CKL_ByteString& model, int32_t n);
  // The state of the deepest state reply of the model; empty without one.
  CKL_ByteString GetCurrentState(const CKL_ByteString& model);
  void AppendStateReply(CReader_MarkupAnnot* annot) { state_replies_.Append(annot); }
  void RemoveStateReply(CReader_MarkupAnnot* annot) { state_replies_.Remove(annot); }
  int32_t CountStateReplies() const { return state_replies_.GetCount(); }
  // Borrowed: 1-based, or null.
  CReader_MarkupAnnot* GetStateReply(int32_t position) const;
  // Records a state as a hidden "Text" annotation and links it (or, for a
  // "Marked" state already recorded, changes that one). Borrowed: the state
  // reply, or null when the page makes none.
  CReader_MarkupAnnot* SetReviewState(const CKL_ByteString& model, const CKL_ByteString& state);
  // Shows the current "Review" state in the popup windows and the panel.
  void UpdateReviewDisplay();
  // Refills the lists of this annotation and of every related one.
  void RebuildRelations();
  // The index of the dictionary in the page's "Annots", -1 when absent.
  int32_t FindAnnotIndex(CPDF_Dictionary* dict);

  // Borrowed: the popup part without making one, or null.
  CReader_MarkupPopup* GetPopupPart() const { return popup_.get(); }
  CReader_AnnotTooltip* GetTooltip() const { return tooltip_; }
  // The comments host that names this comment its hovered one, or null; the
  // host and the comment each let go of the other as they go.
  void SetHoverHolder(IReader_CommentsHost* holder) { hover_holder_ = holder; }

  // The markup object of the page for the dictionary, or null.
  static CReader_MarkupAnnot* FromDict(CReader_Page* page, const CPDF_Dictionary* dict);

  // Walks over relation lists and "IRT" links end at a repeated dictionary
  // and at this depth.
  static constexpr int32_t kMaxRelationDepth = 256;

 private:
  struct RelationIndex;
  static RelationIndex MakeRelationIndex(CReader_Page* page);
  // Borrowed: the index of the page's current load pass (the page must be
  // in one), valid until the next call.
  static const RelationIndex& LoadPassIndexOf(CReader_Page* page);
  // Visited holds the dictionaries on the path of the rebuild so far; an
  // annotation already on it is neither refilled nor listed again.
  void CollectRelationsAt(std::set<const CPDF_Dictionary*>& visited, const RelationIndex& index,
                          int32_t depth);
  void MoveChainToPage(CReader_Page* old_page, CReader_Page* new_page,
                       std::set<const CPDF_Dictionary*>& visited, int32_t depth);
  CPDF_Dictionary* MakeDict(const char* key);
  CPDF_IndirectObjectTable* GetObjectTable() const;

  std::unique_ptr<CReader_MarkupPopup> popup_;
  CReader_AnnotTooltip* tooltip_ = nullptr;  // owned
  IReader_CommentsHost* hover_holder_ = nullptr;
  CReader_RelationList members_;
  CReader_RelationList replies_;
  CReader_RelationList state_replies_;
  intptr_t user_word_ = 0;
  int32_t popup_allowed_ = 1;
};

// Opens or closes a markup annotation's popup part (made when missing) and
// shows or hides its windows and connectors in every view; nothing for an
// annotation that is not a markup one or whose part cannot be made.
void Reader_OpenMarkupPopup(CReader_Annot* annot, bool open);

// Whether the popup dictionary is the annotation's own: its "Parent" names
// the annotation, or it has no "Parent". A file may give two comments one
// popup; deleting the one that does not own it leaves the popup in place.
bool Reader_IsOwnPopup(const CPDF_Dictionary* annot, const CPDF_Dictionary* popup);

// Borrowed: the page of the document whose "Annots" lists the annotation
// dictionary (a popup may be listed on another page than its comment's),
// made on the way; null when no page lists it. The page its "P" names is
// looked at first, the others only when that one does not list it.
CReader_Page* Reader_FindPageListing(CReader_Document* document, const CPDF_Dictionary* dict);

// Whether the comment's popup goes along when the comment moves from the
// page to another: it does when the comment owns it and no other page
// lists it. A popup another comment owns, or one another page lists,
// stays where it is, and the comment keeps naming it.
bool Reader_PopupMovesWith(const CPDF_Dictionary* annot, CPDF_Dictionary* popup,
                           CReader_Page* from);

// Puts the popup's dictionary at the end of the page's annotations, as a
// comment's move brings its popup along. The page takes it as a new
// annotation, which gets "M", "F" and "NM" where they are absent; a moved
// popup is the same annotation, so it keeps lacking them. Borrowed: the
// popup's annotation on the page; null when the page does not take it.
CReader_Annot* Reader_AddMovedPopup(CReader_Page* page, CPDF_Dictionary* popup);

// Makes the fallback of GenerateName run in place of the UUID (tests only).
void Reader_SetUuidFailureForTesting(bool fail);

#endif  // MARKUP_BASE_CREADER_MARKUPANNOT_H_
