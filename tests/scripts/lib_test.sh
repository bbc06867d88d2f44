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
    sed 's/^/    /' <<<"$out"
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

check "automatic choice without 32-bit support: the 64-bit path, with the reason" 0 \
  '^setup: this machine cannot run 32-bit programs \(.*Exec format error.*\): testing the 64-bit' \
  'ORV_ARCH=64 forces' '^arches=64$' -- \
  with_lib "ORV_WINE32_LOADER='$work/broken-loader' orv_wine32_runs; unset ORV_ARCH; orv_choose_arches no; echo arches=\$orv_arches"

check "automatic choice with 32-bit support: both builds" 0 \
  'runs 32-bit programs: testing the 32-bit and the 64-bit' '^arches=32 64$' -- \
  with_lib "unset ORV_ARCH; orv_choose_arches yes; echo arches=\$orv_arches"

check "forcing 32 where it cannot run fails, saying why and what to do" 1 \
  'ORV_ARCH=32, but this machine cannot run 32-bit programs: .*Exec format error' \
  'what to do: set ORV_ARCH=64' -- \
  with_lib "ORV_WINE32_LOADER='$work/broken-loader' orv_wine32_runs; ORV_ARCH=32 orv_choose_arches no"

check "forcing 64 takes the 64-bit path on a machine that runs 32-bit programs" 0 \
  '^setup: ORV_ARCH=64' '^arches=64$' -- \
  with_lib "ORV_ARCH=64 orv_choose_arches yes; echo arches=\$orv_arches"

check "an unknown ORV_ARCH is refused" 1 "ORV_ARCH must be 32, 64 or auto" -- \
  with_lib "ORV_ARCH=86 orv_choose_arches yes"

check "a failing step says what it did, shows its last lines and what to do" 1 \
  '^setup: FAILED while creating the prefix' '    last words of the command' \
  'what to do: run it again' -- \
  with_lib "orv_step 'creating the prefix' 'run it again' sh -c 'echo first; echo last words of the command; exit 3'; echo not reached"

check "a step that succeeds prints nothing" 0 '^$' -- \
  with_lib "orv_step 'a quiet step' '' sh -c 'echo chatter'"

check "the 64-bit environment reaches Wine's 64-bit loader through PATH" 0 \
  '^wine=.*/scripts/wine64/wine$' '^stable=.*/scripts/wine64/wine-stable$' '^arch=win64$' \
  '^prefix=.*/build/wineprefix64$' -- \
  with_lib "orv_wine_env 64; echo wine=\$(command -v wine); echo stable=\$(command -v wine-stable); echo arch=\$WINEARCH; echo prefix=\$WINEPREFIX"

echo "scripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
