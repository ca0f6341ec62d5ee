#!/bin/bash
# The installed library as its users build against it, each printing the
# density of fresh water at 20 degrees Celsius:
#   consumers.sh install BUILD PREFIX   cmake --install BUILD into a new PREFIX
#   consumers.sh cmake PREFIX           an out-of-tree project with find_package,
#                                       linking the shared and the static library
#   consumers.sh pkg-config PREFIX      cc $(pkg-config --cflags --libs hidroveri)
#   consumers.sh documented PREFIX      reynolds.c of docs/library.md, built by
#                                       each cc command shown there (shared and
#                                       static), both printing the same lines
#   consumers.sh python BUILD PREFIX    cmake --install BUILD --prefix PREFIX (/usr,
#                                       /usr/local or ~/.local), then Debian's
#                                       python3 imports the module from there with
#                                       a clean environment: no PYTHONPATH, HOME a
#                                       new folder. /usr and /usr/local are an
#                                       overlay of a private mount namespace
#                                       (root only, else skipped: status 77).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
expected=998.207214

check() {
    if [ "$1" != "$expected" ]; then
        echo "printed '$1', expected '$expected'"
        exit 1
    fi
}

case $1 in
install)
    rm -rf "$3"
    cmake --install "$2" --prefix "$3" >/dev/null
    ;;
cmake)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cmake -S "$here/project" -B "$work" -G Ninja -DCMAKE_PREFIX_PATH="$2" >/dev/null
    cmake --build "$work" >/dev/null
    check "$("$work/consumer")"
    check "$("$work/consumer_static")"
    ;;
pkg-config)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    pc=$(dirname "$(find "$2" -name hidroveri.pc)")
    libdir=$(PKG_CONFIG_PATH=$pc pkg-config --variable=libdir hidroveri)
    # shellcheck disable=SC2046
    cc -o "$work/consumer" "$here/consumer.c" $(PKG_CONFIG_PATH=$pc pkg-config --cflags --libs hidroveri)
    check "$(LD_LIBRARY_PATH=$libdir "$work/consumer")"
    ;;
documented)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    notes=$here/../../docs/library.md
    prefix=$(cd "$2" && pwd)
    awk '/^A complete program, `reynolds.c`/ { found = 1; next }
         found && /^```c$/ { inside = 1; next }
         inside && /^```$/ { exit }
         inside { print }' "$notes" >"$work/reynolds.c"
    mapfile -t commands < <(grep '^cc reynolds\.c ' "$notes")
    [ ${#commands[@]} -eq 2 ] || { echo "docs/library.md shows ${#commands[@]} cc commands, not 2"; exit 1; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name hidroveri.pc)")
    libdir=$(pkg-config --variable=libdir hidroveri)
    outputs=()
    for command in "${commands[@]}"; do
        (cd "$work" && eval "${command//PREFIX/$prefix}") || { echo "failed: $command"; exit 1; }
        needs=$(readelf -dW "$work/reynolds" | grep -c 'NEEDED.*libhidroveri' || true)
        [[ $command == *--static* ]] && wanted=0 || wanted=1
        [ "$needs" -eq "$wanted" ] || { echo "$command: the program needs the shared library $needs times"; exit 1; }
        outputs+=("$(LD_LIBRARY_PATH=$libdir "$work/reynolds")")
        rm "$work/reynolds"
    done
    [[ ${outputs[0]} =~ ^"hidroveri "[0-9.]+": rho = 999.03 kg/m3" ]] || { echo "printed: ${outputs[0]}"; exit 1; }
    [ "${outputs[0]}" = "${outputs[1]}" ] || { echo "the static build printed: ${outputs[1]}"; exit 1; }
    ;;
python)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    import='import sys, hidroveri
assert hidroveri.__file__.startswith(sys.argv[1] + "/"), hidroveri.__file__
print(f"{hidroveri.water_properties(20.0).density:.9g}")'
    prefix=$3
    if [ "$prefix" = "~/.local" ]; then
        mkdir "$work/home"
        prefix=$work/home/.local
        HOME=$work/home cmake --install "$2" --prefix "$prefix" >/dev/null
        check "$(cd / && env -i PATH=/usr/bin:/bin HOME="$work/home" /usr/bin/python3 -c "$import" "$prefix")"
    else
        # The install goes to an overlay of /usr that only this namespace sees;
        # without the right to make one (not root, no namespaces) the test is
        # skipped.
        status=0
        printed=$(unshare --mount --propagation private bash -c '
            set -e
            { mount -t tmpfs tmpfs "$1" && mkdir "$1/upper" "$1/work" "$1/home" &&
              mount -t overlay overlay -o "lowerdir=/usr,upperdir=$1/upper,workdir=$1/work" /usr; } 2>/dev/null ||
                exit 77
            cmake --install "$2" --prefix "$3" >/dev/null
            cd / && env -i PATH=/usr/bin:/bin HOME="$1/home" /usr/bin/python3 -c "$4" "$3"' \
            _ "$work" "$2" "$prefix" "$import" 2>&1) || status=$?
        if [ "$status" -eq 77 ] || { [ "$status" -ne 0 ] && ! unshare --mount true 2>/dev/null; }; then
            echo "skipped: installing into $prefix for the test needs root and a private mount namespace"
            exit 77
        fi
        check "$printed"
    fi
    ;;
esac
