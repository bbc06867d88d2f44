#!/usr/bin/env bash
# The release zip as "Extrahera alla…" unpacks it: one folder
# ORVClean-<version> holding the two programs, the guide and SHA256SUMS and
# nothing else, whose sums check from inside that folder; the guide's name
# flagged as UTF-8, every entry dated by the commit and made for Windows; the
# same zip from the same inputs. Stand-ins take the place of the programs:
# the layout does not depend on what they hold.
set -uo pipefail
export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/../.." && pwd)
version=${1:?the project version}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

mkdir -p "$work/bin"
printf 'MZ window stand-in' >"$work/bin/ORVCleanP.exe"
printf 'MZ console stand-in' >"$work/bin/ORVCleanC.exe"
folder="ORVClean-$version"
for run in first second; do
  zip=$(bash "$root/scripts/package-zip" "$work/bin" "$work/$run") || fail "the $run zip was not written"
  [ "$zip" = "$work/$run/$folder.zip" ] || fail "the $run zip is $zip, not $folder.zip"
done
zip="$work/first/$folder.zip"
cmp -s "$zip" "$work/second/$folder.zip" || fail "two zips of the same inputs differ"

stamp=$(TZ=UTC git -C "$root" log -1 --date=format-local:'%Y %m %d %H %M %S' --format=%cd 2>/dev/null ||
  echo '2026 01 01 00 00 00')
# Each complaint about the entries on a line of its own; the zip unpacked
# into unpacked/.
complaints=$(python3 - "$zip" "$folder" "$stamp" "$work/unpacked" <<'PY'
import sys, zipfile
zip_path, folder, stamp, target = sys.argv[1:]
when = tuple(int(part) for part in stamp.split())
when = when[:5] + (when[5] // 2 * 2,)  # a zip keeps times to two seconds
expected = [folder + "/"] + [folder + "/" + name for name in
            ("ORVCleanP.exe", "ORVCleanC.exe", "LÄSMIG.txt", "SHA256SUMS")]
with zipfile.ZipFile(zip_path) as archive:
    entries = archive.infolist()
    names = [entry.filename for entry in entries]
    if names != expected:
        print("the entries are", names, "not", expected)
    for entry in entries:
        if entry.date_time != when:
            print(entry.filename, "is dated", entry.date_time, "not the commit's", when)
        if entry.create_system != 0:
            print(entry.filename, "carries Unix attributes")
        if not entry.filename.isascii() and not entry.flag_bits & 0x800:
            print(entry.filename, "is not flagged as UTF-8")
    if not entries or not entries[0].is_dir():
        print("the first entry is not the folder")
    archive.extractall(target)
PY
) || fail "the zip could not be read"
[ -z "$complaints" ] || fail "$complaints"

unpacked="$work/unpacked/$folder"
[ "$(ls -A "$work/unpacked")" = "$folder" ] || fail "unpacked, the zip gives: $(ls -A "$work/unpacked")"
for program in ORVCleanP.exe ORVCleanC.exe; do
  cmp -s "$work/bin/$program" "$unpacked/$program" || fail "$program is not the program that was built"
done
(cd "$unpacked" && tr -d '\r' <SHA256SUMS | sha256sum --quiet -c -) >"$work/sums" 2>&1 ||
  fail "the sums do not check from inside the folder: $(cat "$work/sums")"
[ "$(tr -d '\r' <"$unpacked/SHA256SUMS" | awk '{print $2}' | tr '\n' ' ')" = \
  "ORVCleanP.exe ORVCleanC.exe LÄSMIG.txt " ] || fail "SHA256SUMS lists: $(cat "$unpacked/SHA256SUMS")"
lines=$(wc -l <"$unpacked/SHA256SUMS")
[ "$(grep -c $'\r$' "$unpacked/SHA256SUMS")" -eq "$lines" ] || fail "SHA256SUMS has lines without CR LF"
bash "$root/scripts/package-guide" write "$work/guide.txt"
cmp -s "$work/guide.txt" "$unpacked/LÄSMIG.txt" || fail "the guide in the zip is not the one package-guide writes"

[ "$failed" -eq 0 ] && echo "the zip unpacks to $folder with its four files"
exit "$failed"
