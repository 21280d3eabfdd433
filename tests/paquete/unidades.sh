#!/usr/bin/env bash
# The systemd user units, installed below a temporary prefix so that the
# service names an existing tarvelo-cli and its manual page: systemd-analyze
# verify accepts both units without a word.
# Usage: unidades.sh BUILD_DIR
set -euo pipefail
construccion=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallar() { echo "FALLO: $*" >&2; exit 1; }

cmake --install "$construccion" --prefix "$tmp/usr" >/dev/null
unidades=$tmp/usr/lib/systemd/user
grep -q "^ExecStart=$tmp/usr/bin/tarvelo-cli " "$unidades/tarvelo-respaldo@.service" ||
  fallar "el servicio no arranca el tarvelo-cli instalado"

# verify --user needs a runtime folder; Documentation= is looked up with man.
mkdir -m 700 "$tmp/run"
salida=$(cd "$unidades" && HOME=$tmp XDG_RUNTIME_DIR=$tmp/run MANPATH=$tmp/usr/share/man \
  systemd-analyze verify --user tarvelo-respaldo@.service tarvelo-respaldo@.timer 2>&1) ||
  fallar "systemd-analyze verify: $salida"
[ -z "$salida" ] || fallar "systemd-analyze verify: $salida"
echo "unidades correctas"
