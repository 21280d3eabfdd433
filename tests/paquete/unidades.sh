#!/usr/bin/env bash
# The systemd user units, installed below a temporary prefix so that the
# service names an existing tarvelo-cli and its manual page: systemd-analyze
# verify accepts both units without a word, and the check before the copy
# names a missing configuration file or key; the copy leaves out what
# EXCLUIR= says.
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

# The copy itself, its line expanded as systemd expands it: each ${CLAVE}
# one argument, the whole value (empty when the key is missing).
arrancar() {
  local palabra argumentos=()
  for palabra in $(sed -n 's/^ExecStart=//p' "$unidades/tarvelo-respaldo@.service"); do
    if [[ $palabra =~ ^\$\{([A-Z]+)\}$ ]]; then
      argumentos+=("$(env -i "$@" printenv "${BASH_REMATCH[1]}" || true)")
    else
      argumentos+=("$palabra")
    fi
  done
  env -i PATH="$PATH" "${argumentos[@]}" </dev/null >/dev/null 2>&1 || fallar "la copia falla: ${argumentos[*]}"
}
mkdir -p "$tmp/origen/.cache/x" "$tmp/origen/fotos"
touch "$tmp/origen/a.tmp" "$tmp/origen/.cache/x/b" "$tmp/origen/fotos/una foto.jpg"
arrancar DIAS=7 ORIGEN="$tmp/origen" DESTINO="$tmp/copia" "EXCLUIR=*.tmp  .cache/"
[ -f "$tmp/copia/fotos/una foto.jpg" ] && [ ! -e "$tmp/copia/a.tmp" ] && [ ! -e "$tmp/copia/.cache" ] ||
  fallar "EXCLUIR= no deja fuera *.tmp y .cache/: $(cd "$tmp/copia" && find . | sort | paste -sd ' ')"
arrancar DIAS=7 ORIGEN="$tmp/origen" DESTINO="$tmp/completa"
[ -f "$tmp/completa/a.tmp" ] && [ -f "$tmp/completa/.cache/x/b" ] || fallar "sin EXCLUIR= la copia no es completa"
echo "unidades correctas"
