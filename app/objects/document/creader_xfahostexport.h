// What the XFA document host asks of the document for a form's submission
// and for the images a form names: the form's data written out as XML or
// as an XDP package, the submit element carried out (data export, then mail
// or a web address, between the form's preSubmit and postSubmit events),
// and the "XFAImages" name tree lookup. Without an XFA engine or form every
// operation gives its "no form" answer (0 or null).
#ifndef APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_
#define APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"

class CReader_Document;
class CXFA_SubmitData;

// Images of one form by the 32-bit hash of their name (KL_HashCodeW,
// case-sensitive); a null bitmap marks a name looked up without result.
// Two names with the same hash share one entry.
using CReader_XFAImageCache = std::unordered_map<uint32_t, std::unique_ptr<CKL_Bitmap>>;

// The packets of an XDP package, one bit each.
struct CReader_XDPPacket {
  const char* name;
  uint32_t bit;
};
inline constexpr CReader_XDPPacket kReaderXDPPackets[] = {
    {"config", 0x1},      {"template", 0x10}, {"localeSet", 0x100}, {"datasets", 0x1000},
    {"xmpmeta", 0x10000}, {"xfdf", 0x100000}, {"form", 0x1000000},
};
// Every packet of the table.
inline constexpr uint32_t kReaderXDPAllPackets = 0x1111111;
// The PDF document itself, embedded Base64 before the package's last part.
inline constexpr uint32_t kReaderXDPEmbedPDF = 0x10000000;

class CReader_XFAHostExport {
 public:
  // Export modes.
  static constexpr int32_t kExportXML = 0;
  static constexpr int32_t kExportXDP = 1;

  // Sets the bit of every packet whose name stands in text between two
  // spaces (bits already in *mask stay); a mask still 0 afterwards becomes
  // kReaderXDPAllPackets. Callers wrap the list in spaces first.
  static void ParseXDPPacketList(const CKL_WideString& text, uint32_t* mask);

  // Writes the form's data to path for a submission: mode kExportXML the
  // data packet after an XML declaration; kExportXDP the streams of the
  // catalog's XFA array in order, those of packets outside mask left out,
  // "form" and "datasets" as the form holds them now, and with
  // kReaderXDPEmbedPDF the document saved into the package before its last
  // part. Password fields' values are written (the file goes to the form's
  // server); the embedded PDF holds none. 1 on success; 0 without XFA form
  // or engine, when the file cannot be made, or (XDP) without an XFA array
  // (the file is then left as it was).
  static int32_t ExportSubmitData(CReader_Document* document, const CKL_WideString& path,
                                  int32_t mode, uint32_t mask);

  // Raises "preSubmit" (pre non-zero) or "postSubmit" on every widget of a
  // form of XFA kind 1 or 2.
  static void FireSubmitEvent(CReader_Document* document, int32_t pre);

  // Carries the submit element out: the data written into a temporary
  // folder and mailed ("mailto:" targets) or handed to the web submission,
  // which asks the user first; the files are removed afterwards. 1 when the
  // data was handed on, else 0 ("Submit cancelled." for a missing target,
  // nothing shown for an unsupported format).
  static int32_t Submit(CReader_Document* document, CXFA_SubmitData* submit);

  // Borrowed (valid while cache holds it): the image the form names, found
  // in the document's "XFAImages" name tree and decoded once into cache;
  // null when there is none or it does not decode.
  static CKL_Bitmap* GetImage(CReader_Document* document, CReader_XFAImageCache& cache,
                              const CKL_WideString& name);
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_XFAHOSTEXPORT_H_
