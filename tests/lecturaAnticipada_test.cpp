// The scan reading folders ahead on threads tells exactly what a plain walk
// tells, in the same order: rows, notices, exclusions and yields.
#include "busqueda.h"
#include "carpetaTemporal.h"
#include "lecturaAnticipada.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The machine's file system; a walk's listings are read ahead on that many
// threads, or are plain listings that read nothing ahead.
class SistemaDePrueba final : public SistemaArchivos {
public:
    explicit SistemaDePrueba(std::optional<unsigned> hilos) : hilos_(hilos) {}

    std::unique_ptr<Listado> listar(const std::string& carpeta, int& error) override
    {
        return sistemaArchivosPosix().listar(carpeta, error);
    }

    // The yields while the walk waits are left out: they come when the
    // threads are late, and the yields compared are those after each entry.
    std::unique_ptr<Listado> listarArbol(const std::string& carpeta, const LecturaDeArbol& lectura, int& error) override
    {
        if (!hilos_)
            return listar(carpeta, error);
        return listarConAnticipo(carpeta, {lectura.examinarArchivos}, error, *hilos_);
    }

    bool existeCarpeta(const std::string& ruta) override { return sistemaArchivosPosix().existeCarpeta(ruta); }
    std::optional<EstadoEntrada> examinar(const std::string& ruta) override
    {
        return sistemaArchivosPosix().examinar(ruta);
    }

private:
    std::optional<unsigned> hilos_;
};

// What a search told, in order; it stops after tantasFilas rows when given.
std::vector<std::string> sucesosDe(SistemaArchivos& sistema, const std::string& carpeta,
                                   std::optional<Identidad> excluida,
                                   std::optional<std::size_t> tantasFilas = std::nullopt)
{
    std::vector<std::string> sucesos;
    std::size_t filas = 0;
    ContextoBusqueda contexto{
        sistema,
        [] { return 0; },
        instanteActual,
        [&](FilaResultado&& fila) {
            ++filas;
            sucesos.push_back("fila " + fila.ruta + " " + std::to_string(fila.bytes) + " "
                              + std::to_string(fila.modificado.milisegundos) + " "
                              + std::to_string(fila.creado.milisegundos));
        },
        [&] { sucesos.emplace_back("cede"); },
        [&](const std::string& ruta, const std::string& motivo, bool esCarpeta) {
            sucesos.push_back((esCarpeta ? "carpeta " : "archivo ") + ruta + ": " + motivo);
        },
        excluida,
        [&](const std::string& ruta) { sucesos.push_back("excluida " + ruta); },
        [&] { return tantasFilas && filas >= *tantasFilas; },
    };
    archivosRevisados = 0;
    const bool listada = buscarArchivos(contexto, carpeta, 7);
    sucesos.push_back("listada " + std::to_string(listada) + ", revisados " + std::to_string(archivosRevisados)
                      + ", contados " + std::to_string(contarArchivos(sistema, carpeta, excluida)));
    return sucesos;
}

class LecturaAnticipadaTest : public testing::Test {
protected:
    // Folders a few levels deep, one with more entries than one step reads,
    // links to folders inside and outside the source (one of them back to
    // its top), a link that leads nowhere, a FIFO, a folder left out.
    void SetUp() override
    {
        for (const char* ruta : {"origen/a/b/c/d/hondo.txt", "origen/a/b/uno", "origen/a/dos", "origen/e/tres",
                                 "origen/copia/vieja", "fuera/f/cuatro"})
            tmp.escribir(ruta);
        for (int i = 0; i < 3000; ++i)
            tmp.escribir("origen/grande/archivo-" + std::to_string(i) + ".dat", std::string(i % 7, 'x'));
        const std::string origen = tmp / "origen";
        ASSERT_EQ(symlink("../..", (origen + "/a/b/arriba").c_str()), 0);
        ASSERT_EQ(symlink("../fuera", (origen + "/afuera").c_str()), 0);
        ASSERT_EQ(symlink("a/b", (origen + "/atajo").c_str()), 0);
        ASSERT_EQ(symlink("no-existe", (origen + "/e/roto").c_str()), 0);
        ASSERT_EQ(mkfifo((origen + "/e/tuberia").c_str(), 0644), 0);
        excluida = sistemaArchivosPosix().examinar(origen + "/copia")->identidad;
    }

    CarpetaTemporal tmp;
    std::optional<Identidad> excluida;
};

TEST_F(LecturaAnticipadaTest, CuentaLoMismoQueLaLecturaSimpleEnElMismoOrden)
{
    SistemaDePrueba simple(std::nullopt);
    const auto esperados = sucesosDe(simple, tmp / "origen", excluida);
    ASSERT_EQ(esperados.back(), "listada 1, revisados 3007, contados 3007");
    for (unsigned hilos : {0u, 1u, 4u}) {
        SistemaDePrueba anticipado(hilos);
        EXPECT_EQ(sucesosDe(anticipado, tmp / "origen", excluida), esperados) << hilos << " hilos";
    }
}

TEST_F(LecturaAnticipadaTest, DetenidaDaElPrincipioDeLaMismaLista)
{
    SistemaDePrueba simple(std::nullopt), anticipado(4);
    for (const std::size_t filas : {1u, 5u, 1500u}) {
        const auto esperados = sucesosDe(simple, tmp / "origen", excluida, filas);
        EXPECT_EQ(sucesosDe(anticipado, tmp / "origen", excluida, filas), esperados) << filas << " filas";
    }
}

TEST_F(LecturaAnticipadaTest, CarpetaQueNoSePuedeAbrir)
{
    int error = 0;
    EXPECT_EQ(listarConAnticipo(tmp / "no-existe", {}, error, 2), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(listarConAnticipo(tmp / "origen/a/dos", {}, error, 2), nullptr);
    EXPECT_EQ(error, ENOTDIR);
}

} // namespace
