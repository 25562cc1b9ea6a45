// The accessibility tree of an open document: the page window's client area
// is a document object whose children are one page object per page view,
// whose children in turn are the accessible objects that the annotation
// handlers give through the annotation event router.
//
// Owners (the page window, the page view) keep one reference and may be
// destroyed while clients still hold theirs, so an owner disconnects its
// object before releasing it: from then on every request that would read
// the target answers CO_E_OBJNOTCONNECTED, and the object is freed at the
// last client's Release.
#ifndef APP_OBJECTS_ACCESS_CREADER_ACCESSIBLE_H_
#define APP_OBJECTS_ACCESS_CREADER_ACCESSIBLE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/oleacc_api.h"

class CKL_WideString;

class CReader_DocView;
class CReader_PageView;
class IReader_PageWindow;

class CReader_AccessibleBase : public IAccessible {
 public:
  CReader_AccessibleBase(const CReader_AccessibleBase&) = delete;
  CReader_AccessibleBase& operator=(const CReader_AccessibleBase&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* arg_error) override;
  // IAccessible members neither the document nor a page answers: E_NOTIMPL.
  // The document also leaves the focus and navigation to its clients.
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) override;
  // The role given at construction; the state read-only, with State()'s.
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  // The owner's last word before it releases its reference.
  void Disconnect() { target_ = nullptr; }

  // Objects come from the default memory manager: a failed allocation makes
  // the new expression answer null instead of throwing.
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

 protected:
  CReader_AccessibleBase(void* target, LONG role) : target_(target), role_(role) {}
  virtual ~CReader_AccessibleBase() = default;

  // S_OK when the object may answer into `out`: CO_E_OBJNOTCONNECTED once
  // disconnected, then E_INVALIDARG for a null output.
  HRESULT Check(const void* out) const;
  // State flags beyond read-only (none by default).
  virtual LONG State() const { return 0; }
  // The answers of one shape, after Check: a number (role, state) in
  // `out`, and a text in `out` (E_OUTOFMEMORY when it cannot be copied).
  static HRESULT AnswerNumber(VARIANT* out, LONG value);
  static HRESULT AnswerText(BSTR* out, const CKL_WideString& text);

  void* target_;

 private:
  LONG role_;
  LONG refs_ = 0;
};

// Hands `object` out in `out` as the IDispatch its QueryInterface gives;
// `out` stays empty when it gives none.
void Reader_SetAccessibleVariant(VARIANT* out, IUnknown* object);

class CReader_DocumentAccessible final : public CReader_AccessibleBase {
 public:
  explicit CReader_DocumentAccessible(IReader_PageWindow* window)
      : CReader_AccessibleBase(window, ROLE_SYSTEM_DOCUMENT) {}

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;

 private:
  IReader_PageWindow* Window() const { return static_cast<IReader_PageWindow*>(target_); }
  // The shown page views in child order. A client walks the children one
  // request at a time, so the list is kept from the count (or the first
  // lookup) for the lookups after it, until the view adds or removes a page
  // view, the order turns or a kept page leaves the layout.
  CReader_PageView* ShownPageView(CReader_DocView* view, int32_t index);
  const std::vector<CReader_PageView*>& ShownPageViews(CReader_DocView* view);

  std::vector<CReader_PageView*> shown_;
  uint64_t shown_serial_ = 0;  // the view's page-set serial when taken; 0: none
  bool shown_reverse_ = false;
};

class CReader_PageAccessible final : public CReader_AccessibleBase {
 public:
  explicit CReader_PageAccessible(CReader_PageView* page_view)
      : CReader_AccessibleBase(page_view, ROLE_SYSTEM_CLIENT) {}

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;

 private:
  CReader_PageView* PageView() const { return static_cast<CReader_PageView*>(target_); }
  // Invisible while the page view is not laid out (it has no region data).
  LONG State() const override;
  // The annotations' accessible objects in array order (borrowed).
  template <typename Visit>
  bool ForEachAnnotObject(bool backwards, Visit visit) const;
};

// Each answers the new object with one reference (count 1), owned by the
// caller; release with Release(). Null when the object cannot be allocated,
// never an empty object: the caller then goes on without one.
// The page window's factory is also known as Reader_CreateWndAccessible
// (its object as CReader_WndAccessible), the page view's as
// Reader_CreatePageViewAccessible (CReader_PageViewAccessible).
CReader_DocumentAccessible* Reader_CreateDocumentAccessible(IReader_PageWindow* window);
CReader_PageAccessible* Reader_CreatePageAccessible(CReader_PageView* page_view);

#endif  // APP_OBJECTS_ACCESS_CREADER_ACCESSIBLE_H_
