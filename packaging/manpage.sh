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
    use utf8;
    s/^Uso: (\S+) (.*)\n//m or die "no \"Uso:\" line in the help\n";
    my ($name, $args) = ($1, $2);
    $args =~ s/([^][\s…]+)/\\fI$1\\fR/g;
    s/^\.SH DESCRIPTION$/.SH SYNOPSIS\n.B $name\n$args\n.SH DESCRIPTION/m or die "no DESCRIPTION section\n";
    # The page is as Spanish as the program: its headings too.
    my %es = ("NAME" => "NOMBRE", "SYNOPSIS" => "SINOPSIS", "DESCRIPTION" => "DESCRIPCIÓN",
              "FILES" => "ARCHIVOS", "AUTHOR" => "AUTOR", "COPYRIGHT" => "DERECHOS DE AUTOR",
              "SEE ALSO" => "VÉASE TAMBIÉN", "REPORTING BUGS" => "INFORMAR DE ERRORES");
    s/^\.SH "?([A-Z ]+?)"?$/exists $es{$1} ? ".SH \"$es{$1}\"" : die "no Spanish for the heading $1\n"/mge;
    my @months = qw(enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre);
    my %month;
    @month{qw(January February March April May June July August September October November December)} = @months;
    s/^(\.TH \S+ "1") "(\w+) (\d+)" ("[^"]*") "User Commands"$/$1 "$month{$2} de $3" $4 "Órdenes de usuario"/m
        or die "no .TH line of help2man\x27s shape\n";
' "$output.tmp"
mv "$output.tmp" "$output"
