#!/usr/bin/env bash
# The program loads no library from the current folder or from its own.
#   check_runpath.sh <program> <fake libQt6Widgets.so.6>
# readelf shows no empty, "." or relative RUNPATH/RPATH entry ($ORIGIN
# counts as relative: it is wherever the program was copied), and a fake
# libQt6Widgets.so.6 that marks the folder it is loaded in, put into the
# current folder and beside the program, is not loaded when the program starts.
set -euo pipefail
program=$(readlink -f "$1") fake=$(readlink -f "$2")

fail() {
    echo "check_runpath: $*" >&2
    exit 1
}

paths=$(readelf -d "$program" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
if [ -n "$paths" ]; then
    # Each line one entry, so that an empty one shows as an empty line.
    while IFS= read -r entry; do
        case $entry in
        /*) [[ $entry == */./* || $entry == */../* || $entry == */. || $entry == */.. ]] &&
            fail "$program has a RUNPATH entry \"$entry\" that goes through . or .." ;;
        *) fail "$program has an empty or relative RUNPATH entry \"$entry\" in [$paths]" ;;
        esac
    done < <(tr ':' '\n' <<<"$paths")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd" "$work/bin"
cp "$fake" "$work/cwd/libQt6Widgets.so.6"
cp "$program" "$work/bin/velmora"
cp "$fake" "$work/bin/libQt6Widgets.so.6"

. "$(dirname "$(readlink -f "$0")")/../support/run_until_started.sh"

# The fake, which hands every symbol on to the real library, is loaded and
# marks the folder when the loader is told to look there.
run_until_started "$work/cwd" LD_LIBRARY_PATH="$work/cwd" "$program" || fail "the program did not run"
[ -e "$work/cwd/loaded-from-here" ] || fail "the fake library, on LD_LIBRARY_PATH, left no mark"
rm "$work/cwd/loaded-from-here"

for exe in "$program" "$work/bin/velmora"; do
    run_until_started "$work/cwd" "$exe" || fail "$exe did not run"
    for dir in "$work/cwd" "$work/bin"; do
        [ ! -e "$dir/loaded-from-here" ] || fail "$exe loaded the fake libQt6Widgets.so.6 from $dir"
    done
done
echo "check_runpath: $program has ${paths:+RUNPATH [$paths], }no entry that loads from its own or the current folder"
