// The page organizer service: a component that inserts, deletes, moves and
// otherwise rearranges a document's pages, reached through the application
// object (GetPageOrganizer). The thumbnail panel's page commands call it;
// nothing in the program sets one, so those commands do nothing unless a
// component does. Every operation answers 1 on success, 0 on failure.
// Page lists are sorted ascending; ask non-zero lets the service ask the
// user first.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PAGEORGANIZERSERVICE_H_
#define APP_OBJECTS_APPLICATION_CREADER_PAGEORGANIZERSERVICE_H_

#include <cstdint>
#include <vector>

#include "app/objects/application/fwd.h"

class CReader_PageOrganizerService {
 public:
  virtual ~CReader_PageOrganizerService() = default;
  virtual int32_t InsertFromFiles(IReader_Document* doc, int32_t index) = 0;
  virtual int32_t InsertFromScanner(IReader_Document* doc, int32_t index) = 0;
  virtual int32_t InsertBlankPage(IReader_Document* doc, int32_t index) = 0;
  virtual int32_t DeletePages(IReader_Document* doc, const std::vector<int32_t>& pages,
                              int32_t ask) = 0;
  virtual int32_t ExtractPages(IReader_Document* doc, const std::vector<int32_t>& pages) = 0;
  virtual int32_t ReplacePages(IReader_Document* doc, const std::vector<int32_t>& pages) = 0;
  virtual int32_t DuplicatePages(IReader_Document* doc, const std::vector<int32_t>& pages,
                                 int32_t position, int32_t ask) = 0;
  // target -1: the service chooses (or asks for) the target.
  virtual int32_t MovePages(IReader_Document* doc, const std::vector<int32_t>& pages,
                            int32_t target, int32_t ask) = 0;
  virtual int32_t CropPages(IReader_Document* doc, const std::vector<int32_t>& pages) = 0;
  virtual int32_t RotatePages(IReader_Document* doc, const std::vector<int32_t>& pages) = 0;
  virtual int32_t SwapPages(IReader_Document* doc, int32_t first, int32_t second, int32_t ask) = 0;
  virtual int32_t SplitDocument(IReader_Document* doc) = 0;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PAGEORGANIZERSERVICE_H_
