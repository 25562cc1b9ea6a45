// The dataRef binding scope the notify object hands the merge: the merge
// only passes it on and releases it.
#ifndef XFA_MODEL_DOM_CXFA_DATAREFSCOPE_H_
#define XFA_MODEL_DOM_CXFA_DATAREFSCOPE_H_

class CXFA_DataRefScope {
 public:
  virtual void Release() = 0;

 protected:
  ~CXFA_DataRefScope() = default;
};

#endif  // XFA_MODEL_DOM_CXFA_DATAREFSCOPE_H_
