#ifndef BASE_TESTS_KL_DELAYEDTEST_LIBRARY_H_
#define BASE_TESTS_KL_DELAYEDTEST_LIBRARY_H_

#include <string>
#include <string_view>

// Sum of the arguments, each weighed by its own power of two.
double DelayedWeigh(int a, int b, int c, int d, int e, int f, int g, double x0, double x1,
                    double x2, double x3, double x4, double x5, double x6, double x7, double x8);
// Sum of count doubles.
double DelayedSumOf(int count, ...);
std::string DelayedJoin(const std::string& a, std::string_view b);
// 1 on the first call, then one more on each.
int DelayedCount();

#endif  // BASE_TESTS_KL_DELAYEDTEST_LIBRARY_H_
