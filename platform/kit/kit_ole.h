// The kit's object-embedding classes, as shells: nothing on this system
// hosts the program as an embedded object, so none of them is ever
// activated. They exist so that a program's document and in-place frame
// can derive from them, and so that kind tests answer as on a system that
// embeds: an in-place frame is a KitOleDocIPFrameWnd and an
// FwOleDocIPFrameWnd.
#ifndef PLATFORM_KIT_KIT_OLE_H_
#define PLATFORM_KIT_KIT_OLE_H_

#include <string>

#include "platform/framework/fw_ole_server.h"
#include "platform/kit/kit_frame_wnd.h"

class KitPopupMenu;
class KitToolbarButton;

// The section the in-place frames keep their bar state under, instead of
// the normal frame's.
inline constexpr const char16_t* kKitEmbeddingSection = u"EmbeddingWindows";

// A server document: the framework's document paths, unchanged.
class KitOleServerDoc : public FwOleServerDoc {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  KitOleServerDoc() = default;
  ~KitOleServerDoc() override;

  // Closes the frames and deletes the document when it auto-deletes.
  void OnCloseDocument() override;
  // The framework's save.
  BOOL OnSaveDocument(LPCWSTR path) override;
  // Shows (activating its first frame) or hides the frames.
  void OnShowDocument(BOOL show) override;
};

// The in-place document frame: a frame with the kit's docking whose state
// lives under kKitEmbeddingSection.
class KitOleDocIPFrameWnd : public KitDockingFrame<FwOleDocIPFrameWnd> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  KitOleDocIPFrameWnd() = default;

  // The saved-state section of the frame's bars.
  virtual const char16_t* GetStateSection() const { return kKitEmbeddingSection; }
  // Makes the frame's bars in the container's frame and document frame;
  // the base makes none and answers TRUE.
  virtual BOOL OnCreateControlBars(FwFrameWnd* frame, FwFrameWnd* doc_frame);
  // Merges the server's menu into the container's; the base merges
  // nothing and answers TRUE.
  virtual BOOL BuildSharedMenu();
  // Asked before a kit popup menu is shown (TRUE: show it).
  virtual BOOL OnShowPopupMenu(KitPopupMenu* popup);
  // Text queries for a toolbar menu button's tooltip and a button's
  // tooltip and description; the base has none (FALSE).
  virtual BOOL OnMenuButtonToolHitTest(KitToolbarButton* button, std::u16string& text);
  virtual BOOL GetToolbarButtonToolTipText(KitToolbarButton* button, std::u16string& text);
  virtual BOOL GetToolbarButtonDescription(KitToolbarButton* button, std::u16string& text);
  // A container frame above that still names this frame forgets it.
  void OnDestroy() override;
};

// The container's frame as the kit wraps it while a server is active in
// place: a docking frame that knows the in-place frame it serves.
class KitOleCntrFrameWnd : public KitFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  explicit KitOleCntrFrameWnd(KitOleDocIPFrameWnd* in_place = nullptr) : in_place_(in_place) {}

  KitOleDocIPFrameWnd* GetInPlaceFrame() const { return in_place_; }
  // Borrowed; the in-place frame clears it when its window goes (it
  // deletes itself then). Null: none.
  void SetInPlaceFrame(KitOleDocIPFrameWnd* in_place) { in_place_ = in_place; }
  // The bars the server lends the container send their commands here: the
  // in-place frame's window gets them first.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  // The in-place frame's window goes first, so that what it lent the
  // container is given back before the container's children are destroyed.
  BOOL DestroyWindow() override;
  // The container's frame is the container's: never deleted by the kit.
  void PostNcDestroy() override {}

 private:
  KitOleDocIPFrameWnd* in_place_;
};

#endif  // PLATFORM_KIT_KIT_OLE_H_
