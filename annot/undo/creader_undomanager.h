// Per-document undo and redo: a main history and an optional secondary one
// (a text edited in place keeps its own steps there), groups of items
// undone as one step, listeners told around every undo and redo, and the
// titles of the Edit menu's Undo and Redo items kept current.
#ifndef ANNOT_UNDO_CREADER_UNDOMANAGER_H_
#define ANNOT_UNDO_CREADER_UNDOMANAGER_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "base/ckl_widestring.h"

class CReader_UndoGroup;
class CReader_UndoItem;
class CReader_UndoListener;
class CReader_UndoStack;
class IReader_App;
class IReader_Document;
class IReader_MenuItem;

// Ids of the module texts the manager shows.
enum : int32_t {
  kUndoTextUndoMenu = 28200,
  kUndoTextRedoMenu = 28201,
  kUndoTextUndoTip = 28202,
  kUndoTextRedoTip = 28203,
  kUndoTextUndoLabel = 28204,
  kUndoTextRedoLabel = 28205,
  kUndoTextUndoButtonTip = 28206,
  kUndoTextRedoButtonTip = 28207,
};

// The histories of one document, kept with the document's private data so
// they end with it.
struct CReader_UndoDocData {
  using Callback = void (*)(uint32_t user_data);

  ~CReader_UndoDocData();

  int32_t secondary_active = 0;
  Callback secondary_callback = nullptr;
  uint32_t user_data = 0;
  CReader_UndoStack* main_stack = nullptr;
  CReader_UndoStack* secondary_stack = nullptr;
};

class CReader_UndoManager {
 public:
  // Loads a module text by id; an empty answer leaves the text empty.
  using TextSource = std::function<CKL_WideString(int32_t id)>;

  explicit CReader_UndoManager(IReader_App* app);
  virtual ~CReader_UndoManager();
  CReader_UndoManager(const CReader_UndoManager&) = delete;
  CReader_UndoManager& operator=(const CReader_UndoManager&) = delete;

  // Takes the item. While a group is open it joins the group; otherwise it
  // goes onto the document's secondary (flag set) or main history. An item
  // added while that history replays one of its own items is released and
  // not recorded: the replayed item restores the change itself, and
  // recording it would drop the running item from under its own call.
  virtual void AddItem(IReader_Document* document, CReader_UndoItem* item, int32_t secondary);
  // Borrowed; never removed.
  virtual void AddListener(CReader_UndoListener* listener);
  virtual int32_t IsSecondaryActive(IReader_Document* document);
  virtual void BeginSecondary(IReader_Document* document, CReader_UndoDocData::Callback callback,
                              uint32_t user_data);
  virtual void EndSecondary(IReader_Document* document);
  virtual int32_t IsReplaying(IReader_Document* document);
  virtual void Clear(IReader_Document* document);
  // Both histories of the document (the secondary one of a text edited in
  // place too) lose their items; a history in the middle of replaying one
  // of its own items keeps them. For edits that destroy page objects, which
  // the items keep pointers to.
  void DropHistory(IReader_Document* document);
  // Groups count their nesting: an inner pair adds to the open group and
  // only the outermost EndGroup records it. EndGroup without a group does
  // nothing.
  virtual void BeginGroup(IReader_Document* document, const CKL_WideString& caption,
                          int32_t keep_group);
  virtual void EndGroup(IReader_Document* document);
  virtual int32_t CanUndo(IReader_Document* document);
  virtual int32_t CanRedo(IReader_Document* document);
  virtual void Undo(IReader_Document* document);
  virtual void Redo(IReader_Document* document);
  virtual CKL_WideString GetUndoCaption();
  virtual CKL_WideString GetRedoCaption();
  virtual CKL_WideString GetUndoMenuText(IReader_Document* document);
  virtual CKL_WideString GetRedoMenuText(IReader_Document* document);
  virtual void SetEnabled(int32_t enabled) { enabled_ = enabled; }
  virtual int32_t IsEnabled() { return enabled_; }

  // Borrowed menu items whose titles RefreshMenuTexts keeps current.
  void SetUndoMenuItem(IReader_MenuItem* item) { undo_item_ = item; }
  void SetRedoMenuItem(IReader_MenuItem* item) { redo_item_ = item; }
  void RefreshMenuTexts(IReader_Document* document);
  // Without a source the built-in English texts are used.
  void SetTextSource(TextSource source) { text_source_ = std::move(source); }
  CKL_WideString LoadText(int32_t id) const;

  // Borrowed: the document's record, or null when it has none yet.
  CReader_UndoDocData* GetDocData(IReader_Document* document) const;

 private:
  CReader_UndoDocData* EnsureDocData(IReader_Document* document);
  CReader_UndoStack* CurrentStack(CReader_UndoDocData* data) const;
  // The stack an undo (redo) would use: the secondary one while it is
  // active and can move in that direction, else the main one.
  CReader_UndoStack* StackFor(CReader_UndoDocData* data, bool undo) const;
  CKL_WideString MenuText(IReader_Document* document, bool undo);
  void Replay(IReader_Document* document, bool undo);

  IReader_App* app_;
  std::vector<CReader_UndoListener*> listeners_;
  CReader_UndoGroup* open_group_ = nullptr;
  int32_t group_depth_ = 0;
  int32_t keep_group_ = 1;
  IReader_MenuItem* undo_item_ = nullptr;
  IReader_MenuItem* redo_item_ = nullptr;
  int32_t enabled_ = 1;
  TextSource text_source_;
};

#endif  // ANNOT_UNDO_CREADER_UNDOMANAGER_H_
