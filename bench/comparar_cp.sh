#!/usr/bin/env bash
# Copies a tree with tarvelo-cli and with cp into empty folders, alternating
# runs, and prints the median time of each and their ratio: against cp
# alone, and against cp followed by sync, which is what tarvelo-cli does
# (its copies are on the disk when it ends).
# Usage: bench/comparar_cp.sh ORIGEN [VECES]
set -euo pipefail
source "$(dirname "$0")/comun.sh"
origen=$1
veces=${2:-5}
cli=${CLI:-$(pwd)/build/tarvelo-cli}
carpetaDeTrabajo cp

vaciar() { rm -rf "$trabajo/a" "$trabajo/b"; sync; }
par "copiar $(basename "$origen")" "$veces" vaciar "$cli" -d 999999999 "$origen" "$trabajo/a" -- \
  cp -r --preserve=mode,timestamps "$origen" "$trabajo/b"
cpYSync() { cp -r --preserve=mode,timestamps "$origen" "$trabajo/b" && sync; }
par "copiar $(basename "$origen") (cp + sync)" "$veces" vaciar "$cli" -d 999999999 "$origen" "$trabajo/a" -- cpYSync
vaciar
"$cli" -d 999999999 "$origen" "$trabajo/a" >/dev/null 2>&1
cp -r --preserve=mode,timestamps "$origen" "$trabajo/b"
diff -r "$trabajo/a" "$trabajo/b" > /dev/null && echo "copias iguales" || echo "¡las copias difieren!"
