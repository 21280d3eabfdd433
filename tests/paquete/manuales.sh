#!/usr/bin/env bash
# The manual pages: man formats them without a warning, in UTF-8 and in
# ASCII, and tarvelo-cli(1) describes every option that --ayuda lists.
# Usage: manuales.sh MAN_DIR TARVELO_CLI
set -euo pipefail
manuales=$1 cli=$2
fallar() { echo "FALLO: $*" >&2; exit 1; }

for pagina in "$manuales"/tarvelo.1 "$manuales"/tarvelo-cli.1; do
  for regional in C.UTF-8 C; do
    avisos=$(LC_ALL=$regional MANWIDTH=80 man --warnings -l "$pagina" 2>&1 >/dev/null)
    [ -z "$avisos" ] || fallar "$(basename "$pagina") con LC_ALL=$regional: $avisos"
  done
done

texto=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manuales/tarvelo-cli.1")
opciones=$("$cli" --ayuda | grep -E '^ +-' | grep -oE -- '--?[[:alnum:]][[:alnum:]-]*')
[ -n "$opciones" ] || fallar "--ayuda no lista opciones"
for opcion in $opciones; do
  grep -qE -- "(^|[[:space:],])$opcion([[:space:],=]|$)" <<<"$texto" || fallar "tarvelo-cli(1) no describe $opcion"
done
echo "manuales correctos"
