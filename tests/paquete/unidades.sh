#!/usr/bin/env bash
# The systemd user units, installed below a temporary prefix so that the
# service names an existing tarvelo-cli and its manual page: systemd-analyze
# verify accepts both units without a word, and the check before the copy
# names a missing configuration file or key and a drive that is not
# mounted; the copy leaves out what EXCLUIR= says, and after nine days off
# it copies what changed since the last copy, not only DIAS= days.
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
# %h and %i replaced, %% and $$ unescaped, the values of the configuration
# in the environment.
comprobacion=$(sed -e ':a' -e '/\\$/{N;s/\\\n/ /;ba}' "$unidades/tarvelo-respaldo@.service" |
  sed -n 's/^ExecStartPre=//p' |
  sed -e 's/%%/\x01/g' -e "s|%h|$tmp|g" -e 's/%i/fotos/g' -e 's/\x01/%/g' -e 's/\$\$/$/g')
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
# one argument, the whole value (empty when the key is missing). HOME is the
# test's, as the state folder of the last copy lies below it; reloj may put
# a program in front (faketime).
reloj=()
arrancar() {
  local palabra argumentos=()
  for palabra in $(sed -n 's/^ExecStart=//p' "$unidades/tarvelo-respaldo@.service"); do
    if [[ $palabra =~ ^\$\{([A-Z]+)\}$ ]]; then
      argumentos+=("$(env -i "$@" printenv "${BASH_REMATCH[1]}" || true)")
    else
      argumentos+=("$palabra")
    fi
  done
  env -i PATH="$PATH" HOME="$tmp" "${reloj[@]}" "${argumentos[@]}" </dev/null >/dev/null 2>"$tmp/errores" ||
    fallar "la copia falla: ${argumentos[*]}: $(cat "$tmp/errores")"
}
# The service as systemd starts it: the copy only when the check passes.
respaldar() {
  env -i PATH="$PATH" "$@" "${orden[@]}" 2>"$tmp/errores" && arrancar "$@"
}
mkdir -p "$tmp/origen/.cache/x" "$tmp/origen/fotos"
touch "$tmp/origen/a.tmp" "$tmp/origen/.cache/x/b" "$tmp/origen/fotos/una foto.jpg"
arrancar DIAS=7 ORIGEN="$tmp/origen" DESTINO="$tmp/copia" "EXCLUIR=*.tmp  .cache/"
[ -f "$tmp/copia/fotos/una foto.jpg" ] && [ ! -e "$tmp/copia/a.tmp" ] && [ ! -e "$tmp/copia/.cache" ] ||
  fallar "EXCLUIR= no deja fuera *.tmp y .cache/: $(cd "$tmp/copia" && find . | sort | paste -sd ' ')"
arrancar DIAS=7 ORIGEN="$tmp/origen" DESTINO="$tmp/completa"
[ -f "$tmp/completa/a.tmp" ] && [ -f "$tmp/completa/.cache/x/b" ] || fallar "sin EXCLUIR= la copia no es completa"

# A drive that is not mounted: one line, and nothing is written. Its value
# is no part of the script.
mkdir "$tmp/disco"
if respaldar DIAS=7 ORIGEN="$tmp/origen" DESTINO="$tmp/disco/fotos" DISCO="$tmp/disco"; then
  fallar "la copia empieza sin el disco montado"
fi
[ "$(cat "$tmp/errores")" = "tarvelo-respaldo: el disco $tmp/disco no está montado (puede que no esté conectado): no se copia nada." ] ||
  fallar "sin el disco la comprobación dice: $(cat "$tmp/errores")"
[ -z "$(ls -A "$tmp/disco")" ] || fallar "sin el disco se escribió en su carpeta: $(ls -A "$tmp/disco")"
comprobar "tarvelo-respaldo: el disco \$(touch $tmp/inyectado) no está montado (puede que no esté conectado): no se copia nada." \
  DIAS=7 ORIGEN=/a DESTINO=/b DISCO="\$(touch $tmp/inyectado)"
[ ! -e "$tmp/inyectado" ] || fallar "el valor de DISCO= se ejecutó"
comprobar "" DIAS=7 ORIGEN=/a DESTINO=/b DISCO=/
# Where standard error is the journal the line has the error priority.
: >"$tmp/diario"
env -i PATH="$PATH" JOURNAL_STREAM="$(stat -L -c %d:%i "$tmp/diario")" DIAS=7 ORIGEN=/a DESTINO=/b \
  DISCO="$tmp/disco" "${orden[@]}" 2>>"$tmp/diario" || true
[ "$(cat "$tmp/diario")" = "<3>tarvelo-respaldo: el disco $tmp/disco no está montado (puede que no esté conectado): no se copia nada." ] ||
  fallar "en el diario la comprobación dice: $(cat "$tmp/diario")"

# Nine days off after a copy: the next one takes the files of days 8 and 9
# too, which DIAS=7 alone would leave behind. The first copy runs nine days
# back, under faketime; the files of the days after it are made later.
if ! command -v faketime >/dev/null; then
  echo "sin faketime (paquete faketime): no se prueba la copia tras nueve días sin copiar"
else
  ahora=$(date +%s)
  mkdir -p "$tmp/semanas"
  touch -d "@$((ahora - 40 * 86400))" "$tmp/semanas/viejo"
  touch -d "@$((ahora - 12 * 86400))" "$tmp/semanas/antes"
  reloj=(faketime -f -9d)
  respaldar DIAS=7 ORIGEN="$tmp/semanas" DESTINO="$tmp/respaldo" || fallar "la primera copia falla: $(cat "$tmp/errores")"
  reloj=()
  [ "$(ls "$tmp/respaldo")" = antes ] || fallar "la primera copia deja: $(ls "$tmp/respaldo" | paste -sd ' ')"
  touch -d "@$((ahora - 9 * 86400 + 1800))" "$tmp/semanas/dia9"
  touch -d "@$((ahora - 8 * 86400))" "$tmp/semanas/dia8"
  touch -d "@$((ahora - 86400))" "$tmp/semanas/ayer"
  respaldar DIAS=7 ORIGEN="$tmp/semanas" DESTINO="$tmp/respaldo" || fallar "la copia tras nueve días falla: $(cat "$tmp/errores")"
  [ "$(ls "$tmp/respaldo" | paste -sd ' ')" = "antes ayer dia8 dia9" ] ||
    fallar "tras nueve días la copia deja: $(ls "$tmp/respaldo" | paste -sd ' ')"
  [ "$(cat "$tmp/errores")" = "Copiados 3 de 3 archivos (0 bytes)." ] ||
    fallar "tras nueve días la copia dice: $(cat "$tmp/errores")"
fi
echo "unidades correctas"
