// CReader_TextViewEdit: the read-only multi-line edit (control 1013) inside
// the text viewer that holds the current page's text, so it can be selected,
// copied and searched. It paints with the text viewer's shared colours and
// font, offers the text viewer's context menu and runs the text-mode find.
#ifndef SHELL_VIEW_CREADER_TEXTVIEWEDIT_H_
#define SHELL_VIEW_CREADER_TEXTVIEWEDIT_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_TextViewer;

class CReader_TextViewEdit : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr UINT kEditId = 1013;
  // The context menu's resource ("TextView").
  static constexpr UINT kMenuId = 720;
  // "Cannot find the string".
  static constexpr UINT kNotFoundStringId = 2035;

  CReader_TextViewEdit();
  // Deletes the background brush.
  ~CReader_TextViewEdit() override;
  CReader_TextViewEdit(const CReader_TextViewEdit&) = delete;
  CReader_TextViewEdit& operator=(const CReader_TextViewEdit&) = delete;

  // The edit window inside `viewer` (read-only, multi-line, selection kept
  // when unfocused). FALSE when the window cannot be made.
  BOOL CreateEdit(CReader_TextViewer* viewer, const RECT& rect);

  // Replaces the background brush with one of `colour`.
  void SetBackground(COLORREF colour);

  // The selected text, or the last find text when nothing is selected.
  CKL_WideString GetFindDefault() const;
  // The stored find flags for the find dialog: FR_MATCHCASE (4),
  // FR_WHOLEWORD (2) and FR_DOWN (1).
  DWORD GetFindFlags() const;
  // The find dialog's registered message: lParam is its FINDREPLACEW
  // record. Stores the text and the three flags, then searches unless the
  // dialog is closing or did not ask for the next match. Answers 0.
  LRESULT OnFindMessage(WPARAM wParam, LPARAM lParam);
  // Selects the next match of `text` after the selection (down) or the last
  // one before it (up) and scrolls it into view. A whole-word match must
  // stand between blanks or line ends. Without a match the selection stays
  // and the user is told (string 2035). True when a match was selected.
  bool FindNext(const CKL_WideString& text, bool down, bool match_case, bool whole_word);
  // Whether the match at `start` of `length` characters of `text` is a
  // whole word (a word at the end of a line counts as whole).
  static bool IsWholeWord(const CKL_WideString& text, int32_t start, int32_t length);
  // 1 once a search has been made.
  int32_t HasSearched() const { return search_started_; }

  // The edit's whole text.
  CKL_WideString GetText() const;

  // Ctrl+C is swallowed when the document forbids copying its text.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  // The parent's WM_CTLCOLOR* for the edit: the shared colours.
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  // The view's key handling sees each key first.
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  void OnSysKeyDown(UINT vk, UINT repeat, UINT flags) override;

 private:
  // Whether the viewer's document lets its text be copied.
  bool CanCopyText() const;

  CReader_TextViewer* viewer_ = nullptr;  // borrowed: the parent
  HBRUSH background_ = nullptr;           // owned
  int32_t search_started_ = 0;
};

#endif  // SHELL_VIEW_CREADER_TEXTVIEWEDIT_H_
