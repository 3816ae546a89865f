#!/usr/bin/env bash
# Writes the Debian changelog of the package from CHANGELOG.md, which stays
# the one place where changes are written down: every "## VERSION (DATE)"
# heading becomes an entry, its "- " items the entry's "* " items, and the
# lines before the first heading are left out. It refuses a file it cannot
# map exactly (other lines inside a version, a line Debian would find too
# long) and a newest version that is not the project's.
#   debian-changelog.sh CHANGELOG.md PACKAGE VERSION "NAME <ADDRESS>" OUTPUT
set -euo pipefail
# ${#line} then counts characters, as the changelog's readers do, not bytes.
export LC_ALL=C.UTF-8

input=$1 package=$2 version=$3 maintainer=$4 output=$5
# Debian's tools warn from 80 columns on, counting the two-space indent
# that every change line has once parsed.
max=78

fail() {
    echo "$input:$n: $*" >&2
    exit 1
}

n=0 entries=0 items=0 date=
trap 'rm -f "$output.tmp"' EXIT
trailer() {
    [ "$items" -gt 0 ] || fail "version ${heading_version} lists no changes"
    # Noon UTC: the day is what CHANGELOG.md records, the hour is nobody's.
    printf '\n -- %s  %s\n' "$maintainer" "$(date -u -R -d "$date 12:00")"
}

{
    while IFS= read -r line || [ -n "$line" ]; do
        n=$((n + 1))
        text=
        if [[ $line =~ ^##\ ([0-9][0-9A-Za-z.+~]*)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
            if [ "$entries" -gt 0 ]; then
                trailer
                echo
            elif [ "${BASH_REMATCH[1]}" != "$version" ]; then
                fail "the newest version is ${BASH_REMATCH[1]}, the project's is $version"
            fi
            heading_version=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]}
            date -u -d "$date" >/dev/null 2>&1 || fail "no such date: $date"
            printf '%s (%s) unstable; urgency=medium\n\n' "$package" "$heading_version"
            entries=$((entries + 1)) items=0
            continue
        elif [ "$entries" -eq 0 ]; then
            [[ $line != '## '* ]] || fail "a version heading is \"## VERSION (YYYY-MM-DD)\""
            continue
        elif [[ $line == '- '* ]]; then
            text="  * ${line#- }" items=$((items + 1))
        elif [[ $line == '  '[^\ ]* && $items -gt 0 ]]; then
            text="    ${line#  }"
        elif [ -z "$line" ]; then
            continue
        else
            fail "inside a version only \"- \" items and their two-space continuations are allowed"
        fi
        # Markdown's code quotes mean nothing in a Debian changelog.
        text=${text//\`/}
        [ "${#text}" -le "$max" ] || fail "this line is ${#text} columns in the Debian changelog, more than $max: wrap it"
        printf '%s\n' "$text"
    done <"$input"
    [ "$entries" -gt 0 ] || fail "no version heading"
    trailer
} >"$output.tmp"
mv "$output.tmp" "$output"
