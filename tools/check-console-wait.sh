#!/usr/bin/env bash
# The wait after an error, under wine on a terminal (tmux): hidroveri.exe
# started directly is the only process of its console, as after a double-click
# on Windows; typed `abc` ends the run with a run-time error, and the window
# then waits for Enter under a prompt and ends with status 1 only after it.
# Started through `cmd /c` (a console shared with cmd.exe, as from a Command
# Prompt), or with input from a pipe, the same error ends the run at once,
# without the prompt; from the pipe, standard output is byte for byte the
# end-to-end case not-a-number's.
#
#   tools/check-console-wait.sh EXE    in the WINEPREFIX of the caller, which
#                                      must exist with its server running
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 EXE" >&2; exit 2; }
exe=$(realpath "$1")
wine=/usr/lib/wine/wine64
: "${WINEPREFIX:?run in a prepared WINEPREFIX}"
fail() { echo "check-console-wait: $*" >&2; exit 1; }

work=$(mktemp -d)
socket=hv-wait-$$
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
prompt='HATA: PENCEREYI KAPATMAK ICIN `ENTER` TUSUNA BASIN'

screen() { tm capture-pane -p -S - -t hv; }
# Waits until the screen shows TEXT (a fixed string), for at most 20 s.
wait_for() {
    local i=0
    until screen | grep -qF -- "$1"; do
        i=$((i + 1))
        [ $i -lt 400 ] || { screen >&2; fail "$2: no \"$1\" on the screen"; }
        sleep 0.05
    done
}
dead() { tm display-message -p -t hv '#{pane_dead} #{pane_dead_status}'; }
# The pane is dead once its terminal closes, its status known a moment later.
wait_dead() {
    local i=0
    until [[ $(dead) == 1\ ?* ]]; do
        i=$((i + 1))
        [ $i -lt 400 ] || { screen >&2; fail "$1: the run does not end"; }
        sleep 0.05
    done
}
# Starts COMMAND (a shell line) in a fresh pane whose terminal is the console.
start() {
    tm kill-server 2>/dev/null || true
    tm new-session -d -s hv -x 100 -y 40 -c "$work" \
        -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all -e WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \
        "stty susp undef; $1"
    tm set-option -t hv remain-on-exit on
}

# Started directly: the prompt follows the report, and the run waits for Enter.
start "exec $wine '$exe'"
wait_for "SUYUN SICAKLIK DEGERINI GIRIN" direct
sleep 0.5  # wine switches the terminal to raw input first
tm send-keys -t hv abc Enter
wait_for "$prompt" direct
screen | grep -qF -- "- value is not a valid number" || fail "direct: no error report above the prompt"
sleep 1
[ "$(dead)" = "0 " ] || { screen >&2; fail "direct: the run ended without waiting for Enter"; }
tm send-keys -t hv Enter
wait_dead direct
[ "$(dead)" = "1 1" ] || fail "direct: exit status $(dead | cut -d' ' -f2), expected 1"
echo "check-console-wait: started directly, the error waits for Enter under the prompt, status 1"

# Through cmd /c: the console is shared, so the run ends at once.
start "$wine cmd /c 'Z:${exe//\//\\}'"  # wine's drive Z: is the Linux root
wait_for "SUYUN SICAKLIK DEGERINI GIRIN" "cmd /c"
sleep 0.5
tm send-keys -t hv abc Enter
wait_dead "cmd /c"
! screen | grep -qF -- "$prompt" || fail "cmd /c: the prompt shows on a shared console"
screen | grep -qF -- "- value is not a valid number" || fail "cmd /c: no error report"
[ "$(dead)" = "1 1" ] || fail "cmd /c: exit status $(dead | cut -d' ' -f2), expected 1"
echo "check-console-wait: through cmd /c, the error ends the run at once, status 1"

# Input from a pipe, standard error on the terminal: no wait, the same bytes.
start "printf 'abc\\n' | $wine '$exe' >out.bin; echo \"status \$?\"; exec sleep 60"
wait_for "status " pipe
! screen | grep -qF -- "$prompt" || fail "pipe: the prompt shows"
screen | grep -qF "status 1" || fail "pipe: $(screen | grep 'status ')"
cmp "$work/out.bin" tests/e2e/cases/not-a-number/stdout || fail "pipe: standard output differs from not-a-number's"
echo "check-console-wait: from a pipe, the error ends the run at once with the same bytes, status 1"
