// The six table columns are splined once, on first use (a function-local
// static, which C++ initialises once even when threads race to it); every call
// then brackets t and evaluates the piece, under the rules of properties.h.
#include "numeric/properties.h"

#include "numeric/spline.h"

namespace hv::water {
namespace {

// One column's spline, in storage of its own.
struct ColumnSpline {
    float tau[rows];
    float c[rows][4];

    explicit ColumnSpline(const float* y) { interp::build_spline(rows, temperature, y, {tau, c}); }
    float at(int k, float t) const { return interp::eval_spline(tau, c, k, t); }
};

// The three columns of one table, found by the column the rules name.
struct Splines {
    const Table& table;
    ColumnSpline rho, nu, pv;

    explicit Splines(const Table& t) : table(t), rho(t.rho), nu(t.nu), pv(t.pv) {}
    const ColumnSpline& of(const float* y) const { return y == table.rho ? rho : y == table.nu ? nu : pv; }
};

const Splines& splines(Kind kind) {
    static const Splines fresh_splines(fresh);
    static const Splines sea_splines(sea);
    return kind == Kind::fresh ? fresh_splines : sea_splines;
}

}  // namespace

Properties properties(Kind kind, float t) {
    const Splines& s = splines(kind);
    return properties(kind, t, [&s](const float* y, int k, float x) { return s.of(y).at(k, x); });
}

Piece piece(Kind kind, Column column, int k) {
    const Splines& s = splines(kind);
    const float* y = column_of(s.table, column);
    if (held_at_left_row(column, y, k)) return {temperature[k - 1], {y[k - 1], 0.0f, 0.0f, 0.0f}};
    const ColumnSpline& spline = s.of(y);
    const float(&c)[4] = spline.c[k - 1];
    return {spline.tau[k - 1], {c[0], c[1], c[2], c[3]}};
}

}  // namespace hv::water
