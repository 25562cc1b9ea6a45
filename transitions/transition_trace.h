// A process-wide sink of transition trace lines (what was played, which
// steps were drawn). Only the harnesses install one; without a sink
// nothing is formatted.
#ifndef TRANSITIONS_TRANSITION_TRACE_H_
#define TRANSITIONS_TRANSITION_TRACE_H_

#include <functional>
#include <string>

class CPDF_Dictionary;

using Transitions_TraceSink = std::function<void(const std::string& line)>;

// Replaces the sink; an empty one ends tracing.
void Transitions_SetTraceSink(Transitions_TraceSink sink);
bool Transitions_IsTracing();
void Transitions_Trace(const std::string& line);
// "play STYLE KEY VALUE KEY VALUE ...": the dictionary's entries in order.
void Transitions_TracePlay(const CPDF_Dictionary* dictionary);

#endif  // TRANSITIONS_TRANSITION_TRACE_H_
