#!/usr/bin/env bash
# Static analysis of the program's sources: clang-tidy with the checks chosen
# in .clang-tidy, every finding an error, and cppcheck with the findings in
# .cppcheck-suppressions silenced. Either one's finding fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${VELMORA_ANALYSIS_DIR:-build-analysis}
jobs=${JOBS:-$(nproc)}
# What was found clean before is not analysed again (see below).
cache=${VELMORA_ANALYSIS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-analysis}

# clang-tidy reads the compile commands, which configuring writes: nothing
# needs building, as no source of src/ includes a generated moc file and the
# generated headers are written when the tree is configured. Without the
# precompiled Qt headers, each source is read with its own includes alone,
# so one that lacks an include fails here.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF \
    -DVELMORA_BUILD_FUZZ=OFF -DVELMORA_SANITIZE=OFF >/dev/null

status=0
sources=$(find src -name '*.cpp' | sort)
echo "--- clang-tidy ($(echo "$sources" | wc -l) files)"

# A translation unit that clang-tidy found clean is clean again while what it
# reads is the same: the unit preprocessed with its comments (NOLINT lives in
# them) and line markers, its flags, the checks and clang-tidy's version. The
# clone's own path is taken out, so another clone's results count too. Only
# clean results are kept; a finding is looked for again every run.
mkdir -p "$cache/clang-tidy"
tool_key=$({ clang-tidy --version; cat .clang-tidy; } | sha256sum | cut -c1-64)
root=$PWD
fingerprint() {   # fingerprint FILE: prints "KEY FILE"
    local file=$1 flags
    flags=$(python3 -c '
import json, shlex, sys
for e in json.load(open(sys.argv[1])):
    if e["file"] == sys.argv[2]:
        args = shlex.split(e["command"])
        if args and args[0].endswith("ccache"):
            args = args[1:]
        i = args.index("-o")
        del args[i:i + 2]
        print(shlex.join(a for a in args if a not in ("-c", sys.argv[2])))
        break' "$dir/compile_commands.json" "$root/$file")
    [ -n "$flags" ] || { echo "none $file"; return; }
    local key
    key=$({ echo "$tool_key"; echo "${flags//$root/}"; eval "$flags -E -C $root/$file"; } |
        sed "s|$root/||g" | sha256sum | cut -c1-64)
    echo "$key $file"
}
export -f fingerprint
export dir root tool_key
keys=$(printf '%s\n' $sources | xargs -P "$jobs" -I{} bash -c 'fingerprint "$@"' _ {})
todo=() done_keys=()
while read -r key file; do
    if [ "$key" != none ] && [ -e "$cache/clang-tidy/$key" ]; then
        continue
    fi
    todo+=("$file")
    [ "$key" = none ] || done_keys+=("$key")
done <<<"$keys"
echo "clang-tidy: $(( $(wc -l <<<"$keys") - ${#todo[@]} )) files as found clean before, ${#todo[@]} to analyse"

# run-clang-tidy prints each file's command; only the findings matter here.
if [ ${#todo[@]} -eq 0 ]; then
    echo "clang-tidy: no findings"
elif ! run-clang-tidy -p "$dir" -j "$jobs" -quiet "${todo[@]}" >"$dir/clang-tidy.log" 2>&1; then
    grep -E -A3 '(warning|error):' "$dir/clang-tidy.log" || tail -40 "$dir/clang-tidy.log"
    echo "clang-tidy: findings (full log: $dir/clang-tidy.log)" >&2
    status=1
else
    for key in "${done_keys[@]}"; do : >"$cache/clang-tidy/$key"; done
    echo "clang-tidy: no findings"
fi

# cppcheck keeps its own results per file in its build folder and analyses
# again only what changed.
echo "--- cppcheck"
mkdir -p "$cache/cppcheck"
if cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ --library=qt \
    --inline-suppr --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet -j "$jobs" \
    --cppcheck-build-dir="$cache/cppcheck" \
    -I src/core -I src/desktop --template='{file}:{line}: {severity}: {message} [{id}]' src; then
    echo "cppcheck: no findings"
else
    echo "cppcheck: findings" >&2
    status=1
fi
exit "$status"
