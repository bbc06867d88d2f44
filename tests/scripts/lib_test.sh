#!/usr/bin/env bash
# The scripts' own decisions: which Windows builds are tested, and what a
# failing step tells the user. Runs without Wine, apt or a display.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# check NAME EXPECTED_STATUS PATTERN... -- CMD: CMD's status and every
# pattern in its output (stdout and stderr together).
check() {
  local name=$1 want=$2
  shift 2
  local patterns=()
  while [ "$1" != -- ]; do patterns+=("$1"); shift; done
  shift
  local out status
  out=$("$@" 2>&1)
  status=$?
  local ok=1 p
  [ "$status" -eq "$want" ] || ok=0
  for p in "${patterns[@]}"; do
    grep -qE -- "$p" <<<"$out" || ok=0
  done
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (status $status, wanted $want); output:"
    printf '    %s\n' "${out//$'\n'/$'\n'    }"
  fi
}

# A stand-in for Wine's 32-bit loader on a kernel without 32-bit support.
cat >"$work/broken-loader" <<'EOS'
#!/bin/sh
echo "$0: cannot execute binary file: Exec format error" >&2
exit 126
EOS
chmod +x "$work/broken-loader"

# Runs a snippet with the library sourced, as a script named "setup" would.
with_lib() {
  local snippet=$1
  bash -c ". '$root/scripts/lib'; orv_me=setup; $snippet"
}

check "a loader that fails is reported with its own words" 1 \
  'Exec format error' 'exit status 126' -- \
  with_lib "ORV_WINE32_LOADER='$work/broken-loader' orv_wine32_runs; s=\$?; echo \"\$orv_probe_output\"; exit \$s"

check "a missing loader says it is not installed" 1 'not installed' -- \
  with_lib "ORV_WINE32_LOADER='$work/none' orv_wine32_runs; s=\$?; echo \"\$orv_probe_output\"; exit \$s"

check "a loader that starts leaves the probe's words, which say how 32-bit programs run" 0 \
  '^probe words$' -- \
  with_lib "orv_probe_output='probe words'; ORV_WINE32_LOADER=\$(type -P true) orv_wine32_runs && echo \"\$orv_probe_output\""

# The probe tells a program the kernel runs itself from one that another
# program runs for it (as binfmt_misc runs qemu for an i386 program), and
# both from one the kernel refuses. Stand-ins: a native program that waits
# for its input like the probe, a script (the kernel starts its
# interpreter), and an ELF file of a machine no kernel knows.
cp "$(command -v cat)" "$work/native-probe"
printf '#!/bin/sh\ncat >/dev/null\n' >"$work/interpreted-probe"
printf '\177ELF\002\001\001\000\000\000\000\000\000\000\000\000\002\000\377\377' >"$work/foreign-probe"
check "a program the kernel runs itself is native" 0 '^native$' 'runs natively' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/native-probe' orv_probe32; echo \$orv_kernel32; echo \$orv_probe_output"
check "a program run through an interpreter is emulated, naming it" 0 '^emulated$' \
  'run only through /.*sh, which binfmt_misc starts' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/interpreted-probe' orv_probe32; echo \$orv_kernel32; echo \$orv_probe_output"
check "a program the kernel refuses does not run, with the kernel's reason" 0 '^no$' \
  'fails to start: Exec format error \(exit status 126\)' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/foreign-probe' orv_probe32; echo \$orv_kernel32; echo \$orv_probe_output"
check "the probe survives errexit when the program does not start" 0 '^no$' -- \
  with_lib "set -e; ORV_PROBE32_PROGRAM='$work/foreign-probe' orv_probe32; echo \$orv_kernel32"

check "automatic choice with 32-bit support: both builds, every suite" 0 \
  'runs 32-bit programs: testing the 32-bit and the 64-bit' '^arches=32 64$' -- \
  with_lib "unset ORV_ARCH; orv_emulation=none; orv_choose_arches native; echo arches=\$orv_arches"
for emulation in private global registered; do
  check "automatic choice under $emulation emulation: 64-bit, then the emulated windowless suites" 0 \
    "^setup: this machine runs no 32-bit programs natively \(.*Exec format error.*\): testing the 64-bit .*then the 32-bit build's suites that need no window under qemu" \
    'ORV_ARCH=64 leaves them out' '^arches=64 32emu$' -- \
    with_lib "ORV_PROBE32_PROGRAM='$work/foreign-probe' orv_probe32; unset ORV_ARCH; orv_emulation=$emulation; orv_choose_arches \$orv_kernel32; echo arches=\$orv_arches"
done
check "emulation found registered is taken as emulation, never as native" 0 '^arches=64 32emu$' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/interpreted-probe' orv_probe32; orv_choose_emulation \$orv_kernel32; echo \$orv_emulation; unset ORV_ARCH; orv_choose_arches \$orv_kernel32; echo arches=\$orv_arches"
check "without emulation the 32-bit suites are skipped, saying why in one line" 0 \
  '^setup: this machine cannot run 32-bit programs \(.*Exec format error.*\) and .* is not installed: testing the 64-bit .* counted as skipped' \
  '^arches=64 32skip$' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/foreign-probe' orv_probe32; orv_qemu='$work/none'; orv_choose_emulation no; unset ORV_ARCH; orv_choose_arches no; echo arches=\$orv_arches"

check "forcing 32 under emulation runs the emulated suites alone" 0 '^setup: ORV_ARCH=32: .*under qemu' '^arches=32emu$' -- \
  with_lib "orv_emulation=private ORV_ARCH=32 orv_choose_arches no; echo arches=\$orv_arches"
check "forcing 32 where nothing runs it fails, saying why and what to do" 1 \
  'ORV_ARCH=32, but this machine cannot run 32-bit programs: .*Exec format error' \
  'what to do: set ORV_ARCH=64' -- \
  with_lib "ORV_PROBE32_PROGRAM='$work/foreign-probe' orv_probe32; orv_emulation=unavailable ORV_ARCH=32 orv_choose_arches no"
check "forcing 64 takes the 64-bit path on a machine that runs 32-bit programs" 0 \
  '^setup: ORV_ARCH=64' '^arches=64$' -- \
  with_lib "ORV_ARCH=64 orv_choose_arches native; echo arches=\$orv_arches"
check "an unknown ORV_ARCH is refused" 1 "ORV_ARCH must be 32, 64 or auto" -- \
  with_lib "ORV_ARCH=86 orv_choose_arches native"

# The machine's binfmt_misc, played by a folder: what is registered, for how
# long, and what is taken back.
mkdir -p "$work/binfmt" && : >"$work/binfmt/register"
check "a global registration is there for the command alone, and taken back after it" 0 \
  '^during: :orvclean-i386:M::\\x7fELF.*:/usr/bin/qemu-i386-static:F reserved=0x7fff0000$' \
  '^after: -1$' -- \
  with_lib "ORV_BINFMT_DIR='$work/binfmt' ORV_QEMU=/usr/bin/qemu-i386-static; . '$root/scripts/lib'; orv_emulation=global; orv_emulated sh -c 'echo during: \$(cat $work/binfmt/register) reserved=\$QEMU_RESERVED_VA'; echo after: \$(cat '$work/binfmt/orvclean-i386')"
rm -f "$work/binfmt/orvclean-i386"
check "a global registration is taken back when the command fails too" 3 '^after: -1$' -- \
  with_lib "ORV_BINFMT_DIR='$work/binfmt'; . '$root/scripts/lib'; orv_emulation=global; orv_emulated sh -c 'exit 3'; s=\$?; echo after: \$(cat '$work/binfmt/orvclean-i386'); exit \$s"
rm -f "$work/binfmt/orvclean-i386"
: >"$work/binfmt/register"
check "an interpreter registered before us is used and left alone" 0 '^reserved=0x7fff0000$' '^untouched$' -- \
  with_lib "ORV_BINFMT_DIR='$work/binfmt'; . '$root/scripts/lib'; orv_emulation=registered; orv_emulated sh -c 'echo reserved=\$QEMU_RESERVED_VA'; [ ! -s '$work/binfmt/register' ] && [ ! -e '$work/binfmt/orvclean-i386' ] && echo untouched"

check "a failing step says what it did, shows its last lines and what to do" 1 \
  '^setup: FAILED while creating the prefix' '    last words of the command' \
  'what to do: run it again' -- \
  with_lib "orv_step 'creating the prefix' 'run it again' sh -c 'echo first; echo last words of the command; exit 3'; echo not reached"

check "a step that succeeds prints nothing" 0 '^$' -- \
  with_lib "orv_step 'a quiet step' '' sh -c 'echo chatter'"

mkdir -p "$work/tmp"
check "a failing step leaves no file of its output behind" 1 '^left: 0$' -- \
  with_lib "export TMPDIR='$work/tmp'; (orv_step 'a step' '' sh -c 'echo words; exit 2') 2>/dev/null; s=\$?; echo left: \$(ls -A '$work/tmp' | wc -l); exit \$s"
check "a failing loud step leaves no file of its output behind" 1 '^left: 0$' -- \
  with_lib "export TMPDIR='$work/tmp'; (orv_loud_step 'a step' '' sh -c 'exit 2') 2>/dev/null; s=\$?; echo left: \$(ls -A '$work/tmp' | wc -l); exit \$s"

# Every cleanup of a shell runs when it exits, the last added first, none
# replacing another, a trap set before them included; one taken back does
# not run, and a subshell runs its own alone.
check "cleanups added at exit run, the last first, none replacing another" 0 \
  '^sub-own\|sub-done\|second\|first\|foreign\|$' -- \
  bash -c "bash -c \". '$root/scripts/lib'; trap 'echo foreign' EXIT; orv_at_exit 'echo first'; orv_at_exit 'echo dropped'; orv_at_exit 'echo second'; orv_drop_exit 'echo dropped'; (orv_at_exit 'echo sub-own'); echo sub-done\" | tr '\n' '|'"
check "a failing step still removes a half-made prefix after the display's cleanup came" 1 \
  '^display stopped$' '^prefix removed$' -- \
  bash -c "mkdir '$work/prefix'; (. '$root/scripts/lib'; orv_at_exit \"rm -rf '$work/prefix'\"; orv_at_exit 'echo display stopped'; orv_step 'making a prefix' '' false) 2>/dev/null; s=\$?; [ -e '$work/prefix' ] || echo prefix removed; exit \$s"

check "the 64-bit environment, from its preset, reaches Wine's 64-bit loader through PATH" 0 \
  '^wine=.*/scripts/wine64/wine$' '^stable=.*/scripts/wine64/wine-stable$' '^arch=win64$' \
  '^prefix=.*/build/wineprefix64$' '^locale=C.UTF-8$' '^dir=.*/build/windows64$' -- \
  with_lib "orv_wine_env 64; echo wine=\$(command -v wine); echo stable=\$(command -v wine-stable); echo arch=\$WINEARCH; echo prefix=\$WINEPREFIX; echo locale=\$LC_ALL; echo dir=\$orv_build_dir"
check "the 32-bit environment after the 64-bit one no longer reaches the 64-bit loader" 0 \
  '^arch=win32$' '^prefix=.*/build/wineprefix$' '^path=clean$' -- \
  with_lib "orv_wine_env 64; orv_wine_env 32; echo arch=\$WINEARCH; echo prefix=\$WINEPREFIX; case \":\$PATH:\" in *wine64*) echo path=wine64 ;; *) echo path=clean ;; esac"

# What is installed, as dpkg's database says it: a stand-in dpkg that
# answers as Debian's does, and notes each call.
mkdir -p "$work/fakedpkg"
cat >"$work/fakedpkg/dpkg-query" <<'EOS'
#!/bin/sh
printf 'dpkg-query %s\n' "$*" >>"$CALLS"
for p in "$@"; do
  case "$p" in
    -*) ;;
    cmake) echo "installed cmake" ;;
    wine32:i386) echo "installed wine32:i386" ;;
    libfoo-dev) echo "installed libfoo-dev:amd64" ;;
    libbar-dev) echo "installed libbar-dev:i386" ;;
    removed) echo "config-files removed" ;;
    *) echo "dpkg-query: no packages found matching $p" >&2 ;;
  esac
done
exit 1
EOS
printf '#!/bin/sh\necho amd64\n' >"$work/fakedpkg/dpkg"
for tool in apt-get apt; do
  # shellcheck disable=SC2016 # expanded by the stand-in when it runs
  printf '#!/bin/sh\necho "%s $*" >>"$CALLS"\n' "$tool" >"$work/fakedpkg/$tool"
done
chmod +x "$work/fakedpkg"/*
# Nothing but dpkg on PATH, as on a fresh machine, where nothing else may be
# installed yet.
check "missing packages come from one look at dpkg's database, the package manager untouched" 0 \
  '^wine32\|libbar-dev\|removed\|absent\|$' '^calls=1$' '^apt=0$' -- \
  with_lib "export CALLS='$work/calls'; rm -f \"\$CALLS\"; missing=\$(PATH='$work/fakedpkg' orv_missing_packages cmake wine32:i386 wine32 libfoo-dev libbar-dev removed absent); echo \"\$missing\" | tr '\n' '|'; echo; echo calls=\$(wc -l <\"\$CALLS\"); echo apt=\$(grep -c apt \"\$CALLS\")"

# The sanitizers' runtime follows the installed clang, whichever release.
mkdir -p "$work/fakeclang"
clang_says() {
  printf '#!/bin/sh\nprintf "%%s\\n" "%s" "Target: x86_64-pc-linux-gnu"\n' "$1" >"$work/fakeclang/clang"
  chmod +x "$work/fakeclang/clang"
}
for words in "Debian clang version 14.0.6=14" "Debian clang version 19.1.7 (3+b1)=19" \
  "Ubuntu clang version 18.1.3 (1ubuntu1)=18" "clang version 21.0.0git (https://github.com/llvm/llvm-project abc)=21"; do
  clang_says "${words%=*}"
  check "the clang runtime of '${words%=*}'" 0 "^libclang-rt-${words##*=}-dev\$" -- \
    with_lib "PATH='$work/fakeclang':\$PATH orv_clang_runtime_package"
done
clang_says "some compiler 3"
check "a clang that names no version gives no runtime package" 1 '^$' -- \
  with_lib "PATH='$work/fakeclang':\$PATH orv_clang_runtime_package"

check "what setup chose is read back by the other scripts" 0 '^64 32skip/unavailable/no qemu here$' -- \
  with_lib "orv_arch_file='$work/arches'; orv_arches='64 32skip'; orv_emulation=unavailable; orv_emulation_why='no qemu here'; orv_save_arches; orv_arches=; orv_emulation=; orv_load_arches; echo \"\$orv_arches/\$orv_emulation/\$orv_emulation_why\""

# CTest's JUnit report: a failure, a skip (SKIP_REGULAR_EXPRESSION), passes.
cat >"$work/report.xml" <<'EOX'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="t" tests="4" failures="1" disabled="0" skipped="1">
  <testcase name="A.Passes" classname="A" time="0.1" status="run"><system-out>ok</system-out></testcase>
  <testcase name="A.AlsoPasses" classname="A" time="0.1" status="run"/>
  <testcase name="A.Fails" classname="A" time="0.1" status="fail"><failure message="Failed"/></testcase>
  <testcase name="A.Skips" classname="A" time="0.1" status="notrun"><skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/></testcase>
</testsuite>
EOX
check "a JUnit report is counted as passed, failed and skipped" 0 '^2 1 1$' -- \
  with_lib "orv_junit_counts '$work/report.xml'"

# The emulated run tries a failing case again: a real CTest run of cases that
# pass at once, on the second try, never, or skip, tells which passed only on
# a retry.
mkdir -p "$work/retry"
cat >"$work/retry/CMakeLists.txt" <<'EOC'
cmake_minimum_required(VERSION 3.25)
project(retry NONE)
enable_testing()
add_test(NAME Second.Try COMMAND sh -c "[ -e once ] && exit 0; touch once; exit 1")
add_test(NAME Third.Try COMMAND sh -c "[ -e twice ] && exit 0; [ -e one ] && touch twice; touch one; exit 1")
add_test(NAME At.Once COMMAND true)
add_test(NAME Never.Passes COMMAND false)
add_test(NAME Is.Skipped COMMAND echo "[  SKIPPED ]")
set_tests_properties(Is.Skipped PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED")
EOC
if cmake -S "$work/retry" -B "$work/retry/build" >/dev/null 2>&1; then
  (cd "$work/retry/build" && ctest --repeat until-pass:3 >"$work/retry/out.log" 2>&1)
  check "cases that passed only on a retry are counted from CTest's own output" 0 '^2$' -- \
    with_lib "orv_passed_on_retry '$work/retry/out.log'"
else
  failed=$((failed + 1))
  echo "FAILED: could not configure the CTest project of the retry check"
fi
check "no output of a run counts no retries" 0 '^0$' -- with_lib "orv_passed_on_retry '$work/none.log'"
check "durations read as seconds, then minutes and seconds" 0 '^59 s\|1 min 00 s\|7 min 05 s\|$' -- \
  with_lib "for s in 59 60 425; do orv_duration \$s; done | tr '\n' '|'"

# The Wine of the emulated suites: a listing that hangs is tried again, and
# only a whole listing is passed on; anything else goes straight to Wine.
mkdir -p "$work/fakewine"
cat >"$work/fakewine/wine" <<'EOS'
#!/bin/sh
tries=$(cat "$TRIES" 2>/dev/null || echo 0)
echo $((tries + 1)) >"$TRIES"
if [ "$2" = --gtest_list_tests ]; then
  echo "Partial."
  [ "$tries" -lt "${HANGS:-0}" ] && exec sleep 30
  echo "Suite."
  echo "  Case"
  exit 0
fi
echo "ran $*"
exit 5
EOS
chmod +x "$work/fakewine/wine"
emulated_wine() {
  rm -f "$work/tries"
  TRIES=$work/tries HANGS=$1 ORV_LISTING_SECONDS=1 \
    PATH="$root/scripts/wine-emulated:$work/fakewine:$PATH" wine "${@:2}"
  local status=$?
  echo "tries=$(cat "$work/tries")"
  return $status
}
check "a listing that hangs twice is tried a third time and passed on whole, once" 0 \
  '^Partial\.\|Suite\.\|  Case\|tries=3\|$' 'took over 1 s \(try 2 of 3\)' -- \
  bash -c "$(declare -f emulated_wine); work='$work' root='$root'; emulated_wine 2 t.exe --gtest_list_tests | tr '\n' '|'"
check "a listing that hangs every time fails as a timeout" 124 '^tries=3$' 'try 3 of 3' -- \
  bash -c "$(declare -f emulated_wine); work='$work' root='$root'; emulated_wine 3 t.exe --gtest_list_tests"
check "a case goes to Wine, once, with its status" 5 '^ran t.exe --gtest_filter=A.B$' '^tries=1$' -- \
  bash -c "$(declare -f emulated_wine); work='$work' root='$root'; emulated_wine 3 t.exe --gtest_filter=A.B"

# A program whose processes use no processor time is ended as hung, child
# processes and all; one that works, or waits on a child that works, runs on
# however long it takes; its input and output are the script's own.
cat >"$work/fakewine/wine" <<'EOS'
#!/bin/bash
case "$1" in
  idle) sleep 60 & echo "child $!" >"$CHILD"; exec sleep 60 ;;
  busy) for ((i = 0; i < 400000; i++)); do :; done; echo "busy done"; exit 6 ;;
  waits) bash "$0" busy; exit 3 ;;
  echo) cat ;;
esac
EOS
stalled() {
  ORV_STALL_SECONDS=1 CHILD=$work/child PATH="$root/scripts/wine-emulated:$work/fakewine:$PATH" wine "$@"
}
check "a program that uses no processor time is ended as hung" 125 \
  'used no processor time for 1 s: ended as hung' -- \
  bash -c "$(declare -f stalled); work='$work' root='$root'; stalled idle t.exe"
check "its child processes end with it" 1 '^$' -- \
  bash -c "read -r _ pid <'$work/child'; for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 \$pid 2>/dev/null || exit 1; grep -q '^State:.*Z' /proc/\$pid/status 2>/dev/null && exit 1; sleep 0.2; done"
check "a program that works longer than the stall runs on, with its status" 6 '^busy done$' -- \
  bash -c "$(declare -f stalled); work='$work' root='$root'; stalled busy t.exe"
check "so does one that waits for a child that works" 3 '^busy done$' -- \
  bash -c "$(declare -f stalled); work='$work' root='$root'; stalled waits t.exe"
check "the program reads the script's input" 0 '^typed$' -- \
  bash -c "$(declare -f stalled); work='$work' root='$root'; echo typed | stalled echo t.exe"

echo "scripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
