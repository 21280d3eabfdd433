#!/usr/bin/env bash
# The systemd user units, installed below a temporary prefix so that the
# service names an existing tarvelo-cli and its manual page: systemd-analyze
# verify accepts both units without a word, and the check before the copy
# names a missing configuration file or key.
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
# The check before the copy, run as systemd runs it: continued lines joined,
# %h and %i replaced, $$ unescaped, the values of the configuration in the
# environment.
comprobacion=$(sed -e ':a' -e '/\\$/{N;s/\\\n/ /;ba}' "$unidades/tarvelo-respaldo@.service" |
  sed -n 's/^ExecStartPre=//p' | sed -e "s|%h|$tmp|g" -e 's/%i/fotos/g' -e 's/\$\$/$/g')
eval "orden=($comprobacion)"
configuracion=$tmp/.config/Tarvelo/respaldo-fotos.conf
# comprobar MESSAGE VARIABLE=VALUE...: the check says MESSAGE and fails, or
# says nothing and passes when MESSAGE is empty.
comprobar() {
  local esperado=$1 mensaje estado=0
  shift
  mensaje=$(env -i PATH="$PATH" "$@" "${orden[@]}" 2>&1) || estado=$?
  [ "$mensaje" = "$esperado" ] || fallar "la comprobación dice \"$mensaje\", no \"$esperado\""
  if [ -z "$esperado" ]; then [ $estado -eq 0 ]; else [ $estado -ne 0 ]; fi ||
    fallar "la comprobación termina con $estado después de \"$mensaje\""
}
comprobar "tarvelo-respaldo: no se puede leer el archivo de configuración $configuracion (con DIAS=, ORIGEN= y DESTINO=)." \
  DIAS=7 ORIGEN=/a DESTINO=/b
mkdir -p "${configuracion%/*}"
touch "$configuracion"
comprobar "tarvelo-respaldo: falta DESTINO= en $configuracion." DIAS=7 ORIGEN=/a
comprobar "tarvelo-respaldo: falta DIAS= en $configuracion." DIAS= ORIGEN=/a DESTINO=/b
comprobar "" DIAS=7 ORIGEN=/a DESTINO=/b
echo "unidades correctas"
