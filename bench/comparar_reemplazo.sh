#!/usr/bin/env bash
# Replacing every file of an earlier copy (--reemplazar siempre) against the
# first copy into an empty folder, then against cp writing over an earlier
# copy of its own; alternating runs, medians and their ratio. Replacements
# are made durable in groups, so no sync per file. Freeing the old files'
# blocks is part of any replacement (slow where the file system discards
# blocks online): the second pair shows what cp pays for it.
# Usage: bench/comparar_reemplazo.sh ORIGEN [VECES]
set -euo pipefail
source "$(dirname "$0")/comun.sh"
origen=$1
veces=${2:-5}
cli=${CLI:-$(pwd)/build/tarvelo-cli}
carpetaDeTrabajo reemplazo

vaciar() { rm -rf "$trabajo/primera"; sync; }
"$cli" -d 999999999 "$origen" "$trabajo/anterior" >/dev/null 2>&1
par "reemplazar $(basename "$origen") / primera copia" "$veces" vaciar \
  "$cli" -d 999999999 --reemplazar siempre "$origen" "$trabajo/anterior" -- \
  "$cli" -d 999999999 "$origen" "$trabajo/primera"
"$cli" -d 999999999 "$origen" "$trabajo/de-cp" >/dev/null 2>&1
par "reemplazar $(basename "$origen") / cp encima" "$veces" : \
  "$cli" -d 999999999 --reemplazar siempre "$origen" "$trabajo/anterior" -- \
  cp -r --preserve=mode,timestamps "$origen/." "$trabajo/de-cp/"
diff -r "$origen" "$trabajo/anterior" > /dev/null && echo "copia igual al origen" || echo "¡la copia difiere!"
