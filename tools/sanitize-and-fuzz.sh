#!/usr/bin/env bash
# The clang 14 checks: every test under AddressSanitizer and UndefinedBehavior-
# Sanitizer, and a bounded libFuzzer run of every fuzz target.
#
#   tools/sanitize-and-fuzz.sh [sanitize|tsan|fuzz|all]     (default: all)
#
#   sanitize  builds the whole tree with ASan + UBSan in build-san and runs the
#             whole ctest suite there: unit tests and end-to-end cases, which
#             then run the sanitized program. Any finding fails a test.
#   tsan      builds the library's two-thread test with ThreadSanitizer in
#             build-tsan and runs it; any report of a race fails it.
#   fuzz      builds the targets of fuzz/ in build-fuzz and runs each,
#             starting from fuzz/corpus/; prints executions per second and
#             the total for each, and a failing input in hex.
#             FUZZ_SEED (default 1) is where libFuzzer's random generator
#             starts. With a fixed start a
#             run is bounded by a number of executions (FUZZ_RUNS, by default
#             about a minute's worth per target), starts from the repository's
#             corpus alone, and leaves out what depends on time or addresses
#             (corpus reloads, the entropic schedule, address randomisation):
#             the same sources then make the same inputs, and the printed
#             command replays the run. FUZZ_SEED=0 draws a fresh start, runs
#             FUZZ_SECONDS seconds (default 60) and keeps the inputs found by
#             earlier runs: for long runs.
#
# JOBS (default 2) and WERROR (default OFF) as for tools/test-all.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
jobs=${JOBS:-2}
werror=${WERROR:-OFF}
seconds=${FUZZ_SECONDS:-60}
random_start=${FUZZ_SEED:-1}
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

if [[ $what == all || $what == tsan ]]; then
  echo "== ThreadSanitizer build of the library's thread test (clang 14)"
  flags="-fsanitize=thread -fno-omit-frame-pointer"
  cmake -S . -B build-tsan -G Ninja "${clang[@]}" -DHV_WERROR="$werror" -DHV_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build build-tsan -j "$jobs" --target api_thread_test
  TSAN_OPTIONS=halt_on_error=1:exitcode=66 build-tsan/tests/api/api_thread_test
  echo "api_thread_test: no race"
fi

if [[ $what == all || $what == fuzz ]]; then
  if [[ $random_start != 0 ]]; then
    echo "== Fuzz targets (clang 14, libFuzzer + ASan + UBSan), FUZZ_SEED=$random_start"
  else
    echo "== Fuzz targets (clang 14, libFuzzer + ASan + UBSan), random start, ${seconds} s each"
  fi
  cmake -S . -B build-fuzz -G Ninja "${clang[@]}" -DHV_WERROR="$werror" -DHV_TESTS=OFF -DHV_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_read fuzz_read_loop fuzz_pause fuzz_field
  for target in read read_loop pause field; do
    # New inputs go to the build folder; the corpus in the repository is only read.
    work=build-fuzz/fuzz/work/$target
    runner=()
    bound=(-max_total_time="$seconds")
    if [[ $random_start != 0 ]]; then
      rm -rf "$work"
      runner=(setarch -R)  # the coverage of comparisons holds addresses
      declare -A minute=([read]=6000000 [read_loop]=600000 [pause]=2000000 [field]=6000000)
      bound=(-reload=0 -entropic=0 -runs="${FUZZ_RUNS:-${minute[$target]}}")
    fi
    mkdir -p "$work" build-fuzz/fuzz/crashes/$target
    # The read statement starts from the scan's corpus and dictionary.
    inputs=${target%_loop}
    dict=()
    [[ -f fuzz/$inputs.dict ]] && dict=(-dict="fuzz/$inputs.dict")
    max_len=2048
    [[ $target == field ]] && max_len=4  # one 32-bit pattern
    log=build-fuzz/fuzz/$target.log
    crashes=build-fuzz/fuzz/crashes/$target
    rm -f "$crashes"/*
    options=("${dict[@]}" -seed="$random_start" "${bound[@]}" -timeout=10 -max_len="$max_len" -print_final_stats=1
             -artifact_prefix="$crashes/")
    if ! "${runner[@]}" "build-fuzz/fuzz/fuzz_$target" "${options[@]}" "$work" "fuzz/corpus/$inputs" >"$log" 2>&1; then
      tail -n 60 "$log"
      for input in "$crashes"/*; do
        [[ -f $input ]] || continue
        echo "fuzz_$target failed on $input, $(stat -c %s "$input") bytes in hex:"
        od -An -v -tx1 "$input"
        echo "repeat it with: build-fuzz/fuzz/fuzz_$target $input"
      done
      echo "fuzz_$target failed (FUZZ_SEED=$random_start)"
      exit 1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz_$target: FUZZ_SEED=$random_start, $execs executions, $rate per second, no failure"
    if [[ $random_start != 0 ]]; then
      echo "  replay: rm -rf $work; mkdir -p $work; ${runner[*]} build-fuzz/fuzz/fuzz_$target ${options[*]} $work fuzz/corpus/$inputs"
    fi
  done
fi
