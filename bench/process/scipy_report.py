#!/usr/bin/python3
"""The hidroveri report as a user might compute it instead: the same dialogue
and report file, with SciPy's not-a-knot CubicSpline through each column of
the ITTC 2011 tables. Only for the process benchmark (run.sh beside it).

Every column is splined, the viscosity too; at a whole temperature, as in the
benchmark, that gives the table row as the program does.
"""
import sys

import numpy as np
from scipy.interpolate import CubicSpline

# Density (kg/m3), kinematic viscosity (m2/s) and vapour pressure (MPa) at
# 1, 2, ..., 40 degrees Celsius.
FRESH = """
999.9018 1.7312E-6 0.00065709
999.9430 1.6736E-6 0.00070599
999.9672 1.6191E-6 0.00075808
999.9749 1.5673E-6 0.00081355
999.9666 1.5182E-6 0.00087258
999.9429 1.4716E-6 0.00093536
999.9043 1.4272E-6 0.0010021
999.8510 1.3849E-6 0.0010730
999.7836 1.3447E-6 0.0011483
999.7025 1.3063E-6 0.0012282
999.6079 1.2697E-6 0.0013130
999.5004 1.2347E-6 0.0014028
999.3801 1.2012E-6 0.0014981
999.2474 1.1692E-6 0.0015990
999.1026 1.1386E-6 0.0017058
998.9461 1.1093E-6 0.0018188
998.7780 1.0811E-6 0.0019384
998.5986 1.0542E-6 0.0020647
998.4083 1.0283E-6 0.0021983
998.2072 1.0034E-6 0.0023393
997.9955 9.7950E-7 0.0024882
997.7735 9.5653E-7 0.0026453
997.5414 9.3442E-7 0.0028111
997.2994 9.1315E-7 0.0029858
997.0476 8.9266E-7 0.0031699
996.7864 8.7291E-7 0.0033639
996.5158 8.5388E-7 0.0035681
996.2360 8.3552E-7 0.0037831
995.9471 8.1781E-7 0.0040092
995.6495 8.0071E-7 0.0042470
995.3431 7.8419E-7 0.0044969
995.0281 7.6823E-7 0.0047596
994.7048 7.5280E-7 0.0050354
994.3731 7.3788E-7 0.0053251
994.0333 7.2344E-7 0.0056290
993.6855 7.0947E-7 0.0059479
993.3298 6.9595E-7 0.0062823
992.9663 6.8285E-7 0.0066328
992.5951 6.7015E-7 0.0070002
992.2164 6.5785E-7 0.0073849
"""
SEA = """
1028.0941 1.7926E-6 0.00064363
1028.0197 1.7341E-6 0.00069153
1027.9327 1.6787E-6 0.00074256
1027.8336 1.6262E-6 0.00079689
1027.7225 1.5762E-6 0.00085471
1027.6000 1.5288E-6 0.00091620
1027.4662 1.4836E-6 0.00098157
1027.3214 1.4406E-6 0.0010510
1027.1659 1.3995E-6 0.0011248
1027.0000 1.3604E-6 0.0012030
1026.8239 1.3230E-6 0.0012861
1026.6376 1.2873E-6 0.0013741
1026.4417 1.2532E-6 0.0014674
1026.2360 1.2205E-6 0.0015662
1026.0210 1.1892E-6 0.0016709
1025.7968 1.1592E-6 0.0017816
1025.5634 1.1304E-6 0.0018987
1025.3210 1.1028E-6 0.0020225
1025.0700 1.0763E-6 0.0021533
1024.8103 1.0508E-6 0.0022914
1024.5421 1.0263E-6 0.0024373
1024.2656 1.0027E-6 0.0025912
1023.9808 9.8002E-7 0.0027535
1023.6881 9.5818E-7 0.0029247
1023.3873 9.3713E-7 0.0031050
1023.0788 9.1683E-7 0.0032950
1022.7626 8.9726E-7 0.0034950
1022.4389 8.7837E-7 0.0037056
1022.1078 8.6014E-7 0.0039271
1021.7694 8.4253E-7 0.0041600
1021.4238 8.2551E-7 0.0044048
1021.0712 8.0906E-7 0.0046621
1020.7118 7.9314E-7 0.0049323
1020.3456 7.7775E-7 0.0052160
1019.9727 7.6285E-7 0.0055138
1019.5934 7.4842E-7 0.0058261
1019.2078 7.3444E-7 0.0061537
1018.8159 7.2089E-7 0.0064970
1018.4180 7.0776E-7 0.0068568
1018.0142 6.9503E-7 0.0072337
"""

BANNER = "ITTC 2011 `E GORE TATLI/TUZLU SU YOGUNLUK VE VISKOZITE DEGERI HESAP PROGRAMI"
G = 9.80665


def properties(table, t):
    columns = np.array(table.split(), dtype=float).reshape(40, 3)
    rho, nu, pv = (float(CubicSpline(np.arange(1, 41), columns[:, j], bc_type="not-a-knot")(t))
                   for j in range(3))
    return rho, nu, pv * 1e6


def block(t):
    rhof, nuf, pvf = properties(FRESH, t)
    rhos, nus, pvs = properties(SEA, t)
    return ["", "",
            f"TATLI SU YOGUNLUGU  Rho = {rhof:7.2f} kg/m3",
            f"TATLI SU VISKOZITESI Nu = {nuf * 1e6:5.3f} *10^-6 m2/s",
            f"TATLI SU BUH. BAS.  Pva = {pvf:7.2f} Pa",
            "", "",
            f"TUZLU SU YOGUNLUGU  Rho = {rhos:7.2f} kg/m3",
            f"TUZLU SU VISKOZITESI Nu = {nus * 1e6:5.3f} *10^-6 m2/s",
            f"TUZLU SU BUH. BAS.  Pva = {pvs:7.2f} Pa",
            "Not: Tuzlu su ITTC `ye gore %3.5 tuz icermektedir",
            "", "",
            f"YERCEKIMI IVMESI G      = {G:7.5f} m/sn2"]


def console(lines, pending):
    """Console lines as the program shows them: each ends when the next begins."""
    text = "".join(("\r\n" if pending or i else "") + line for i, line in enumerate(lines))
    sys.stdout.buffer.write(text.encode())
    sys.stdout.flush()


def main():
    console(["", "", BANNER, "", "", "SUYUN SICAKLIK DEGERINI GIRIN (DERECE) ", ""], False)
    t = float(sys.stdin.buffer.readline())
    temperature = f"HAVUZ SUYU SICAKLIGI T  = {t:5.2f}  derece"
    console(["", "", temperature] + block(t) + [""], True)
    report = [" ", " " + BANNER, " ", " " + temperature] + [" " + line if line else "" for line in block(t)]
    with open("HIDROVERILERI.TXT", "wb") as f:
        f.write("".join(line + "\r\n" for line in report).encode())
    sys.stdout.buffer.write(b"\r\nPROGRAMI SONLANDIRMAK ICIN `ENTER` TUSUNA BASIN\r\n")
    sys.stdout.flush()
    sys.stdin.buffer.readline()
    sys.stdout.buffer.write(b"\r\nStop - Program terminated.\r\n\r\n")


main()
