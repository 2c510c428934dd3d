#!/usr/bin/env bash
# Makes the Debian package from the release build as scripts/package.sh
# does, checks its fields, control members, files and Depends with dpkg-deb,
# holds it to lintian (no error, no warning, none of the hardening tags),
# checks the packaged program's hardening, unpacks it into a scratch root
# and starts that copy through its desktop entry's Exec line with a
# photograph, as a file manager would, reading the version from the title of
# its window.
set -u
release=$1
id=$2
. "$(dirname "$0")/common.sh"
need_photo 77
if [ ! -x "$release/app/larkfen/larkfen" ]; then
  echo "SKIP: no release build in $release (scripts/package.sh or scripts/run.sh builds it)"
  exit 77
fi
# A build that links the project's libraries as shared objects has no package
# configuration (cmake/LarkfenPackage.cmake).
[ -f "$release/CPackConfig.cmake" ] || fail "$release is not a release build: it cannot be packaged"
need_tools cpack dpkg-deb dpkg-shlibdeps lintian objdump readelf xdotool xwininfo
make_work
# The words read from these tools' output are their English ones ("Type:",
# "NEEDED", "=> not found"): they are asked in the C locale, whatever the
# user's language. The program itself keeps the user's.
for tool in cpack dpkg dpkg-deb ldd lintian objdump readelf; do
  eval "$tool() { LC_ALL=C LANGUAGE= command $tool \"\$@\"; }"
done

cpack --config "$release/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
deb=${debs[0]}
[ "${#debs[@]}" -eq 1 ] && [ -f "$deb" ] || fail "cpack made ${#debs[@]} packages, not one"
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KB"
echo "Depends: $(field Depends)"
[ "$(field Package)" = larkfen ] || fail "the package is named $(field Package), not larkfen"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for $(field Architecture)"
[ "$(basename "$deb")" = "larkfen_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file is named $(basename "$deb")"

# The caches are refreshed by the triggers other packages hold on the folders
# this one fills: no maintainer script of its own.
members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '^\./$' | sort | tr '\n' ' ')
[ "$members" = "./control ./md5sums " ] || fail "the control archive holds $members"

# Every file lies under /usr, and those that make it a desktop application
# are there.
paths=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$paths" | grep -vx '\./')
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in bin/larkfen share/larkfen/help/index.html share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml share/man/man1/larkfen.1.gz \
         share/doc/larkfen/copyright share/doc/larkfen/changelog.gz; do
  grep -qx "\./usr/$f" <<<"$paths" || fail "the package does not hold /usr/$f"
done
for n in 16 24 32 48 64 96 128 256; do
  grep -qx "\./usr/share/icons/hicolor/${n}x${n}/apps/$id.png" <<<"$paths" || fail "no ${n}x${n} icon"
done

dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
program=$work/root/usr/bin/larkfen

# The program has the hardening Debian's own programs have, as
# hardening-check (devscripts) reads it from the file: position-independent,
# stack protector, fortified libc calls, read-only relocations bound at start.
elf=$(readelf -W --file-header --program-headers --dynamic --dyn-syms "$program") ||
  fail "readelf failed on the packaged program"
grep -Eq '^ *Type: +DYN' <<<"$elf" && grep -Eq 'FLAGS_1.*\bPIE\b' <<<"$elf" ||
  fail "the packaged program is not position-independent"
grep -q ' __stack_chk_fail\b' <<<"$elf" || fail "the packaged program has no stack protector"
grep -E ' __[a-z0-9_]+_chk\b' <<<"$elf" | grep -vq ' __stack_chk_fail\b' ||
  fail "the packaged program calls no fortified libc function"
grep -q 'GNU_RELRO' <<<"$elf" || fail "the packaged program has no read-only relocations"
grep -Eq '\(FLAGS\).*\bBIND_NOW\b|FLAGS_1.*\bNOW\b' <<<"$elf" ||
  fail "the packaged program binds its symbols lazily (no -z now)"
# Its control-flow check is left out: the C library's start files that every
# program links carry no CET property, so no program of this release (dpkg
# included) has it, whatever it is compiled with.
if command -v hardening-check >/dev/null; then
  hardening-check --nocfprotection "$program" || fail "hardening-check fails on the packaged program"
fi

# Depends names the package of every shared library the program links,
# whichever folder of the merged /usr the loader finds it in; a program that
# links a library of its build folder fails here, as no package holds it.
depends=$(field Depends | tr ',|' '\n\n' | awk '{print $1}')
libraries=$(ldd "$program") || fail "ldd failed on the packaged program"
for lib in $(objdump -p "$program" | awk '$1 == "NEEDED" {print $2}'); do
  # "libX.so.1 => PATH (ADDRESS)", or "PATH (ADDRESS)" for the loader itself.
  path=$(awk -v l="$lib" '$1 == l && $2 == "=>" {print $3}
                          substr($1, length($1) - length(l)) == "/" l {print $1}' <<<"$libraries")
  [ -n "$path" ] && [ "$path" != "not" ] || fail "$lib is not found on this machine"
  owner=
  for candidate in "$path" "${path#/usr}" "/usr$path"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$owner" ] && break
  done
  [ -n "$owner" ] || fail "$lib ($path) belongs to no package"
  grep -qxF "$owner" <<<"$depends" || fail "$lib comes with $owner, which Depends does not name"
done

lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
cat "$work/lintian.log"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"
# The hardening tags are informational: asked for by name.
hardening_tags=$(lintian --display-info --tags hardening-no-fortify-functions,hardening-no-bindnow "$deb" \
  2>"$work/lintian-hardening.log") || { cat "$work/lintian-hardening.log" >&2; fail "lintian failed"; }
[ -z "$hardening_tags" ] || fail "lintian: $hardening_tags"

# The entry starts the installed program with the files it is given.
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/$id.desktop")
[ "$exec_line" = "/usr/bin/larkfen %F" ] || fail "Exec is $exec_line, not the program at /usr with the files"

start_on_photo "the packaged program" "$work/root${exec_line% %F}"
title=$(xdotool getwindowname "$window")
echo "window: $title"
# The title carries the version the About box reports.
case "$title" in
  *"Larkfen v.$version - Wood.jpg"*) ;;
  *) fail "the program reports another version than the package's $version" ;;
esac
exit 0
