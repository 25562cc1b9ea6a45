// What the "Actions" page needs of a selection kind: which triggers and
// action types apply, the actions as records, and the changes. Providers
// make the records; the page frees them.
#ifndef ANNOT_ACTIONS_CREADER_ACTIONPROVIDER_H_
#define ANNOT_ACTIONS_CREADER_ACTIONPROVIDER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_PropertyBox;

// Trigger indexes (into the page's trigger names).
enum : int32_t {
  kReaderTriggerMouseUp = 0,
  kReaderTriggerMouseDown = 1,
  kReaderTriggerMouseEnter = 2,
  kReaderTriggerMouseExit = 3,
  kReaderTriggerPageVisible = 4,
  kReaderTriggerPageInvisible = 5,
  kReaderTriggerPageOpen = 6,
  kReaderTriggerPageClose = 7,
  kReaderTriggerFocus = 8,
  kReaderTriggerBlur = 9,
  kReaderTriggerCount = 10,
};
// Action type 0 stands for a trigger whose actions differ among the
// selected objects; 1-9 are the editable types.
inline constexpr int32_t kReaderActionTypeVarious = 0;
inline constexpr int32_t kReaderActionTypeCount = 10;

struct CReader_ActionRecord {
  int32_t trigger = 0;
  int32_t type = 0;
  std::vector<CKL_WideString> lines;
  // The action whose Next leads here; null at the head of a trigger.
  CPDF_Dictionary* predecessor = nullptr;
  // Null for several differing actions or a bookmark's destination.
  CPDF_Dictionary* action = nullptr;
  int32_t core_type = 0;
};

using CReader_ActionRecordList = std::vector<std::unique_ptr<CReader_ActionRecord>>;

class CReader_ActionProvider {
 public:
  virtual void SetHost(CReader_PropertyBox* box) = 0;
  virtual int32_t AcceptsTrigger(int32_t trigger) = 0;
  virtual int32_t AcceptsActionType(int32_t type) = 0;
  // Appends the selection's records.
  virtual void GetActions(CReader_ActionRecordList* records) = 0;
  // Each change answers non-zero when it changed something.
  virtual int32_t AddAction(CReader_ActionRecord* record) = 0;
  virtual int32_t MoveUp(CReader_ActionRecord* previous, CReader_ActionRecord* record) = 0;
  virtual int32_t MoveDown(CReader_ActionRecord* record, CReader_ActionRecord* next) = 0;
  virtual int32_t EditAction(CReader_ActionRecord* record) = 0;
  virtual int32_t DeleteAction(CReader_ActionRecord* record) = 0;
  virtual ~CReader_ActionProvider() = default;
};

#endif  // ANNOT_ACTIONS_CREADER_ACTIONPROVIDER_H_
