// The six table columns are splined once, on first use (a function-local
// static, which C++ initialises once even when threads race to it), and the
// rules of properties.h turned into one piece per property and interval; a
// point then takes its interval's three pieces, with no search and no test.
#include "numeric/properties.h"

#include <cmath>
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

inline Properties at(const Pieces& pieces, float t) {
    const int k = interp::bracket_whole(rows, t);
    const float left = temperature[k - 1];
    const Interval& interval = pieces.at[k - 1];
    return {interp::eval_piece(left, interval.piece[0], t), interp::eval_piece(left, interval.piece[1], t),
            pascals(interp::eval_piece(left, interval.piece[2], t))};
}

}  // namespace

Properties properties(Kind kind, float t) { return at(pieces(kind), t); }

std::size_t properties(Kind kind, std::size_t n, const float* t, float* rho, float* nu, float* pv) {
    const Pieces& p = pieces(kind);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    std::size_t outside = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool inside = std::islessequal(1.0f, t[i]) && std::islessequal(t[i], float(rows));
        const Properties q = at(p, inside ? t[i] : 1.0f);
        rho[i] = inside ? q.rho : nan;
        nu[i] = inside ? q.nu : nan;
        pv[i] = inside ? q.pv : nan;
        outside += !inside;
    }
    return outside;
}

}  // namespace hv::water
