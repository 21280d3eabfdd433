# Shared by the comparison scripts: timing and medians.

# Wall time of a command in microseconds, its output thrown away.
medir() { local inicio fin; inicio=$(date +%s%N); "$@" >/dev/null 2>&1; fin=$(date +%s%N); echo $(( (fin - inicio) / 1000 )); }

mediana() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints a pair's medians (microseconds in) and their ratio.
informar() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s nuestro %9.1f ms  referencia %9.1f ms  razón %.2f\n", n, a / 1000, b / 1000, a / b }'; }

# par NOMBRE VECES PREPARAR NUESTRO... -- REFERENCIA...
# Runs both commands alternately VECES times after one warm-up run each;
# PREPARAR (a shell function name or ":") runs before every run.
par() {
  local nombre=$1 veces=$2 preparar=$3; shift 3
  local nuestro=() referencia=()
  while [ "$1" != "--" ]; do nuestro+=("$1"); shift; done; shift
  referencia=("$@")
  local t_a=() t_b=() i
  for ((i = -1; i < veces; i++)); do
    $preparar; local a; a=$(medir "${nuestro[@]}")
    $preparar; local b; b=$(medir "${referencia[@]}")
    [ "$i" -ge 0 ] && t_a+=("$a") && t_b+=("$b")
  done
  informar "$nombre" "$(printf '%s\n' "${t_a[@]}" | mediana)" "$(printf '%s\n' "${t_b[@]}" | mediana)"
}

# A work folder below TMPDIR in $trabajo, removed when the script ends.
carpetaDeTrabajo() { trabajo=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-$1-XXXXXX"); trap 'rm -rf "$trabajo"' EXIT; }
