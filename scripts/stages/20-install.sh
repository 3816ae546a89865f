#!/usr/bin/env bash
# VELMORA as a desktop installs it. The install rules put the program, its menu
# entry, its metainfo and its icons in place, and both validators accept them;
# the Debian package builds with the dependencies dpkg-shlibdeps finds, dpkg
# installs it into an empty root, and the binary from there starts; neither
# installed binary loads a library from the current folder or its own. On a
# real X server at scale factor 2 the window bears the class that the menu
# entry names, the plot is its surface in sharp 2 x 2 blocks, and a click
# lands on the button drawn there.
#   BUILD_DIR=build bash scripts/stages/20-install.sh
#   VELMORA_SCREENSHOT=shot.png keeps the screenshot taken at scale 2.
set -euo pipefail

APP_ID=org.velmora.Velmora
ICON_SIZES="16 32 48 64 128 256"

fail() {
    echo "20-install: $*" >&2
    exit 1
}

# --- the package as a distribution checks it --------------------------------
# lintian finds no error and no warning. The manual page renders without a
# complaint from man, under the version that the program prints, and names
# every option of the help it was made from; the changelog and the metainfo's
# newest release are the package's version.
check_as_debian() {
    local deb=$1 root=$2 out=$3
    local rc=0
    lintian --fail-on error,warning --display-info "$deb" >"$out/lintian.txt" 2>&1 || rc=$?
    # Its warning about being run as root comes without a line end.
    sed 's/running with root privileges is not recommended!//' "$out/lintian.txt" | grep . || true
    [ "$rc" = 0 ] || fail "lintian reports an error or a warning, or did not run (status $rc)"

    local version page bin=$root/usr/bin/velmora
    version=$(dpkg-deb --field "$deb" Version)
    page=$root/usr/share/man/man1/velmora.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$out/man.txt" 2>"$out/man-warnings.txt"
    [ ! -s "$out/man-warnings.txt" ] || { cat "$out/man-warnings.txt"; fail "man warns about the manual page"; }
    # In Spanish, as the program: the headings and the prose of its name,
    # its description and its authors.
    local heading
    for heading in NOMBRE SINOPSIS DESCRIPCIÓN AUTOR; do
        grep -q "^$heading\$" "$out/man.txt" || fail "the manual page lacks a $heading section"
    done
    grep -q '^       velmora - síntesis de Fourier' "$out/man.txt" || fail "the manual page's NOMBRE is not Spanish"
    grep -A1 '^DESCRIPCIÓN$' "$out/man.txt" | grep -q 'enseña' || fail "the manual page's DESCRIPCIÓN is not Spanish"
    grep -A1 '^AUTOR$' "$out/man.txt" | grep -q 'Los desarrolladores' || fail "the manual page's AUTOR is not Spanish"
    tail -n 1 "$out/man.txt" | grep -q "^$("$bin" --version) " ||
        fail "the manual page is not of \"$("$bin" --version)\": $(tail -n 1 "$out/man.txt")"
    local option
    for option in $("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" "$out/man.txt" || fail "the manual page does not name $option"
    done

    local logged
    logged=$(zcat "$root/usr/share/doc/velmora/changelog.gz" | dpkg-parsechangelog -l - -S Version)
    [ "$logged" = "$version" ] || fail "the changelog's newest entry is $logged, the package is $version"
    logged=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$root/usr/share/metainfo/$APP_ID.metainfo.xml")
    [ "$logged" = "$version" ] || fail "the metainfo's newest release is $logged, the package is $version"
    echo "lintian: no error, no warning; manual page of $version with every option; changelog and metainfo at $version"
}

# --- the set-up files' type --------------------------------------------------
# Installed into a scratch prefix and seen only through it, as a desktop sees
# a prefix in XDG_DATA_DIRS: the MIME file is well-formed and
# update-mime-database reads it without a complaint, after which (and not
# before) xdg-mime names application/x-velmora for a set-up that the
# installed program saved, and the menu entry as the program that opens it.
check_set_up_type() {
    local prefix=$1 out=$2
    local xml=$prefix/share/mime/packages/$APP_ID.xml file=$out/sierra.velmora
    xmllint --noout "$xml" || fail "$xml is not well-formed XML"
    mkdir -p "$out/home"
    # xdg-mime's generic desktop, which reads the shared-mime-info database
    # itself, and no data directory but the prefix.
    in_prefix() {
        env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
            -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
            XDG_DATA_HOME="$out/home" XDG_DATA_DIRS="$prefix/share" "$@"
    }
    in_prefix "$prefix/bin/velmora" --preset sawtooth --export "$file" || fail "the installed program saved no set-up"
    local type
    type=$(in_prefix xdg-mime query filetype "$file" 2>/dev/null) || true
    [ "$type" != application/x-velmora ] || fail "xdg-mime knew application/x-velmora before its database was made"
    in_prefix update-mime-database "$prefix/share/mime" 2>"$out/mime-warnings.txt"
    [ ! -s "$out/mime-warnings.txt" ] || { cat "$out/mime-warnings.txt"; fail "update-mime-database complains about $xml"; }
    type=$(in_prefix xdg-mime query filetype "$file")
    [ "$type" = application/x-velmora ] || fail "xdg-mime names \"$type\" for a set-up file, not application/x-velmora"
    in_prefix update-desktop-database "$prefix/share/applications"
    local opener
    opener=$(in_prefix xdg-mime query default application/x-velmora)
    [ "$opener" = "$APP_ID.desktop" ] || fail "xdg-mime opens application/x-velmora with \"$opener\", not $APP_ID.desktop"
    echo "set-up file: $type, opened by $opener"
}

# --- on the X server (run under xvfb-run by the part below) ----------------
if [ "${1:-}" = --on-x ]; then
    root=$2 shots=$3
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
    "$root/usr/bin/velmora" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

    class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$APP_ID.desktop")
    [ -n "$class" ] || fail "the menu entry names no StartupWMClass"
    window=$(timeout 20 xdotool search --sync --onlyvisible --class "^$class\$" | head -n 1) ||
        fail "no window of class \"$class\""
    [ "$(xdotool getwindowname "$window")" = " VELMORA" ] ||
        fail "caption is \"$(xdotool getwindowname "$window")\", not \" VELMORA\""

    eval "$(xdotool getwindowgeometry --shell "$window")"
    # Image1 stands at (32, 16) in the client, 973 x 600: device pixels at scale 2.
    px=$((X + 64)) py=$((Y + 32))
    plot="1946x1200+$px+$py"
    pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
    # Until the first frame is on the screen.
    for _ in $(seq 50); do
        import -window root "$shots/start.png"
        [ "$(pixel "$shots/start.png" $px $py)" = "srgb(0,128,0)" ] && break
        sleep 0.2
    done
    convert "$shots/start.png" -crop "$plot" +repage "$shots/plot.png"

    # Green frame from the plot's first device pixel on; the window's colour before it.
    [ "$(pixel "$shots/start.png" $px $py)" = "srgb(0,128,0)" ] &&
        [ "$(pixel "$shots/start.png" $((px + 1)) $((py + 1)))" = "srgb(0,128,0)" ] &&
        [ "$(pixel "$shots/start.png" $((px - 1)) $((py - 1)))" = "srgb(192,220,192)" ] ||
        fail "the plot is not at device ($px, $py) with its frame"
    # Every 2 x 2 block of one colour: halving and doubling by sampling gives it back.
    convert "$shots/plot.png" -sample 50% -sample 200% "$shots/blocks.png"
    diff=$(compare -metric AE "$shots/plot.png" "$shots/blocks.png" null: 2>&1) || true
    [ "$diff" = 0 ] || fail "$diff device pixels of the plot differ from their 2 x 2 block"

    red() { convert "$1" -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%[fx:round(mean*w*h)]' info:; }
    [ "$(red "$shots/plot.png")" = 0 ] || fail "red on the plot before the fundamental was drawn"
    # BtDibu, "Dibujar fundamental", is 145 x 25 at (24, 640) in the client.
    xdotool mousemove $((X + (24 + 72) * 2)) $((Y + (640 + 12) * 2)) click 1
    for _ in $(seq 50); do
        sleep 0.2
        import -window root "$shots/fundamental.png"
        convert "$shots/fundamental.png" -crop "$plot" +repage "$shots/plot.png"
        n=$(red "$shots/plot.png")
        [ "$n" -gt 1000 ] && break
    done
    [ "$n" -gt 1000 ] || fail "a click on \"Dibujar fundamental\" drew $n red device pixels"
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    echo "on X at scale 2: class $class, caption \" VELMORA\", plot in sharp 2 x 2 blocks, a click drew $n red device pixels"
    exit 0
fi

# --- the install rules -------------------------------------------------------
: "${BUILD_DIR:?}"
# The manual page is built with the program by the default target, which the
# test command has built: it is there and not older than the program.
[ -f "$BUILD_DIR/doc/velmora.1" ] && [ ! "$BUILD_DIR/doc/velmora.1" -ot "$BUILD_DIR/src/velmora" ] ||
    fail "the default target did not make the manual page beside the program"
ninja -C "$BUILD_DIR" -t query all | sed -n '/^  input:/,/^  outputs:/p' | grep -qx '    velmora_docs' &&
    ninja -C "$BUILD_DIR" -t query velmora_docs | grep -qx '    doc/velmora.1' ||
    fail "the manual page is not among what the default target builds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$BUILD_DIR" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
{
    echo bin/velmora
    echo "share/applications/$APP_ID.desktop"
    for n in $ICON_SIZES; do echo "share/icons/hicolor/${n}x${n}/apps/$APP_ID.png"; done
    echo "share/icons/hicolor/scalable/apps/$APP_ID.svg"
    echo "share/metainfo/$APP_ID.metainfo.xml"
    echo "share/mime/packages/$APP_ID.xml"
    echo share/man/man1/velmora.1.gz
    echo share/doc/velmora/copyright
    echo share/doc/velmora/changelog.gz
} | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" || fail "cmake --install puts other files than these"
# No library from the current folder or the program's own, as installed.
tests/runpath/check_runpath.sh "$work/prefix/bin/velmora" "$BUILD_DIR/tests/runpath/libQt6Widgets.so.6"

# The committed PNGs are the drawing's rendering at their sizes.
for n in $ICON_SIZES; do
    png=$work/prefix/share/icons/hicolor/${n}x${n}/apps/$APP_ID.png
    [ "$(identify -format '%wx%h' "$png")" = "${n}x${n}" ] || fail "$png is not ${n}x${n}"
done
resources/icons/render.sh "$work/rendered" >/dev/null
for n in $ICON_SIZES; do
    diff=$(compare -metric AE "$work/rendered/${n}x${n}/apps/$APP_ID.png" \
        "resources/icons/hicolor/${n}x${n}/apps/$APP_ID.png" null: 2>&1) || true
    [ "$diff" = 0 ] || fail "the ${n}x${n} icon differs from resources/velmora.svg: run resources/icons/render.sh"
done

# --- the Debian package ------------------------------------------------------
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/pkg" -maxdepth 1 -name 'velmora_*.deb')
[ -n "$deb" ] || fail "cpack made no velmora_*.deb"
echo "package: ${deb##*/}"
dpkg-deb --field "$deb" Package Version Architecture Section Depends Recommends
dpkg --contents "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[ "$recommends" = "qt6-wayland, libpulse0" ] || fail "Recommends is not qt6-wayland, libpulse0: $recommends"
(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort) >"$work/packaged.txt"
diff -u "$work/expected.txt" "$work/packaged.txt" || fail "the package holds other files than the install rules"

# dpkg into an empty root: a database of its own, the libraries from this
# system, and so every dependency reported missing there.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$deb"
dpkg --root="$root" --status velmora | grep -q '^Status: install ok installed' || fail "dpkg did not install it"

desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop"
# Pedantic, and the upper-case letters of the id, which it shares with the
# menu entry and the Wayland app id, are all it may find.
appstreamcli validate --pedantic --no-net --explain "$root/usr/share/metainfo/$APP_ID.metainfo.xml" |
    tee "$work/appstream.txt"
! grep -E '^[EWIP]: ' "$work/appstream.txt" | grep -v ' cid-contains-uppercase-letter ' ||
    fail "appstreamcli finds more than the upper-case letters of the id"
check_as_debian "$deb" "$root" "$work"
check_set_up_type "$work/prefix" "$work"
file "$root/usr/bin/velmora"
file "$root/usr/bin/velmora" | grep -q 'stripped' && ! file "$root/usr/bin/velmora" | grep -q 'not stripped' ||
    fail "the packaged binary is not stripped"

tests/runpath/check_runpath.sh "$root/usr/bin/velmora" "$BUILD_DIR/tests/runpath/libQt6Widgets.so.6"

# The installed binary starts and keeps running until it is told to stop.
. tests/support/run_until_started.sh
run_until_started "$work" "$root/usr/bin/velmora" || fail "the installed binary did not run"
echo "installed binary ran offscreen until stopped"

mkdir -p "$work/shots"
. tests/support/xsession.sh
trap 'xsession_stop; rm -rf "$work"' EXIT
xsession_start 2400x1800x24
bash "$0" --on-x "$root" "$work/shots"
xsession_stop
if [ -n "${VELMORA_SCREENSHOT:-}" ]; then
    cp "$work/shots/start.png" "$VELMORA_SCREENSHOT"
fi
echo "20-install: passed"
