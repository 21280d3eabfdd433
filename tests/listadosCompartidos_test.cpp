// The listings the count keeps for the scan, and the count told to stop once
// the scan has caught up with it.
#include "listadosCompartidos.h"

#include <gtest/gtest.h>

namespace {

const Instante cambiada{1700000000, 5};

Identidad carpeta(std::uint64_t nodo)
{
    return {1, nodo};
}

} // namespace

TEST(ListadosCompartidosTest, CadaListadoSeTomaUnaVezYSiLaCarpetaNoCambio)
{
    ListadosCompartidos listados;
    listados.guardar(carpeta(1), cambiada, "uno");
    listados.guardar(carpeta(2), cambiada, "dos");
    EXPECT_EQ(listados.tomar(carpeta(1), cambiada), "uno");
    EXPECT_EQ(listados.tomar(carpeta(1), cambiada), std::nullopt);
    EXPECT_EQ(listados.tomar(carpeta(2), {cambiada.segundos, 6}), std::nullopt);
    EXPECT_EQ(listados.tomados(), 1u);
    EXPECT_FALSE(listados.alcanzada());
}

// Folders the scan asks for before the count got there are what two walks
// starting together give, up to a bound; past it the count is behind, told
// to stop, and what it kept is let go and nothing more is kept.
TEST(ListadosCompartidosTest, PasadasLasFaltasDelComienzoLaCuentaQuedaAlcanzada)
{
    ListadosCompartidos listados(std::size_t{64} << 20, 2);
    listados.guardar(carpeta(1), cambiada, "uno");
    listados.guardar(carpeta(2), cambiada, "dos");
    EXPECT_EQ(listados.tomar(carpeta(10), cambiada), std::nullopt);
    EXPECT_EQ(listados.tomar(carpeta(2), {cambiada.segundos, 6}), std::nullopt); // changed: no want of the count
    EXPECT_EQ(listados.tomar(carpeta(11), cambiada), std::nullopt);
    EXPECT_FALSE(listados.alcanzada());
    EXPECT_EQ(listados.tomar(carpeta(1), cambiada), "uno");
    listados.guardar(carpeta(4), cambiada, "cuatro");

    EXPECT_EQ(listados.tomar(carpeta(12), cambiada), std::nullopt);
    EXPECT_TRUE(listados.alcanzada());
    EXPECT_EQ(listados.tomar(carpeta(4), cambiada), std::nullopt);
    listados.guardar(carpeta(3), cambiada, "tres");
    EXPECT_EQ(listados.tomar(carpeta(3), cambiada), std::nullopt);
    EXPECT_EQ(listados.tomados(), 1u);
}
