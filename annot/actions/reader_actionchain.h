// The action chains of pages, bookmarks and annotations as the "Actions"
// page edits them: the trigger and type tables, the listing of a target's
// actions as records, and the four chain operations that providers,
// editors and undo items share (store at a trigger, insert after an
// action, unlink, swap).
//
// Next may be a dictionary or an array. No operation drops an action of an
// array: an append into a chain that ends in an array joins the array, an
// unlink takes the element out of it (its own Next in its place), and a
// swap of two elements of one array swaps them there. Every action an
// operation touches becomes an indirect object first, so records and undo
// items keep pointing at the same dictionaries.
#ifndef ANNOT_ACTIONS_READER_ACTIONCHAIN_H_
#define ANNOT_ACTIONS_READER_ACTIONCHAIN_H_

#include <cstdint>

#include "annot/actions/creader_actionprovider.h"
#include "base/ckl_bytestring.h"

class CPDF_Document;
class CPDF_Object;

// The additional-action key of a trigger index: annotations use "PO" and
// "PC" for Page Open and Page Close, pages and bookmarks "O" and "C".
// Null for an index outside 0..9.
const char* Reader_ActionTriggerKey(int32_t trigger, bool annotation);
// The trigger index a key is listed under, -1 for keys that are not listed
// ("K", "F", "V", "WC" ...).
int32_t Reader_ActionTriggerOfKey(const CKL_ByteStringView& key);
// The index of the key in the 21-key additional-action table (its first
// occurrence), -1 when absent.
int32_t Reader_ActionKeyIndex(const CKL_ByteStringView& key);
// The page's type index (1-9) of a core action type, 0 when not listed.
int32_t Reader_ActionTypeIndex(int32_t core_type);

// Makes the dictionary an indirect object of the document, replacing it in
// the dictionary or array that holds it by a reference (the pointer stays
// valid). Nothing for an indirect one.
void Reader_MakeActionIndirect(CPDF_Document* document, CPDF_Dictionary* action);

// Where an unlinked action sat inside its predecessor's Next array, so that
// undo puts it back there.
struct CReader_ChainSlot {
  // -1: not in an array.
  int32_t array_index = -1;
  // How many elements (the action's own Next) took its place there.
  int32_t spliced = 0;
  // Set when the action headed its trigger with an array Next: its first
  // element became the head and took the others into its own Next, whose
  // old value (an owned copy, may be null) is kept here.
  CPDF_Dictionary* new_head = nullptr;
  CPDF_Object* old_head_next = nullptr;
  bool had_head_next = false;
};

// Stores the action at the trigger key of the target. For "U" without an
// AA "U" entry the A entry is used. With append the action goes after the
// last action of the chain there (into an array that ends the chain; after
// the last action before a loop closes, keeping the loop behind it);
// without it the action becomes the head and the old head its Next.
// Returns the action it was appended after (null when it became the head);
// in_array (may be null) tells whether it joined that action's Next array.
CPDF_Dictionary* Reader_StoreAction(CPDF_Document* document, CPDF_Dictionary* target,
                                    const CKL_ByteString& key, CPDF_Dictionary* action, bool append,
                                    bool* in_array = nullptr);
// Stores the action as the head of the A entry (use_a) or of the AA entry
// of the key, leaving the action's own Next as it is; an old head becomes
// its Next only when the action has none.
void Reader_StoreActionHead(CPDF_Document* document, CPDF_Dictionary* target,
                            const CKL_ByteString& key, CPDF_Dictionary* action, bool use_a);
// Links the action after the predecessor; the predecessor's old Next (a
// dictionary or an array) becomes the action's Next.
void Reader_InsertActionAfter(CPDF_Document* document, CPDF_Dictionary* predecessor,
                              CPDF_Dictionary* action);
// Puts the action back into the predecessor's Next array at the slot it
// was unlinked from.
void Reader_RelinkIntoArray(CPDF_Document* document, CPDF_Dictionary* predecessor,
                            CPDF_Dictionary* action, const CReader_ChainSlot& slot);
// Takes the action out of its chain: the predecessor's Next (or the
// target's A and first AA entry holding it) becomes the action's own Next
// when keep_rest is set, else it is removed. The action keeps its Next.
// slot (may be null) receives where it was; the caller frees
// slot->old_head_next (Reader_FreeChainSlot).
void Reader_UnlinkAction(CPDF_Document* document, CPDF_Dictionary* target,
                         CPDF_Dictionary* predecessor, CPDF_Dictionary* action, bool keep_rest,
                         CReader_ChainSlot* slot = nullptr);
void Reader_FreeChainSlot(CReader_ChainSlot* slot);
// Undoes an unlink whose slot names a new head (see CReader_ChainSlot).
void Reader_RestoreHead(CPDF_Document* document, CPDF_Dictionary* target, CPDF_Dictionary* action,
                        CReader_ChainSlot* slot);
// Swaps first and the second that directly follows it (first's Next, or
// the next element of the array both sit in). False, with nothing changed,
// when second does not directly follow first.
bool Reader_SwapActions(CPDF_Document* document, CPDF_Dictionary* target,
                        CPDF_Dictionary* predecessor, CPDF_Dictionary* first,
                        CPDF_Dictionary* second);
// Whether the chain of the target's trigger key (A too for "U") holds the
// action.
bool Reader_ChainHolds(CPDF_Dictionary* target, const CKL_ByteString& key,
                       const CPDF_Dictionary* action);

// Appends the records of the target's actions: AA entries in dictionary
// order whose key is listed (each with its chain), then, with with_a, A
// under trigger 0. Records get no description lines.
void Reader_ListActions(CPDF_Dictionary* target, bool with_a, CReader_ActionRecordList* records);

#endif  // ANNOT_ACTIONS_READER_ACTIONCHAIN_H_
