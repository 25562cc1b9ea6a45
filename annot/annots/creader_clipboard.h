// The annotation clipboard: annotations travel, also between running
// instances of the program, as XML under the private clipboard format
// "YOVDATA". The "Clipboard" module holds the XML document while the
// system clipboard is open.
#ifndef ANNOT_ANNOTS_CREADER_CLIPBOARD_H_
#define ANNOT_ANNOTS_CREADER_CLIPBOARD_H_

#include <cstdint>

#include "app/objects/application/creader_module.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;
class IReader_App;

// The name of the clipboard format; every instance registers the same.
inline constexpr char16_t kReaderClipboardFormat[] = u"YOVDATA";

class CReader_Clipboard {
 public:
  // Opens the system clipboard for the frame window; for writing it is
  // emptied, for reading the format's XML becomes the held document. 0
  // when the clipboard is held elsewhere or (reading) has no such data;
  // otherwise it stays open until Close.
  virtual int32_t Open(int32_t write) = 0;
  // Puts the held document's XML (and a zero byte) under the format, frees
  // the document and closes the system clipboard; its result.
  virtual int32_t Close() = 0;
  virtual int32_t GetCount() = 0;
  // Borrowed: the root's child at the index, or null.
  virtual CKL_XMLElement* GetItem(int32_t index) = 0;
  // Takes the element.
  virtual void AddItem(CKL_XMLElement* element) = 0;
  // Deletes the element when it is an item: 1; else 0.
  virtual int32_t RemoveItem(CKL_XMLElement* element) = 0;
  // The MD5 digest of the XML text; empty without a document.
  virtual CKL_ByteString GetDigest() = 0;

 protected:
  virtual ~CReader_Clipboard() = default;
};

class CReader_ClipboardData : public CReader_Clipboard {
 public:
  // Borrowed: the application whose frame window owns the clipboard (may
  // be null).
  explicit CReader_ClipboardData(IReader_App* app) : app_(app) {}
  ~CReader_ClipboardData() override;
  CReader_ClipboardData(const CReader_ClipboardData&) = delete;
  CReader_ClipboardData& operator=(const CReader_ClipboardData&) = delete;

  int32_t Open(int32_t write) override;
  int32_t Close() override;
  int32_t GetCount() override;
  CKL_XMLElement* GetItem(int32_t index) override;
  void AddItem(CKL_XMLElement* element) override;
  int32_t RemoveItem(CKL_XMLElement* element) override;
  CKL_ByteString GetDigest() override;

 private:
  IReader_App* app_;
  CKL_XMLElement* document_ = nullptr;
  UINT format_ = 0;
  int32_t write_ = 0;
  // Whether this object opened the system clipboard, so a Close after a
  // failed Open never closes another opener's clipboard.
  bool open_ = false;
};

class CReader_ClipboardModule : public CReader_Module {
 public:
  CReader_ClipboardModule(HINSTANCE instance, IReader_App* app)
      : instance_(instance), app_(app), data_(app) {}

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return "Clipboard"; }
  CReader_Clipboard* GetClipboard() { return &data_; }

 private:
  HINSTANCE instance_;
  IReader_App* app_;
  CReader_ClipboardData data_;
};

// The module's factory (fourth entry of the module table).
CReader_Module* Reader_CreateClipboardModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the clipboard service, null without the module.
CReader_Clipboard* Reader_GetClipboard(IReader_App* app);

#endif  // ANNOT_ANNOTS_CREADER_CLIPBOARD_H_
