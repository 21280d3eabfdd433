#!/usr/bin/env bash
# The bash completion of tarvelo-cli, driven as bash drives it: the words of
# the line in COMP_WORDS and COMP_CWORD, then the completion function.
# Usage: completado.sh COMPLETION_FILE TARVELO_CLI
set -uo pipefail
completado=$1 cli=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallar() { echo "FALLO: $*" >&2; exit 1; }

source /usr/share/bash-completion/bash_completion
source "$completado"
funcion=$(complete -p tarvelo-cli) || fallar "tarvelo-cli no tiene completado"
funcion=${funcion#*-F }
funcion=${funcion%% *}

# ofrece LINE EXPECTED: completes the end of LINE (words split as bash splits
# them, "=" included) and compares the offers with the words of EXPECTED.
ofrece() {
  local linea=$1 esperado=$2
  COMP_LINE=$linea
  COMP_POINT=${#linea}
  read -ra COMP_WORDS <<<"${linea//=/ = }"
  [[ $linea == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$funcion" tarvelo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local obtenido
  obtenido=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
  esperado=$(printf '%s\n' $esperado | sort | paste -sd ' ')
  [ "$obtenido" = "$esperado" ] || fallar "\"$linea\" ofrece \"$obtenido\", no \"$esperado\""
}

todas=$("$cli" --ayuda | grep -E '^ +-' | grep -oE -- '--?[[:alnum:]][[:alnum:]-]*')
[ -n "$todas" ] || fallar "--ayuda no lista opciones"
mkdir "$tmp/fotos" "$tmp/fechas" "$tmp/-raro"
touch "$tmp/foto.jpg"
cd "$tmp"
ofrece 'tarvelo-cli --reemplazar ' 'cambiados preguntar siempre nunca'
ofrece 'tarvelo-cli -d 3 --reemplazar s' 'siempre'
ofrece 'tarvelo-cli --reemplazar=n' 'nunca'
ofrece 'tarvelo-cli -' "$todas --"
ofrece 'tarvelo-cli --re' '--reemplazar'
ofrece 'tarvelo-cli -d ' ''
ofrece 'tarvelo-cli fo' 'fotos'
ofrece 'tarvelo-cli --creados fotos f' 'fechas fotos'
ofrece 'tarvelo-cli --he' '--help'
ofrece 'tarvelo-cli --fechas ' 'regional iso'
ofrece 'tarvelo-cli --fechas=i' 'iso'
# A pattern is no folder: nothing is offered for it.
ofrece 'tarvelo-cli --excluir ' ''
ofrece 'tarvelo-cli --excluir-lista=' ''
ofrece 'tarvelo-cli --exc' '--excluir --excluir-lista'
# A date is no folder either.
ofrece 'tarvelo-cli --desde ' ''
ofrece 'tarvelo-cli --des' '--desde --desde-la-ultima'
# After "--" every word is a folder, even one that looks like an option.
ofrece 'tarvelo-cli -- -' '-raro'
ofrece 'tarvelo-cli -d 3 -- fotos --reemplazar ' 'fechas fotos -raro'
ofrece 'tarvelo-cli -- ' 'fechas fotos -raro'
echo "completado correcto"
