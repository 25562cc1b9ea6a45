// The document owner of the form widget benchmarks: a plain (not XFA)
// document that allows everything, as the objects' tests open theirs.
#ifndef BENCH_FORMS_BENCH_OWNER_H_
#define BENCH_FORMS_BENCH_OWNER_H_

#include <cstdint>

#include "app/objects/tests/open_owner.h"

namespace bench_forms {

class BenchOwner : public app_test::OpenOwner {
 public:
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
};

}  // namespace bench_forms

#endif  // BENCH_FORMS_BENCH_OWNER_H_
