#!/bin/sh
# Runs a Windows program under wine: the emulator of the Windows build.
#
# A run without the capabilities that let root override file permissions
# (setpriv, for the access-denied cases) is given a wine prefix of its own:
# wine leaves file access to its server, and the server kept running for all
# the other tests still has those capabilities. tools/test-windows.sh makes
# that prefix and names it in HV_WINE_NODAC_PREFIX.
wine=${HV_WINE:-/usr/lib/wine/wine64}

bounding=$(sed -n 's/^CapBnd:[[:space:]]*//p' /proc/self/status)
if [ -n "$bounding" ] && [ $((0x$bounding & 0x6)) -ne 6 ]; then  # CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH
    if [ -z "${HV_WINE_NODAC_PREFIX:-}" ]; then
        echo "wine-run: a run without file-permission capabilities needs a prefix of its own;" \
             "set HV_WINE_NODAC_PREFIX (tools/test-windows.sh does)" >&2
        exit 125
    fi
    WINEPREFIX=$HV_WINE_NODAC_PREFIX
    export WINEPREFIX
fi
exec "$wine" "$@"
