"""Physical reference values for the six properties of the report.

Fresh water (pure water at the atmospheric pressure 0.101325 MPa):
  density            IAPWS-95 (Wagner and Pruss 2002), solved for the density
                     at 101325 Pa;
  kinematic viscosity IAPWS 2008 dynamic viscosity (Huber et al. 2009) at that
                     state, divided by that density;
  vapour pressure    IAPWS-95 saturation pressure (phase equilibrium of the
                     Helmholtz equation, not an auxiliary fit).

Seawater of absolute salinity SA = 35.16504 g/kg:
  density            TEOS-10 (IOC, SCOR and IAPSO 2010) at sea pressure 0,
                     i.e. at the atmospheric pressure;
  dynamic viscosity  Sharqawy, Lienhard and Zubair (2010), "Thermophysical
                     properties of seawater: a review of existing correlations
                     and data", Desalination and Water Treatment 16, 354-380,
                     eq. (22):  mu_sw = mu_w (1 + A S + B S^2), S in kg/kg, t in C,
                       A = 1.541 + 1.998e-2 t - 9.52e-5 t^2
                       B = 7.974 - 7.561e-2 t + 4.724e-4 t^2
                     with mu_w the IAPWS 2008 value of fresh water above; the
                     kinematic viscosity divides by the TEOS-10 density above;
  vapour pressure    the same paper, Raoult's law:
                       p_sw = p_w / (1 + 0.57357 S / (1000 - S)), S in g/kg,
                     with p_w the IAPWS-95 saturation pressure above.

The IAPWS-95 density and saturation solves use the Helmholtz-function
routines of python3-iapws directly: building a full IAPWS95 state costs
about five times as much per point. check() compares them with the full
states, so a change in the package cannot go unnoticed.
"""
from scipy.optimize import brentq
import gsw
from iapws import IAPWS95
from iapws.iapws95 import _phird
from iapws._iapws import _Viscosity

SA = 35.16504            # g/kg, standard seawater of practical salinity 35
P_ATM = 101325.0         # Pa
_W = IAPWS95()           # an empty state: only its constants and solvers are used


def _fresh_density(tk):
    tau = _W.Tc / tk

    def excess_pressure(rho):       # Pa; _W.R is in kJ/(kg K)
        delta = rho / _W.rhoc
        return (1 + delta * _phird(tau, delta, _W._constants)) * _W.R * 1000 * tk * rho - P_ATM
    return brentq(excess_pressure, 950.0, 1010.0, xtol=1e-10)


def _fresh_saturation_pressure(tk):
    return _W._saturation(tk)[2] * 1000.0    # kPa -> Pa


def _seawater_viscosity_ratio(t):
    s = SA / 1000.0
    a = 1.541 + 1.998e-2 * t - 9.52e-5 * t * t
    b = 7.974 - 7.561e-2 * t + 4.724e-4 * t * t
    return 1 + a * s + b * s * s


def references(t):
    """Reference values at t degrees Celsius, in the units the report shows:
    kg/m3, 1e-6 m2/s and Pa, keyed like the report's properties."""
    tk = t + 273.15
    rho_w = _fresh_density(tk)
    mu_w = _Viscosity(rho_w, tk)
    pv_w = _fresh_saturation_pressure(tk)
    rho_sw = float(gsw.rho(SA, gsw.CT_from_t(SA, t, 0.0), 0.0))
    return {
        "fresh density": rho_w,
        "fresh viscosity": mu_w / rho_w * 1e6,
        "fresh vapour pressure": pv_w,
        "seawater density": rho_sw,
        "seawater viscosity": mu_w * _seawater_viscosity_ratio(t) / rho_sw * 1e6,
        "seawater vapour pressure": pv_w / (1 + 0.57357 * SA / (1000.0 - SA)),
    }


def check():
    """Raise if the fast IAPWS-95 solves disagree with full IAPWS95 states."""
    for t in (1.0, 20.0, 40.0):
        tk = t + 273.15
        full = IAPWS95(T=tk, P=P_ATM / 1e6)
        sat = IAPWS95(T=tk, x=0)
        if abs(_fresh_density(tk) - full.rho) > 1e-7 or \
           abs(_fresh_saturation_pressure(tk) - sat.P * 1e6) > 1e-6:
            raise RuntimeError("python3-iapws disagrees with itself at %g C" % t)
