// Where a point lies in a table: the bracket search and the flat-segment test
// that INTERP and the water properties share. Tables are passed as pointers to
// their first element and indexed from 1, as the table rows are numbered.
#pragma once

namespace hv::interp {

// The bracket index K: the last I (1 <= I <= N-1) with X(I) <= X0 <= X(I+1),
// or 0 when there is none.
int bracket(int n, const float* x, float x0);

// True when the bracket's step |Y(K) - Y(K+1)| is below 0.00001: INTERP then
// gives Y(K) in every mode.
bool flat(const float* y, int k);

}  // namespace hv::interp
