#!/usr/bin/env bash
# Makes the manual page from the program's own --help and --version with
# help2man, so that it cannot drift from them, and the prose of an include
# file. The help is in Spanish, so help2man does not see its "Uso:" line as
# the synopsis: that line is moved into a SYNOPSIS section here. The page is
# dated by the newest entry of the Debian changelog, so that a rebuild of the
# same version gives the same bytes.
#   manpage.sh PROGRAM INCLUDE DEBIAN-CHANGELOG OUTPUT.1
set -euo pipefail

program=$1 include=$2 changelog=$3 output=$4

released=$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)
[ -n "$released" ] || { echo "$changelog: no entry's date" >&2; exit 1; }
SOURCE_DATE_EPOCH=$(date -u -d "$released" +%s)
export SOURCE_DATE_EPOCH

trap 'rm -f "$output.tmp"' EXIT
# Any locale but C would do: in C help2man replaces every accented letter.
help2man --locale=C.UTF-8 --no-info --section=1 --include="$include" \
    --output="$output.tmp" "$program"

# Its placeholders in italics, the brackets and dots upright, as help2man
# sets an English synopsis.
perl -0777 -CSD -i -pe '
    s/^Uso: (\S+) (.*)\n//m or die "no \"Uso:\" line in the help\n";
    my ($name, $args) = ($1, $2);
    $args =~ s/([^][\s…]+)/\\fI$1\\fR/g;
    s/^\.SH DESCRIPTION$/.SH SYNOPSIS\n.B $name\n$args\n.SH DESCRIPTION/m or die "no DESCRIPTION section\n";
' "$output.tmp"
mv "$output.tmp" "$output"
