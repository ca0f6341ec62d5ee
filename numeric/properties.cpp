// The six table columns are splined once, on first use (a function-local
// static, which C++ initialises once even when threads race to it), and the
// rules of properties.h turned into one piece per property and interval; a
// point then takes its interval's three pieces, with no search and no test.
#include "numeric/properties.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "numeric/spline.h"

namespace hv::water {
namespace {

// The three pieces of one interval, in the order rho, nu, pv: each the
// cubic's coefficients {value, slope, second, third} about the interval's
// left row, widened to double as the evaluation uses them (the same values,
// without the conversion at every point). Where the rules take the row, the
// piece is that value with zero slope and derivatives, which eval_piece turns
// into the value itself, exactly (0 <= h, so every product with h is +0).
struct Interval {
    double piece[3][4];
};

struct Pieces {
    Interval at[rows - 1];  // interval k at k - 1

    explicit Pieces(Kind kind) {
        const Table& table = table_of(kind);
        const float* columns[3] = {table.rho, table.nu, table.pv};
        float tau[rows];
        float c[3][rows][4];
        for (int j = 0; j < 3; ++j) interp::build_spline(rows, temperature, columns[j], {tau, c[j]});
        for (int k = 1; k < rows; ++k) {
            const Sources s = sources(kind, k);
            const Source by_property[3] = {s.rho, s.nu, s.pv};
            for (int p = 0; p < 3; ++p) {
                double* piece = at[k - 1].piece[p];
                const Source& source = by_property[p];
                const int j = source.column == table.rho ? 0 : source.column == table.nu ? 1 : 2;
                for (int m = 0; m < 4; ++m) piece[m] = source.row ? (m == 0 ? source.column[k - 1] : 0.0) : c[j][k - 1][m];
            }
        }
    }
};

const Pieces& pieces(Kind kind) {
    static const Pieces fresh_pieces(Kind::fresh);
    static const Pieces sea_pieces(Kind::sea);
    return kind == Kind::fresh ? fresh_pieces : sea_pieces;
}

// N lanes of doubles (one lane is computed as a plain double), loaded from
// N doubles.
template <int N>
struct Lanes {
    typedef double type __attribute__((vector_size(N * sizeof(double))));
};
template <int N>
typename Lanes<N>::type lanes(const double* x) {
    typename Lanes<N>::type v;
    std::memcpy(&v, x, sizeof v);
    return v;
}

// The properties of the N points t[0..N-1], each in 1 to 40, into rho[0..N-1],
// nu[0..N-1] and pv[0..N-1]. Lane j of every operation is point j's own, as
// eval_piece computes it; with N = 2 a processor's vector unit (SSE2 on every
// x86-64) takes two points in one instruction, the divisions included.
template <int N>
void at(const Pieces& pieces, const float* t, float* rho, float* nu, float* pv) {
    const Interval* interval[N];
    double h[N];
    for (int j = 0; j < N; ++j) {
        const int k = interp::bracket_whole(rows, t[j]);
        interval[j] = &pieces.at[k - 1];
        h[j] = interp::offset(t[j], temperature[k - 1]);
    }
    typename Lanes<N>::type value[3];
    for (int p = 0; p < 3; ++p) {
        double c[4][N];
        for (int m = 0; m < 4; ++m) {
            for (int j = 0; j < N; ++j) c[m][j] = interval[j]->piece[p][m];
        }
        value[p] = interp::horner(lanes<N>(h), lanes<N>(c[0]), lanes<N>(c[1]), lanes<N>(c[2]), lanes<N>(c[3]));
    }
    for (int j = 0; j < N; ++j) {
        rho[j] = float(value[0][j]);
        nu[j] = float(value[1][j]);
        pv[j] = pascals(float(value[2][j]));
    }
}

bool inside(float t) { return std::islessequal(1.0f, t) && std::islessequal(t, float(rows)); }

}  // namespace

Properties properties(Kind kind, float t) {
    Properties p;
    at<1>(pieces(kind), &t, &p.rho, &p.nu, &p.pv);
    return p;
}

// Two points at a time where both are in the tables, else one by one.
std::size_t properties(Kind kind, std::size_t n, const float* t, float* rho, float* nu, float* pv) {
    const Pieces& p = pieces(kind);
    std::size_t outside = 0;
    const auto one = [&](std::size_t i) {
        if (inside(t[i])) {
            at<1>(p, t + i, rho + i, nu + i, pv + i);
        } else {
            rho[i] = nu[i] = pv[i] = std::numeric_limits<float>::quiet_NaN();
            ++outside;
        }
    };
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        if (inside(t[i]) && inside(t[i + 1])) {
            at<2>(p, t + i, rho + i, nu + i, pv + i);
        } else {
            one(i);
            one(i + 1);
        }
    }
    if (i < n) one(i);
    return outside;
}

}  // namespace hv::water
