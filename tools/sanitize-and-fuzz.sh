#!/usr/bin/env bash
# The clang 14 checks: every test under AddressSanitizer and UndefinedBehavior-
# Sanitizer, and a bounded libFuzzer run of every fuzz target.
#
#   tools/sanitize-and-fuzz.sh [sanitize|fuzz|all]     (default: all)
#
#   sanitize  builds the whole tree with ASan + UBSan in build-san and runs the
#             whole ctest suite there: unit tests and end-to-end cases, which
#             then run the sanitized program. Any finding fails a test.
#   fuzz      builds the targets of fuzz/ in build-fuzz and runs each for
#             FUZZ_SECONDS seconds (default 60), starting from fuzz/corpus/;
#             prints executions per second and the total for each.
#
# JOBS (default 2) and WERROR (default OFF) as for tools/test-all.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
jobs=${JOBS:-2}
werror=${WERROR:-OFF}
seconds=${FUZZ_SECONDS:-60}
clang=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)

export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1

if [[ $what == all || $what == sanitize ]]; then
  echo "== Sanitizer build (clang 14, ASan + UBSan)"
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-san -G Ninja "${clang[@]}" -DHV_WERROR="$werror" -DHV_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build build-san -j "$jobs"
  ctest --test-dir build-san -j "$jobs" --output-on-failure --timeout 300
fi

if [[ $what == all || $what == fuzz ]]; then
  echo "== Fuzz targets (clang 14, libFuzzer + ASan + UBSan), ${seconds} s each"
  cmake -S . -B build-fuzz -G Ninja "${clang[@]}" -DHV_WERROR="$werror" -DHV_TESTS=OFF -DHV_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_read fuzz_read_loop fuzz_pause fuzz_field
  for target in read read_loop pause field; do
    # New inputs go to the build folder; the corpus in the repository is only read.
    work=build-fuzz/fuzz/work/$target
    mkdir -p "$work" build-fuzz/fuzz/crashes
    # The read statement starts from the scan's corpus and dictionary.
    seeds=${target%_loop}
    dict=()
    [[ -f fuzz/$seeds.dict ]] && dict=(-dict="fuzz/$seeds.dict")
    max_len=2048
    [[ $target == field ]] && max_len=4  # one 32-bit pattern
    log=build-fuzz/fuzz/$target.log
    if ! "build-fuzz/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix=build-fuzz/fuzz/crashes/ "$work" "fuzz/corpus/$seeds" >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzz_$target failed: the input is in build-fuzz/fuzz/crashes/"
      exit 1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz_$target: $execs executions, $rate per second, no failure"
  done
fi
