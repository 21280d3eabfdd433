#!/usr/bin/env bash
# Every performance comparison in one run: medians of several runs after a
# warm-up, programs taking turns, page cache warm. The listings are compared
# with find, bfs and fd (each skipped, with a line saying so, when it is not
# installed). With --frio (as root) only the listings run, the page cache
# emptied before each run of each program. Builds the trees it needs once.
# Usage: bench/medir_todo.sh [--frio] [CARPETA_DE_ARBOLES] [VECES]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/comun.sh
frio=false
posicionales=()
for argumento in "$@"; do
  if [ "$argumento" = --frio ]; then frio=true; else posicionales+=("$argumento"); fi
done
arboles=${posicionales[0]:-${TMPDIR:-/tmp}/tarvelo-bench}
veces=${posicionales[1]:-5}
cli=$(pwd)/build/tarvelo-cli
if $frio && [ "$(id -u)" != 0 ]; then
  echo "--frio vacía la caché de páginas: hace falta ser root" >&2
  exit 2
fi
mkdir -p "$arboles"

# 200,000 sparse files, 10% within the last 30 days; 20,000 small real
# files; four files of 256 MiB.
[ -d "$arboles/arbol200k" ] || python3 bench/generar_arbol.py "$arboles/arbol200k" 200000 --disperso --tamano-maximo 4194304
[ -d "$arboles/chicos20k" ] || python3 bench/generar_arbol.py "$arboles/chicos20k" 20000 --tamano-maximo 16384 --recientes 1
if [ ! -d "$arboles/grandes" ]; then
  mkdir -p "$arboles/grandes"
  for i in 1 2 3 4; do head -c 268435456 /dev/urandom > "$arboles/grandes/g$i.bin"; done
fi
arbol=$arboles/arbol200k

echo "== $(date -u +%F) en $(nproc) núcleos, $(uname -r)$($frio && echo ', caché vacía antes de cada ejecución')"
preparar=:
$frio && preparar=vaciarCache

# The peers, each given the same work as a row needs: path, size and time.
bfs=$(command -v bfs || true)
fd=$(command -v fdfind || command -v fd || true)
[ -n "$bfs" ] || echo "bfs no está instalado (paquete bfs): se omite"
[ -n "$fd" ] || echo "fd no está instalado (paquete fd-find): se omite"
a=$(printf %q "$arbol")
listar() {
  local nombre=$1 dias=$2 mtime=$3 pares=()
  [ -n "$bfs" ] && pares+=(bfs "$bfs -L $a ! -type d $mtime -printf '%p\t%s\t%t\n'")
  [ -n "$fd" ] && pares+=(fd "$fd -L -u -t f --changed-within ${dias}d --search-path $a")
  pares+=(find "find -L $a ! -type d $mtime -printf '%p\t%s\t%t\n'")
  comparar "$nombre" "$veces" "$preparar" "$(printf %q "$cli") -d $dias $a" "${pares[@]}"
}
listar "listar 200k, 10% recientes (-d 30)" 30 "-mtime -31"
listar "listar 200k, todos (-d 999999999)" 999999999 ""
$frio && exit 0

bench/ventanaContraCli.sh "$arbol" "$veces" 30 999999999

bench/comparar_cp.sh "$arboles/chicos20k" "$veces" | sed -n 1,2p
bench/comparar_cp.sh "$arboles/grandes" "$veces" | sed -n 1,2p
bench/comparar_reemplazo.sh "$arboles/chicos20k" "$veces" | sed -n 1,2p

/usr/bin/time -v build/bench/bench_ordenar1M 2>&1 | grep -E "^ordenar|Maximum resident" \
  | sed -E 's/.*Maximum resident set size \(kbytes\): ([0-9]+)/memoria de la ventana con 1.000.000 filas: \1 kB/'
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then bench/arranque.sh 7; fi
