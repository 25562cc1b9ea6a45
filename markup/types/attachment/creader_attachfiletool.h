// CReader_AttachFileTool ("Attach a File Tool"): never stays current.
// Made current, it waits 100 ms, runs the attachments panel's add command
// for the active document (a file chosen and embedded in the document's
// EmbeddedFiles) and makes "Hand" current again.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHFILETOOL_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHFILETOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "widgets/cpwl_timer.h"

class CReader_App;

// The wait between activation and the add command.
inline constexpr int32_t kAttachFileToolDelayMs = 100;

class CReader_AttachFileTool : public CReader_Tool, public CPWL_TimerClient {
 public:
  // Borrowed: app outlives the tool.
  explicit CReader_AttachFileTool(CReader_App* app) : app_(app) {}

  CKL_ByteString GetName() override;
  // Starts the timer.
  void Activate(intptr_t arg) override;
  // True without an active document, else its modify permission (8).
  int32_t IsEnabled();
  int32_t TakesAllInput() { return 0; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 1; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }

  // The timer's tick: the add command, then "Hand" (posted).
  void OnTimer() override;
  CPWL_SystemHandle* GetSystemHandle() const override;

  bool IsStarted() const { return started_; }

 private:
  CReader_App* app_;
  bool started_ = false;
};

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHFILETOOL_H_
