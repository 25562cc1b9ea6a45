#include "app/core/document/cpdfview.h"

#include <cstring>

const FwRuntimeClass CPDFView::kClass = FwRuntimeClassOf<CPDFView, FwView>("CPDFView");

CPDFView::~CPDFView() = default;
