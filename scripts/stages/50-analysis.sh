#!/usr/bin/env bash
# Static analysis of the program's sources: clang-tidy with the checks chosen
# in .clang-tidy, every finding an error, and cppcheck with the findings in
# .cppcheck-suppressions silenced. Either one's finding fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."

dir=${VELMORA_ANALYSIS_DIR:-build-analysis}
jobs=${JOBS:-$(nproc)}

# clang-tidy reads the compile commands; the library's generated moc sources
# must exist. The program's own moc step is left out: main.cpp declares no
# QObject, and that step waits for the whole library to be compiled.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF \
    -DVELMORA_BUILD_FUZZ=OFF -DVELMORA_SANITIZE=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target velmora_platform_autogen velmora_audio_autogen velmora_files_autogen \
    velmora_cli_autogen velmora_window_autogen velmora_stamps_autogen velmora_autogen >/dev/null

status=0
sources=$(find src -name '*.cpp' | sort)
echo "--- clang-tidy ($(echo "$sources" | wc -l) files)"
# run-clang-tidy prints each file's command; only the findings matter here.
if ! run-clang-tidy -p "$dir" -j "$jobs" -quiet $sources >"$dir/clang-tidy.log" 2>&1; then
    grep -E -A3 '(warning|error):' "$dir/clang-tidy.log" || tail -40 "$dir/clang-tidy.log"
    echo "clang-tidy: findings (full log: $dir/clang-tidy.log)" >&2
    status=1
else
    echo "clang-tidy: no findings"
fi

echo "--- cppcheck"
if cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ --library=qt \
    --inline-suppr --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet -j "$jobs" \
    -I src/core -I src/desktop --template='{file}:{line}: {severity}: {message} [{id}]' src; then
    echo "cppcheck: no findings"
else
    echo "cppcheck: findings" >&2
    status=1
fi
exit "$status"
