// CReader_Annot: the application-level annotation object a page owns, over
// one core annotation. Pages, documents, views and the annotation iterator
// call it through this interface; the annotation framework's base class and
// the annotation types derive from it.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_ANNOT_H_
#define APP_OBJECTS_DOCUMENT_CREADER_ANNOT_H_

#include <atomic>
#include <cstdint>

#include "base/ckl_bytestring.h"

class CPDF_Annotation;
class CReader_Page;
class CReader_PageView;

// Kinds answered by GetKind; the annotation iterator orders by them.
enum : int32_t {
  kReaderAnnotKindScreen = 1,
  kReaderAnnotKindLink = 2,
  kReaderAnnotKindWidget = 3,
  kReaderAnnotKindOther = 5,
};

class CReader_Annot {
 public:
  virtual ~CReader_Annot() = default;
  // Borrowed: the core annotation, or null for an XFA widget's object.
  virtual CPDF_Annotation* GetCoreAnnot() = 0;
  // The XFA form widget this object stands for, or null.
  virtual void* GetFormObject() = 0;
  virtual CReader_Page* GetOwnerPage() = 0;
  virtual void SetOwnerPage(CReader_Page* page) = 0;
  virtual int32_t GetFlags() = 0;
  virtual int32_t IsSelected() = 0;
  virtual void SetSelected(int32_t selected) = 0;
  virtual int32_t GetOrderIndex() = 0;
  virtual void SetOrderIndex(int32_t index) = 0;
  virtual CKL_ByteString GetSubtype() = 0;
  virtual CKL_ByteString GetToolName() = 0;
  virtual int32_t Query(int32_t arg) = 0;
  virtual int32_t GetKind() { return -1; }
  virtual void Notify(int32_t /*arg*/) {}
  virtual void ScrollIntoView(CReader_PageView* page_view) = 0;

  // The handler the event router found for this annotation; kept by the
  // router only, so a later lookup skips its type map.
  void* GetCachedHandler() const { return cached_handler_; }
  void SetCachedHandler(void* handler) { cached_handler_ = handler; }

  // A number no other annotation object of the process gets: a holder that
  // keeps it with the pointer tells this object from a later one made at
  // the same address after this one was freed.
  uint64_t GetSerial() const { return serial_; }

 private:
  inline static std::atomic<uint64_t> next_serial_{1};
  void* cached_handler_ = nullptr;
  uint64_t serial_ = next_serial_.fetch_add(1, std::memory_order_relaxed);
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_ANNOT_H_
