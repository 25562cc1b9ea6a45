// A set of XFA packets the form packet is exported against: the template
// parsed from the PDF and the current data. The document handler makes it;
// the caller fills it, closes it and ends it with Release.
#ifndef XFA_MODEL_CXFA_PACKETSET_H_
#define XFA_MODEL_CXFA_PACKETSET_H_

#include <cstddef>
#include <cstdint>

class CXFA_PacketSet {
 public:
  // Destroys the set.
  virtual void Release() = 0;
  // Parses the bytes of a "template" packet and adds it; non-zero on
  // success. The bytes are not kept.
  virtual int32_t AddTemplate(const uint8_t* data, size_t size) = 0;
  // Adds the bytes of an exported packet ("datasets"); not kept.
  virtual int32_t AddStream(const char* name, const uint8_t* data, size_t size) = 0;
  // No more packets follow.
  virtual void Close() = 0;

 protected:
  virtual ~CXFA_PacketSet() = default;
};

#endif  // XFA_MODEL_CXFA_PACKETSET_H_
