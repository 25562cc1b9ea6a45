// Command targets and their command tables.
//
// Each class that handles commands keeps a constant table of entries and a
// map that chains it to its base's map; routing searches a derived class's
// table before its base's:
//
//   class CMyView : public FwWnd {
//    public:
//     static const FwCmdMap kCommandMap;
//     const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
//     void OnCopy();
//     void OnUpdateCopy(FwCmdUI* state);
//   };
//   constexpr FwCmdEntry kMyViewCommands[] = {
//       FwOnCommand<&CMyView::OnCopy>(ID_EDIT_COPY),
//       FwOnUpdate<&CMyView::OnUpdateCopy>(ID_EDIT_COPY),
//   };
//   const FwCmdMap CMyView::kCommandMap{&FwWnd::kCommandMap, kMyViewCommands};
//
// Routing between targets (a frame to its view, a view to its document, a
// dialog to its owner) is what the targets' OnCmdMsg overrides add.
#ifndef PLATFORM_FRAMEWORK_FW_CMD_TARGET_H_
#define PLATFORM_FRAMEWORK_FW_CMD_TARGET_H_

#include <span>

#include "platform/com/com_base.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_object.h"
#include "platform/system/win_constants.h"

struct NMHDR;
class FwCmdTarget;
class FwCmdUI;
namespace plat {
struct DispatchMember;
}

// ---------------------------------------------------------------------------
// The object identity of command targets: interface and dispatch tables.
//
//   class CMyDoc : public FwDocument {
//    public:
//     static const FwInterfaceMap kInterfaceMap;
//     const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }
//     struct Persist : FwInterfacePart<CMyDoc, IPersistMoniker> { ... };
//     Persist m_xPersist{this};
//   };
//   constexpr FwInterfaceEntry kMyDocInterfaces[] = {
//       FwInterfaceOf<&CMyDoc::m_xPersist>(IID_IPersistMoniker),
//   };
//   const FwInterfaceMap CMyDoc::kInterfaceMap{&FwDocument::kInterfaceMap, kMyDocInterfaces};

template <class M>
struct FwDataMemberOf;
template <class C, class T>
struct FwDataMemberOf<T C::*> {
  using Class = C;
};
template <class M>
using FwClassOfMember = typename FwDataMemberOf<M>::Class;

// An entry's interface pointer of an object of its class (no reference
// taken); null `get` stands for the object's dispatch implementation.
struct FwInterfaceEntry {
  const IID* iid;
  void* (*get)(FwCmdTarget* target);
};

struct FwInterfaceMap {
  const FwInterfaceMap* base;  // null at the root
  std::span<const FwInterfaceEntry> entries;
};

// A class's dispatch members (plat::DispatchMember; each call gets the
// FwCmdTarget* as its object), chained like the command tables.
struct FwDispatchMap {
  const FwDispatchMap* base;
  std::span<const plat::DispatchMember> entries;
};

// The object's IDispatch: answers through the class's dispatch tables once
// EnableAutomation was called; its IUnknown is the object's controlling
// unknown.
class FwDispatchPart final : public IDispatch {
 public:
  explicit FwDispatchPart(FwCmdTarget* owner) : owner_(owner) {}
  FwDispatchPart(const FwDispatchPart&) = delete;
  FwDispatchPart& operator=(const FwDispatchPart&) = delete;

  HRESULT QueryInterface(REFIID riid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override;

 private:
  FwCmdTarget* owner_;
};

enum class FwCmdKind : uint8_t {
  kCommand,           // void () for each id of the range
  kCommandId,         // void (UINT id)
  kCommandEx,         // BOOL (UINT id): FALSE passes the command on
  kUpdate,            // void (FwCmdUI*), one id or a range
  kControl,           // void (): a control notification code from a control id
  kNotify,            // void (NMHDR*, LRESULT*): a WM_NOTIFY code from a control id
  kReflectControl,    // void (): the control's own notification, reflected to it
  kReflectControlEx,  // BOOL (): FALSE lets the parent see it too
  kReflectNotify,     // void (NMHDR*, LRESULT*): reflected WM_NOTIFY
  kReflectNotifyEx,   // BOOL (NMHDR*, LRESULT*): FALSE lets the parent see it too
};

// Runs an entry's member on the target: extra is the FwCmdUI of an update,
// the NMHDR of a notification; result receives a notification's result.
// The answer is the member's BOOL, TRUE for members that return nothing.
using FwCmdInvoke = BOOL (*)(FwCmdTarget* target, UINT id, void* extra, LRESULT* result);

struct FwCmdEntry {
  UINT first;
  UINT last;
  UINT code;  // a control or WM_NOTIFY notification code; 0 for commands and updates
  FwCmdKind kind;
  FwCmdInvoke invoke;
};

struct FwCmdMap {
  const FwCmdMap* base;  // null at the root
  std::span<const FwCmdEntry> entries;
};

// What an OnCmdMsg query (a non-null info) learns: the target and entry
// that would run.
struct FwHandlerInfo {
  FwCmdTarget* target = nullptr;
  const FwCmdEntry* entry = nullptr;
};

// The extra argument of a WM_NOTIFY routed through OnCmdMsg.
struct FwNotifyInfo {
  NMHDR* header;
  LRESULT* result;
};

// The routing code of a WM_NOTIFY notification code.
constexpr int FwNotifyCode(UINT nm_code) {
  return static_cast<int>((static_cast<DWORD>(WM_NOTIFY) << 16) | (nm_code & 0xFFFF));
}

class FwCmdTarget : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  virtual const FwCmdMap* GetCommandMap() const { return &kCommandMap; }

  // Routes a command (code CN_COMMAND), an update request (code
  // CN_UPDATE_COMMAND_UI, extra the FwCmdUI), a control notification (its
  // code) or a WM_NOTIFY (FwNotifyCode(code), extra an FwNotifyInfo) to
  // this target's tables. With info non-null only asks whether a handler
  // exists (and fills info) without running it. Id 0 is never routed.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info);

  // Object identity. The count starts at 1, the reference of the C++
  // owner; the release that brings it to 0 calls OnFinalRelease, whose base
  // deletes the object.
  FwCmdTarget() : dispatch_(this) {}
  FwCmdTarget(const FwCmdTarget&) : FwObject(), dispatch_(this) {}
  FwCmdTarget& operator=(const FwCmdTarget&) { return *this; }
  static const FwInterfaceMap kInterfaceMap;
  static const FwDispatchMap kDispatchMap;
  virtual const FwInterfaceMap* GetInterfaceMap() const { return &kInterfaceMap; }
  virtual const FwDispatchMap* GetDispatchMap() const { return &kDispatchMap; }
  DWORD ExternalAddRef();
  DWORD ExternalRelease();
  // IID_IUnknown answers the controlling unknown; IID_IDispatch (and the
  // table's dispatch entries) answer once automation is enabled; then the
  // interface tables, the derived class's first. E_NOINTERFACE with a null
  // *out otherwise.
  HRESULT ExternalQueryInterface(REFIID iid, void** out);
  // The same lookup without a reference; null when not found.
  void* GetInterface(REFIID iid);
  // Borrowed: the object's one IUnknown.
  IUnknown* GetControllingUnknown() { return &dispatch_; }
  virtual void OnFinalRelease();
  void EnableAutomation() { automation_ = true; }
  BOOL IsAutomationEnabled() const { return automation_ ? TRUE : FALSE; }
  // Null until EnableAutomation.
  IDispatch* GetIDispatch(BOOL add_ref);

  LONG m_dwRef = 1;

 protected:
  // The search of this target's own tables, which OnCmdMsg overrides call
  // before or after routing to other targets.
  BOOL DispatchOwnTables(UINT id, int code, void* extra, FwHandlerInfo* info);
  // Runs the reflected entry for a control's own notification (kind
  // kReflectControl* for code, kReflectNotify* for WM_NOTIFY with header
  // and result). FALSE when none consumed it.
  BOOL DispatchReflected(UINT code, NMHDR* header, LRESULT* result, bool is_notify);

 private:
  FwDispatchPart dispatch_;
  bool automation_ = false;
};

// A member object implementing one interface for its owner: its
// QueryInterface, AddRef and Release are the owner's external ones.
template <class Owner, class Interface>
class FwInterfacePart : public Interface {
 public:
  explicit FwInterfacePart(Owner* owner) : owner_(owner) {}
  FwInterfacePart(const FwInterfacePart&) = delete;
  FwInterfacePart& operator=(const FwInterfacePart&) = delete;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    return owner_->ExternalQueryInterface(riid, out);
  }
  ULONG AddRef() override { return owner_->ExternalAddRef(); }
  ULONG Release() override { return owner_->ExternalRelease(); }

 protected:
  Owner* GetOwner() const { return owner_; }

 private:
  Owner* owner_;
};

template <auto Member>
void* FwInterfacePartGet(FwCmdTarget* target) {
  using Owner = FwClassOfMember<decltype(Member)>;
  return static_cast<void*>(&(static_cast<Owner*>(target)->*Member));
}
// An entry for the interface part `Member` (&Class::m_xPart).
template <auto Member>
constexpr FwInterfaceEntry FwInterfaceOf(const IID& iid) {
  return {&iid, &FwInterfacePartGet<Member>};
}
// An entry mapping an interface id (an event interface the object sinks)
// to the object's dispatch implementation.
constexpr FwInterfaceEntry FwDispatchInterface(const IID& iid) { return {&iid, nullptr}; }

// Table entries, made from the handling member: FwOnCommand<&CMyView::OnCopy>(ID_EDIT_COPY).
template <class M>
struct FwMemberOf;
template <class C, class R, class... A>
struct FwMemberOf<R (C::*)(A...)> {
  using Class = C;
};
template <auto F>
using FwClassOf = typename FwMemberOf<decltype(F)>::Class;

template <auto F>
BOOL FwInvokeVoid(FwCmdTarget* t, UINT, void*, LRESULT*) {
  (static_cast<FwClassOf<F>*>(t)->*F)();
  return TRUE;
}
template <auto F>
BOOL FwInvokeBool(FwCmdTarget* t, UINT, void*, LRESULT*) {
  return (static_cast<FwClassOf<F>*>(t)->*F)();
}
template <auto F>
BOOL FwInvokeId(FwCmdTarget* t, UINT id, void*, LRESULT*) {
  (static_cast<FwClassOf<F>*>(t)->*F)(id);
  return TRUE;
}
template <auto F>
BOOL FwInvokeBoolId(FwCmdTarget* t, UINT id, void*, LRESULT*) {
  return (static_cast<FwClassOf<F>*>(t)->*F)(id);
}
template <auto F>
BOOL FwInvokeUpdate(FwCmdTarget* t, UINT, void* extra, LRESULT*) {
  (static_cast<FwClassOf<F>*>(t)->*F)(static_cast<FwCmdUI*>(extra));
  return TRUE;
}
template <auto F>
BOOL FwInvokeNotify(FwCmdTarget* t, UINT, void* extra, LRESULT* result) {
  (static_cast<FwClassOf<F>*>(t)->*F)(static_cast<NMHDR*>(extra), result);
  return TRUE;
}
template <auto F>
BOOL FwInvokeBoolNotify(FwCmdTarget* t, UINT, void* extra, LRESULT* result) {
  return (static_cast<FwClassOf<F>*>(t)->*F)(static_cast<NMHDR*>(extra), result);
}

// void OnX()
template <auto F>
constexpr FwCmdEntry FwOnCommand(UINT id) {
  return {id, id, 0, FwCmdKind::kCommand, &FwInvokeVoid<F>};
}
// void OnX(UINT id)
template <auto F>
constexpr FwCmdEntry FwOnCommandRange(UINT first, UINT last) {
  return {first, last, 0, FwCmdKind::kCommandId, &FwInvokeId<F>};
}
// BOOL OnX(UINT id): FALSE passes the command on to the next target.
template <auto F>
constexpr FwCmdEntry FwOnCommandEx(UINT first, UINT last) {
  return {first, last, 0, FwCmdKind::kCommandEx, &FwInvokeBoolId<F>};
}
// void OnUpdateX(FwCmdUI*)
template <auto F>
constexpr FwCmdEntry FwOnUpdate(UINT id) {
  return {id, id, 0, FwCmdKind::kUpdate, &FwInvokeUpdate<F>};
}
template <auto F>
constexpr FwCmdEntry FwOnUpdateRange(UINT first, UINT last) {
  return {first, last, 0, FwCmdKind::kUpdate, &FwInvokeUpdate<F>};
}
// void OnX(): notification code from the control id (BN_CLICKED ...).
template <auto F>
constexpr FwCmdEntry FwOnControl(UINT code, UINT id) {
  return {id, id, code, FwCmdKind::kControl, &FwInvokeVoid<F>};
}
// void OnX(NMHDR*, LRESULT*): a WM_NOTIFY code from the controls first ... last.
template <auto F>
constexpr FwCmdEntry FwOnNotify(UINT code, UINT first, UINT last) {
  return {first, last, code, FwCmdKind::kNotify, &FwInvokeNotify<F>};
}
// Reflected to the control itself: void OnX() / BOOL OnX().
template <auto F>
constexpr FwCmdEntry FwOnReflectControl(UINT code) {
  return {0, 0, code, FwCmdKind::kReflectControl, &FwInvokeVoid<F>};
}
template <auto F>
constexpr FwCmdEntry FwOnReflectControlEx(UINT code) {
  return {0, 0, code, FwCmdKind::kReflectControlEx, &FwInvokeBool<F>};
}
// Reflected WM_NOTIFY: void OnX(NMHDR*, LRESULT*) / BOOL OnX(NMHDR*, LRESULT*).
template <auto F>
constexpr FwCmdEntry FwOnReflectNotify(UINT code) {
  return {0, 0, code, FwCmdKind::kReflectNotify, &FwInvokeNotify<F>};
}
template <auto F>
constexpr FwCmdEntry FwOnReflectNotifyEx(UINT code) {
  return {0, 0, code, FwCmdKind::kReflectNotifyEx, &FwInvokeBoolNotify<F>};
}

#endif  // PLATFORM_FRAMEWORK_FW_CMD_TARGET_H_
