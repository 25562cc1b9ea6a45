// Recording fakes of the widget handler's four delegates. Each logs
// "<who>:<operation>(<arguments>)" and answers a value of its own (41
// override, 42 signature, 43 design, 44 filler), so a test sees which
// delegate got a call, with which arguments, and whose answer came back.
#ifndef FORMS_TESTS_WIDGET_DELEGATE_FAKES_H_
#define FORMS_TESTS_WIDGET_DELEGATE_FAKES_H_

#include <map>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "base/ckl_xmlelement.h"
#include "forms/ireader_widgetdelegates.h"

namespace delegate_fakes {

// Names of the pointers a test hands the handler, for the logs.
inline std::map<const void*, std::string>& Names() {
  static std::map<const void*, std::string> names;
  return names;
}

inline std::string Arg(const void* pointer) {
  auto it = Names().find(pointer);
  return it == Names().end() ? (pointer ? "?" : "null") : it->second;
}
inline std::string Arg(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
inline std::string Arg(const KL_RECT& r) {
  return "[" + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom) + "]";
}
inline std::string Arg(const CKL_FloatRect& r) {
  return "[" + std::to_string(static_cast<int>(r.left)) + " " +
         std::to_string(static_cast<int>(r.bottom)) + " " +
         std::to_string(static_cast<int>(r.right)) + " " + std::to_string(static_cast<int>(r.top)) +
         "]";
}
inline std::string Arg(const CKL_ByteString& s) { return std::string(static_cast<const char*>(s)); }
inline std::string Arg(int32_t value) { return std::to_string(value); }
inline std::string Arg(uint32_t value) { return std::to_string(value); }
inline std::string Arg(intptr_t value) { return std::to_string(value); }
inline std::string Arg(const CKL_Matrix&) { return "m"; }
inline std::string Arg(HDC dc) { return Arg(static_cast<const void*>(dc)); }

template <typename... Args>
std::string Call(const char* op, const Args&... args) {
  std::string out = std::string(op) + "(";
  bool first = true;
  ((out += (first ? "" : " ") + Arg(args), first = false), ...);
  return out + ")";
}

// What each delegate answers.
struct Answers {
  int32_t value;
  KL_RECT Rect() const { return KL_RECT{value, value, value, value}; }
  template <typename T>
  T* Pointer() const {
    return reinterpret_cast<T*>(static_cast<intptr_t>(value));
  }
  CKL_WideString Text() const { return CKL_WideString::FromUTF8(std::to_string(value).c_str()); }
};

class Recorder {
 public:
  Recorder(const char* who, int32_t value, std::vector<std::string>* log)
      : who_(who), answers_{value}, log_(log) {}

 protected:
  template <typename... Args>
  void Log(const char* op, const Args&... args) {
    log_->push_back(who_ + ":" + Call(op, args...));
  }
  const Answers& A() const { return answers_; }
  // Records the call and gives the delegate's number.
  template <typename... Args>
  int32_t Answer(const char* op, const Args&... args) {
    Log(op, args...);
    return answers_.value;
  }

 private:
  std::string who_;
  Answers answers_;
  std::vector<std::string>* log_;
};

// The operations every delegate has, recorded.
template <typename Interface>
class RecordingMouse : public Interface, public Recorder {
 public:
  RecordingMouse(const char* who, int32_t value, std::vector<std::string>* log)
      : Recorder(who, value, log) {}
  void OnMouseEnter(CReader_PageView* pv, CReader_Annot* a) override { Log("OnMouseEnter", pv, a); }
  void OnMouseExit(CReader_PageView* pv, CReader_Annot* a) override { Log("OnMouseExit", pv, a); }
  int32_t OnLButtonDown(CReader_PageView* pv, CReader_Annot* a, uint32_t f,
                        const POINT& p) override {
    return Answer("OnLButtonDown", pv, a, f, p);
  }
  int32_t OnLButtonUp(CReader_PageView* pv, CReader_Annot* a, uint32_t f, const POINT& p) override {
    return Answer("OnLButtonUp", pv, a, f, p);
  }
  int32_t OnLButtonDblClk(CReader_PageView* pv, CReader_Annot* a, uint32_t f,
                          const POINT& p) override {
    return Answer("OnLButtonDblClk", pv, a, f, p);
  }
  int32_t OnMouseMove(CReader_PageView* pv, CReader_Annot* a, uint32_t f, const POINT& p) override {
    return Answer("OnMouseMove", pv, a, f, p);
  }
  int32_t OnMouseWheel(CReader_PageView* pv, CReader_Annot* a, uint32_t f, int32_t d,
                       const POINT& p) override {
    return Answer("OnMouseWheel", pv, a, f, d, p);
  }
  int32_t OnRButtonDown(CReader_PageView* pv, CReader_Annot* a, uint32_t f,
                        const POINT& p) override {
    return Answer("OnRButtonDown", pv, a, f, p);
  }
  int32_t OnRButtonUp(CReader_PageView* pv, CReader_Annot* a, uint32_t f, const POINT& p) override {
    return Answer("OnRButtonUp", pv, a, f, p);
  }
  int32_t OnRButtonDblClk(CReader_PageView* pv, CReader_Annot* a, uint32_t f,
                          const POINT& p) override {
    return Answer("OnRButtonDblClk", pv, a, f, p);
  }
  void OnSelected(CReader_Annot* a) override { Log("OnSelected", a); }
  void OnDeselected(CReader_Annot* a) override { Log("OnDeselected", a); }
  int32_t OnSetFocus(CReader_Annot* a) override { return Answer("OnSetFocus", a); }
  int32_t OnKillFocus(CReader_Annot* a) override { return Answer("OnKillFocus", a); }
  KL_RECT GetViewBBox(CReader_PageView* pv, CReader_Annot* a) override {
    Log("GetViewBBox", pv, a);
    return A().Rect();
  }
  void OnDraw(CReader_PageView* pv, HDC dc, CReader_Annot* a, CKL_RenderDevice* d,
              const CKL_Matrix& m, const KL_RECT& c, uint32_t f) override {
    Log("OnDraw", pv, dc, a, d, m, c, f);
  }
};

// The rollover, design and creation operations shared by the design and
// the signature fakes, in the design handler's names.
// The moving, resizing, menu and clipboard operations shared by the
// design and the signature fakes.
template <typename Interface>
class RecordingDesign : public RecordingMouse<Interface> {
 public:
  using RecordingMouse<Interface>::RecordingMouse;
  using RecordingMouse<Interface>::A;
  using RecordingMouse<Interface>::Log;
  using RecordingMouse<Interface>::Answer;
  int32_t HitTestHandle(CReader_PageView* pv, CReader_Annot* a, const POINT& p) override {
    return Answer("HitTestHandle", pv, a, p);
  }
  int32_t OnMoving(CReader_PageView* pv, CReader_Annot* a, const KL_RECT& r1, const KL_RECT& r2,
                   int32_t first) override {
    return Answer("OnMoving", pv, a, r1, r2, first);
  }
  void OnResizing(CReader_PageView* pv, CReader_Annot* a, int32_t mode, const POINT& p1,
                  const POINT& p2, const POINT& p3, int32_t first) override {
    Log("OnResizing", pv, a, mode, p1, p2, p3, first);
  }
  void OnMoved(CReader_PageView* pv, CReader_Annot* a, const KL_RECT& r1,
               const KL_RECT& r2) override {
    Log("OnMoved", pv, a, r1, r2);
  }
  void OnResized(CReader_PageView* pv, CReader_Annot* a, int32_t mode, const POINT& p1,
                 const POINT& p2) override {
    Log("OnResized", pv, a, mode, p1, p2);
  }
  void OnMoveCancel(CReader_PageView* pv, CReader_Annot* a, const KL_RECT& r1,
                    const KL_RECT& r2) override {
    Log("OnMoveCancel", pv, a, r1, r2);
  }
  void OnResizeCancel(CReader_PageView* pv, CReader_Annot* a, int32_t mode, const POINT& p1,
                      const POINT& p2) override {
    Log("OnResizeCancel", pv, a, mode, p1, p2);
  }
  void OnMovedToPage(CReader_PageView* pv, CReader_PageView* target, CReader_Annot* a,
                     const KL_RECT& r1, const KL_RECT& r2) override {
    Log("OnMovedToPage", pv, target, a, r1, r2);
  }
  void SetAnnotRect(CReader_PageView* pv, CReader_Annot* a, const CKL_FloatRect& r,
                    int32_t code) override {
    Log("SetAnnotRect", pv, a, r, code);
  }
  int32_t CanResize(const CKL_ByteString& k) override { return Answer("CanResize", k); }
  int32_t CanMove(const CKL_ByteString& k) override { return Answer("CanMove", k); }
  HMENU GetContextMenu(const CKL_ByteString& k) override {
    Log("GetContextMenu", k);
    return A().template Pointer<HMENU__>();
  }
  int32_t CanCopy(const CKL_ByteString& k) override { return Answer("CanCopy", k); }
  int32_t CanCut(const CKL_ByteString& k) override { return Answer("CanCut", k); }
  int32_t CanPaste(const CKL_ByteString& k) override { return Answer("CanPaste", k); }
  void OnCreated(CReader_Annot* a) override { Log("OnCreated", a); }
  void OnRelease(CReader_Annot* a) override { Log("OnRelease", a); }
  void DeleteAnnot(CReader_Annot* a) override { Log("DeleteAnnot", a); }
  int32_t CanHandle(CReader_Annot* a) override { return Answer("CanHandle", a); }
};

class FakeFiller final : public RecordingMouse<IReader_FormFillerEvents> {
 public:
  explicit FakeFiller(std::vector<std::string>* log, int32_t value = 44)
      : RecordingMouse("filler", value, log) {}
  void OnCreated(CReader_Annot* a) override { Log("OnCreated", a); }
  void OnLoad(CReader_Annot* a) override { Log("OnLoad", a); }
  void OnRelease(CReader_Annot* a) override { Log("OnRelease", a); }
};

class FakeOverride final : public RecordingMouse<IReader_FormOverrideHandler> {
 public:
  explicit FakeOverride(std::vector<std::string>* log) : RecordingMouse("override", 41, log) {}
  int32_t CanHandle(CReader_Annot* a) override { return Answer("CanHandle", a); }
  void EnterOverrideMode(intptr_t value) override { Log("EnterOverrideMode", value); }
  void LeaveOverrideMode(intptr_t value) override { Log("LeaveOverrideMode", value); }
};

class FakeDesign final : public RecordingDesign<IReader_FormDesignHandler> {
 public:
  explicit FakeDesign(std::vector<std::string>* log) : RecordingDesign("design", 43, log) {}
  void OnLoad(CReader_Annot* a) override { Log("OnLoad", a); }
  void OnDelete(CReader_Annot* a) override { Log("OnDelete", a); }
  int32_t SupportsMenuGroup(int32_t group) override { return Answer("SupportsMenuGroup", group); }
  void OnMenuCommand(CReader_PageView* pv, UINT command) override {
    Log("OnMenuCommand", pv, static_cast<uint32_t>(command));
  }
  CKL_XMLElement* CopyToXML(CReader_Annot* a) override {
    Log("CopyToXML", a);
    return A().Pointer<CKL_XMLElement>();
  }
  CReader_Annot* PasteFromXML(CKL_XMLElement* item, CReader_Page* page,
                              const CKL_FloatRect& r) override {
    Log("PasteFromXML", item, page, r);
    return A().Pointer<CReader_Annot>();
  }
  CKL_WideString GetDesignText(const CKL_ByteString& k) override {
    Log("GetDesignText", k);
    return A().Text();
  }
};

// A signature handler: a whole annotation handler.
class FakeSignature final : public RecordingDesign<CReader_AnnotHandler> {
 public:
  explicit FakeSignature(std::vector<std::string>* log) : RecordingDesign("signature", 42, log) {}
  virtual ~FakeSignature() = default;
  int32_t IsSelectable(const CKL_ByteString& k) override { return Answer("IsSelectable", k); }
  CKL_ByteString GetType() override { return CKL_ByteString("Signature"); }
  CKL_ByteString GetName() override { return CKL_ByteString("FakeSignature"); }
  CReader_Annot* NewAnnot(CPDF_Dictionary*, CReader_Page*) override { return nullptr; }
  void ReleaseAnnot(CReader_Annot* a) override {
    Log("ReleaseAnnot", a);
    released.push_back(a);
    delete a;
  }
  void OnDrawInactive(CReader_PageView* pv, HDC dc, CReader_Annot* a, CKL_RenderDevice* d,
                      const CKL_Matrix& m, const KL_RECT& c, uint32_t f) override {
    Log("OnDrawInactive", pv, dc, a, d, m, c, f);
  }
  void OnLoaded(CReader_Annot* a) override { Log("OnLoaded", a); }
  void OnWillDelete(CReader_Annot* a) override { Log("OnWillDelete", a); }
  void* GetAccessible(CReader_PageView* pv, CReader_Annot* a) override {
    Log("GetAccessible", pv, a);
    return nullptr;
  }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t SupportsMenuGroup(const CKL_ByteString& k, int32_t group) override {
    return Answer("SupportsMenuGroup", k, group);
  }
  void OnMenuCommand(CReader_PageView* pv, const CKL_ByteString& k, UINT command) override {
    Log("OnMenuCommand", pv, k, static_cast<uint32_t>(command));
  }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* a) override {
    Log("CopyToClipboard", a);
    return A().Pointer<CKL_XMLElement>();
  }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& r) override {
    Log("PasteFromClipboard", item, page, r);
    return A().Pointer<CReader_Annot>();
  }
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& k) override {
    return Answer("CanEdit", document, k);
  }
  CKL_WideString GetKindTitle(const CKL_ByteString& k) override {
    Log("GetKindTitle", k);
    return A().Text();
  }
  // Compared only: the objects are gone.
  std::vector<CReader_Annot*> released;
};

}  // namespace delegate_fakes

#endif  // FORMS_TESTS_WIDGET_DELEGATE_FAKES_H_
