// Notes of the widget library: messages (input the host sends to widgets)
// and events (what widgets report). Both are usually built on the sender's
// stack and delivered synchronously; receivers recognise them by class id.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_NOTE_H_
#define XFA_WIDGETS_LIBRARY_CYWL_NOTE_H_

#include "xfa/widgets/library/cywl_object.h"

class CYWL_Widget;

constexpr KL_UINT32 YWL_CLASSID_MSGMOUSE = 0x2a16a9b5;
constexpr KL_UINT32 YWL_CLASSID_MSGKEY = 0xdf996675;
constexpr KL_UINT32 YWL_CLASSID_MSGSETFOCUS = 0x67aa6b76;
constexpr KL_UINT32 YWL_CLASSID_MSGMOUSEWHEEL = 0x3544d52a;
constexpr KL_UINT32 YWL_CLASSID_EVTSCROLL = 0xb0bcbc38;
constexpr KL_UINT32 YWL_CLASSID_EVTDATESELECTED = 0x2ada870c;
constexpr KL_UINT32 YWL_CLASSID_EVTSELECTCHANGED = 0xeb7917f7;
constexpr KL_UINT32 YWL_CLASSID_WIDGETEVENT = 0x6e91b2f8;

// Mouse commands.
constexpr KL_INT32 YWL_MOUSE_LBUTTONDOWN = 1;
constexpr KL_INT32 YWL_MOUSE_LBUTTONUP = 2;
constexpr KL_INT32 YWL_MOUSE_LBUTTONDBLCLK = 3;
constexpr KL_INT32 YWL_MOUSE_RBUTTONDOWN = 4;
constexpr KL_INT32 YWL_MOUSE_RBUTTONUP = 5;
constexpr KL_INT32 YWL_MOUSE_RBUTTONDBLCLK = 6;
constexpr KL_INT32 YWL_MOUSE_MOVE = 10;
constexpr KL_INT32 YWL_MOUSE_LEAVE = 11;
constexpr KL_INT32 YWL_MOUSE_HOVER = 12;
// Key commands and the key codes widgets look at.
constexpr KL_INT32 YWL_KEY_DOWN = 1;
constexpr KL_INT32 YWL_KEY_UP = 2;
constexpr KL_INT32 YWL_KEY_CHAR = 3;
constexpr KL_UINT32 YWL_VK_TAB = 9;
constexpr KL_UINT32 YWL_VK_RETURN = 13;
constexpr KL_UINT32 YWL_VK_SPACE = 32;
// Key flags and the navigation and editing keys.
constexpr KL_UINT32 YWL_KEYFLAG_CTRL = 0x1;
constexpr KL_UINT32 YWL_KEYFLAG_SHIFT = 0x4;
constexpr KL_UINT32 YWL_VK_END = 0x23;
constexpr KL_UINT32 YWL_VK_HOME = 0x24;
constexpr KL_UINT32 YWL_VK_LEFT = 0x25;
constexpr KL_UINT32 YWL_VK_UP = 0x26;
constexpr KL_UINT32 YWL_VK_RIGHT = 0x27;
constexpr KL_UINT32 YWL_VK_DOWN = 0x28;
constexpr KL_UINT32 YWL_VK_DELETE = 0x2e;

class CYWL_Note : public CYWL_Object {
 public:
  explicit CYWL_Note(bool is_event) : is_event_(is_event) {}

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_INT32 Initialize() override { return 1; }
  // Returns an owned copy (release it), or null for a note that cannot be
  // copied.
  virtual CYWL_Note* Clone() const { return nullptr; }

  bool IsEvent() const { return is_event_; }

  CYWL_Widget* source = nullptr;  // borrowed
  CYWL_Widget* dest = nullptr;    // borrowed

 private:
  bool is_event_;
};

// Messages and events name themselves alike; the class id tells them apart.
class CYWL_NoteWithName : public CYWL_Note {
 public:
  using CYWL_Note::CYWL_Note;
  KL_INT32 GetClassName(CKL_WideString& out) const override;
};

class CYWL_MsgMouse : public CYWL_NoteWithName {
 public:
  CYWL_MsgMouse() : CYWL_NoteWithName(false) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_MSGMOUSE; }
  CYWL_Note* Clone() const override;

  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
  KL_UINT32 flags = 0;
  KL_INT32 command = 0;
};

class CYWL_MsgMouseWheel : public CYWL_NoteWithName {
 public:
  CYWL_MsgMouseWheel() : CYWL_NoteWithName(false) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_MSGMOUSEWHEEL; }
  CYWL_Note* Clone() const override;

  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
  KL_UINT32 flags = 0;
  KL_FLOAT delta = 0;
};

class CYWL_MsgKey : public CYWL_NoteWithName {
 public:
  CYWL_MsgKey() : CYWL_NoteWithName(false) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_MSGKEY; }
  CYWL_Note* Clone() const override;

  KL_UINT32 key_code = 0;
  KL_UINT32 flags = 0;
  KL_INT32 command = 0;
};

// The source loses the focus, the destination gains it.
class CYWL_MsgSetFocus : public CYWL_NoteWithName {
 public:
  CYWL_MsgSetFocus() : CYWL_NoteWithName(false) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_MSGSETFOCUS; }
  CYWL_Note* Clone() const override;
};

class CYWL_EvtScroll : public CYWL_NoteWithName {
 public:
  CYWL_EvtScroll() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTSCROLL; }

  KL_INT32 code = 0;
  KL_FLOAT pos = 0;
};

class CYWL_EvtDateSelected : public CYWL_NoteWithName {
 public:
  CYWL_EvtDateSelected() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTDATESELECTED; }

  KL_INT32 year = 0;
  KL_INT32 month = 0;
  KL_INT32 day = 0;
};

class CYWL_EvtSelectChanged : public CYWL_NoteWithName {
 public:
  CYWL_EvtSelectChanged() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_EVTSELECTCHANGED; }
};

// The click of a check box or push button.
class CXFA_WidgetEvent : public CYWL_NoteWithName {
 public:
  CXFA_WidgetEvent() : CYWL_NoteWithName(true) {}
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_WIDGETEVENT; }
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_NOTE_H_
