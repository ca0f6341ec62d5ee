#!/usr/bin/env bash
# Installs the Debian packages that building and testing hidroveri needs,
# only those that are missing. Needs root (or sudo) when anything is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ make python3          # the build
  libgtest-dev libgmock-dev libbenchmark-dev  # unit tests and benchmarks
  util-linux                                  # setpriv, for the permission cases
  time                                        # peak memory in the process benchmark
  clang-14 libclang-rt-14-dev                 # sanitizers and fuzzing
  googletest g++-mingw-w64-x86-64 wine wine64 # the Windows build, tested under wine
  python3-iapws python3-gsw python3-matplotlib python3-scipy  # accuracy check, comparisons
  libcli11-dev pkgconf                        # hidroveri-table's argument parser; the .pc consumer test
  python3-pytest python3-numpy                # the table tool's and the Python module's tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
