// CReader_GuideLines: the ruler guide positions of one direction on a page
// (page space, ascending). A page view keeps one list across the page and
// one down it; the page window finds the guide under the mouse with
// FindNear.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_GUIDELINES_H_
#define APP_OBJECTS_DOCUMENT_CREADER_GUIDELINES_H_

#include <cstdint>
#include <vector>

class CReader_GuideLines {
 public:
  // Inserted before the first greater element, so an equal value goes after
  // the ones already there. Answers the new element's index.
  int32_t Add(float position);
  // Nothing for an index outside the list.
  void Remove(int32_t index);
  void Clear() { positions_.clear(); }
  // Binary search for an element equal to `position`; -1 when none.
  int32_t Find(float position) const;
  // An exact match at once; else the nearest element the binary search
  // visits within |b - a| / 2 of `position` (a and b: page-space values of
  // two points a few pixels apart); -1 when none. a = b finds only exact.
  int32_t FindNear(float position, float a, float b) const;

  int32_t GetCount() const { return static_cast<int32_t>(positions_.size()); }
  float GetAt(int32_t index) const { return positions_[index]; }

 private:
  std::vector<float> positions_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_GUIDELINES_H_
