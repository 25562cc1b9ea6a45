// The state of one layout run: the content-area block being filled and the
// stack of frames, one per container open from the root down.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTEXT_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTEXT_H_

#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"

class CXFA_ContentAreaBlock;
class CXFA_LayoutContainerInfo;
class CXFA_LayoutItem;
class CXFA_LayoutProcessor;
class CXFA_Node;

// One open container. A plain record: it is copied into the context's stack,
// so the live fields are the ones read back from there.
struct CXFA_LayoutFrame {
  CXFA_LayoutFrame* parent = nullptr;
  CXFA_LayoutContainerInfo* info = nullptr;  // measuring mode (tables) only
  CXFA_Node* node = nullptr;
  CXFA_Node* next_child = nullptr;
  KL_FLOAT origin_x = 0, origin_y = 0;  // block coordinates
  KL_FLOAT cursor_x = 0, cursor_y = 0;  // relative to the origin
  KL_FLOAT consumed = 0;                // height placed in earlier blocks
  KL_FLOAT extent = 0;                  // largest right edge placed
  KL_FLOAT line_width = 0, line_height = 0;
  CXFA_LayoutItem* item = nullptr;  // the latest piece
  KL_FLOAT left_inset = 0, right_inset = 0, bottom_inset = 0, top_inset = 0;
  KL_UINT32 layout = 129;   // position
  KL_UINT32 intact = 10;    // none
  KL_UINT32 presence = 32;  // visible
  KL_FLOAT available_width = 0, available_height = 0;
  bool fixed_width = false, fixed_height = false;
  bool breakable = true;
  bool visible = true;
  KL_UINT32 relevance = 0x30;
};

// Moves frame's flow past a child placed at (x, y) with size w x h, relative
// to the frame's origin: tb and positioned frames go down, lr-tb and rl-tb
// frames go along the line; other layouts keep their own cursor.
void XFA_UpdateLayoutFlow(CXFA_LayoutFrame& frame, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h);

class CXFA_LayoutContext {
 public:
  static constexpr KL_INT32 kFramesPerBlock = 100;

  explicit CXFA_LayoutContext(CXFA_ContentAreaBlock* block);
  CXFA_LayoutContext(const CXFA_LayoutContext& other);
  CXFA_LayoutContext& operator=(const CXFA_LayoutContext&) = delete;

  // Takes block and its rectangle (and its page's processor) as the area
  // being filled.
  void SetBlock(CXFA_ContentAreaBlock* block);
  // Pushes a copy of frame; answers the depth before the push, or -1 when
  // memory fails.
  KL_INT32 PushFrame(const CXFA_LayoutFrame& frame);
  void PopFrame() { frames_.Pop(); }
  KL_INT32 Depth() const { return frames_.GetSize(); }
  CXFA_LayoutFrame* Top() const { return static_cast<CXFA_LayoutFrame*>(frames_.GetTop()); }
  CXFA_LayoutFrame* FrameAt(KL_INT32 index) const {
    return static_cast<CXFA_LayoutFrame*>(frames_.GetAt(index));
  }

  CXFA_ContentAreaBlock* block() const { return block_; }
  CXFA_LayoutProcessor* processor() const { return processor_; }

  KL_FLOAT x = 0, y = 0, width = 0, height = 0;
  KL_INT32 breaks_seen = 0;
  // Set when no further content area can be had (no usable page area, the
  // page cap): the walk finishes what is open and lays out nothing more.
  bool stopped = false;

 private:
  CKL_BlockStack frames_{kFramesPerBlock, sizeof(CXFA_LayoutFrame)};
  CXFA_ContentAreaBlock* block_ = nullptr;
  CXFA_LayoutProcessor* processor_ = nullptr;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTCONTEXT_H_
