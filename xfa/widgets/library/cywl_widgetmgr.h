// CYWL_WidgetMgr: the tree of live widgets (parent, owner, siblings), focus
// and capture, repaint requests to the host, and the delegate through which
// the host routes input messages and paint requests.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_WIDGETMGR_H_
#define XFA_WIDGETS_LIBRARY_CYWL_WIDGETMGR_H_

#include <memory>
#include <unordered_map>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "xfa/widgets/library/cywl_object.h"

class CKL_Graphics;
class CYWL_Note;
class CYWL_Widget;
class CYWL_WidgetMgr;
class CYWL_WidgetMgrAdapter;
class IYWL_HostAdapter;

// Relations of GetWidget.
constexpr KL_INT32 YWL_REL_PARENT = 0;
constexpr KL_INT32 YWL_REL_OWNER = 1;
constexpr KL_INT32 YWL_REL_FIRSTSIBLING = 2;
constexpr KL_INT32 YWL_REL_PRIORSIBLING = 3;
constexpr KL_INT32 YWL_REL_NEXTSIBLING = 4;
constexpr KL_INT32 YWL_REL_LASTSIBLING = 5;
constexpr KL_INT32 YWL_REL_FIRSTCHILD = 6;
constexpr KL_INT32 YWL_REL_LASTCHILD = 7;
constexpr KL_INT32 YWL_REL_TOPLEVEL = 8;

class CYWL_WidgetMgrDelegate {
 public:
  explicit CYWL_WidgetMgrDelegate(CYWL_WidgetMgr* manager) : manager_(manager) {}
  virtual ~CYWL_WidgetMgrDelegate() = default;
  // Bit 0: the host drives input and painting.
  virtual KL_INT32 SetCapability(KL_UINT32 flags);
  // The result of the target's ProcessMessage; 0 when nothing takes it.
  virtual KL_INT32 OnProcessMessageToForm(CYWL_Widget* widget, CYWL_Note* message);
  // -1 for a null widget or graphics.
  virtual KL_INT32 OnDrawWidget(CYWL_Widget* widget, CKL_Graphics* graphics,
                                const CKL_Matrix* matrix);

 private:
  CYWL_WidgetMgr* manager_;  // borrowed: the owner
};

class CYWL_WidgetMgr : public CYWL_Object {
 public:
  // host is borrowed; the manager asks it for the adapter here.
  explicit CYWL_WidgetMgr(IYWL_HostAdapter* host);
  ~CYWL_WidgetMgr() override;

  virtual KL_INT32 GetLastChildIndex(CYWL_Widget* parent);
  virtual CYWL_Widget* GetWidget(CYWL_Widget* widget, KL_INT32 relation);
  virtual CYWL_Widget* GetWidgetAt(CYWL_Widget* parent, KL_INT32 position);
  virtual KL_INT32 GetWidgetIndex(CYWL_Widget* widget);
  // 1 placed, 0 for a widget without parent. -1 appends.
  virtual KL_INT32 SetWidgetIndex(CYWL_Widget* widget, KL_INT32 position);
  virtual bool IsWidget(CYWL_Widget* widget);
  // Does nothing in host-driven mode (focus follows set-focus messages); 1.
  virtual KL_INT32 SetFocus(CYWL_Widget* widget);
  // -1 without an adapter.
  virtual KL_INT32 RepaintWidget(CYWL_Widget* widget, const CKL_RectF& rect);

  void InsertWidget(CYWL_Widget* parent, CYWL_Widget* child, KL_INT32 position);
  void RemoveWidget(CYWL_Widget* widget);
  void SetOwner(CYWL_Widget* owner, CYWL_Widget* widget);
  KL_INT32 SetParent(CYWL_Widget* parent, CYWL_Widget* child);
  void NotifyCreate(CYWL_Widget* widget);
  void NotifyDestroy(CYWL_Widget* widget);
  KL_INT32 SetWidgetRect(CYWL_Widget* widget, const CKL_RectF& rect);
  KL_INT32 SetWidgetPosition(CYWL_Widget* widget, KL_FLOAT x, KL_FLOAT y);
  KL_INT32 ShowWidget(CYWL_Widget* widget);
  KL_INT32 HideWidget(CYWL_Widget* widget);
  void SetCapture(CYWL_Widget* widget) { capture_ = widget; }
  void ReleaseCapture() { capture_ = nullptr; }
  CYWL_Widget* GetCapture() const { return capture_; }
  CYWL_Widget* GetFocus() const { return focus_; }
  CYWL_WidgetMgrDelegate* GetDelegate() const { return delegate_.get(); }
  CYWL_WidgetMgrAdapter* GetAdapter() const { return adapter_; }
  bool IsHostDriven() const { return capability_ & 1; }

 private:
  friend class CYWL_WidgetMgrDelegate;
  struct Node {
    Node* parent = nullptr;
    Node* owner = nullptr;
    Node* first_child = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;
    CYWL_Widget* widget = nullptr;
  };

  Node* FindNode(CYWL_Widget* widget) const;
  // The widget's node, made under the root when it is new.
  Node* EnsureNode(CYWL_Widget* widget);
  void Unlink(Node* node);
  void PlaceAt(Node* node, KL_INT32 position);
  void RemoveSubtree(Node* node);
  CYWL_Widget* FindTarget(CYWL_Widget* widget, KL_FLOAT& x, KL_FLOAT& y);
  void DrawChildren(CYWL_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix& matrix,
                    const CKL_RectF& clip);

  std::unordered_map<CYWL_Widget*, std::unique_ptr<Node>> nodes_;
  CYWL_Widget* focus_ = nullptr;
  CYWL_Widget* capture_ = nullptr;
  CYWL_WidgetMgrAdapter* adapter_ = nullptr;
  std::unique_ptr<CYWL_WidgetMgrDelegate> delegate_;
  KL_UINT32 capability_ = 0;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_WIDGETMGR_H_
