#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary DESTDIR puts the program, its assets, the
# .desktop file, the icons and the licences where a desktop looks for them; the installed program
# prints its version and plays headless from an unrelated folder, and again once its whole prefix
# is moved elsewhere; TB_ASSETS points a lone copy of the program at the assets, and a wrong one is
# named in the message; the Debian package holds the same files and declares its dependencies.
#
#   tests/install/install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TB_SOURCE_DIR TB_ASSETS

fail() {
    echo "install test: $*" >&2
    exit 1
}
has() { [ -e "$1" ] || fail "missing $1"; }

# Plays the game scene headless for a second from an empty folder; the log shows the HUD appearing.
play() {
    local program=$1 tag=$2
    mkdir -p "$work/elsewhere-$tag"
    (cd "$work/elsewhere-$tag" && "$program" --headless --scene game --frames 60 --data-dir "$work/data-$tag" \
        --log "$work/$tag.log") || fail "$tag: the installed game exited $?"
    grep -q "ViewPlayController OnShow" "$work/$tag.log" || fail "$tag: the game did not start: $(cat "$work/$tag.log")"
}

echo "-- install into DESTDIR"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/stage/usr"
program="$usr/bin/tetherblade"
has "$program"
for f in share/tetherblade/assets/scenes/boot.json share/tetherblade/assets/scenes/game.json \
    share/tetherblade/assets/sprites/logo.png share/tetherblade/assets/fonts/DejaVuSans-Bold.ttf \
    share/tetherblade/assets/fonts/DejaVuSans-Bold.glyphs share/applications/tetherblade.desktop \
    share/doc/tetherblade/LICENSE share/doc/tetherblade/NOTICES.txt share/doc/tetherblade/copyright; do
    has "$usr/$f"
done
for size in 16 24 32 48 64 128 256 512; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/tetherblade.png"
    has "$icon"
    file "$icon" | grep -q "$size x $size" || fail "$icon is not $size x $size: $(file "$icon")"
done
desktop-file-validate "$usr/share/applications/tetherblade.desktop" || fail "the .desktop file does not validate"
for notice in "Simple DirectMedia Layer" "OpenAL" "SQLite" "nlohmann" "DejaVu"; do
    grep -qi "$notice" "$usr/share/doc/tetherblade/NOTICES.txt" || fail "NOTICES.txt has no notice of $notice"
done

echo "-- --version"
line=$("$program" --version)
[[ $line =~ ^tetherblade\ ${version//./\\.}\ \(build\ [A-Za-z0-9._+-]+\)$ ]] || fail "--version printed: $line"
"$program" --version extra >/dev/null 2>&1 && fail "--version with an argument was accepted"

echo "-- the installed game, from another folder"
play "$program" installed
(cd "$work" && "$program" validate >/dev/null) || fail "validate of the installed assets failed"

echo "-- the whole prefix moved"
mkdir -p "$work/moved/opt"
mv "$usr" "$work/moved/opt/tetherblade"
play "$work/moved/opt/tetherblade/bin/tetherblade" moved
data="$work/moved/opt/tetherblade/share/tetherblade"

echo "-- TB_ASSETS"
mkdir -p "$work/lone"
cp "$work/moved/opt/tetherblade/bin/tetherblade" "$work/lone/"
set +e
message=$(cd "$work" && "$work/lone/tetherblade" --headless --frames 1 --data-dir "$work/data-lone" 2>&1)
code=$?
set -e
[ "$code" -eq 2 ] || fail "a program without assets exited $code: $message"
[[ $message == *"$work/lone"* ]] || fail "the message does not say where it looked: $message"
TB_ASSETS="$data" play "$work/lone/tetherblade" override
TB_ASSETS="$data/assets/" play "$work/lone/tetherblade" override-assets-folder
set +e
message=$(TB_ASSETS="$work/nowhere" "$work/moved/opt/tetherblade/bin/tetherblade" --headless --frames 1 \
    --data-dir "$work/data-lone" 2>&1)
code=$?
set -e
[ "$code" -eq 2 ] && [[ $message == *"$work/nowhere"* ]] || fail "a wrong TB_ASSETS (exit $code): $message"

echo "-- the Debian package"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null) ||
    fail "cpack failed"
deb=$(ls "$work"/package/tetherblade_"$version"_*.deb) || fail "no tetherblade_${version}_ARCH.deb"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/tetherblade ./usr/share/tetherblade/assets/scenes/game.json \
    ./usr/share/tetherblade/assets/fonts/DejaVuSans-Bold.glyphs ./usr/share/applications/tetherblade.desktop \
    ./usr/share/icons/hicolor/256x256/apps/tetherblade.png ./usr/share/doc/tetherblade/copyright; do
    grep -q " $f\$" <<<"$contents" || fail "the package has no $f"
done
[ "$(dpkg-deb -f "$deb" Package)" = tetherblade ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libopenal libsqlite3 libc6; do
    grep -q "$lib" <<<"$depends" || fail "Depends names no $lib: $depends"
done
echo "install test: passed"
