#include "xfa/widgets/library/cywl_widgetmgr.h"

#include <algorithm>
#include <cmath>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_app.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"

CYWL_WidgetMgr::CYWL_WidgetMgr(IYWL_HostAdapter* host)
    : delegate_(std::make_unique<CYWL_WidgetMgrDelegate>(this)) {
  nodes_.reserve(10);
  nodes_.emplace(nullptr, std::make_unique<Node>());
  if (host) adapter_ = host->GetWidgetMgrAdapter(delegate_.get());
}

CYWL_WidgetMgr::~CYWL_WidgetMgr() = default;

CYWL_WidgetMgr::Node* CYWL_WidgetMgr::FindNode(CYWL_Widget* widget) const {
  auto it = nodes_.find(widget);
  return it == nodes_.end() ? nullptr : it->second.get();
}

CYWL_WidgetMgr::Node* CYWL_WidgetMgr::EnsureNode(CYWL_Widget* widget) {
  if (Node* node = FindNode(widget)) return node;
  auto owned = std::make_unique<Node>();
  Node* node = owned.get();
  node->widget = widget;
  nodes_.emplace(widget, std::move(owned));
  node->parent = FindNode(nullptr);
  PlaceAt(node, -1);
  return node;
}

void CYWL_WidgetMgr::Unlink(Node* node) {
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  if (node->parent && node->parent->first_child == node) node->parent->first_child = node->next;
  node->prev = node->next = nullptr;
}

void CYWL_WidgetMgr::PlaceAt(Node* node, KL_INT32 position) {
  Node* parent = node->parent;
  if (!parent->first_child) {
    parent->first_child = node;
    return;
  }
  Node* child = parent->first_child;
  Node* last = nullptr;
  for (KL_INT32 index = 0; child; ++index, last = child, child = child->next) {
    if (position >= 0 && index == position) {
      node->next = child;
      node->prev = child->prev;
      if (child->prev)
        child->prev->next = node;
      else
        parent->first_child = node;
      child->prev = node;
      return;
    }
  }
  last->next = node;
  node->prev = last;
}

KL_INT32 CYWL_WidgetMgr::GetLastChildIndex(CYWL_Widget* parent) {
  Node* node = FindNode(parent);
  KL_INT32 count = 0;
  if (node) {
    for (Node* child = node->first_child; child; child = child->next) ++count;
  }
  return count - 1;
}

CYWL_Widget* CYWL_WidgetMgr::GetWidget(CYWL_Widget* widget, KL_INT32 relation) {
  Node* node = FindNode(widget);
  if (!node || !widget) return nullptr;
  auto widget_of = [](Node* n) { return n ? n->widget : nullptr; };
  switch (relation) {
    case YWL_REL_PARENT:
      return widget_of(node->parent);
    case YWL_REL_OWNER:
      return widget_of(node->owner);
    case YWL_REL_FIRSTSIBLING: {
      if (!node->prev) return nullptr;
      Node* first = node;
      while (first->prev) first = first->prev;
      return first->widget;
    }
    case YWL_REL_PRIORSIBLING:
      return widget_of(node->prev);
    case YWL_REL_NEXTSIBLING:
      return widget_of(node->next);
    case YWL_REL_LASTSIBLING: {
      if (!node->next) return nullptr;
      Node* last = node;
      while (last->next) last = last->next;
      return last->widget;
    }
    case YWL_REL_FIRSTCHILD:
      return widget_of(node->first_child);
    case YWL_REL_LASTCHILD: {
      Node* last = node->first_child;
      while (last && last->next) last = last->next;
      return widget_of(last);
    }
    case YWL_REL_TOPLEVEL:
      for (Node* up = node; up && up->widget; up = up->parent) {
        if (up->widget->GetStyles() & YWL_STYLE_POPUP) return up->widget;
      }
      return nullptr;
    default:
      return nullptr;
  }
}

CYWL_Widget* CYWL_WidgetMgr::GetWidgetAt(CYWL_Widget* parent, KL_INT32 position) {
  Node* node = FindNode(parent);
  if (!node || position < 0) return nullptr;
  Node* child = node->first_child;
  while (child && position-- > 0) child = child->next;
  return child ? child->widget : nullptr;
}

KL_INT32 CYWL_WidgetMgr::GetWidgetIndex(CYWL_Widget* widget) {
  Node* node = FindNode(widget);
  if (!node || !widget) return -1;
  KL_INT32 index = 0;
  for (Node* prev = node->prev; prev; prev = prev->prev) ++index;
  return index;
}

KL_INT32 CYWL_WidgetMgr::SetWidgetIndex(CYWL_Widget* widget, KL_INT32 position) {
  Node* node = FindNode(widget);
  if (!node || !widget || !node->parent) return 0;
  Unlink(node);
  PlaceAt(node, position);
  return 1;
}

bool CYWL_WidgetMgr::IsWidget(CYWL_Widget* widget) { return widget && FindNode(widget); }

KL_INT32 CYWL_WidgetMgr::SetFocus(CYWL_Widget* widget) {
  if (!IsHostDriven()) focus_ = widget;
  return 1;
}

KL_INT32 CYWL_WidgetMgr::RepaintWidget(CYWL_Widget* widget, const CKL_RectF& rect) {
  if (!adapter_) return -1;
  if (!widget) return -1;
  CKL_RectF moved = rect;
  CYWL_Widget* outermost = widget;
  if (IsHostDriven()) {
    while (CYWL_Widget* outer = outermost->GetOuter()) {
      CKL_RectF own;
      outermost->GetWidgetRect(own, false);
      moved.left += own.left;
      moved.top += own.top;
      outermost = outer;
    }
  }
  return adapter_->RepaintWidget(outermost, moved);
}

void CYWL_WidgetMgr::InsertWidget(CYWL_Widget* parent, CYWL_Widget* child, KL_INT32 position) {
  Node* parent_node = EnsureNode(parent);
  Node* node = FindNode(child);
  if (!node) node = EnsureNode(child);
  if (node == parent_node) return;
  Unlink(node);
  node->parent = parent_node;
  PlaceAt(node, position);
}

void CYWL_WidgetMgr::RemoveSubtree(Node* node) {
  while (Node* child = node->first_child) {
    Unlink(child);
    RemoveSubtree(child);
  }
  CYWL_Widget* widget = node->widget;
  NotifyDestroy(widget);
  if (focus_ == widget) focus_ = nullptr;
  if (capture_ == widget) capture_ = nullptr;
  // Nodes that named this one as owner keep no dangling pointer.
  for (auto& entry : nodes_) {
    if (entry.second->owner == node) entry.second->owner = nullptr;
  }
  nodes_.erase(widget);
}

void CYWL_WidgetMgr::RemoveWidget(CYWL_Widget* widget) {
  Node* node = FindNode(widget);
  if (!node || !widget) return;
  Unlink(node);
  RemoveSubtree(node);
}

void CYWL_WidgetMgr::SetOwner(CYWL_Widget* owner, CYWL_Widget* widget) {
  Node* node = FindNode(widget);
  if (!node || !widget) return;
  node->owner = owner ? EnsureNode(owner) : nullptr;
}

KL_INT32 CYWL_WidgetMgr::SetParent(CYWL_Widget* parent, CYWL_Widget* child) {
  Node* node = FindNode(child);
  if (!node || !child) return 0;
  Node* parent_node = FindNode(parent);
  if (!parent_node || parent_node == node) return 0;
  if (node->parent != parent_node) {
    Unlink(node);
    node->parent = parent_node;
    PlaceAt(node, -1);
  }
  return adapter_ ? adapter_->SetParentWidget(child, parent) : 0;
}

void CYWL_WidgetMgr::NotifyCreate(CYWL_Widget* widget) {
  if (!adapter_ || !(widget->GetStyles() & YWL_STYLE_POPUP)) return;
  CYWL_Widget* parent = GetWidget(widget, YWL_REL_OWNER);
  if (!parent) parent = GetWidget(widget, YWL_REL_PARENT);
  adapter_->CreateWidget(widget, parent);
}

void CYWL_WidgetMgr::NotifyDestroy(CYWL_Widget* widget) {
  if (adapter_ && (widget->GetStyles() & YWL_STYLE_POPUP)) adapter_->DestroyWidget(widget);
}

KL_INT32 CYWL_WidgetMgr::SetWidgetRect(CYWL_Widget* widget, const CKL_RectF& rect) {
  return adapter_ ? adapter_->SetWidgetRect(widget, rect) : 0;
}

KL_INT32 CYWL_WidgetMgr::SetWidgetPosition(CYWL_Widget* widget, KL_FLOAT x, KL_FLOAT y) {
  return adapter_ ? adapter_->SetWidgetPosition(widget, x, y) : 0;
}

KL_INT32 CYWL_WidgetMgr::ShowWidget(CYWL_Widget* widget) {
  return adapter_ ? adapter_->ShowWidget(widget) : 0;
}

KL_INT32 CYWL_WidgetMgr::HideWidget(CYWL_Widget* widget) {
  return adapter_ ? adapter_->HideWidget(widget) : 0;
}

CYWL_Widget* CYWL_WidgetMgr::FindTarget(CYWL_Widget* widget, KL_FLOAT& x, KL_FLOAT& y) {
  CYWL_Widget* target = widget;
  for (;;) {
    CYWL_Widget* hit = nullptr;
    for (CYWL_Widget* child = GetWidget(target, YWL_REL_FIRSTCHILD); child;
         child = GetWidget(child, YWL_REL_NEXTSIBLING)) {
      if (!child->IsVisible()) continue;
      CKL_RectF rect;
      child->GetWidgetRect(rect, false);
      if (YWL_RectContains(rect, x, y)) {
        x -= rect.left;
        y -= rect.top;
        hit = child;
        break;
      }
    }
    if (!hit) return target;
    target = hit;
  }
}

KL_INT32 CYWL_WidgetMgrDelegate::SetCapability(KL_UINT32 flags) {
  manager_->capability_ = flags;
  return 0;
}

KL_INT32 CYWL_WidgetMgrDelegate::OnProcessMessageToForm(CYWL_Widget* widget, CYWL_Note* message) {
  if (!widget || !message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LEAVE) return widget->ProcessMessage(message);
      if (CYWL_Widget* capture = manager_->capture_) {
        widget->TransformTo(capture, mouse->x, mouse->y);
        return capture->ProcessMessage(message);
      }
      // The point is made relative to each child on the way down.
      KL_FLOAT x = mouse->x;
      KL_FLOAT y = mouse->y;
      CYWL_Widget* target = manager_->FindTarget(widget, x, y);
      mouse->x = x;
      mouse->y = y;
      return target->ProcessMessage(message);
    }
    case YWL_CLASSID_MSGKEY: {
      CYWL_Widget* focus = manager_->focus_;
      if (!focus) return 0;
      message->source = focus;
      message->dest = focus;
      return focus->ProcessMessage(message);
    }
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == widget) {
        manager_->focus_ = widget;
      } else if (message->source == widget) {
        if (manager_->focus_ == widget) manager_->focus_ = nullptr;
      } else {
        return 1;
      }
      widget->ProcessMessage(message);
      return 1;
    default:
      return 0;
  }
}

KL_INT32 CYWL_WidgetMgrDelegate::OnDrawWidget(CYWL_Widget* widget, CKL_Graphics* graphics,
                                              const CKL_Matrix* matrix) {
  if (!widget || !graphics) return -1;
  widget->DrawWidget(graphics, matrix);
  CKL_RectF clip;
  graphics->GetClipRect(clip);
  CKL_Matrix base = matrix ? *matrix : CKL_Matrix();
  manager_->DrawChildren(widget, graphics, base, clip);
  return 0;
}

void CYWL_WidgetMgr::DrawChildren(CYWL_Widget* widget, CKL_Graphics* graphics,
                                  const CKL_Matrix& matrix, const CKL_RectF& clip) {
  for (CYWL_Widget* child = GetWidget(widget, YWL_REL_FIRSTCHILD); child;
       child = GetWidget(child, YWL_REL_NEXTSIBLING)) {
    if (!child->IsVisible()) continue;
    CKL_RectF rect;
    child->GetWidgetRect(rect, false);
    // The clip is in the drawn widget's device space; the child's rectangle
    // is moved there through the parent's matrix.
    KL_FLOAT x0 = matrix.a * rect.left + matrix.c * rect.top + matrix.e;
    KL_FLOAT y0 = matrix.b * rect.left + matrix.d * rect.top + matrix.f;
    KL_FLOAT x1 =
        matrix.a * (rect.left + rect.width) + matrix.c * (rect.top + rect.height) + matrix.e;
    KL_FLOAT y1 =
        matrix.b * (rect.left + rect.width) + matrix.d * (rect.top + rect.height) + matrix.f;
    CKL_RectF moved{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    CKL_RectF visible = YWL_RectIntersect(moved, clip);
    if (visible.width <= 0 || visible.height <= 0) continue;
    CKL_Matrix child_matrix(1, 0, 0, 1, rect.left, rect.top);
    child_matrix.Concat(matrix);
    child->DrawWidget(graphics, &child_matrix);
    DrawChildren(child, graphics, child_matrix, clip);
  }
}
