#!/usr/bin/env bash
# check-package.sh BUILD_DIR WORK_DIR: makes the .deb with CPack, unpacks it into a scratch root as
# dpkg would lay it out, checks the menu entry, metainfo, icons and manual page it holds, and runs
# the unpacked program headless for a few frames, once where it was unpacked and once after the
# whole tree is moved elsewhere (the content is found beside the program, not at a built-in path).
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "check-package: cpack failed" >&2; exit 1; }
deb=$(ls "$work"/cpack/*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | grep -E "Package|Version|Depends|Section"
root="$work/root"
dpkg-deb -x "$deb" "$root"

fail() { echo "check-package: $*" >&2; exit 1; }
usr="$root/usr"
for file in bin/orbling share/applications/orbling.desktop share/metainfo/example.orbling.Orbling.metainfo.xml \
            share/man/man6/orbling.6 share/doc/orbling/LICENSE share/doc/orbling/screenshots/field.png \
            share/orbling/studio share/icons/hicolor/48x48/apps/orbling.png share/icons/hicolor/256x256/apps/orbling.png; do
  [ -e "$usr/$file" ] || fail "the package lacks $file"
done
[ ! -e "$usr/share/orbling/review" ] || fail "the review sheets are packaged"
desktop-file-validate "$usr/share/applications/orbling.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/example.orbling.Orbling.metainfo.xml"
man -l "$usr/share/man/man6/orbling.6" > /dev/null 2>&1 || fail "the manual page does not format"

run() {
  local program=$1 name=$2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --headless --frames 30 --lang 2 \
    --data-dir "$work/data-$name" --screenshot "$work/$name.png" || fail "$program did not run ($name)"
  [ -s "$work/$name.png" ] || fail "$program wrote no screenshot ($name)"
}
run "$usr/bin/orbling" installed
"$usr/bin/orbling" --version | grep -q "^orbling " || fail "--version says nothing"
mv "$root" "$work/moved"
run "$work/moved/usr/bin/orbling" moved
echo "check-package: the package installs and runs"
