#!/usr/bin/env bash
# Installs what Larkfen needs to build, test and run on Debian 12.
# Idempotent: packages already present are not touched, and apt is only
# consulted when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools
  libqt5opengl5-dev libqt5svg5-dev libqt5webkit5-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libtiff-dev zlib1g-dev libminizip-dev libboost-dev
  # Qt's file-engine handler, through which the zip style serves its archive;
  # zip and python3 make the style archives its tests read.
  qtbase5-private-dev zip python3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri x11-utils
  # A window manager that the window tests start on the virtual X server, to
  # read where dialogs stand once one frames, places and keeps them.
  openbox
  # A separate X11 client that asks for the clipboard in the end-to-end test.
  xclip
  # Independent references for the colour and raster tests and benchmarks.
  argyll icc-profiles-free colord-data libgs-common libopencv-dev libpixman-1-dev
  liblcms2-utils
  # LittleCMS linked into the colour engine's peer tests and the bridge benchmark.
  liblcms2-dev
  # The toolkit's own translations, compiled into the application's resources.
  qttranslations5-l10n
  # The reference for the speed of the layer combiner's source-over (benchmark only).
  libvips-dev
  # The reference for the speed of incremental re-rendering after a stroke (benchmark only).
  libgegl-dev
  # The patch-based inpaint that the area-fill comparison runs beside OpenCV's.
  gmic
  # Reference tools the format codec tests run to make and check real files,
  # and the photographs the codec benchmark tiles its image from.
  libtiff-tools imagemagick mate-backgrounds
  # The geospatial tools whose cloud-optimised, masked TIFF files the TIFF
  # thumbnail test makes and reads back.
  gdal-bin
  # The publish dialog's token store, and the secret service its test runs it against.
  qtkeychain-qt5-dev gnome-keyring dbus-daemon
  # Printing: a private CUPS daemon with PDF queues for the print tests, and
  # poppler to read the printed pages back.
  cups printer-driver-cups-pdf poppler-utils
  # The CUPS headers that Qt's private print-device header includes, through
  # which the print dialog reads a queue's default resolution.
  libcups2-dev
  # The raw decoder tests' peers: a raw library that decodes the same streams
  # wrapped as DNG, and the JPEG tools that make and decode lossy tiles.
  libraw-dev libjpeg-turbo-progs
  # Ships the photograph that the raw development test makes its camera plane from.
  librust-tiff-dev
  # The demosaic quality tests' peers (reading DNG mosaics written by the
  # tests) and the large photograph they and the demosaic benchmark mosaic.
  dcraw libraw-bin plasma-workspace-wallpapers
  # The reference reader and validator of the tag engine's EXIF and IPTC tests.
  libimage-exiftool-perl
  # The validators of the installed desktop entry and AppStream metadata, and
  # the key presses the install test sends to the installed program.
  desktop-file-utils appstream xdotool
  # The shared MIME database the install test holds the entry's types against.
  shared-mime-info
  # The font the text layer tests lay their text out with.
  fonts-dejavu-core
  # Japanese glyphs for the interface in Japanese and the screenshots of its
  # test; the tests run as on a Japanese desktop draw with its sans serif too,
  # in the locale that the locales package generates below.
  fonts-ipafont-gothic locales
  # The fuzzing build (scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes.
  clang-14 libclang-rt-14-dev llvm-14
  # The house format's checker; pinned, as its output differs between releases.
  clang-format-14
  # Extracts layers and stored composites of layered editor files for the blend-mode tests.
  python3-psd-tools
  # The Debian package (scripts/package.sh): dpkg-shlibdeps computes its
  # Depends, and its test holds it to lintian and reads the program's
  # hardening with readelf.
  dpkg-dev lintian binutils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Another apt-get or dpkg may hold the package manager's locks: a fresh
# machine often runs its daily update at boot. Each apt-get waits for them
# until this many seconds have passed since its first try (APT_LOCK_WAIT).
lock_wait=${APT_LOCK_WAIT:-300}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get with the arguments, waiting for the locks with a message. apt's own
# lock timeout covers dpkg's locks only: "update" fails at once on the lock of
# the package lists, so a lock error is tried again until the time is up.
# The messages are read in English whatever the user's language.
apt_get() {
    local deadline=$((SECONDS + lock_wait)) errors timeout=0 announced=""
    errors=$(mktemp)
    while true; do
        if $SUDO env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$timeout" "$@" \
            2>"$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 0
        fi
        if ! grep -q -e 'Could not get lock' -e 'Unable to acquire the dpkg frontend lock' -e 'Unable to lock' \
            "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            cat "$errors" >&2
            rm -f "$errors"
            echo "setup.sh: another package manager (apt-get or dpkg) still holds its lock after" \
                "$lock_wait s, so 'apt-get $1' could not run. Let it finish (or set APT_LOCK_WAIT" \
                "to wait longer), then run this again." >&2
            return 1
        fi
        if [ -z "$announced" ]; then
            # apt names the lock and the process that holds it.
            echo "Waiting up to $lock_wait s for another package manager to finish:" \
                "$(grep -m1 -e 'Could not get lock' -e 'Unable to' "$errors" | sed 's/^E: //')"
            announced=yes
        fi
        local left=$((deadline - SECONDS))
        sleep $((left < 1 ? 1 : left < 5 ? left : 5))
        # From now on apt itself waits for dpkg's locks, for what is left of the time.
        left=$((deadline - SECONDS))
        timeout=$((left < 0 ? 0 : left))
    done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Japanese locale of the tests run as on a Japanese desktop; they pass
# without it as well, with the fonts alone.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "Generating the locale ja_JP.UTF-8"
  $SUDO sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
