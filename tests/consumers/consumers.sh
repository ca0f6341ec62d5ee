#!/bin/bash
# The installed library as its users build against it, each printing the
# density of fresh water at 20 degrees Celsius:
#   consumers.sh install BUILD PREFIX   cmake --install BUILD into a new PREFIX
#   consumers.sh cmake PREFIX           an out-of-tree project with find_package,
#                                       linking the shared and the static library
#   consumers.sh pkg-config PREFIX      cc $(pkg-config --cflags --libs hidroveri)
#   consumers.sh python PREFIX          python3 importing the installed module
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
python)
    module=$(dirname "$(find "$2" -path '*/hidroveri/__init__.py')")
    check "$(env -u HIDROVERI_LIBRARY PYTHONPATH="$(dirname "$module")" /usr/bin/python3 -c \
        'import hidroveri; print(f"{hidroveri.water_properties(20.0).density:.9g}")')"
    ;;
esac
