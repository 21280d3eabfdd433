#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds Tarvelo into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

paquetes=(g++ make cmake tzdata qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev desktop-file-utils
  # Qt's own texts in Spanish
  qt6-translations-l10n
  # the system's own error texts in Spanish, and a locale a test makes for them
  libc-l10n locales
  # the end-to-end tests: a private X server and accessibility bus, driven from Python
  xvfb xauth dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # and a window manager, so placement, frames and focus behave as on a desktop
  openbox
  # the package, its manual pages, completion and units, and their checks
  dpkg-dev file lintian appstream man-db bash-completion systemd
  # a kill injected at a chosen system call
  strace
  # the clock moved back for the scheduled copy's test after days off
  faketime
  # real destinations the tests make and mount: FAT32, exFAT and NTFS through FUSE, btrfs and xfs
  fuse3 dosfstools fusefat exfatprogs exfat-fuse ntfs-3g btrfs-progs xfsprogs e2fsprogs
  # a FUSE destination of the tests' own that writes down its syncs
  libfuse3-dev pkg-config)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando paquetes: ${faltan[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${faltan[@]}"
fi

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
