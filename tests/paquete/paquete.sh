#!/usr/bin/env bash
# The Debian package that cpack makes from the build tree: its name and
# fields, lintian without errors or warnings, valid AppStream data, and
# exactly the files that the install rules put below /usr.
# Usage: paquete.sh BUILD_DIR VERSION
set -euo pipefail
construccion=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallar() { echo "FALLO: $*" >&2; exit 1; }

(cd "$construccion" && cpack -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fallar "cpack"; }
paquetes=("$tmp"/cpack/*.deb)
[ ${#paquetes[@]} -eq 1 ] || fallar "cpack hizo ${#paquetes[@]} paquetes"
deb=${paquetes[0]}

# Name and control fields.
esperado="tarvelo_${version}_$(dpkg --print-architecture).deb"
[ "$(basename "$deb")" = "$esperado" ] || fallar "el paquete se llama $(basename "$deb"), no $esperado"
campos=(Package=tarvelo "Version=$version" Section=utils "Maintainer=Equipo Tarvelo <contacto@tarvelo.example>")
for par in "${campos[@]}"; do
  valor=$(dpkg-deb -f "$deb" "${par%%=*}")
  [ "$valor" = "${par#*=}" ] || fallar "${par%%=*} es \"$valor\", no \"${par#*=}\""
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6 (>=' || fallar "Depends sin lo que calcula dpkg-shlibdeps"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fallar "falta la descripción larga"

# lintian: every tag shown, errors and warnings fail.
estado=0
lintian --fail-on error,warning -I "$deb" >"$tmp/lintian" 2>&1 || estado=$?
grep -v 'running with root privileges' "$tmp/lintian" || true
[ $estado -eq 0 ] || fallar "lintian encontró errores o advertencias"

# The package holds exactly what the install rules install below /usr.
DESTDIR="$tmp/raiz" cmake --install "$construccion" --prefix /usr >/dev/null
(cd "$tmp/raiz" && find . ! -type d | sort) >"$tmp/instalados"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$tmp/empaquetados"
diff -u "$tmp/instalados" "$tmp/empaquetados" || fallar "los archivos del paquete no son los instalados"

# The contents: AppStream data tied to the desktop entry, the service
# pointing at the packaged tarvelo-cli.
dpkg-deb -x "$deb" "$tmp/contenido"
appstreamcli validate-tree --no-net "$tmp/contenido" || fallar "appstreamcli validate-tree"
grep -q '^ExecStart=/usr/bin/tarvelo-cli ' "$tmp/contenido/usr/lib/systemd/user/tarvelo-respaldo@.service" ||
  fallar "el servicio no arranca /usr/bin/tarvelo-cli"
echo "paquete correcto: $esperado"
