#include "xfa/model/layout/cxfa_layoutcontext.h"

#include <algorithm>
#include <new>

#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

KL_UINT32 LayoutEnum(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

}  // namespace

void XFA_UpdateLayoutFlow(CXFA_LayoutFrame& frame, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h) {
  static const KL_UINT32 kTb = LayoutEnum(u"tb");
  static const KL_UINT32 kPosition = LayoutEnum(u"position");
  static const KL_UINT32 kLrTb = LayoutEnum(u"lr-tb");
  static const KL_UINT32 kRlTb = LayoutEnum(u"rl-tb");
  if (frame.layout == kTb || frame.layout == kPosition) {
    frame.cursor_x = frame.left_inset;
    frame.cursor_y = std::max(frame.cursor_y, y + h);
  } else if (frame.layout == kLrTb || frame.layout == kRlTb) {
    frame.cursor_y = y;
    frame.cursor_x += w;
    frame.line_width += w;
    frame.line_height = std::max(frame.line_height, h);
  } else {
    return;
  }
  frame.extent = std::max(frame.extent, x + w);
}

CXFA_LayoutContext::CXFA_LayoutContext(CXFA_ContentAreaBlock* block) { SetBlock(block); }

CXFA_LayoutContext::CXFA_LayoutContext(const CXFA_LayoutContext& other)
    : x(other.x),
      y(other.y),
      width(other.width),
      height(other.height),
      breaks_seen(other.breaks_seen),
      stopped(other.stopped),
      block_(other.block_),
      processor_(other.processor_) {
  // Parent links are moved to this stack's frames, so the copy stands alone.
  for (KL_INT32 i = 0; i < other.Depth(); ++i) {
    if (PushFrame(*other.FrameAt(i)) < 0) break;
    CXFA_LayoutFrame* frame = Top();
    for (KL_INT32 j = i - 1; frame->parent && j >= 0; --j) {
      if (other.FrameAt(j) == frame->parent) {
        frame->parent = FrameAt(j);
        break;
      }
    }
  }
}

void CXFA_LayoutContext::SetBlock(CXFA_ContentAreaBlock* block) {
  block_ = block;
  processor_ = nullptr;
  x = y = width = height = 0;
  if (!block) return;
  block->GetRect(x, y, width, height);
  if (CXFA_LayoutPage* page = block->GetPage()) processor_ = page->GetProcessor();
}

KL_INT32 CXFA_LayoutContext::PushFrame(const CXFA_LayoutFrame& frame) {
  KL_INT32 depth = Depth();
  void* slot = frames_.Push();
  if (!slot) return -1;
  new (slot) CXFA_LayoutFrame(frame);
  return depth;
}
