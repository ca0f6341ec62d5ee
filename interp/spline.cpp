// The not-a-knot cubic spline, after de Boor, "A Practical Guide to Splines":
// a tridiagonal system for the slopes at the knots, with the not-a-knot
// condition at both ends, solved without pivoting, then converted to the
// value and three derivatives at the left end of every interval.
//
// Every value is stored as a float; each formula is evaluated in double, one
// operation at a time in the order written, and rounded once at the store.
// The casts below are placed so that C++ evaluates exactly that order: keep
// the grouping when editing, since another grouping changes the last bits.
#include "interp/spline.h"

namespace hv::interp {
namespace {

// INTERP's work arrays: the knots TAU(1..N1) and the coefficients
// C(1..4, 1..N1), four values per point. Static storage, overwritten by every
// build.
float tau_store[N1];
float c_store[N1][4];

}  // namespace

void build_spline(int n, const float* x, const float* y) { build_spline(n, x, y, {tau_store, c_store}); }

float eval_spline(int k, float x0) { return eval_spline(tau_store, c_store, k, x0); }

void build_spline(int n, const float* x, const float* y, SplineStore store) {
    const auto TAU = [&store](int i) -> float& { return store.tau[i - 1]; };
    const auto C = [&store](int j, int i) -> float& { return store.c[i - 1][j - 1]; };
    const int N = n;

    // Copy the table.
    for (int I = 1; I <= N; ++I) {
        TAU(I) = x[I - 1];
        C(1, I) = y[I - 1];
    }

    // Interval lengths C(3,M) and divided differences C(4,M). Two equal
    // abscissae divide by zero here, which the floating-point trap reports.
    for (int M = 2; M <= N; ++M) {
        C(3, M) = float(double(TAU(M)) - TAU(M - 1));
        C(4, M) = float((double(C(1, M)) - C(1, M - 1)) / C(3, M));
    }

    if (N == 2) {
        // Two points: the straight line. The last equation is C(2,2) = C(4,2).
        C(4, 1) = 1;
        C(3, 1) = 1;
        C(2, 1) = float(double(C(4, 2)) * 2);
        C(2, 2) = C(4, 2);
    } else {
        // First equation: not-a-knot at TAU(2). The sum C(3,2) + C(3,3) in the
        // numerator is used unrounded; the divisor is the stored C(3,1).
        C(4, 1) = C(3, 3);
        C(3, 1) = float(double(C(3, 2)) + C(3, 3));
        C(2, 1) = float(((((double(C(3, 2)) + C(3, 3)) * 2 + C(3, 2)) * C(4, 2)) * C(3, 3) +
                         double(C(3, 2)) * C(3, 2) * C(4, 3)) /
                        C(3, 1));

        // Forward elimination over the interior equations.
        float FAC = 0;
        for (int M = 2; M <= N - 1; ++M) {
            FAC = float(-(double(C(3, M + 1)) / C(4, M - 1)));
            C(2, M) = float((double(C(4, M + 1)) * C(3, M) + double(C(3, M + 1)) * C(4, M)) * 3 +
                            double(C(2, M - 1)) * FAC);
            C(4, M) = float((double(C(3, M + 1)) + C(3, M)) * 2 + double(C(3, M - 1)) * FAC);
        }

        // Last equation: not-a-knot at TAU(N-1); three points give the parabola.
        if (N == 3) {
            C(2, 3) = float(double(C(4, 3)) * 2);
            C(4, 3) = 1;
            FAC = float(-(1 / double(C(4, 2))));
        } else {
            FAC = float(double(C(3, N - 1)) + C(3, N));
            C(2, N) = float((double(C(3, N)) * C(3, N) * (double(C(1, N - 1)) - C(1, N - 2)) / C(3, N - 1) +
                             ((double(FAC) * 2 + C(3, N)) * C(3, N - 1)) * C(4, N)) /
                            FAC);
            FAC = float(-(double(FAC) / C(4, N - 1)));
            C(4, N) = C(3, N - 1);
        }

        // End of the forward pass: eliminate the last row.
        C(4, N) = float(double(C(3, N - 1)) * FAC + C(4, N));
        C(2, N) = float((double(C(2, N - 1)) * FAC + C(2, N)) / C(4, N));
    }

    // Back substitution: C(2,J) becomes the slope at TAU(J).
    for (int J = N - 1; J >= 1; --J) {
        C(2, J) = float((double(C(2, J)) - double(C(2, J + 1)) * C(3, J)) / C(4, J));
    }

    // Conversion to value and derivatives at the left end of each interval.
    // C(3,I) is still the length of interval I-1 here: pass I+1 overwrites
    // it, so the passes must run upwards.
    for (int I = 2; I <= N; ++I) {
        const float D1 = float((double(C(1, I)) - C(1, I - 1)) / C(3, I));
        const float D3 = float((double(C(2, I - 1)) + C(2, I)) - double(D1) * 2);
        C(3, I - 1) = float((((double(D1) - C(2, I - 1)) - D3) * 2) / C(3, I));
        C(4, I - 1) = float((double(D3) / C(3, I)) * (6 / double(C(3, I))));
    }
}

float eval_spline(const float* tau, const float (*c)[4], int k, float x0) {
    const auto TAU = [tau](int i) { return tau[i - 1]; };
    const auto C = [c](int j, int i) { return c[i - 1][j - 1]; };
    const int K = k;
    const float H = float(double(x0) - TAU(K));
    return float(((((double(H) * C(4, K)) / 3 + C(3, K)) * H) / 2 + C(2, K)) * H + C(1, K));
}

}  // namespace hv::interp
