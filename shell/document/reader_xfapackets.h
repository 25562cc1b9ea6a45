// Writes an XFA form's current packets back into the PDF that holds it:
// the "datasets" and "form" entries of the AcroForm's "XFA" array, each a
// name followed by its stream. Existing streams get the new bytes; a
// missing pair is inserted before the array's closing pair.
#ifndef SHELL_DOCUMENT_READER_XFAPACKETS_H_
#define SHELL_DOCUMENT_READER_XFAPACKETS_H_

#include <cstdint>
#include <vector>

class CPDF_Document;

// Where the packets come from: the XFA document's exports.
class IReader_XFAPacketSource {
 public:
  // The "datasets" packet as XML; false when it cannot be exported.
  virtual bool ExportDatasets(std::vector<uint8_t>& out) = 0;
  // The "form" packet laid out against the template (has_template false:
  // the array has none) and the current data; false when it cannot be
  // exported.
  virtual bool ExportForm(bool has_template, const std::vector<uint8_t>& template_bytes,
                          std::vector<uint8_t>& out) = 0;

 protected:
  ~IReader_XFAPacketSource() = default;
};

// The packets last written, kept by the caller between saves.
struct Reader_XFAPackets {
  std::vector<uint8_t> datasets;
  std::vector<uint8_t> form;
  bool has_datasets = false;
  bool has_form = false;
};

// Takes the packets from source into the document. A name counts as
// present only when the element after it is a stream (directly or by
// reference); otherwise a new pair is added. New pairs go two elements
// before the array's end, clamped to the array. False when the document
// has no "XFA" array; an export that fails leaves its entry unchanged.
bool Reader_WriteXFAPackets(CPDF_Document* document, IReader_XFAPacketSource& source,
                            Reader_XFAPackets& written);

#endif  // SHELL_DOCUMENT_READER_XFAPACKETS_H_
